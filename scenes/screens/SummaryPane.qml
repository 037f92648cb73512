import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The mail pane: its heading with the unread line, the list of folders or entries, the tools.
SummaryPaneItem {
    id: pane
    palette.button: Theme.color("panel_raised")
    palette.buttonText: Theme.color("text")
    palette.mid: Theme.color("line")
    palette.dark: Theme.color("line")

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Button {
                objectName: "Back"
                Layout.preferredWidth: 88
                Layout.preferredHeight: 88
                display: AbstractButton.IconOnly
                icon.width: 40
                icon.height: 40
            }
            ColumnLayout {
                Layout.fillWidth: false
                spacing: 2
                Label {
                    objectName: "Title"
                    text: "Что изменилось"
                    textFormat: Text.PlainText
                    color: Theme.color("text")
                    font: { Theme.revision; return Theme.font("Title") }
                }
                Label {
                    objectName: "Since"
                    text: "3 новых"
                    textFormat: Text.PlainText
                    color: Theme.color("accent")
                    font: { Theme.revision; return Theme.font("Label") }
                }
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                objectName: "Tools"
                Layout.fillWidth: false
                spacing: 12

                Button {
                    id: drop
                    objectName: "Drop"
                    contentItem: ButtonFace { owner: drop }
                    Layout.preferredHeight: 88
                    Layout.preferredWidth: implicitWidth
                    padding: 18
                    icon.width: 32
                    icon.height: 32
                    text: "Удалить"
                    font: { Theme.revision; return Theme.font("Button") }
                }
                Button {
                    id: clear
                    objectName: "Clear"
                    contentItem: ButtonFace { owner: clear }
                    Layout.preferredHeight: 88
                    Layout.preferredWidth: implicitWidth
                    padding: 18
                    icon.width: 32
                    icon.height: 32
                    text: "Очистить всё"
                    font: { Theme.revision; return Theme.font("Button") }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            TouchScroll {
                objectName: "Scroll"
                anchors.fill: parent
                clip: true

                Column {
                    id: list
                    objectName: "List"
                    width: parent.width - 16
                    spacing: 4

                    MailRow {}
                    MailRow {}
                }
            }
            Label {
                objectName: "Empty"
                // Under the folder rows the index still lists; in the middle of an empty folder.
                anchors.horizontalCenter: parent.horizontalCenter
                y: list.height > 0 ? list.height + 32 : (parent.height - height) / 2
                text: "Новостей нет"
                textFormat: Text.PlainText
                color: Theme.color("text_muted")
                font: { Theme.revision; return Theme.font("Title") }
                visible: false
            }
        }
    }
}
