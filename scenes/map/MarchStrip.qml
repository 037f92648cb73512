import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// The fleets under way, below the map's top bar: the rows, then the fold button.
MarchStripItem {
    id: strip
    property real spacing: 8
    implicitWidth: 420
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: strip.spacing

        ColumnLayout {
            objectName: "Rows"
            Layout.fillWidth: true
            spacing: 6
        }

        Button {
            id: more
            objectName: "More"
            Layout.alignment: Qt.AlignLeft
            Layout.minimumHeight: 56
            leftPadding: 16
            rightPadding: 16
            font: { Theme.revision; return Theme.font("Button") }
            contentItem: Label {
                text: more.text
                textFormat: Text.PlainText
                font: more.font
                color: Theme.color("text")
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 6
                color: more.down ? Theme.color("line") : Theme.color("panel_raised")
                border.width: 2
                border.color: Theme.color("line")
            }
        }
    }
}
