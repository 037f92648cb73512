import QtQuick
import QtQuick.Controls
import Quivern

// The name of a planet close by, above it: quiet, with no frame of its own.
Pane {
    leftPadding: 8
    rightPadding: 8
    topPadding: 2
    bottomPadding: 2
    background: Rectangle {
        radius: 4
        color: { var c = Theme.color("background"); return Qt.rgba(c.r, c.g, c.b, 0.6) }
    }
    Label {
        objectName: "Title"
        textFormat: Text.PlainText
        color: Theme.color("text_secondary")
        font: { Theme.revision; return Theme.font("Secondary") }
    }
}
