import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// The map's overlay: the top bar with the belt plate on the left and the way back on the right.
// Only the buttons take the pointer; the rest lets the map's gestures through.
MapHudItem {
    id: hud

    RowLayout {
        objectName: "Top"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        height: 64
        spacing: 12

        Pane {
            objectName: "Address"
            Layout.fillHeight: true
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
            RowLayout {
                objectName: "Row"
                anchors.fill: parent
                spacing: 10
                Label {
                    objectName: "Caption"
                    text: "Пояс"
                    color: Theme.color("text_secondary")
                    font: { Theme.revision; return Theme.font("Label") }
                }
                Label {
                    objectName: "Value"
                    text: "1"
                    textFormat: Text.PlainText
                    color: Theme.color("data")
                    font: { Theme.revision; return Theme.font("Title") }
                }
            }
        }

        Item { Layout.fillWidth: true }

        // The whole belt, with the camera's frame; a press or a drag flies the map there.
        Minimap {
            objectName: "Minimap"
            readonly property real room: hud.width - 520
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Math.max(0, Math.min(48 * belt_ratio, room))
            Layout.preferredHeight: belt_ratio > 0 ? Layout.preferredWidth / belt_ratio : 0
            // A belt too long for its height to reach a pixel has no strip to draw.
            visible: Layout.preferredHeight >= 2
        }

        Item { Layout.fillWidth: true }

        ScreenButton {
            objectName: "Back"
            Layout.fillHeight: true
            leftPadding: 18
            rightPadding: 22
            spacing: 10
            fill_alpha: 0.9
        }
    }

    // The fleets under way, below the top bar on the left.
    MarchStrip {
        objectName: "Marches"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.topMargin: 16 + 64 + 12
        width: Math.min(420, parent.width - 32)
    }

    // The fleet-sending panel, over everything else; hidden until the map composes a fleet.
    SendPanel {
        objectName: "Send"
        anchors.fill: parent
    }
}
