import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern

// Stock, cap and fill of one resource of the selected base.
ResourceChipItem {
    implicitWidth: Math.max(200, panel.implicitWidth)
    implicitHeight: panel.implicitHeight

    Pane {
        id: panel
        anchors.fill: parent
        padding: 12
        background: Rectangle {
            color: Theme.color("panel")
            border.color: Theme.color("line")
            border.width: 2
            radius: 8
        }

        ColumnLayout {
            objectName: "Box"
            anchors.fill: parent
            spacing: 6

            RowLayout {
                objectName: "TitleRow"
                spacing: 6
                Image {
                    objectName: "Icon"
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    sourceSize: Qt.size(44, 44)
                    fillMode: Image.PreserveAspectFit
                }
                Label {
                    objectName: "Title"
                    text: "Металл"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                objectName: "ValueRow"
                spacing: 8
                Label {
                    objectName: "Value"
                    text: "—"
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignBaseline
                }
                Label {
                    objectName: "Cap"
                    text: ""
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.alignment: Qt.AlignBaseline
                }
            }
            ProgressBar {
                id: bar
                objectName: "Bar"
                Layout.fillWidth: true
                from: 0
                to: 100
                value: 0
                // Painted by the chip in its bar variation.
                property color track_color: Theme.color_of("Bar", "track")
                property color fill_color: Theme.color_of("Bar", "fill")
                // The theme's bar on the panel's own dark, as every bar of the screens is drawn.
                background: Rectangle {
                    implicitWidth: 120
                    implicitHeight: 10
                    radius: 5
                    color: bar.track_color
                }
                contentItem: Item {
                    implicitHeight: 10
                    Rectangle {
                        width: bar.visualPosition * parent.width
                        height: parent.height
                        radius: 5
                        color: bar.fill_color
                    }
                }
            }
        }
    }
}
