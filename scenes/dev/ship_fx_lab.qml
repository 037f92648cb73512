import QtQuick
import QtQuick3D

// The effect bench's scene: the camera the bench frames, the row the classes stand in, and the
// node their bolts, flares and rings are drawn under.
Node {
    objectName: "ShipFxLabScene"

    PerspectiveCamera {
        objectName: "Camera"
        fieldOfView: 32
        clipNear: 0.05
        clipFar: 2000
    }
    SceneEnvironment {
        objectName: "World"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#05070b"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.Medium
    }
    DirectionalLight {
        objectName: "Sun"
        eulerRotation: Qt.vector3d(-40, -30, 0)
        brightness: 1.2
    }
    Node {
        objectName: "Row"
    }
    Node {
        objectName: "Bolts"
    }
}
