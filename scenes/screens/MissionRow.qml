import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One fleet under way.
MissionRowItem {
    id: row
    Layout.fillWidth: true
    implicitWidth: 420
    implicitHeight: frame.implicitHeight

    Pane {
        id: frame
        anchors.fill: parent
        padding: 12
        background: Rectangle {
            radius: 8
            color: Theme.color("panel_raised")
            border.width: 2
            border.color: Theme.color("line")
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                PlaceLink { objectName: "From" }
                Label {
                    objectName: "Arrow"
                    text: "→"
                    textFormat: Text.PlainText
                    color: Theme.color_of("Secondary", "font_color")
                    font: { Theme.revision; return Theme.font("Label") }
                }
                PlaceLink { objectName: "To" }
                Label {
                    objectName: "Phase"
                    text: "· в пути"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    font: { Theme.revision; return Theme.font("Label") }
                    color: Theme.color_of("Label", "font_color")
                }
                Label {
                    objectName: "Time"
                    text: "—"
                    textFormat: Text.PlainText
                    font: { Theme.revision; return Theme.font("Number") }
                    color: Theme.color_of("Number", "font_color")
                }
            }
            ProgressBar {
                id: bar
                objectName: "Bar"
                Layout.fillWidth: true
                from: 0
                to: 100
                value: 0
                background: Rectangle {
                    implicitHeight: 8
                    radius: 4
                    color: Theme.color_of("Bar", "track")
                }
                contentItem: Item {
                    implicitHeight: 8
                    Rectangle {
                        width: bar.visualPosition * parent.width
                        height: parent.height
                        radius: 4
                        color: Theme.color_of("Bar", "fill")
                    }
                }
            }
            Label {
                objectName: "Cargo"
                text: ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
                font: { Theme.revision; return Theme.font("Secondary") }
                color: Theme.color_of("Secondary", "font_color")
            }
        }
    }
}
