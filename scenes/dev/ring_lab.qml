import QtQuick
import QtQuick3D

// The ring lab's scene: the sun, and the environment and camera the lab aims as the map's; the
// lab adds the body, the ring and the card plate under this root.
Node {
    objectName: "RingLabScene"

    SceneEnvironment {
        objectName: "LabEnvironment"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#05080b"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
    }
    PerspectiveCamera {
        objectName: "LabCamera"
    }
    DirectionalLight {
        objectName: "Sun"
    }
}
