import QtQuick
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// A player the alliance has invited, with the button that takes the invitation back.
RowLayout {
    width: parent ? parent.width : 800
    spacing: 12

    ScreenLabel { objectName: "Who"; text: "Nova"; variation: "Secondary"; Layout.fillWidth: true }
    ScreenButton { objectName: "Revoke"; text: qsTr("Отозвать"); variation: "Quiet" }
}
