import QtQuick
import Quivern

// Holds the base screen's place in the main scene until the base screen itself is built: a
// quiet frame with the game's name, so a started client shows something whole.
Rectangle {
    color: Theme.color("background")

    Text {
        id: title
        objectName: "Title"
        anchors.centerIn: parent
        text: "Quivern"
        textFormat: Text.PlainText
        color: Theme.color_of("Title", "font_color")
        font: { Theme.revision; return Theme.font("Title") }
    }
    Rectangle {
        objectName: "Rule"
        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: 240
        height: 2
        color: Theme.color("accent")
    }
}
