import QtQuick
import QtQuick.Controls
import Quivern

// A check button of the management screens.
Switch {
    id: control
    font: { Theme.revision; return Theme.font("Label") }
    palette.windowText: Theme.color("text")
    palette.text: Theme.color("text")
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: control.font
        color: Theme.color("text")
        verticalAlignment: Text.AlignVCenter
    }
    indicator: Rectangle {
        implicitWidth: 56
        implicitHeight: 30
        x: control.leftPadding
        y: parent.height / 2 - height / 2
        radius: 15
        color: control.checked ? Theme.color("accent") : Theme.color("panel_raised")
        border.color: control.checked ? Theme.color("accent") : Theme.color("line")
        border.width: 2
        Rectangle {
            x: control.checked ? parent.width - width - 4 : 4
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: control.checked ? Theme.color("accent_text") : Theme.color("text_secondary")
        }
    }
}
