import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The options: the player's settings on the left; the link, the name and the e-mail on the right.
OptionsScreenItem {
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
            ScreenLabel { text: qsTr("Настройки"); variation: "Title"; Layout.fillWidth: true }
            ScreenLabel { objectName: "Build"; variation: "Overlay" }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 2; color: Theme.color("accent") }

        TouchScroll {
            objectName: "Scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            RowLayout {
                width: parent.width
                spacing: 40

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 10

                    ScreenLabel { text: qsTr("Язык"); variation: "Secondary" }
                    // Choices wrap to the next line under a larger font rather than run
                    // into the next column.
                    Flow {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        spacing: 8
                        ScreenButton { objectName: "Ru"; text: "Русский"; variation: "Tab" }
                        ScreenButton { objectName: "Uk"; text: "Українська"; variation: "Tab" }
                        ScreenButton { objectName: "En"; text: "English"; variation: "Tab" }
                    }
                    ScreenLabel { text: qsTr("Размер интерфейса"); variation: "Secondary" }
                    // Choices wrap to the next line under a larger font rather than run
                    // into the next column.
                    Flow {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        spacing: 8
                        ScreenButton { objectName: "Auto"; variation: "Tab" }
                        ScreenButton { objectName: "B1280"; variation: "Tab" }
                        ScreenButton { objectName: "B1600"; variation: "Tab" }
                        ScreenButton { objectName: "B1920"; variation: "Tab" }
                    }
                    ScreenLabel { text: qsTr("Размер шрифта"); variation: "Secondary" }
                    // Choices wrap to the next line under a larger font rather than run
                    // into the next column.
                    Flow {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        spacing: 8
                        ScreenButton { objectName: "F085"; text: "85%"; variation: "Tab" }
                        ScreenButton { objectName: "F100"; text: "100%"; variation: "Tab" }
                        ScreenButton { objectName: "F115"; text: "115%"; variation: "Tab" }
                        ScreenButton { objectName: "F130"; text: "130%"; variation: "Tab" }
                    }
                    ScreenLabel { text: qsTr("Громкость интерфейса"); variation: "Secondary" }
                    RowLayout {
                        spacing: 16
                        Layout.fillWidth: true
                        TouchSlider { objectName: "Slider"; Layout.fillWidth: true; Layout.minimumWidth: 120; from: 0; to: 1 }
                        ScreenLabel { objectName: "Value"; variation: "Number"; wrapMode: Text.NoWrap; Layout.preferredWidth: Math.max(72, implicitWidth); horizontalAlignment: Text.AlignRight }
                    }
                    ScreenCheck { objectName: "VSync"; text: qsTr("Вертикальная синхронизация") }
                    ScreenLabel { objectName: "Note"; variation: "Warn"; Layout.fillWidth: true; Layout.leftMargin: 8 }
                    ScreenCheck { objectName: "Fps"; text: qsTr("Счётчик кадров") }
                    ScreenCheck { objectName: "SfxDebug"; text: qsTr("Имена звуков") }
                    RowLayout {
                        objectName: "Community"
                        spacing: 12
                        ScreenButton { objectName: "Discord"; text: qsTr("Сообщество игры") }
                    }
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 10

                    ScreenLabel { text: qsTr("Связь"); variation: "Secondary" }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: link.implicitHeight + 32
                        color: Theme.color("panel")
                        border.color: Theme.color("line")
                        radius: 6
                        ColumnLayout {
                            id: link
                            anchors.fill: parent
                            anchors.margins: 16
                            spacing: 6
                            ScreenLabel { objectName: "Status"; variation: "Label"; Layout.fillWidth: true }
                            ScreenLabel { objectName: "Address"; variation: "Overlay"; Layout.fillWidth: true; wrapMode: Text.WrapAnywhere }
                            ScreenLabel { objectName: "Feed"; variation: "Secondary"; Layout.fillWidth: true }
                            ScreenLabel { objectName: "Clock"; variation: "Secondary"; Layout.fillWidth: true }
                            // The refusal line's room is kept, shown or not: a line appearing moves nothing
                            // under it away from where the player was about to press or type.
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: Math.max(fault_line.visible ? fault_line.implicitHeight : 0, fault_line_metrics.height)
                                FontMetrics { id: fault_line_metrics; font: fault_line.font }
                                ScreenLabel { id: fault_line; objectName: "Fault"; variation: "Warn"; width: parent.width }
                            }
                            RowLayout {
                                spacing: 8
                                Layout.topMargin: 6
                                ScreenButton { objectName: "Ping"; text: qsTr("Пинг") }
                                ScreenButton { objectName: "Reconnect"; text: qsTr("Переподключиться") }
                            }
                        }
                    }
                    ScreenLabel { text: qsTr("Имя игрока"); variation: "Secondary"; Layout.topMargin: 8 }
                    RowLayout {
                        spacing: 12
                        Layout.fillWidth: true
                        ScreenField { objectName: "WhoName"; Layout.fillWidth: true }
                        ScreenButton { objectName: "WhoOk"; text: qsTr("Сохранить") }
                    }
                    ScreenLabel { objectName: "WhoNote"; variation: "Secondary"; Layout.fillWidth: true }
                    // The refusal line's room is kept, shown or not: a line appearing moves nothing
                    // under it away from where the player was about to press or type.
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: Math.max(whoFault_line.visible ? whoFault_line.implicitHeight : 0, whoFault_line_metrics.height)
                        FontMetrics { id: whoFault_line_metrics; font: whoFault_line.font }
                        ScreenLabel { id: whoFault_line; objectName: "WhoFault"; variation: "Warn"; width: parent.width }
                    }

                    ScreenLabel { text: qsTr("Почта"); variation: "Secondary"; Layout.topMargin: 8 }
                    ScreenLabel { objectName: "MailNote"; variation: "Label"; Layout.fillWidth: true }
                    ScreenField { objectName: "MailAddress"; Layout.fillWidth: true; inputMethodHints: Qt.ImhEmailCharactersOnly }
                    RowLayout {
                        spacing: 8
                        ScreenButton { objectName: "MailAttach"; text: qsTr("Привязать") }
                        ScreenButton { objectName: "MailLogin"; text: qsTr("Войти по коду") }
                    }
                    ScreenLabel { objectName: "MailWarn"; text: qsTr("OPTIONS_MAIL_WARN"); variation: "Warn"; Layout.fillWidth: true }
                    RowLayout {
                        objectName: "CodeRow"
                        spacing: 12
                        Layout.fillWidth: true
                        ScreenField { objectName: "MailCode"; Layout.fillWidth: true; inputMethodHints: Qt.ImhDigitsOnly }
                        ScreenButton { objectName: "MailConfirm"; text: qsTr("Подтвердить"); variation: "TabOn" }
                    }
                    // The refusal line's room is kept, shown or not: a line appearing moves nothing
                    // under it away from where the player was about to press or type.
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: Math.max(mailFault_line.visible ? mailFault_line.implicitHeight : 0, mailFault_line_metrics.height)
                        FontMetrics { id: mailFault_line_metrics; font: mailFault_line.font }
                        ScreenLabel { id: mailFault_line; objectName: "MailFault"; variation: "Warn"; width: parent.width }
                    }
                }
            }
        }
    }
}
