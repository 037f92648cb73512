import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// The research pane: branch tabs, the chosen branch's title and note with the whole-branch
// switch, its ladder of levels, and the science line.
TechPaneItem {
    id: pane
    implicitWidth: 872
    implicitHeight: 600

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        GridLayout {
            objectName: "Tabs"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 8
            rowSpacing: 8
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.rightMargin: 14
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    objectName: "BranchTitle"
                    text: "Исследования"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    color: Theme.color_of("Title", "font_color")
                    font: { Theme.revision; return Theme.font("Title") }
                }
                Label {
                    objectName: "BranchNote"
                    text: ""
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    color: Theme.color_of("Secondary", "font_color")
                    font: { Theme.revision; return Theme.font("Label") }
                }
            }
            ScreenButton {
                objectName: "Whole"
                text: "Вся ветка"
                Layout.alignment: Qt.AlignVCenter
                Layout.minimumWidth: implicitWidth
            }
        }

        TouchScroll {
            objectName: "Scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "Levels"
                width: parent.width - 14
                spacing: 8
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.rightMargin: 14
            implicitHeight: science.implicitHeight + 24
            radius: 8
            color: Theme.color("panel")
            border.color: Theme.color("line")
            border.width: 2

            RowLayout {
                id: science
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 16
                Label {
                    objectName: "ScienceTitle"
                    text: "Наука не идёт"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    elide: Text.ElideRight
                    color: Theme.color("text")
                    font: { Theme.revision; return Theme.font("Label") }
                }
                ProgressBar {
                    id: bar
                    objectName: "ScienceBar"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    from: 0
                    to: 100
                    value: 0
                    background: Rectangle {
                        implicitWidth: 200
                        implicitHeight: 8
                        radius: 4
                        color: Theme.color_of("Bar", "track")
                    }
                    contentItem: Item {
                        implicitHeight: 8
                        Rectangle {
                            width: bar.visualPosition * parent.width
                            height: parent.height
                            radius: 4
                            color: Theme.color_of("Bar", "fill")
                        }
                    }
                }
                Label {
                    objectName: "ScienceTime"
                    text: "—"
                    textFormat: Text.PlainText
                    Layout.minimumWidth: implicitWidth
                    horizontalAlignment: Text.AlignRight
                    color: Theme.color_of("Number", "font_color")
                    font: { Theme.revision; return Theme.font("Number") }
                }
            }
        }
    }
}
