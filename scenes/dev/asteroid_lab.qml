import QtQuick
import QtQuick3D

// The asteroid lab's scene: the sun and the world environment; the bench adds its bodies
// ("Built" and their level) under this root.
Node {
    objectName: "AsteroidLabScene"

    SceneEnvironment {
        objectName: "World"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#0B0F12"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
    }
    PerspectiveCamera {
        objectName: "Camera"
        position: Qt.vector3d(0, 4, 26)
        eulerRotation.x: -8
        fieldOfView: 40
        clipNear: 0.1
        clipFar: 500
    }
    DirectionalLight {
        objectName: "Sun"
    }
}
