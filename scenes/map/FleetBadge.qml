import QtQuick
import QtQuick.Controls
import Quivern

// The number of ships of a fleet under way, above its squad; its border takes the fleet's colour.
Pane {
    leftPadding: 8
    rightPadding: 8
    topPadding: 2
    bottomPadding: 2
    background: Rectangle {
        radius: 4
        color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.85) }
        border.width: 2
        border.color: Theme.color("line")
    }
    Label {
        objectName: "Title"
        textFormat: Text.PlainText
        color: Theme.color("text")
        font: { Theme.revision; return Theme.font("NumberSmall") }
    }
}
