import QtQuick
import QtQuick3D

// The sky lab's scene: nothing of its own to draw; the lab lays its grid of frames over the
// preview.
Node {
    objectName: "SkyLabScene"

    SceneEnvironment {
        objectName: "World"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#0B0F12"
    }
    PerspectiveCamera {
        objectName: "Camera"
    }
}
