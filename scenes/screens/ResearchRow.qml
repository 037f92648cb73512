import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One research branch on the base screen's list.
ResearchRowItem {
    id: row
    Layout.fillWidth: true
    implicitWidth: 640
    implicitHeight: Math.max(88, box.implicitHeight + 24)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.color("panel")
        border.color: Theme.color("line")
        border.width: 2
    }

    RowLayout {
        id: box
        objectName: "Box"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 16

        // A plain item sized from its labels, not a nested layout: see TechRow.qml.
        Item {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: Math.max(title.implicitWidth, level.implicitWidth)
            implicitHeight: level.y + Math.ceil(level.implicitHeight)
            Label {
                id: title
                objectName: "Title"
                width: parent.width
                text: "Ветка"
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.color("text")
                font: { Theme.revision; var f = Theme.font("Label"); f.bold = true; return f }
            }
            Label {
                id: level
                objectName: "Level"
                y: Math.ceil(title.implicitHeight) + 4
                text: ""
                textFormat: Text.PlainText
                color: Theme.color_of("Number", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            Layout.minimumWidth: implicitWidth
            spacing: 4
            RowLayout {
                objectName: "Cost"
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
