import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The base screen: header with the base's name and planet, the strip of bases on the left, five
// panes behind their tabs, and the module queue line under them.
BaseScreenItem {
    id: screen

    component SectionTitle: Label {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        Layout.fillWidth: true
        font: { Theme.revision; return Theme.font("Title") }
        color: Theme.color_of("Title", "font_color")
    }
    component Muted: Label {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: { Theme.revision; return Theme.font("Secondary") }
        color: Theme.color_of("Secondary", "font_color")
    }
    component Bar: ProgressBar {
        id: bar
        from: 0
        to: 100
        value: 0
        Layout.fillWidth: true
        background: Rectangle {
            implicitWidth: 120
            implicitHeight: 10
            radius: 5
            color: Theme.color_of("Bar", "track")
        }
        contentItem: Item {
            implicitHeight: 10
            Rectangle {
                width: bar.visualPosition * parent.width
                height: parent.height
                radius: 5
                color: Theme.color_of("Bar", "fill")
            }
        }
    }
    component Frame: Pane {
        padding: 16
        Layout.fillWidth: true
        background: Rectangle {
            radius: 8
            color: Theme.color("panel")
            border.width: 2
            border.color: Theme.color("line")
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.color("background")
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // ---- header ----
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 80
            spacing: 12

            // The base's name and its planet: shown only while the player holds a base.
            ColumnLayout {
                objectName: "BaseHead"
                Layout.preferredWidth: 360
                Layout.maximumWidth: 360
                spacing: 4
                VariedButton {
                    objectName: "BaseNameView"
                    variation: "Quiet"
                    text: ""
                    Layout.fillWidth: true
                    font: { Theme.revision; return Theme.font("Title") }
                    contentItem: Label {
                        text: parent.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        font: parent.font
                        color: Theme.color_of("Title", "font_color")
                    }
                }
                ColumnLayout {
                    objectName: "BaseNameEdit"
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        TextField {
                            objectName: "BaseName"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 56
                            font: { Theme.revision; return Theme.font("Label") }
                            color: Theme.color("text")
                            placeholderTextColor: Theme.color("text_muted")
                            background: Rectangle {
                                radius: 6
                                color: Theme.color("panel_raised")
                                border.width: 2
                                border.color: Theme.color("accent")
                            }
                        }
                        VariedButton {
                            objectName: "BaseNameOk"
                            text: "OK"
                            variation: "TabOn"
                            Layout.preferredWidth: 56
                            Layout.preferredHeight: 56
                        }
                        VariedButton {
                            objectName: "BaseNameCancel"
                            text: "×"
                            Layout.preferredWidth: 56
                            Layout.preferredHeight: 56
                        }
                    }
                    Label {
                        objectName: "BaseNameNote"
                        text: ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                        font: { Theme.revision; return Theme.font("Warn") }
                        color: Theme.color("danger")
                    }
                }
            }
            ColumnLayout {
                id: rock
                objectName: "Rock"
                spacing: 2
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Label {
                    objectName: "RockTitle"
                    text: "—"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    font: { Theme.revision; return Theme.font("Label") }
                    color: Theme.color("text")
                }
                Muted {
                    objectName: "RockKind"
                    text: ""
                    Layout.fillWidth: true
                }
                RowLayout {
                    spacing: 16
                    RowLayout {
                        spacing: 4
                        Image {
                            objectName: "RockMetalIcon"
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            sourceSize: Qt.size(40, 40)
                        }
                        Label {
                            objectName: "RockMetal"
                            text: "×1"
                            textFormat: Text.PlainText
                            font: { Theme.revision; return Theme.font("Number") }
                            color: Theme.color("data")
                        }
                    }
                    RowLayout {
                        spacing: 4
                        Image {
                            objectName: "RockCrystalIcon"
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            sourceSize: Qt.size(40, 40)
                        }
                        Label {
                            objectName: "RockCrystal"
                            text: "×1"
                            textFormat: Text.PlainText
                            font: { Theme.revision; return Theme.font("Number") }
                            color: Theme.color("data")
                        }
                    }
                    RowLayout {
                        spacing: 4
                        Image {
                            objectName: "RockIsotopeIcon"
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            sourceSize: Qt.size(40, 40)
                        }
                        Label {
                            objectName: "RockIsotope"
                            text: "×1"
                            textFormat: Text.PlainText
                            font: { Theme.revision; return Theme.font("Number") }
                            color: Theme.color("data")
                        }
                    }
                }
            }
            // Keeps the buttons at the right while the planet's lines are away.
            Item {
                Layout.fillWidth: true
                visible: !rock.visible
            }
            VariedButton {
                objectName: "ToMap"
                text: qsTr("Карта")
                variation: "TabOn"
                Layout.preferredHeight: 88
                Layout.minimumWidth: 112
            }
            VariedButton {
                objectName: "ToStandings"
                leftPadding: 12
                rightPadding: 12
                text: qsTr("Рейтинг")
                Layout.preferredHeight: 64
            }
            VariedButton {
                objectName: "ToAlliance"
                leftPadding: 12
                rightPadding: 12
                text: qsTr("Альянс")
                Layout.preferredHeight: 64
                NewsDot {
                    objectName: "AllianceDot"
                    width: 16
                    height: 16
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 6
                }
            }
            VariedButton {
                objectName: "ToOptions"
                leftPadding: 12
                rightPadding: 12
                text: qsTr("Настройки")
                Layout.preferredHeight: 64
            }
        }

        // ---- strip and panes ----
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16

            ScrollView {
                id: strip
                objectName: "BaseStrip"
                implicitWidth: 360
                Layout.minimumWidth: implicitWidth
                Layout.maximumWidth: implicitWidth
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true
                ColumnLayout {
                    objectName: "BaseList"
                    width: strip.availableWidth
                    spacing: 8
                }
            }

            // The tabs, the pane bodies and the module queue: shown only while the player holds a base.
            ColumnLayout {
                objectName: "Panes"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 12

                // Tabs share the row evenly, so that the chosen one's bold face moves nothing.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    VariedButton { objectName: "TabOverview"; text: qsTr("Обзор"); variation: "Tab"; Layout.fillWidth: true; Layout.preferredWidth: 100; Layout.minimumWidth: implicitWidth; widest: "TabOn" }
                    VariedButton { objectName: "TabBuildings"; text: qsTr("Строения"); variation: "Tab"; Layout.fillWidth: true; Layout.preferredWidth: 100; Layout.minimumWidth: implicitWidth; widest: "TabOn" }
                    VariedButton { objectName: "TabFleet"; text: qsTr("Флот"); variation: "Tab"; Layout.fillWidth: true; Layout.preferredWidth: 100; Layout.minimumWidth: implicitWidth; widest: "TabOn" }
                    VariedButton {
                        objectName: "TabSummary"
                        text: qsTr("Почта")
                        variation: "Tab"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        Layout.minimumWidth: implicitWidth
                        widest: "TabOn"
                        NewsDot {
                            objectName: "NewsDot"
                            width: 16
                            height: 16
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 6
                        }
                    }
                    VariedButton { objectName: "TabTech"; text: qsTr("Наука"); variation: "Tab"; Layout.fillWidth: true; Layout.preferredWidth: 100; Layout.minimumWidth: implicitWidth; widest: "TabOn" }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    // ---- overview ----
                    ScrollView {
                        id: side
                        objectName: "SideScroll"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contentWidth: availableWidth
                        clip: true
                        ColumnLayout {
                            width: side.availableWidth
                            spacing: 12
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                ResourceChip { resource_index: 0; Layout.fillWidth: true; Layout.preferredWidth: 1 }
                                ResourceChip { resource_index: 1; Layout.fillWidth: true; Layout.preferredWidth: 1 }
                                ResourceChip { resource_index: 2; Layout.fillWidth: true; Layout.preferredWidth: 1 }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                Frame {
                                    Layout.preferredWidth: 1
                                    Layout.fillHeight: true
                                    ColumnLayout {
                                        anchors.fill: parent
                                        spacing: 6
                                        RowLayout {
                                            Layout.fillWidth: true
                                            SectionTitle { text: qsTr("Энергия") }
                                            Label {
                                                objectName: "EnergyValue"
                                                text: "—"
                                                textFormat: Text.PlainText
                                                font: { Theme.revision; return Theme.font("Number") }
                                                color: Theme.color("data")
                                            }
                                        }
                                        Bar { objectName: "EnergyBar" }
                                        Label {
                                            objectName: "EnergyNote"
                                            text: ""
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                            Layout.fillWidth: true
                                            font: { Theme.revision; return Theme.font("Secondary") }
                                        }
                                        Item { Layout.fillHeight: true }
                                    }
                                }
                                Frame {
                                    Layout.preferredWidth: 1
                                    Layout.fillHeight: true
                                    ColumnLayout {
                                        anchors.fill: parent
                                        spacing: 6
                                        RowLayout {
                                            Layout.fillWidth: true
                                            Label {
                                                objectName: "ScienceTitle"
                                                text: qsTr("Наука не идёт")
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                Layout.fillWidth: true
                                                font: { Theme.revision; return Theme.font("Title") }
                                                color: Theme.color_of("Title", "font_color")
                                            }
                                            Label {
                                                objectName: "ScienceTime"
                                                text: "—"
                                                textFormat: Text.PlainText
                                                font: { Theme.revision; return Theme.font("Number") }
                                                color: Theme.color("data")
                                            }
                                        }
                                        Bar { objectName: "ScienceBar" }
                                        Item { Layout.fillHeight: true }
                                    }
                                }
                            }
                            Frame {
                                ColumnLayout {
                                    anchors.fill: parent
                                    spacing: 8
                                    SectionTitle { text: qsTr("Флоты в пути") }
                                    Muted {
                                        objectName: "MissionEmpty"
                                        text: qsTr("Нет флотов в пути")
                                    }
                                    ColumnLayout {
                                        objectName: "MissionList"
                                        Layout.fillWidth: true
                                        spacing: 8
                                    }
                                }
                            }
                        }
                    }

                    // ---- buildings ----
                    ScrollView {
                        id: modules
                        objectName: "ModuleScroll"
                        Layout.fillHeight: true
                        Layout.minimumWidth: 600
                        Layout.maximumWidth: Layout.minimumWidth
                        contentWidth: availableWidth
                        clip: true
                        ColumnLayout {
                            width: modules.availableWidth
                            spacing: 8
                            ColumnLayout {
                                objectName: "ModuleList"
                                Layout.fillWidth: true
                                spacing: 8
                            }
                            ColumnLayout {
                                objectName: "ResearchList"
                                Layout.fillWidth: true
                                spacing: 8
                            }
                        }
                    }

                    // ---- fleet ----
                    ScrollView {
                        id: fleet
                        objectName: "FleetScroll"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contentWidth: availableWidth
                        clip: true
                        ColumnLayout {
                            width: fleet.availableWidth
                            spacing: 12
                            Frame {
                                objectName: "Shipyard"
                                ColumnLayout {
                                    anchors.fill: parent
                                    spacing: 12
                                    GridLayout {
                                        id: yard
                                        objectName: "Yard"
                                        Layout.fillWidth: true
                                        columns: 3
                                        columnSpacing: 12
                                        rowSpacing: 16
                                        ColumnLayout {
                                            objectName: "ShipList"
                                            Layout.fillWidth: yard.columns === 1
                                            Layout.alignment: Qt.AlignTop
                                            spacing: 6
                                        }
                                        ShipCard {
                                            objectName: "ShipCard"
                                            Layout.fillWidth: true
                                            Layout.minimumWidth: 280
                                            Layout.alignment: Qt.AlignTop
                                        }
                                        ColumnLayout {
                                            objectName: "Build"
                                            Layout.fillWidth: yard.columns === 1
                                            Layout.alignment: Qt.AlignTop
                                            spacing: 8
                                            RowLayout {
                                                objectName: "BatchRow"
                                                spacing: 6
                                                VariedButton { objectName: "Minus"; text: "−"; Layout.preferredWidth: 48 }
                                                Label {
                                                    objectName: "ShipAmount"
                                                    text: "1"
                                                    textFormat: Text.PlainText
                                                    horizontalAlignment: Text.AlignHCenter
                                                    Layout.preferredWidth: 48
                                                    font: { Theme.revision; return Theme.font("Number") }
                                                    color: Theme.color("data")
                                                }
                                                VariedButton { objectName: "Plus"; text: "+"; Layout.preferredWidth: 48 }
                                                VariedButton { objectName: "MaxBatch"; text: qsTr("Макс.") }
                                            }
                                            VariedButton {
                                                id: buildShips
                                                objectName: "BuildShips"
                                                variation: "TabOn"
                                                Layout.fillWidth: true
                                                implicitHeight: buildBox.implicitHeight + topPadding + bottomPadding
                                                contentItem: ColumnLayout {
                                                    id: buildBox
                                                    objectName: "BuildBox"
                                                    spacing: 4
                                                    Label {
                                                        objectName: "Verb"
                                                        text: qsTr("Строить")
                                                        textFormat: Text.PlainText
                                                        wrapMode: Text.Wrap
                                                        Layout.maximumWidth: 280
                                                        Layout.alignment: Qt.AlignHCenter
                                                        horizontalAlignment: Text.AlignHCenter
                                                        font: buildShips.font
                                                        color: Theme.color_of("TabOn", "font_color")
                                                    }
                                                    RowLayout {
                                                        spacing: 12
                                                        Layout.alignment: Qt.AlignHCenter
                                                        PriceTag { objectName: "BuildPrice0"; tone: PriceTagItem.INK; visible: false }
                                                        PriceTag { objectName: "BuildPrice1"; tone: PriceTagItem.INK; visible: false }
                                                        PriceTag { objectName: "BuildPrice2"; tone: PriceTagItem.INK; visible: false }
                                                    }
                                                    Label {
                                                        objectName: "BuildTime"
                                                        text: ""
                                                        textFormat: Text.PlainText
                                                        Layout.alignment: Qt.AlignHCenter
                                                        font: { Theme.revision; return Theme.font("Secondary") }
                                                        color: Theme.color_of("TabOn", "font_color")
                                                    }
                                                }
                                            }
                                            Muted {
                                                objectName: "ShipNeeds"
                                                text: ""
                                                wrapMode: Text.Wrap
                                                Layout.maximumWidth: 300
                                            }
                                        }
                                    }
                                    Muted {
                                        objectName: "ShipQueue"
                                        text: qsTr("верфь свободна")
                                        Layout.fillWidth: true
                                    }
                                    Bar { objectName: "ShipQueueBar" }
                                }
                            }
                            Frame {
                                objectName: "Dock"
                                ColumnLayout {
                                    anchors.fill: parent
                                    spacing: 8
                                    RowLayout {
                                        Layout.fillWidth: true
                                        SectionTitle { text: qsTr("Док") }
                                        Muted { objectName: "DockState"; text: "" }
                                    }
                                    ColumnLayout {
                                        objectName: "DockList"
                                        Layout.fillWidth: true
                                        spacing: 6
                                    }
                                }
                            }
                        }
                    }

                    // ---- mail ----
                    SummaryPane {
                        objectName: "SummaryPane"
                        Layout.fillHeight: true
                        Layout.minimumWidth: 600
                        Layout.maximumWidth: Layout.minimumWidth
                    }

                    // ---- research ----
                    TechPane {
                        objectName: "TechPane"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }

                    Item {
                        objectName: "BodySpacer"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }
                }

                Frame {
                    objectName: "Queue"
                    padding: 12
                    RowLayout {
                        anchors.fill: parent
                        spacing: 16
                        Label {
                            objectName: "QueueTitle"
                            text: qsTr("Очередь пуста")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            Layout.preferredWidth: 320
                            Layout.fillWidth: true
                            font: { Theme.revision; return Theme.font("Label") }
                            color: Theme.color("text")
                        }
                        Bar { objectName: "QueueBar"; Layout.preferredWidth: 200 }
                        Label {
                            objectName: "QueueTime"
                            text: "—"
                            textFormat: Text.PlainText
                            font: { Theme.revision; return Theme.font("Number") }
                            color: Theme.color("data")
                        }
                    }
                }
            }
        }
    }

    // ---- the battle card over the panes ----
    BattleReport {
        objectName: "BattleReport"
    }

    // ---- a player without a base ----
    Rectangle {
        objectName: "Unseated"
        anchors.centerIn: parent
        width: 560
        height: unseatedBox.implicitHeight + 48
        radius: 12
        color: Theme.color("panel_raised")
        border.width: 2
        border.color: Theme.color("accent")
        ColumnLayout {
            id: unseatedBox
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16
            Label {
                objectName: "Why"
                text: ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                font: { Theme.revision; return Theme.font("Title") }
                color: Theme.color("text")
            }
            VariedButton {
                objectName: "Retry"
                text: qsTr("Повторить")
                variation: "TabOn"
                Layout.alignment: Qt.AlignHCenter
                Layout.minimumWidth: 200
            }
        }
    }
}
