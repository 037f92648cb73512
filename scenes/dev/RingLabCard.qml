import QtQuick
import QtQuick.Controls
import Quivern

// A sample of the map's info card for the ring lab, while a build has no card of its own: the
// panel with its content box "Box", which holds the facts of a planet and of an asteroid.
Rectangle {
    id: card
    implicitWidth: 300
    implicitHeight: box.implicitHeight + 28
    radius: 6
    color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.92) }
    border.width: 2
    border.color: Theme.color("line")

    Column {
        id: box
        objectName: "Box"
        x: 14
        y: 14
        width: card.width - 28
        spacing: 6

        Column {
            objectName: "PlanetFacts"
            width: parent.width
            spacing: 4
            Label {
                text: "Тестовая"
                textFormat: Text.PlainText
                color: Theme.color("text")
                font: { Theme.revision; return Theme.font("Title") }
            }
            Label {
                text: "1:42:7 · M · средняя"
                textFormat: Text.PlainText
                color: Theme.color("text_secondary")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
            Label {
                text: "Свободна"
                textFormat: Text.PlainText
                color: Theme.color("data")
                font: { Theme.revision; return Theme.font("Label") }
            }
        }
        Column {
            objectName: "MineFacts"
            width: parent.width
            spacing: 4
            Label {
                text: "Астероид · уровень 3"
                textFormat: Text.PlainText
                color: Theme.color("text")
                font: { Theme.revision; return Theme.font("Title") }
            }
            Label {
                text: "Кристалл · 12 400 / 20 000"
                textFormat: Text.PlainText
                color: Theme.color("text_secondary")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
        }
    }
}
