import QtQuick
import QtQuick3D
import Quivern.Looks

// The ship portrait of the ship card. The view renders offscreen into Stage and is shown by
// Screen; the model's parts go under Model, which turns on Pivot; Sway carries the idle rock.
ShipViewItem {
    id: view
    implicitWidth: 400
    implicitHeight: 300

    Item {
        objectName: "Screen"
        anchors.fill: parent

        View3D {
            objectName: "Stage"
            renderMode: View3D.Offscreen
            width: 2
            height: 2

            environment: SceneEnvironment {
                objectName: "Room"
                backgroundMode: SceneEnvironment.Transparent
                clearColor: "transparent"
            }

            PerspectiveCamera {
                objectName: "Camera"
                position: Qt.vector3d(0, 0, 4)
            }

            DirectionalLight { objectName: "Key" }
            DirectionalLight { objectName: "Fill" }
            DirectionalLight { objectName: "Rim" }

            Node {
                objectName: "Pivot"

                Node {
                    id: sway
                    objectName: "Sway"

                    Node {
                        objectName: "Model"
                    }
                }
            }
        }
    }

    QtObject {
        objectName: "Breath"

        // "idle": the hull rocks slowly about its length and its nose drifts a little, out of
        // step, so that a ship at rest still floats.
        property ParallelAnimation idle: ParallelAnimation {
            loops: Animation.Infinite

            SequentialAnimation {
                NumberAnimation { target: sway; property: "eulerRotation.x"; from: -2.5; to: 2.5; duration: 2800; easing.type: Easing.InOutSine }
                NumberAnimation { target: sway; property: "eulerRotation.x"; from: 2.5; to: -2.5; duration: 2800; easing.type: Easing.InOutSine }
            }
            SequentialAnimation {
                NumberAnimation { target: sway; property: "eulerRotation.z"; from: -1.5; to: 1.5; duration: 3900; easing.type: Easing.InOutSine }
                NumberAnimation { target: sway; property: "eulerRotation.z"; from: 1.5; to: -1.5; duration: 3900; easing.type: Easing.InOutSine }
            }
            SequentialAnimation {
                NumberAnimation { target: sway; property: "eulerRotation.y"; from: -3; to: 3; duration: 5300; easing.type: Easing.InOutSine }
                NumberAnimation { target: sway; property: "eulerRotation.y"; from: 3; to: -3; duration: 5300; easing.type: Easing.InOutSine }
            }
        }
    }
}
