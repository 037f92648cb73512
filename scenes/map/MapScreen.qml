import QtQuick
import QtQuick3D
import Quivern.Map

// The belt map: the 3D belt under the overlay. The screen sizes the view to the window's own
// pixels and drives its camera, lamp, sky and bodies.
MapScreenItem {
    id: screen

    Item {
        objectName: "Scene3D"
        anchors.fill: parent

        View3D {
            objectName: "Belt"
            x: 0
            y: 0
            camera: camera
            environment: SceneEnvironment {
                objectName: "Environment"
                backgroundMode: SceneEnvironment.Color
                clearColor: "#05070b"
                // Four samples a pixel. Over the hand-run belt at the middle zoom (1280 x 720,
                // software renderer) a frame without samples takes about three quarters of the
                // processor time (the sky is most of the rest), but the rims of planets and
                // rings show steps; two samples come out as four there, at the same cost; FXAA
                // costs nothing measurable but leaves small planets stepped and softens the
                // stars and asteroids.
                antialiasingMode: SceneEnvironment.MSAA
                antialiasingQuality: SceneEnvironment.High
            }

            PerspectiveCamera {
                id: camera
                objectName: "Camera"
            }
            DirectionalLight {
                objectName: "Sun"
            }
            Node {
                objectName: "Planets"
            }
        }
    }

    // The overlay over the 3D view.
    MapHud {
        objectName: "HUD"
        anchors.fill: parent
    }
}
