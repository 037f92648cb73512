import QtQuick
import QtQuick3D

// One class on the idle bench: "Idle" carries the idle rock that ship portraits play ("Breath"
// holds it), "Model" beside it under Idle holds the class's parts.
Node {
    id: stand

    Node {
        id: idle
        objectName: "Idle"

        Node {
            objectName: "Model"
        }
    }

    QtObject {
        objectName: "Breath"

        // "idle": the hull rocks slowly about its length and its nose drifts a little, out of
        // step, so that a ship at rest still floats.
        property ParallelAnimation idle: ParallelAnimation {
            loops: Animation.Infinite
            running: true

            SequentialAnimation {
                NumberAnimation { target: idle; property: "eulerRotation.x"; from: -2.5; to: 2.5; duration: 2800; easing.type: Easing.InOutSine }
                NumberAnimation { target: idle; property: "eulerRotation.x"; from: 2.5; to: -2.5; duration: 2800; easing.type: Easing.InOutSine }
            }
            SequentialAnimation {
                NumberAnimation { target: idle; property: "eulerRotation.z"; from: -1.5; to: 1.5; duration: 3900; easing.type: Easing.InOutSine }
                NumberAnimation { target: idle; property: "eulerRotation.z"; from: 1.5; to: -1.5; duration: 3900; easing.type: Easing.InOutSine }
            }
            SequentialAnimation {
                NumberAnimation { target: idle; property: "eulerRotation.y"; from: -3; to: 3; duration: 5300; easing.type: Easing.InOutSine }
                NumberAnimation { target: idle; property: "eulerRotation.y"; from: 3; to: -3; duration: 5300; easing.type: Easing.InOutSine }
            }
        }
    }
}
