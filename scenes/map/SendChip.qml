import QtQuick
import QtQuick.Layouts
import Quivern

// One base in the send panel's chip row: the chips share the row's width equally.
ScreenButton {
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    Layout.minimumHeight: 88
    leftPadding: 8
    rightPadding: 8
    variation: "Quiet"
}
