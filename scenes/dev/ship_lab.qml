import QtQuick
import QtQuick3D

// The ship lab's scene: the camera, the room, and the bench's own nodes (the lamps Key, Fill and
// Rim and the preview's holder "Hulls") made under it at run time.
Node {
    objectName: "ShipLabScene"

    PerspectiveCamera {
        objectName: "Camera"
        position: Qt.vector3d(2.6, 1.7, 3.4)
        eulerRotation: Qt.vector3d(-20, 37, 0)
        fieldOfView: 32
        clipNear: 0.05
        clipFar: 500
    }
    SceneEnvironment {
        objectName: "Environment"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#1b1f26"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.Medium
    }
}
