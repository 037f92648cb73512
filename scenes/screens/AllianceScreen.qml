import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The alliance: founding and invitations for a player in none; the roster and its tools for a member.
AllianceScreenItem {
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

            ScreenButton { objectName: "Close"; variation: "Quiet" }
            ScreenLabel { objectName: "Title"; text: "Альянс"; variation: "Title"; wrapMode: Text.NoWrap; Layout.fillWidth: true; elide: Text.ElideRight }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 2; color: Theme.color("accent") }
        // The refusal line's room is kept, shown or not: a line appearing moves nothing
        // under it away from where the player was about to press or type.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(fault_line.visible ? fault_line.implicitHeight : 0, fault_line_metrics.height)
            FontMetrics { id: fault_line_metrics; font: fault_line.font }
            ScreenLabel { id: fault_line; objectName: "Fault"; variation: "Warn"; width: parent.width }
        }

        TouchScroll {
            objectName: "Scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ColumnLayout {
                width: parent.width
                spacing: 16

                // A player in no alliance: found one, or answer an invitation.
                ColumnLayout {
                    objectName: "Found"
                    Layout.fillWidth: true
                    spacing: 12

                    ScreenLabel { objectName: "FoundHint"; variation: "Secondary"; Layout.fillWidth: true }
                    RowLayout {
                        spacing: 12
                        ScreenField { objectName: "FoundName"; Layout.preferredWidth: 420 }
                        ScreenField { objectName: "FoundTag"; Layout.preferredWidth: 160; maximumLength: 8 }
                        ScreenButton { objectName: "FoundOk"; text: qsTr("Основать"); variation: "TabOn" }
                    }
                }
                ScreenLabel { objectName: "InvitesTitle"; text: qsTr("Приглашения"); variation: "Title"; Layout.topMargin: 12 }
                Column {
                    objectName: "Invites"
                    Layout.fillWidth: true
                    spacing: 8
                    AllianceInviteRow {}
                }
                ScreenLabel { objectName: "Lonely"; variation: "Secondary"; Layout.fillWidth: true }

                // A member: the roster, inviting, the players invited, renaming.
                ColumnLayout {
                    objectName: "Roster"
                    Layout.fillWidth: true
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ScreenLabel { text: qsTr("Состав"); variation: "Title"; Layout.fillWidth: true }
                        ScreenButton { objectName: "Leave"; variation: "Quiet" }
                        ScreenButton { objectName: "Disband"; variation: "Quiet" }
                    }
                    Column {
                        objectName: "Members"
                        Layout.fillWidth: true
                        spacing: 8
                        AllianceMemberRow {}
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 32
                        Layout.topMargin: 8

                        ColumnLayout {
                            objectName: "Asking"
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 1
                            Layout.fillWidth: true
                            spacing: 10

                            ScreenLabel { text: qsTr("Пригласить игрока"); variation: "Title" }
                            RowLayout {
                                spacing: 12
                                Layout.fillWidth: true
                                ScreenField { objectName: "AskName"; Layout.fillWidth: true }
                                ScreenButton { objectName: "AskOk"; text: qsTr("Пригласить") }
                            }
                            // The refusal line's room is kept, shown or not: a line appearing moves nothing
                            // under it away from where the player was about to press or type.
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: Math.max(askFault_line.visible ? askFault_line.implicitHeight : 0, askFault_line_metrics.height)
                                FontMetrics { id: askFault_line_metrics; font: askFault_line.font }
                                ScreenLabel { id: askFault_line; objectName: "AskFault"; variation: "Warn"; width: parent.width }
                            }
                            Column {
                                objectName: "Invited"
                                Layout.fillWidth: true
                                spacing: 6
                                AllianceInvitedRow {}
                            }
                        }
                        ColumnLayout {
                            objectName: "Rename"
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 1
                            Layout.fillWidth: true
                            spacing: 10

                            ScreenLabel { text: qsTr("Название альянса"); variation: "Title" }
                            ScreenLabel { objectName: "RenameHint"; variation: "Secondary"; Layout.fillWidth: true }
                            RowLayout {
                                spacing: 12
                                Layout.fillWidth: true
                                ScreenField { objectName: "RenameName"; Layout.fillWidth: true }
                                ScreenField { objectName: "RenameTag"; Layout.preferredWidth: 120; maximumLength: 8 }
                                ScreenButton { objectName: "RenameOk"; text: qsTr("Переименовать") }
                            }
                            // The refusal line's room is kept, shown or not: a line appearing moves nothing
                            // under it away from where the player was about to press or type.
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: Math.max(renameFault_line.visible ? renameFault_line.implicitHeight : 0, renameFault_line_metrics.height)
                                FontMetrics { id: renameFault_line_metrics; font: renameFault_line.font }
                                ScreenLabel { id: renameFault_line; objectName: "RenameFault"; variation: "Warn"; width: parent.width }
                            }
                        }
                    }
                }
            }
        }
    }
}
