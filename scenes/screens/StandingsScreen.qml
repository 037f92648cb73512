import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The standings: the player's own place, then the table page by page.
StandingsScreenItem {
    id: screen

    Rectangle {
        anchors.fill: parent
        color: Theme.color("background")
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 20

        RowLayout {
            spacing: 24
            Layout.fillWidth: true

            ScreenButton {
                objectName: "Close"
                variation: "Quiet"
            }
            Text {
                objectName: "Title"
                textFormat: Text.PlainText
                text: qsTr("Рейтинг")
                color: Theme.color("text")
                font: { Theme.revision; return Theme.font("Title") }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "Yours"
                text: ""
                textFormat: Text.PlainText
                color: Theme.color("good")
                font: { Theme.revision; return Theme.font("Label") }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 2
            color: Theme.color("accent")
        }

        TouchScroll {
            objectName: "Scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ColumnLayout {
                width: parent.width
                spacing: 12

                Column {
                    objectName: "Rows"
                    Layout.fillWidth: true
                    spacing: 8

                    StandingRow {}
                }
                Text {
                    objectName: "Empty"
                    textFormat: Text.PlainText
                    text: qsTr("STANDINGS_EMPTY")
                    color: Theme.color("text_muted")
                    font: { Theme.revision; return Theme.font("Label") }
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 48
                }
                ScreenButton {
                    objectName: "More"
                    text: qsTr("Ещё")
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 320
                    Layout.bottomMargin: 16
                }
            }
        }
    }
}
