import QtQuick
import QtQuick.Controls
import Quivern

// The name plate over the replay's backdrop planet.
Pane {
    id: plate
    property string title_text: ""
    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    background: Rectangle {
        radius: 6
        color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.78) }
        border.width: 1
        border.color: Theme.color("line")
    }
    Label {
        objectName: "Title"
        text: ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        width: Math.min(implicitWidth, 420)
        color: Theme.color("text")
        font: { Theme.revision; return Theme.font("Title") }
    }
}
