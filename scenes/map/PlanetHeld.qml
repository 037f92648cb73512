import QtQuick
import QtQuick.Controls
import Quivern

// The name or address of a planet somebody else holds, above it, in the variation the code
// sets: "MapHeld" while its holder was seen lately, "MapHeldIdle" after.
Pane {
    id: plate
    property string variation: "MapHeld"
    leftPadding: 10
    rightPadding: 10
    topPadding: 3
    bottomPadding: 3
    background: Rectangle {
        radius: 4
        color: { Theme.revision; return Theme.color_of(plate.variation, "fill") }
        border.width: 2
        border.color: { Theme.revision; return Theme.color_of(plate.variation, "border") }
    }
    Label {
        objectName: "Title"
        textFormat: Text.PlainText
        color: { Theme.revision; return Theme.color_of(plate.variation, "font_color") }
        font: { Theme.revision; return Theme.font(plate.variation) }
    }
}
