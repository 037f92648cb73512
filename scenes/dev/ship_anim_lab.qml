import QtQuick
import QtQuick3D

// The idle bench's scene: the studio's room and its three lamps, the camera, and the row the
// classes stand in (the bench frames the camera on it).
Node {
    objectName: "ShipAnimLabScene"

    SceneEnvironment {
        objectName: "Room"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#10161b"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
    }
    PerspectiveCamera {
        objectName: "Camera"
        fieldOfView: 30
        clipNear: 0.05
        clipFar: 2000
    }
    DirectionalLight { objectName: "Key" }
    DirectionalLight { objectName: "Fill" }
    DirectionalLight { objectName: "Rim" }
    Node {
        objectName: "Row"
    }
}
