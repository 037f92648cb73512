import QtQuick
import Quivern
import Quivern.Screens

// A label of the management screens in a theme variation.
Text {
    property string variation: "Label"
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: { Theme.revision; var c = Theme.color_of(variation, "font_color"); return c.a > 0 ? c : Theme.color("text") }
    font: { Theme.revision; return Theme.font(variation) }
}
