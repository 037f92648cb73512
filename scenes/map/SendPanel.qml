import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// The fleet-sending panel at the right of the map, below the top bar: the ask and its target, the
// fleet's caps and figures, the bases, the ship rows, the forecast, and Cancel / Send.
SendPanelItem {
    id: send

    component Fact: Label {
        text: "—"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: { Theme.revision; return Theme.font("Number") }
        color: Theme.color_of("Number", "font_color")
    }
    component Caption: Label {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: { Theme.revision; return Theme.font("Secondary") }
        color: Theme.color_of("Secondary", "font_color")
    }
    component Glyph: Image {
        Layout.preferredWidth: 22
        Layout.preferredHeight: 22
        sourceSize.width: 22
        sourceSize.height: 22
        fillMode: Image.PreserveAspectFit
    }

    Item {
        objectName: "Frame"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 16 + 64 + 12
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        width: Math.min(600, parent.width - 32)

        Pane {
            objectName: "Panel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Math.min(parent.height, implicitHeight)
            padding: 14
            background: Rectangle {
                radius: 8
                color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.94) }
                border.width: 2
                border.color: Theme.color("line")
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    ScreenButton {
                        objectName: "Back"
                        implicitHeight: 48
                        leftPadding: 10
                        rightPadding: 10
                        fill_alpha: 0.9
                    }
                    Label {
                        objectName: "Title"
                        text: "Вылазка"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                        font: { Theme.revision; return Theme.font("Title") }
                        color: Theme.color_of("Title", "font_color")
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        objectName: "Name"
                        text: ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.maximumWidth: 300
                        font: { Theme.revision; return Theme.font("Label") }
                        color: Theme.color_of("Label", "font_color")
                    }
                    PlaceLink { objectName: "Place" }
                    Label {
                        objectName: "Tail"
                        text: ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                        font: { Theme.revision; return Theme.font("Secondary") }
                        color: Theme.color_of("Secondary", "font_color")
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: 4
                    columnSpacing: 8
                    rowSpacing: 4
                    Glyph { objectName: "IconCargoCap" }
                    Fact { objectName: "CargoValue"; text: "0 / 0"; Layout.minimumWidth: 70 }
                    Caption { objectName: "CargoTop"; text: "" }
                    CapacityBar { objectName: "CargoBar"; Layout.fillWidth: true; Layout.preferredHeight: 16 }
                    Glyph { objectName: "IconWarCap" }
                    Fact { objectName: "WarValue"; text: "0 / 0"; Layout.minimumWidth: 70 }
                    Caption { objectName: "WarTop"; text: "" }
                    CapacityBar { objectName: "WarBar"; Layout.fillWidth: true; Layout.preferredHeight: 16 }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Glyph { objectName: "IconSpeed" }
                    Fact { objectName: "Speed"; Layout.fillWidth: true; Layout.preferredWidth: 3 }
                    Glyph { objectName: "IconHold" }
                    Fact { objectName: "Capacity"; Layout.fillWidth: true; Layout.preferredWidth: 2 }
                    Glyph { objectName: "IconAttack" }
                    Fact { objectName: "Attack"; Layout.fillWidth: true; Layout.preferredWidth: 2 }
                }

                RowLayout {
                    objectName: "Bases"
                    Layout.fillWidth: true
                    spacing: 8
                }

                TouchScroll {
                    objectName: "Scroll"
                    // Set by the panel to fit its rows into the room the frame leaves.
                    property real minimum_height: 0
                    Layout.fillWidth: true
                    Layout.minimumHeight: minimum_height
                    Layout.preferredHeight: minimum_height
                    clip: true

                    ColumnLayout {
                        objectName: "List"
                        width: parent.width
                        spacing: 8
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 16
                    rowSpacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconTravel" }
                        Caption { text: qsTr("В пути") }
                        Fact { objectName: "Travel"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                    RowLayout {
                        objectName: "RowWork"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconWork" }
                        Caption { text: qsTr("Работа") }
                        Fact { objectName: "Work"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                    RowLayout {
                        objectName: "CellCargo"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconCargo" }
                        Caption { text: qsTr("Груз") }
                        Fact { objectName: "Cargo"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                    RowLayout {
                        objectName: "RowSun"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconSun" }
                        Caption { text: qsTr("Солнце") }
                        Fact { objectName: "Sun"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                    RowLayout {
                        objectName: "RowSeen"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconSeen" }
                        Caption { text: qsTr("Видели") }
                        Fact { objectName: "Seen"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconFuel" }
                        Caption { text: qsTr("Топливо") }
                        Fact { objectName: "Fuel"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 6
                        Glyph { objectName: "IconRisk" }
                        Caption { text: qsTr("Риск") }
                        Fact { objectName: "Risk"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                    }
                }

                Rectangle {
                    objectName: "AlertBox"
                    Layout.fillWidth: true
                    implicitHeight: alert.implicitHeight + 12
                    radius: 6
                    color: { var c = Theme.color("danger"); return Qt.rgba(c.r, c.g, c.b, 0.16) }
                    border.width: 1
                    border.color: Theme.color("danger")
                    visible: false
                    RowLayout {
                        id: alert
                        anchors.fill: parent
                        anchors.margins: 6
                        spacing: 8
                        Glyph { objectName: "IconAlert" }
                        Label {
                            objectName: "Refusal"
                            text: ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            font: { Theme.revision; return Theme.font("Label") }
                            color: Theme.color("danger")
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    ScreenButton {
                        objectName: "Cancel"
                        text: qsTr("Отмена")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        variation: "Quiet"
                    }
                    ScreenButton {
                        objectName: "Send"
                        text: qsTr("Отправить")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        variation: "TabOn"
                    }
                }
            }
        }
    }
}
