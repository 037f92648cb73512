import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One module kind on the buildings list.
ModuleRowItem {
    id: row
    Layout.fillWidth: true
    implicitWidth: 640
    implicitHeight: Math.max(104, box.implicitHeight + 24)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.color("panel")
        border.color: Theme.color("line")
        border.width: 2
    }

    RowLayout {
        id: box
        objectName: "Row"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 16

        Image {
            objectName: "Icon"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            Layout.alignment: Qt.AlignTop
            sourceSize: Qt.size(88, 88)
            fillMode: Image.PreserveAspectFit
        }
        // A plain item sized from its labels, not a nested layout: see TechRow.qml. The effect
        // and the needs take no room while hidden.
        Item {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: Math.max(title.implicitWidth, desc.implicitWidth,
                effect.visible ? effect.implicitWidth : 0, needs.visible ? needs.implicitWidth : 0)
            implicitHeight: needs.visible ? needs.y + Math.ceil(needs.implicitHeight)
                : effect.visible ? effect.y + Math.ceil(effect.implicitHeight)
                : desc.y + Math.ceil(desc.implicitHeight)
            Label {
                id: title
                objectName: "Title"
                width: parent.width
                text: "Модуль"
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.color("text")
                font: { Theme.revision; var f = Theme.font("Label"); f.bold = true; return f }
            }
            Label {
                id: desc
                objectName: "Desc"
                y: Math.ceil(title.implicitHeight) + 4
                width: parent.width
                text: ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.color_of("Secondary", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
            Label {
                id: effect
                objectName: "Effect"
                y: desc.y + Math.ceil(desc.implicitHeight) + 4
                width: parent.width
                text: ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.color_of("Number", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
            Label {
                id: needs
                objectName: "Needs"
                y: (effect.visible ? effect.y + Math.ceil(effect.implicitHeight) : desc.y + Math.ceil(desc.implicitHeight)) + 4
                width: parent.width
                text: ""
                visible: false
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.color("text_muted")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
        }
        ColumnLayout {
            objectName: "Numbers"
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            Layout.minimumWidth: implicitWidth
            spacing: 4
            Label {
                objectName: "Level"
                text: ""
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                color: Theme.color_of("Number", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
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
            objectName: "Build"
            text: "Строить"
            Layout.alignment: Qt.AlignVCenter
            // A refusal names what the server sent: the button elides past its widest.
            Layout.minimumWidth: Math.min(implicitWidth, 440)
            Layout.maximumWidth: 440
            // Wide enough for the usual refusals, so that the rows' buttons line up.
            Layout.preferredWidth: Math.min(Math.max(implicitWidth, 270), 440)
        }
    }
}
