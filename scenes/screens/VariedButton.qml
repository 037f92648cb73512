import QtQuick
import QtQuick.Controls
import Quivern
import Quivern.Screens

// A button painted in one of the theme's button variations ("Button", "Tab", "TabOn", "Quiet",
// "QuietOn"); the screens switch `variation` to mark what is chosen.
Button {
    id: control
    property string variation: "Button"

    font: { Theme.revision; return Theme.font(variation) }
    palette.buttonText: Theme.color_of(variation, "font_color")
    palette.brightText: Theme.color_of(variation, "font_color")
    palette.windowText: Theme.color_of(variation, "font_color")
    icon.color: Theme.color_of(variation, "font_color")
    icon.width: 28
    icon.height: 28
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    implicitHeight: Math.max(64, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1.0 : 0.55
    // Server and player texts show as they are, never as markup.
    contentItem: ButtonFace { owner: control }

    background: Rectangle {
        radius: 8
        color: Theme.color_of(control.variation, control.down ? "fill_pressed" : "fill")
        border.width: 2
        border.color: Theme.color_of(control.variation, "border")
    }
}
