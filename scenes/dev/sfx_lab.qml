import QtQuick
import QtQuick3D

// The sound leveller's scene: nothing to look at; the takes and their report live in the
// inspector.
Node {
    objectName: "SfxLabScene"

    SceneEnvironment {
        objectName: "World"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#0B0F12"
    }
    PerspectiveCamera {
        objectName: "Camera"
        position: Qt.vector3d(0, 0, 10)
    }
}
