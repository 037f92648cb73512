import QtQuick
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// An invitation to the player: which alliance, accept, decline.
Rectangle {
    width: parent ? parent.width : 800
    implicitHeight: box.implicitHeight + 16
    color: Theme.color("panel")
    border.color: Theme.color("line")
    radius: 6

    RowLayout {
        id: box
        objectName: "Box"
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 8
        spacing: 12

        ScreenLabel { objectName: "What"; text: "[DU] Dust · 3"; Layout.fillWidth: true }
        ScreenButton { objectName: "Accept"; text: qsTr("Принять"); variation: "TabOn" }
        ScreenButton { objectName: "Decline"; text: qsTr("Отклонить"); variation: "Quiet" }
    }
}
