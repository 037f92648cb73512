import QtQuick
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One player of the standings: place, name with the alliance tag, bases, points, address.
StandingRowItem {
    id: row
    implicitHeight: 64
    width: parent ? parent.width : 900

    Rectangle {
        anchors.fill: parent
        color: Theme.color("panel")
        border.color: Theme.color("line")
        border.width: 1
        radius: 6
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 24

        Text {
            objectName: "Place"
            text: "1"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font: { Theme.revision; return Theme.font("Number") }
            Layout.preferredWidth: 64
        }
        Text {
            objectName: "Name"
            text: "[AB] Vega"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: { Theme.revision; return Theme.font("Title") }
            Layout.fillWidth: true
        }
        Text {
            objectName: "Bases"
            text: "2"
            textFormat: Text.PlainText
            color: Theme.color("text_secondary")
            font: { Theme.revision; return Theme.font("Secondary") }
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 140
        }
        Text {
            objectName: "Points"
            text: "0"
            textFormat: Text.PlainText
            color: Theme.color("data")
            font: { Theme.revision; return Theme.font("Number") }
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 140
        }
        PlaceLink {
            objectName: "Address"
            Layout.preferredWidth: 140
        }
    }
}
