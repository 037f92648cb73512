import QtQuick
import QtQuick3D

// The planet lab's scene: the sun, the environment and the pivot that carries the body; the
// bench adds the body, the cloud deck, the glow shell and the sector diagram at run time.
Node {
    objectName: "PlanetLabScene"

    SceneEnvironment {
        objectName: "Environment"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#0B0F12"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
    }
    PerspectiveCamera {
        objectName: "Camera"
        position: Qt.vector3d(0, 1.2, 4.2)
        eulerRotation.x: -16
        fieldOfView: 42
        clipNear: 0.05
        clipFar: 400
    }
    DirectionalLight {
        objectName: "Sun"
    }
    Node {
        objectName: "Pivot"
    }
    // The sea in its own vertex colours, for when the water shader is switched off.
    DefaultMaterial {
        objectName: "PlainSea"
        lighting: DefaultMaterial.FragmentLighting
        vertexColorsEnabled: true
    }
}
