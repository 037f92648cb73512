import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// One fleet under way in the march strip: place, phase and time on top, the progress bar in
// the mission's colour below, Recall at the right.
MarchRowItem {
    id: row
    Layout.fillWidth: true
    Layout.minimumHeight: 88
    implicitWidth: 400
    implicitHeight: Math.max(88, frame.implicitHeight)

    Pane {
        id: frame
        anchors.fill: parent
        leftPadding: 14
        rightPadding: 10
        topPadding: 8
        bottomPadding: 8
        background: Rectangle {
            radius: 6
            color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.82) }
            border.width: 2
            border.color: Theme.color("line")
        }

        RowLayout {
            anchors.fill: parent
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    PlaceLink { objectName: "Place" }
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
                        objectName: "When"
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
                            objectName: "Fill"
                            width: bar.visualPosition * parent.width
                            height: parent.height
                            radius: 4
                            color: Theme.color_of("Bar", "fill")
                        }
                    }
                }
            }
            ScreenButton {
                objectName: "Recall"
                Layout.fillHeight: true
                Layout.minimumWidth: 88
                leftPadding: 12
                rightPadding: 12
                text: "Отозвать"
            }
        }
    }
}
