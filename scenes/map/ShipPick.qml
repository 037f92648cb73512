import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// One ship class of the send panel: picture, name and count at home over the slider and its
// buttons, the ships taken at the right.
ShipPickItem {
    id: row
    property string variation: "SendRow"
    Layout.fillWidth: true
    implicitWidth: 520
    implicitHeight: 88

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: { Theme.revision; return Theme.color_of(row.variation, "fill") }
        border.width: 1
        border.color: { Theme.revision; return Theme.color_of(row.variation, "border") }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 8

        Image {
            objectName: "Icon"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            Layout.alignment: Qt.AlignVCenter
            sourceSize.width: 44
            sourceSize.height: 44
            fillMode: Image.PreserveAspectFit
            opacity: row.variation === "SendRowOff" ? 0.5 : 1.0
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "Name"
                    text: "—"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    font: { Theme.revision; return Theme.font("Label") }
                    color: { Theme.revision; return Theme.color_of(row.variation, "font_color") }
                }
                Label {
                    objectName: "Have"
                    text: "0"
                    textFormat: Text.PlainText
                    font: { Theme.revision; return Theme.font("NumberSmall") }
                    color: Theme.color_of("NumberSmall", "font_color")
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                TouchSlider {
                    objectName: "Slider"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 80
                    step_size: 1
                    cells: true
                    opacity: enabled ? 1.0 : 0.4
                }
                ScreenButton { objectName: "None"; implicitWidth: 44; implicitHeight: 40; leftPadding: 6; rightPadding: 6; topPadding: 4; bottomPadding: 4; icon.width: 22; icon.height: 22 }
                ScreenButton { objectName: "Minus"; implicitWidth: 44; implicitHeight: 40; leftPadding: 6; rightPadding: 6; topPadding: 4; bottomPadding: 4; icon.width: 22; icon.height: 22 }
                ScreenButton { objectName: "Plus"; implicitWidth: 44; implicitHeight: 40; leftPadding: 6; rightPadding: 6; topPadding: 4; bottomPadding: 4; icon.width: 22; icon.height: 22 }
                ScreenButton { objectName: "All"; text: qsTr("Все"); implicitHeight: 40; leftPadding: 8; rightPadding: 8; topPadding: 4; bottomPadding: 4; variation: "Quiet" }
            }
        }

        Label {
            objectName: "Taken"
            text: "0"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            Layout.minimumWidth: 36
            Layout.alignment: Qt.AlignVCenter
            font: { Theme.revision; return Theme.font("Number") }
            color: Theme.color_of("Number", "font_color")
        }
    }
}
