import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// A row of the mail pane and of the flight log: a colour mark, the sentence with its time and
// place, a count, the pick and star marks and a sign that the row leads somewhere. A row that
// leads nowhere ("leads" false) shows no press. The labels' widths are bound to their texts'
// widths: a row handed out again then lays out to what it shows now.
Button {
    id: row
    property bool leads: true
    // The least width of the time, so that a list can line up what follows it.
    property real when_width: 0
    Layout.fillWidth: true
    // In a plain column the row takes the column's width; a layout sets it itself.
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(88, h.implicitHeight + topPadding + bottomPadding)
    leftPadding: 0
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    hoverEnabled: leads
    background: Rectangle {
        color: row.leads && row.down ? Theme.color("line")
             : row.leads && row.hovered ? Theme.color("panel_raised") : Theme.color("panel")
        radius: 6
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.color("line")
        }
    }

    contentItem: RowLayout {
        id: h
        objectName: "H"
        spacing: 14

        Rectangle {
            objectName: "Mark"
            Layout.preferredWidth: 6
            Layout.fillHeight: true
            radius: 3
            color: Theme.color("line")
        }
        ColumnLayout {
            objectName: "V"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Label {
                objectName: "Text"
                Layout.fillWidth: true
                text: "Металл: 120"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.color("text")
                font: { Theme.revision; return Theme.font("Label") }
            }
            RowLayout {
                objectName: "WhereRow"
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "When"
                    // A lined-up column keeps a gap after its widest time.
                    Layout.minimumWidth: row.when_width > 0 ? row.when_width + 16 : 0
                    Layout.preferredWidth: implicitWidth
                    text: "01.01.2026 12:00"
                    textFormat: Text.PlainText
                    color: Theme.color("text_muted")
                    font: { Theme.revision; return Theme.font("Secondary") }
                }
                Label {
                    objectName: "Where"
                    // As wide as its text while there is room, eliding when there is not; whole
                    // pixels up, since the layout rounds and a width a fraction short elides.
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.color("text_secondary")
                    font: { Theme.revision; return Theme.font("Secondary") }
                }
                PlaceLink {
                    objectName: "Place"
                    visible: false
                }
                Button {
                    id: replay
                    objectName: "Replay"
                    visible: false
                    flat: true
                    leftPadding: 4
                    rightPadding: 4
                    topPadding: 6
                    bottomPadding: 6
                    text: "Повтор"
                    background: Item {}
                    contentItem: ColumnLayout {
                        spacing: 2
                        Label {
                            text: replay.text
                            textFormat: Text.PlainText
                            color: Theme.color("data")
                            font: { Theme.revision; return Theme.font("Secondary") }
                        }
                        Rectangle {
                            objectName: "Line"
                            Layout.fillWidth: true
                            implicitHeight: 2
                            color: Theme.color("text_secondary")
                        }
                    }
                }
                // No filler after the last part: the preview fills up to its own width and the
                // rest of the row stays empty, so no spacing is spent on nothing.
            }
        }
        Label {
            objectName: "Count"
            Layout.preferredWidth: implicitWidth
            text: ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            Layout.minimumWidth: 36
            color: Theme.color("accent")
            font: { Theme.revision; return Theme.font("Number") }
        }
        MailMark {
            objectName: "Pick"
            shape: MailMarkItem.PICK
            visible: false
        }
        MailMark {
            objectName: "Keep"
            shape: MailMarkItem.KEEP
            visible: false
        }
        Image {
            id: opens
            objectName: "Opens"
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            sourceSize: Qt.size(48, 48)
            opacity: 0.6
        }
        // A row that opens nothing keeps the sign's room, so that its marks line up with the
        // rows around it.
        Item {
            objectName: "OpensRoom"
            visible: !opens.visible
            Layout.preferredWidth: opens.Layout.preferredWidth
            Layout.preferredHeight: 1
        }
    }
}
