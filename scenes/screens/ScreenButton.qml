import QtQuick
import QtQuick.Controls
import Quivern

// The face of the screens' buttons. Its fill, pressed fill, outline and text follow the button's
// palette, which a theme variation dressed on it sets (the "Button" variation until then).
Button {
    id: control
    padding: 10
    horizontalPadding: 18
    spacing: 10
    icon.width: 26
    icon.height: 26
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    font: { Theme.revision; return Theme.font("Button") }
    palette.button: Theme.color_of("Button", "fill")
    palette.mid: Theme.color_of("Button", "fill_pressed")
    palette.light: Theme.color_of("Button", "border")
    palette.buttonText: Theme.color_of("Button", "font_color")
    // A button that cannot be pressed now still says why, only dimmer.
    opacity: enabled ? 1.0 : 0.6

    background: Rectangle {
        radius: 6
        color: control.down ? control.palette.mid : control.palette.button
        border.color: control.palette.light
        border.width: 2
    }
}
