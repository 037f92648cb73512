import QtQuick
import QtQuick.Controls
import Quivern

// The name of one of the player's bases, above its planet.
Pane {
    leftPadding: 10
    rightPadding: 10
    topPadding: 3
    bottomPadding: 3
    background: Rectangle {
        radius: 4
        color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.85) }
        border.width: 2
        border.color: Theme.color("good")
    }
    Label {
        objectName: "Title"
        textFormat: Text.PlainText
        color: Theme.color("text")
        font: { Theme.revision; return Theme.font("Label") }
    }
}
