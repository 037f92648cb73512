import QtQuick
import Quivern

// Holds the base screen's place in the main scene until the base screen itself is built: a
// quiet frame with the game's name, so a started client shows something whole.
Rectangle {
    color: Theme.color("background")

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "Title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Quivern"
            textFormat: Text.PlainText
            color: Theme.color_of("Title", "font_color")
            font: { Theme.revision; return Theme.font("Title") }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 240
            height: 2
            color: Theme.color("accent")
        }
    }
}
