import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The planet report: heading, the newest report, the acts, and the flight log over it all.
ReportScreenItem {
    id: screen
    anchors.fill: parent
    palette.button: Theme.color("panel_raised")
    palette.buttonText: Theme.color("text")
    palette.mid: Theme.color("line")
    palette.dark: Theme.color("line")

    // An act of the screen: an icon and a text, as wide as both need.
    component ActButton: Button {
        id: act
        Layout.preferredHeight: 88
        Layout.preferredWidth: Math.max(implicitWidth, metrics.advanceWidth + icon.width + leftPadding + rightPadding + spacing + 8)
        padding: 18
        icon.width: 32
        icon.height: 32
        font: { Theme.revision; return Theme.font("Button") }
        contentItem: ButtonFace { owner: act }
        TextMetrics {
            id: metrics
            font: act.font
            text: act.text
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.color("background")
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 20

            Button {
                objectName: "Back"
                Layout.preferredWidth: Math.max(88, implicitWidth)
                Layout.preferredHeight: 88
                display: AbstractButton.IconOnly
                icon.width: 40
                icon.height: 40
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    objectName: "Name"
                    Layout.fillWidth: true
                    text: "P-12"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.color("text")
                    font: { Theme.revision; var f = Theme.font("Title"); f.pixelSize = Math.round(f.pixelSize * 1.4); return f }
                }
                RowLayout {
                    spacing: 12
                    Label {
                        objectName: "Kind"
                        text: "Пустыня · металлическая · средняя"
                        textFormat: Text.PlainText
                        color: Theme.color("text_secondary")
                        font: { Theme.revision; return Theme.font("Label") }
                    }
                    PlaceLink {
                        objectName: "Link"
                    }
                    Label {
                        objectName: "Age"
                        text: "· 5 мин назад"
                        textFormat: Text.PlainText
                        color: Theme.color("text_muted")
                        font: { Theme.revision; return Theme.font("Label") }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 2
            color: Theme.color("line")
        }

        TouchScroll {
            objectName: "DocScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ReportDoc {
                objectName: "Doc"
                width: parent.width - 16
            }
        }

        RowLayout {
            objectName: "Acts"
            Layout.fillWidth: true
            spacing: 16

            ActButton {
                objectName: "OnMap"
                text: "На карте"
            }
            ActButton {
                objectName: "Scout"
                text: "Разведать"
            }
            Item { Layout.fillWidth: true }
            ActButton {
                objectName: "Looks"
                text: "Вылеты: 4"
            }
        }
    }

    Item {
        objectName: "Log"
        anchors.fill: parent
        visible: false

        Rectangle {
            objectName: "Veil"
            anchors.fill: parent
            color: "#f0050709"
        }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 96, 1000)
            height: parent.height - 72
            radius: 10
            color: Theme.color("panel")
            border.color: Theme.color("line")
            border.width: 2

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    Button {
                        objectName: "Close"
                        Layout.preferredWidth: Math.max(88, implicitWidth)
                        Layout.preferredHeight: 88
                        display: AbstractButton.IconOnly
                        icon.width: 40
                        icon.height: 40
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "When"
                            text: "Вылеты"
                            textFormat: Text.PlainText
                            color: Theme.color("text")
                            font: { Theme.revision; return Theme.font("Title") }
                        }
                        RowLayout {
                            spacing: 12
                            Label {
                                objectName: "LogWho"
                                text: "P-12"
                                textFormat: Text.PlainText
                                color: Theme.color("text_secondary")
                                font: { Theme.revision; return Theme.font("Label") }
                            }
                            PlaceLink {
                                objectName: "LogLink"
                            }
                        }
                    }
                }
                TouchScroll {
                    objectName: "LogScroll"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true

                    ColumnLayout {
                        width: parent.width - 16
                        spacing: 4

                        ColumnLayout {
                            objectName: "LookList"
                            Layout.fillWidth: true
                            spacing: 4
                        }
                        ReportDoc {
                            objectName: "LogDoc"
                            Layout.fillWidth: true
                            visible: false
                        }
                    }
                }
            }
        }
    }
}
