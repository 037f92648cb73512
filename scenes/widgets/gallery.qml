import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quivern

// Every shared widget once or in its main states, for looking them over side by side. The
// values are filled in by whoever shows the gallery (the widget tests, for their screenshots).
Window {
    width: 1120
    height: 600
    visible: true
    title: "Quivern widgets"
    color: Theme.color("background")

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 20

            RowLayout {
                spacing: 16
                ResourceChip { objectName: "ChipMetal"; resource_index: 0; Layout.preferredWidth: 224 }
                ResourceChip { objectName: "ChipCrystal"; resource_index: 1; Layout.preferredWidth: 224 }
                ResourceChip { objectName: "ChipIsotope"; resource_index: 2; Layout.preferredWidth: 224 }
            }
            RowLayout {
                spacing: 20
                PriceTag { objectName: "TagMetal" }
                PriceTag { objectName: "TagShort" }
                PriceTag { objectName: "TagIsotope" }
                Rectangle {
                    color: Theme.color("accent")
                    radius: 4
                    implicitWidth: ink.implicitWidth + 16
                    implicitHeight: ink.implicitHeight + 8
                    PriceTag { id: ink; objectName: "TagInk"; tone: PriceTagItem.INK; anchors.centerIn: parent }
                }
            }
            RowLayout {
                spacing: 24
                PlaceLink { objectName: "LinkOpen" }
                PlaceLink { objectName: "LinkPlain" }
                PlaceLink { objectName: "LinkNone" }
            }
            RowLayout {
                spacing: 8
                MailMark { objectName: "PickOff" }
                MailMark { objectName: "PickOn" }
                MailMark { objectName: "KeepOff"; shape: MailMarkItem.KEEP }
                MailMark { objectName: "KeepOn"; shape: MailMarkItem.KEEP }
                MailMark { objectName: "Blank" }
                Button {
                    id: tab
                    objectName: "MailTab"
                    Layout.leftMargin: 16
                    padding: 12
                    icon.width: 32
                    icon.height: 32
                    palette.buttonText: Theme.color("text")
                    background: Rectangle {
                        color: tab.down ? Theme.color("line") : Theme.color("panel_raised")
                        border.color: Theme.color("line")
                        radius: 4
                    }
                    NewsDot {
                        objectName: "Dot"
                        width: 14; height: 14
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: -4
                    }
                }
            }
            GridLayout {
                columns: 2
                columnSpacing: 24
                rowSpacing: 12
                CapacityBar { objectName: "BarThree"; Layout.preferredWidth: 240 }
                CapacityBar { objectName: "BarFull"; Layout.preferredWidth: 240 }
                CapacityBar { objectName: "BarOne"; Layout.preferredWidth: 240 }
                CapacityBar { objectName: "BarNone"; Layout.preferredWidth: 240 }
            }
            TouchSlider { objectName: "SliderPlain"; Layout.preferredWidth: 504; to: 100; value: 40 }
            TouchSlider { objectName: "SliderCells"; Layout.preferredWidth: 504; to: 10; step_size: 1; value: 6; cells: true }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Theme.color("panel")
            border.color: Theme.color("line")
            border.width: 2
            radius: 8

            TouchScroll {
                objectName: "Scroll"
                anchors.fill: parent
                anchors.margins: 2

                Column {
                    width: parent.width
                    Repeater {
                        model: 24
                        Rectangle {
                            width: parent.width
                            height: 64
                            color: index % 2 ? Theme.color("panel") : Theme.color("panel_raised")
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                MailMark { objectName: "RowMark" }
                                PlaceLink { objectName: "RowLink" }
                                Item { Layout.fillWidth: true }
                                PriceTag { objectName: "RowTag" }
                            }
                        }
                    }
                }
            }
        }
    }
}
