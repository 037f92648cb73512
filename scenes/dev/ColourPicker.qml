import QtQuick
import QtQuick.Controls
import Quivern

// A colour button for the labs' panels: it shows its colour over a checker (so alpha shows),
// and opens a popup of red, green, blue and alpha sliders; every move tells `picked`.
Button {
    id: button
    property color colour: "white"
    signal picked(color c)

    contentItem: Text {
        text: button.colour.toString().toUpperCase()
        textFormat: Text.PlainText
        color: (button.colour.r * 0.3 + button.colour.g * 0.59 + button.colour.b * 0.11) * button.colour.a > 0.5 ? "#0B0F12" : "#D8E2E9"
        font.family: "Liberation Mono"
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        color: "#3a444c"
        border.color: Theme.color("line")
        radius: 3
        Grid {
            anchors.fill: parent
            anchors.margins: 1
            columns: Math.ceil(width / 8)
            clip: true
            Repeater {
                model: Math.ceil(button.width / 8) * Math.ceil(button.height / 8)
                Rectangle { width: 8; height: 8; color: index % 2 ? "#5a646c" : "#3a444c" }
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            color: button.colour
            radius: 2
        }
    }
    onClicked: popup.open()

    Popup {
        id: popup
        y: button.height
        x: button.width - width
        width: 260
        padding: 10
        background: Rectangle { color: "#1B252D"; border.color: Theme.color("line"); radius: 4 }
        Column {
            spacing: 2
            Repeater {
                model: ["r", "g", "b", "a"]
                Row {
                    required property string modelData
                    spacing: 6
                    Text {
                        width: 14
                        height: 28
                        text: modelData.toUpperCase()
                        textFormat: Text.PlainText
                        color: "#9FB0BC"
                        verticalAlignment: Text.AlignVCenter
                    }
                    Slider {
                        width: 220
                        height: 28
                        from: 0
                        to: 1
                        value: button.colour[modelData]
                        onMoved: {
                            const c = button.colour
                            const parts = {r: c.r, g: c.g, b: c.b, a: c.a}
                            parts[modelData] = value
                            button.colour = Qt.rgba(parts.r, parts.g, parts.b, parts.a)
                            button.picked(button.colour)
                        }
                    }
                }
            }
        }
    }
}
