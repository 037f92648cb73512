import QtQuick
import QtQuick.Controls
import Quivern
import Quivern.Screens

// A text field of the management screens.
TextField {
    id: field
    font: { Theme.revision; return Theme.font("Label") }
    color: Theme.color("text")
    placeholderTextColor: Theme.color("text_muted")
    selectionColor: Theme.color("data")
    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        implicitWidth: 260
        implicitHeight: 52
        radius: 6
        color: field.readOnly ? Theme.color("background") : Theme.color("panel_raised")
        border.width: 2
        border.color: field.activeFocus ? Theme.color("data") : Theme.color("line")
    }
}
