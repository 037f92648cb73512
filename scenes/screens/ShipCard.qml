import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The chosen ship class's card: portrait, name, description, roles and stats.
ShipCardItem {
    id: card
    implicitWidth: 360
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8

        Rectangle {
            objectName: "Stage"
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            radius: 8
            color: Theme.color("background")
            border.width: 2
            border.color: Theme.color("line")

            ShipView {
                objectName: "ShipView"
                anchors.fill: parent
                anchors.margins: 2
                visible: false
            }
            Image {
                objectName: "Portrait"
                anchors.fill: parent
                anchors.margins: 8
                fillMode: Image.PreserveAspectFit
                visible: false
            }
            Label {
                anchors.centerIn: parent
                visible: !parent.children[0].visible && !parent.children[1].visible
                text: className.text
                textFormat: Text.PlainText
                opacity: 0.18
                font.pixelSize: 56
                font.bold: true
                color: Theme.color("data")
            }
        }
        Label {
            id: className
            objectName: "ClassName"
            text: "Корабль"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
            font: { Theme.revision; return Theme.font("Title") }
            color: Theme.color_of("Title", "font_color")
        }
        Label {
            objectName: "Description"
            text: ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            font: { Theme.revision; return Theme.font("Secondary") }
            color: Theme.color_of("Secondary", "font_color")
        }
        Label {
            objectName: "Roles"
            text: ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            font: { Theme.revision; return Theme.font("Secondary") }
            color: Theme.color("data")
        }
        // Two columns of stats where they fit whole, one above the other in a narrow card.
        GridLayout {
            id: stats
            Layout.fillWidth: true
            columns: stats.width >= 2 * Math.max(left.implicitWidth, right.implicitWidth) + columnSpacing ? 2 : 1
            columnSpacing: 24
            rowSpacing: 4
            ColumnLayout {
                id: left
                objectName: "StatsLeft"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 4
            }
            ColumnLayout {
                id: right
                objectName: "StatsRight"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 4
            }
        }
    }
}
