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
    // The variation the button may take later (a tab's chosen look): it is as wide from the
    // start as that look needs (and a little: a label lays out a pixel wider than its
    // advance), so that choosing it moves nothing around it.
    property string widest: ""
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding,
                            widest === "" ? 0 : Math.ceil(widest_text.advanceWidth) + 2 + leftPadding + rightPadding
                                + (String(icon.source) !== "" ? icon.width + spacing : 0))
    TextMetrics {
        id: widest_text
        font: { Theme.revision; return Theme.font(control.widest === "" ? control.variation : control.widest) }
        text: control.text
    }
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
