import QtQuick
import QtQuick.Controls
import Quivern

// The minimap bench's panel over the running client: the caption, a colour row per colour of
// the minimap look (one per ore colour), a number row per ranged number, and Save ("lab" in the
// context). It takes the pointer that falls on it; the map beneath gets the rest.
Rectangle {
    id: panel
    objectName: "MinimapPanel"
    readonly property real rowWidth: 340
    readonly property real rowHeight: 34
    // Room on the right for the scroll bar, clear of the colour buttons.
    width: rowWidth + 34
    height: Math.min(column.implicitHeight + 20, (parent ? parent.height : 720) - 32)
    color: "#0B0F12"
    border.color: Theme.color("line")
    radius: 6

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => { wheel.accepted = true }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 10
        anchors.rightMargin: 4
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        Column {
            id: column
            objectName: "Rows"
            width: panel.rowWidth
            spacing: 4

            Text {
                objectName: "Caption"
                text: lab.caption
                textFormat: Text.PlainText
                color: Theme.color_of("Secondary", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }

            Repeater {
                model: lab.rows
                Loader {
                    required property var modelData
                    property var row: modelData
                    sourceComponent: modelData.kind === "colour" ? colourRow : numberRow
                }
            }

            Button {
                objectName: "Save"
                width: panel.rowWidth
                height: Math.max(lab.tap_min * 0.5, 44)
                implicitHeight: lab.tap_min
                contentItem: Text {
                    text: "Сохранить"
                    textFormat: Text.PlainText
                    color: Theme.color("text")
                    font: { Theme.revision; return Theme.font("Button") }
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: parent.down ? Theme.color("line") : Theme.color("panel_raised")
                    border.color: Theme.color("line")
                    radius: 4
                }
                onClicked: lab.save()
            }
        }
    }

    Component {
        id: colourRow
        Row {
            objectName: "row_" + row.caption
            width: panel.rowWidth
            height: panel.rowHeight
            spacing: 8
            Text {
                width: parent.width - picker.width - parent.spacing
                height: parent.height
                text: row.caption
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.color("text")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
            ColourPicker {
                id: picker
                objectName: "pick_" + row.caption
                width: 120
                height: panel.rowHeight
                colour: row.value
                onPicked: c => lab.set_colour(row.name, row.index, c)
            }
        }
    }

    Component {
        id: numberRow
        Column {
            objectName: "row_" + row.name
            width: panel.rowWidth
            height: Math.max(panel.rowHeight, implicitHeight)
            Text {
                id: numberCaption
                objectName: "caption_" + row.name
                text: lab.number_caption(row.name)
                textFormat: Text.PlainText
                color: Theme.color_of("Secondary", "font_color")
                font: { Theme.revision; return Theme.font("Secondary") }
            }
            Slider {
                objectName: "knob_" + row.name
                width: panel.rowWidth
                height: 26
                from: row.min
                to: row.max
                stepSize: row.step
                value: row.value
                onMoved: {
                    lab.set_number(row.name, value)
                    numberCaption.text = lab.number_caption(row.name)
                }
            }
        }
    }
}
