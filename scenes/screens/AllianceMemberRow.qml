import QtQuick
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// A member of the alliance: rank, name, points, address and the actions the player's rank allows.
Rectangle {
    width: parent ? parent.width : 900
    implicitHeight: 68
    color: Theme.color("panel")
    border.color: Theme.color("line")
    radius: 6

    RowLayout {
        objectName: "Box"
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 8
        spacing: 20

        ScreenLabel { objectName: "Rank"; text: "Глава"; variation: "Secondary"; wrapMode: Text.NoWrap; Layout.preferredWidth: 150 }
        ScreenLabel { objectName: "Name"; text: "Pilot"; variation: "Title"; wrapMode: Text.NoWrap; elide: Text.ElideRight; Layout.fillWidth: true }
        ScreenLabel { objectName: "Points"; text: "0"; variation: "Number"; wrapMode: Text.NoWrap; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 120 }
        PlaceLink { objectName: "Address"; Layout.preferredWidth: 120 }
        // Placed from the right edge, so that the buttons of every row keep to one column.
        Row {
            objectName: "Acts"
            property real minimum_width: 0
            spacing: 8
            Layout.minimumWidth: minimum_width
            Layout.fillWidth: false
            Layout.alignment: Qt.AlignVCenter
            layoutDirection: Qt.RightToLeft

            ScreenButton { objectName: "Kick" }
            ScreenButton { objectName: "Promote" }
            ScreenButton { objectName: "Lead" }
        }
    }
}
