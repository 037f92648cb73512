import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// The map's overlay: the top bar with the belt plate on the left and the way back on the right,
// the minimap strip centred in it with the wide map's button on its left, the march strip
// below, the info card, and the wide map over everything while it is open. The code places the
// strip, the button, the march strip, the card and the wide map each frame. Only the buttons,
// links and minimaps take the pointer; the rest lets the map's gestures through.
MapHudItem {
    id: hud

    // The shared button face, its fill letting the belt show through.
    component BarButton: ScreenButton {
        leftPadding: 18
        rightPadding: 22
        spacing: 10
        fill_alpha: 0.9
    }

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

        BarButton { objectName: "Back"; Layout.fillHeight: true }
    }

    // The whole belt, with the camera's frame; a press or a drag flies the map there.
    Minimap { objectName: "Minimap" }

    // Opens the wide map; it stands just left of the strip.
    BarButton { objectName: "Expand"; leftPadding: 14; rightPadding: 14 }

    // The fleets under way, below the top bar on the left.
    MarchStrip {
        objectName: "Marches"
        width: Math.min(420, parent.width - 32)
    }

    // The card of the selected body, beside its ring.
    MapInfo { objectName: "Info" }

    // While the wide map is open the map beneath it, its plates and the card give way to it:
    // a shade over them that takes no pointer, so a tap still reaches the map (and closes it).
    Rectangle {
        objectName: "WideShade"
        anchors.fill: parent
        visible: wide.visible
        color: { var c = Theme.color("background"); return Qt.rgba(c.r, c.g, c.b, 0.78) }
    }

    // The whole belt over the whole screen, while it is open.
    Minimap {
        id: wide
        objectName: "WideMap"
    }

    // The fleet-sending panel, over everything else; hidden until the map composes a fleet.
    SendPanel {
        objectName: "Send"
        anchors.fill: parent
    }
}
