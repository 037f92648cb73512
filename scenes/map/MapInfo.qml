import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Map

// The card of the selected planet or asteroid: the head lines, the planet's or the asteroid's
// facts, and the orders that can be given now. The code fills and shows the lines; the card
// takes the size of what it shows.
MapInfoItem {
    id: card
    readonly property int pad: 16
    readonly property int inner: 320
    implicitWidth: box.implicitWidth + 2 * pad
    implicitHeight: box.implicitHeight + 2 * pad

    background: Rectangle {
        radius: 8
        color: { var c = Theme.color("panel"); return Qt.rgba(c.r, c.g, c.b, 0.98) }
        border.width: 2
        border.color: Theme.color("line")
    }

    component Caption: Label {
        Layout.fillWidth: true
        elide: Text.ElideRight
        color: Theme.color("text_secondary")
        font: { Theme.revision; return Theme.font("Secondary") }
    }
    component Value: Label {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        color: Theme.color_of("Number", "font_color")
        font: { Theme.revision; return Theme.font("Number") }
    }
    component Fact: RowLayout {
        property alias caption: cap.text
        Layout.fillWidth: true
        spacing: 10
        Caption { id: cap }
    }
    // Three amounts of the three resources, side by side.
    component Triple: RowLayout {
        Layout.fillWidth: true
        spacing: 10
    }
    component Order: Button {
        id: control
        Layout.fillWidth: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        spacing: 8
        icon.width: 28
        icon.height: 28
        icon.color: Theme.color("text")
        palette.buttonText: Theme.color("text")
        palette.windowText: Theme.color("text")
        palette.brightText: Theme.color("text")
        font: { Theme.revision; return Theme.font("Button") }
        contentItem: ButtonFace { owner: control }
        background: Rectangle {
            implicitHeight: 48
            radius: 6
            color: control.down ? Theme.color("line") : Theme.color("panel_raised")
            border.width: 2
            border.color: Theme.color("line")
        }
    }

    ColumnLayout {
        id: box
        objectName: "Box"
        x: card.pad
        y: card.pad
        width: card.inner
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Image {
                objectName: "Icon"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                sourceSize: Qt.size(28, 28)
                fillMode: Image.PreserveAspectFit
            }
            Label {
                objectName: "Head"
                Layout.fillWidth: true
                text: "Планета"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.color("text_secondary")
                font: { Theme.revision; return Theme.font("Label") }
            }
        }
        Label {
            objectName: "Title"
            Layout.fillWidth: true
            Layout.preferredWidth: card.inner
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.color("text")
            font: { Theme.revision; return Theme.font("Title") }
        }
        Label {
            objectName: "Kind"
            Layout.fillWidth: true
            Layout.preferredWidth: card.inner
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.color("text_secondary")
            font: { Theme.revision; return Theme.font("Secondary") }
        }
        PlaceLink { objectName: "KindLink" }

        ColumnLayout {
            objectName: "PlanetFacts"
            Layout.fillWidth: true
            spacing: 6
            PlaceLink { objectName: "Address" }
            Fact {
                objectName: "RowLastSeen"
                caption: qsTr("Хозяин замечен")
                Value { objectName: "LastSeen" }
            }
            ColumnLayout {
                objectName: "Report"
                Layout.fillWidth: true
                spacing: 6
                Fact {
                    caption: qsTr("Разведка")
                    Value { objectName: "Looked" }
                }
                ColumnLayout {
                    objectName: "Stores"
                    Layout.fillWidth: true
                    spacing: 2
                    Caption { text: qsTr("Склады") }
                    Triple {
                        Value { objectName: "StockMetal"; Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; color: Theme.color("text") }
                        Value { objectName: "StockCrystal"; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; color: Theme.color("data") }
                        Value { objectName: "StockIsotope"; Layout.fillWidth: true; color: Theme.color("good") }
                    }
                }
                Label {
                    objectName: "HeadBase"
                    text: qsTr("База")
                    color: Theme.color("text")
                    font: { Theme.revision; return Theme.font("Label") }
                }
                RowLayout {
                    objectName: "RowCommand"
                    Layout.fillWidth: true
                    spacing: 10
                    Caption { objectName: "CommandName"; textFormat: Text.PlainText }
                    Value { objectName: "Command" }
                }
                Fact {
                    objectName: "RowFleet"
                    caption: qsTr("Флот")
                    Value { objectName: "Fleet" }
                }
            }
            ColumnLayout {
                objectName: "Yield"
                Layout.fillWidth: true
                spacing: 6
                Fact {
                    caption: qsTr("Солнце")
                    Value { objectName: "Sun" }
                }
                Caption { text: qsTr("Добыча") }
                Triple {
                    Value { objectName: "YieldMetal"; Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; color: Theme.color("text") }
                    Value { objectName: "YieldCrystal"; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; color: Theme.color("data") }
                    Value { objectName: "YieldIsotope"; Layout.fillWidth: true; color: Theme.color("good") }
                }
            }
        }

        ColumnLayout {
            objectName: "MineFacts"
            Layout.fillWidth: true
            spacing: 6
            Fact {
                caption: qsTr("Объём")
                Value { objectName: "Volume" }
            }
            Fact {
                caption: qsTr("Осталось")
                Value { objectName: "Left" }
            }
            ProgressBar {
                objectName: "Bar"
                Layout.fillWidth: true
                from: 0
                to: 100
            }
            Fact {
                objectName: "RowDrain"
                caption: qsTr("Выработка")
                Value { objectName: "Drain" }
            }
        }

        GridLayout {
            objectName: "Actions"
            Layout.fillWidth: true
            Layout.topMargin: 4
            columns: 2
            columnSpacing: 8
            rowSpacing: 8
            Order { objectName: "Mine"; text: qsTr("Добывать") }
            Order { objectName: "Scout"; text: qsTr("Разведать") }
            Order { objectName: "Settle"; text: qsTr("Заселить") }
            Order { objectName: "Raid"; text: qsTr("Налёт") }
            Order { objectName: "OpenReport"; text: qsTr("Отчёт") }
        }
    }
}
