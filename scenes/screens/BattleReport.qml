import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The battle card over the base screen's panes.
BattleReportItem {
    id: card
    anchors.fill: parent
    palette.button: Theme.color("panel_raised")
    palette.buttonText: Theme.color("text")
    palette.mid: Theme.color("line")
    palette.dark: Theme.color("line")

    component SideTitle: Label {
        textFormat: Text.PlainText
        color: Theme.color("data")
        font: { Theme.revision; return Theme.font("Title") }
    }

    Rectangle {
        objectName: "Veil"
        anchors.fill: parent
        color: "#f0050709"
    }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 960)
        height: Math.min(parent.height - 48, box.implicitHeight + 48)
        radius: 10
        color: Theme.color("panel")
        border.color: Theme.color("line")
        border.width: 2

        ColumnLayout {
            id: box
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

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
                    Layout.fillWidth: false
                    spacing: 2
                    Label {
                        objectName: "Verdict"
                        text: "Победа"
                        textFormat: Text.PlainText
                        color: Theme.color("good")
                        font: { Theme.revision; var f = Theme.font("Title"); f.pixelSize = Math.round(f.pixelSize * 1.3); return f }
                    }
                    RowLayout {
                        spacing: 12
                        Label {
                            objectName: "When"
                            text: "01.01.2026 12:00"
                            textFormat: Text.PlainText
                            color: Theme.color("text_secondary")
                            font: { Theme.revision; return Theme.font("Label") }
                        }
                        PlaceLink {
                            objectName: "Link"
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                Button {
                    id: replay
                    objectName: "Replay"
                    contentItem: ButtonFace { owner: replay }
                    Layout.preferredHeight: 88
                    Layout.preferredWidth: implicitWidth
                    padding: 18
                    text: "Повтор боя"
                    font: { Theme.revision; return Theme.font("Button") }
                    visible: false
                }
            }
            ColumnLayout {
                objectName: "FactList"
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                spacing: 6
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 2
                color: Theme.color("line")
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 48
                ColumnLayout {
                    objectName: "SecOurs"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 100
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    SideTitle { objectName: "Head"; text: "Наши силы" }
                    ColumnLayout { objectName: "OurList"; Layout.fillWidth: true; spacing: 6 }
                }
                ColumnLayout {
                    objectName: "SecTheirs"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 100
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    SideTitle { objectName: "Head"; text: "Противник" }
                    ColumnLayout { objectName: "TheirList"; Layout.fillWidth: true; spacing: 6 }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
