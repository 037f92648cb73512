import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick3D
import Quivern
import Quivern.Battle

// The battle replay: the film renders offscreen into World and is shown by Screen; the stage's
// models go under Field/Hulls, its effects under Field/Bolts, the backdrop body under Planet.
// Over it: the round, the way back, Again, and the markers layer that holds the name plate.
BattleScreenItem {
    id: screen

    Rectangle {
        anchors.fill: parent
        color: "#05070b"
    }

    Item {
        objectName: "Screen"
        anchors.fill: parent

        View3D {
            objectName: "World"
            renderMode: View3D.Offscreen
            width: 2
            height: 2
            camera: camera

            environment: SceneEnvironment {
                objectName: "Room"
                backgroundMode: SceneEnvironment.Color
                clearColor: "#05070b"
            }

            PerspectiveCamera {
                id: camera
                objectName: "Camera"
            }
            DirectionalLight {
                objectName: "Sun"
            }
            Node {
                objectName: "Planet"
            }
            Node {
                objectName: "Field"

                Node { objectName: "Hulls" }
                Node { objectName: "Bolts" }
            }
        }
    }

    Item {
        objectName: "Markers"
        anchors.fill: parent
    }

    component BarButton: Button {
        id: bar
        readonly property color raised: Theme.color("panel_raised")
        Layout.fillHeight: true
        leftPadding: 18
        rightPadding: 22
        spacing: 10
        icon.width: 32
        icon.height: 32
        icon.color: Theme.color("text")
        palette.buttonText: Theme.color("text")
        font: { Theme.revision; return Theme.font("Button") }
        contentItem: IconLabel {
            spacing: bar.spacing
            display: bar.display
            icon: bar.icon
            text: bar.text
            font: bar.font
            color: Theme.color("text")
        }
        background: Rectangle {
            implicitWidth: 64
            implicitHeight: 56
            radius: 6
            color: bar.down ? Theme.color("line") : Qt.rgba(bar.raised.r, bar.raised.g, bar.raised.b, 0.9)
            border.width: 2
            border.color: Theme.color("line")
        }
    }

    RowLayout {
        objectName: "Top"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        height: 64
        spacing: 12

        BarButton {
            objectName: "Back"
            text: "Назад"
        }

        Item { Layout.fillWidth: true }

        BarButton {
            objectName: "Again"
            text: "Ещё раз"
        }
    }

    // The round shown, at the foot of the film so that the top stays free for the name plate.
    Pane {
        objectName: "NamePanel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        leftPadding: 18
        rightPadding: 18
        topPadding: 6
        bottomPadding: 6
        background: Rectangle {
            radius: 6
            color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.82) }
            border.width: 2
            border.color: Theme.color("line")
        }
        Label {
            objectName: "Round"
            text: ""
            textFormat: Text.PlainText
            color: Theme.color("data")
            font: { Theme.revision; return Theme.font("Title") }
        }
    }
}
