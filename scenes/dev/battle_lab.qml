import QtQuick
import QtQuick.Controls
import Quivern
import Quivern.Battle

// The battle bench: the game's battle screen filling the window, the fights' buttons and the
// caption at the top left, and on the right the panel of the replay knobs with Save. The bench
// ("lab" in the context) gives the fights, the knobs and the caption.
Item {
    id: root
    width: 1500
    height: 900

    BattleScreen {
        objectName: "Screen"
        anchors.fill: parent
    }

    Column {
        objectName: "Row"
        x: 16
        anchors.top: caption.bottom
        anchors.topMargin: 12
        width: 360
        spacing: 6
        Repeater {
            model: lab.fights
            Button {
                id: fight
                required property string modelData
                required property int index
                width: parent.width
                height: lab.tap_min
                contentItem: Text {
                    text: modelData
                    textFormat: Text.PlainText
                    color: Theme.color("text")
                    font: { Theme.revision; return Theme.font("Button") }
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    color: parent.down ? Theme.color("line") : Theme.color("panel_raised")
                    border.color: Theme.color("line")
                    radius: 4
                }
                onClicked: lab.show(index)
            }
        }
    }

    // Below the screen's Back button; the fights' buttons follow it.
    Text {
        id: caption
        objectName: "Caption"
        x: 16
        y: 96
        width: parent.width - panel.width - 48
        text: lab.caption
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.color("text")
        font: { Theme.revision; return Theme.font("Label") }
        style: Text.Outline
        styleColor: "#000000"
    }

    Rectangle {
        id: panel
        width: 440
        anchors.right: parent.right
        anchors.top: parent.top
        // Below the screen's Again button.
        anchors.topMargin: 84
        anchors.bottom: parent.bottom
        color: "#cc0B0F12"

        Flickable {
            anchors.fill: parent
            anchors.margins: 10
            anchors.bottomMargin: 64
            contentHeight: knobs.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { }

            Column {
                id: knobs
                objectName: "Knobs"
                width: 420
                Repeater {
                    model: lab.knobs
                    Column {
                        required property var modelData
                        width: 420
                        height: Math.max(44, implicitHeight)
                        Text {
                            id: knobCaption
                            objectName: "caption_" + modelData.name
                            text: lab.knob_caption(modelData.name)
                            textFormat: Text.PlainText
                            color: Theme.color_of("Secondary", "font_color")
                            font: { Theme.revision; return Theme.font("Secondary") }
                        }
                        Slider {
                            objectName: "knob_" + modelData.name
                            width: 420
                            from: modelData.min
                            to: modelData.max
                            stepSize: modelData.step
                            value: modelData.value
                            onMoved: {
                                lab.set_knob(modelData.name, value)
                                knobCaption.text = lab.knob_caption(modelData.name)
                            }
                        }
                    }
                }
            }
        }

        Button {
            objectName: "Save"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            height: 44
            contentItem: Text {
                text: "Save"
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
