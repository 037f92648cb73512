import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One stat of the ship card: its caption and its value.
RowLayout {
    Layout.fillWidth: true
    spacing: 8
    Label {
        objectName: "Caption"
        text: "Корпус"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        Layout.fillWidth: true
        font: { Theme.revision; return Theme.font("Secondary") }
        color: Theme.color_of("Secondary", "font_color")
    }
    Label {
        objectName: "Value"
        text: "—"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
    }
}
