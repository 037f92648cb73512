import QtQuick
import QtQuick.Controls
import Quivern

// The button face that the management screens and the map's overlay share, drawn in a theme
// variation ("Button", "Tab", "TabOn", "Quiet", "QuietOn", "Warn"...) that the code may change at
// any time. Over the map the fill lets the belt show through (`fill_alpha` below 1); the text,
// icon and border stay opaque.
Button {
    id: control
    property string variation: "Button"
    property real fill_alpha: 1.0
    readonly property color ink: {
        Theme.revision
        var c = Theme.color_of(variation, "font_color")
        return c.a > 0 ? c : Theme.color("text")
    }
    readonly property color fill: {
        var c = Theme.color_of(variation, control.down ? "fill_pressed" : "fill")
        return c.a > 0 ? c : Theme.color(control.down ? "line" : "panel_raised")
    }
    // A border that would vanish into the fill is drawn in the line colour, so that a quiet
    // button still reads as one.
    readonly property color edge: {
        var c = Theme.color_of(variation, "border")
        if (c.a === 0)
            return ink
        return Qt.colorEqual(c, fill) ? Theme.color("line") : c
    }

    font: { Theme.revision; return Theme.font(variation === "Warn" ? "Button" : variation) }
    leftPadding: 18
    rightPadding: 18
    topPadding: 10
    bottomPadding: 10
    icon.color: ink
    icon.width: 32
    icon.height: 32
    palette.buttonText: ink
    palette.brightText: ink
    palette.windowText: ink
    opacity: enabled ? 1.0 : 0.45
    // Server and player texts show as they are, never as markup.
    contentItem: ButtonFace { owner: control }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 56
        radius: 6
        color: Qt.rgba(control.fill.r, control.fill.g, control.fill.b, control.fill.a * control.fill_alpha)
        border.width: 2
        border.color: control.edge
    }
}
