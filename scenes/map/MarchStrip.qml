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

        ScreenButton {
            objectName: "More"
            Layout.alignment: Qt.AlignLeft
            Layout.minimumHeight: 56
            fill_alpha: 0.9
        }
    }
}
