import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One level of a research branch. The plate lies behind the contents, so that dimming it leaves
// their colours as they are.
TechRowItem {
    id: row
    Layout.fillWidth: true
    implicitWidth: 640
    implicitHeight: Math.max(88, box.implicitHeight + 24)

    Rectangle {
        objectName: "Plate"
        anchors.fill: parent
        radius: 8
        color: Theme.color("panel")
        border.color: Theme.color("line")
        border.width: 2
    }

    RowLayout {
        id: box
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 16

        Label {
            objectName: "Level"
            text: "1"
            textFormat: Text.PlainText
            Layout.preferredWidth: 44
            Layout.alignment: Qt.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            color: Theme.color_of("Number", "font_color")
            font: { Theme.revision; return Theme.font("Title") }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Label {
                objectName: "Title"
                text: "Уровень ветки"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                color: Theme.color("text")
                font: { Theme.revision; var f = Theme.font("Label"); f.bold = true; return f }
            }
            Label {
                objectName: "Note"
                text: ""
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                color: Theme.color_of("Secondary", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            Layout.minimumWidth: implicitWidth
            spacing: 4
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 12
                PriceTag { objectName: "Price0" }
                PriceTag { objectName: "Price1" }
                PriceTag { objectName: "Price2" }
            }
            Label {
                objectName: "Time"
                text: ""
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                color: Theme.color_of("NumberMuted", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
        }
        ScreenButton {
            objectName: "Take"
            text: "Изучить"
            Layout.alignment: Qt.AlignVCenter
            Layout.minimumWidth: implicitWidth
            Layout.preferredWidth: Math.max(implicitWidth, 220)
        }
    }
}
