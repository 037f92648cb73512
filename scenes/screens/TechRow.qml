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
        // The title and note sit in a plain item sized from the labels, not in a nested layout:
        // a nested layout learns its wrapped labels' heights one polish pass after it was given
        // its width, and a row widened or narrowed while its prices change would then need
        // more passes than the row's layout is allowed.
        Item {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: Math.max(title.implicitWidth, note.visible ? note.implicitWidth : 0)
            implicitHeight: note.visible ? note.y + Math.ceil(note.implicitHeight) : title.implicitHeight
            Label {
                id: title
                objectName: "Title"
                width: parent.width
                text: "Уровень ветки"
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.color("text")
                font: { Theme.revision; var f = Theme.font("Label"); f.bold = true; return f }
            }
            Label {
                id: note
                objectName: "Note"
                y: Math.ceil(title.implicitHeight) + 4
                width: parent.width
                text: ""
                textFormat: Text.PlainText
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
            // A refusal names what the server sent: the button elides past its widest.
            Layout.minimumWidth: Math.min(implicitWidth, 400)
            Layout.maximumWidth: 400
            Layout.preferredWidth: Math.min(Math.max(implicitWidth, 220), 400)
        }
    }
}
