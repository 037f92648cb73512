import QtQuick
import QtQuick.Controls
import QtQuick3D

// The window of a lab bench: its 3D preview on the left and, on the right, the inspector that
// the host builds from the bench's knobs and buttons ("inspector" in the context). Every text a
// preset or a file gave is shown as plain text.
Rectangle {
    id: root
    width: 1500
    height: 900
    color: "#0B0F12"

    readonly property color line: "#26333C"
    readonly property color raised: "#1B252D"
    readonly property color textMain: "#D8E2E9"
    readonly property color textSecondary: "#9FB0BC"
    readonly property color accent: "#3FC7E0"

    View3D {
        objectName: "preview"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: sheet.left
    }

    Rectangle {
        id: sheet
        // A bench with a report of long lines gets the room to show them whole.
        width: inspector.rows.some(row => row.multiline === true) ? 640 : 460
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: root.raised
        border.color: root.line

        ListView {
            id: rows
            objectName: "inspector"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            spacing: 2
            model: inspector.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { }
            delegate: Loader {
                required property var modelData
                width: rows.width - 12
                sourceComponent: modelData.kind === "heading" ? heading
                    : modelData.kind === "button" ? button
                    : modelData.multiline ? lines
                    : modelData.type === "boolean" ? toggle
                    : modelData.type === "choice" ? choice
                    : modelData.type === "colour" ? colour
                    : (modelData.type === "real" || modelData.type === "integer") && modelData.ranged ? slider
                    : plain
                property var row: modelData
            }
        }
    }

    component KnobLabel: Text {
        property var row
        width: 196
        leftPadding: 8 * row.depth
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.textSecondary
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
        height: 32
    }

    Component {
        id: heading
        Text {
            width: parent ? parent.width : 0
            height: row.depth === 0 ? 34 : 28
            leftPadding: 8 * row.depth
            text: row.label
            textFormat: Text.PlainText
            color: row.depth === 0 ? root.accent : root.textMain
            font.pixelSize: row.depth === 0 ? 16 : 14
            font.bold: true
            verticalAlignment: Text.AlignBottom
        }
    }

    Component {
        id: button
        Button {
            objectName: "button_" + row.name
            leftPadding: 10
            height: 32
            x: 8 * row.depth
            onClicked: inspector.press(row.name)
            background: Rectangle {
                radius: 3
                color: parent.down ? "#26333C" : "#212D36"
                border.color: root.line
            }
            contentItem: Row {
                spacing: 8
                Image {
                    source: "icons/" + row.icon + ".svg"
                    sourceSize: Qt.size(18, 18)
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: row.label
                    textFormat: Text.PlainText
                    color: root.textMain
                    font.pixelSize: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Component {
        id: slider
        Row {
            spacing: 6
            KnobLabel { row: parent.parent.row }
            Slider {
                objectName: "knob_" + row.name
                width: 150
                height: 32
                from: row.min
                to: row.max
                stepSize: row.step
                snapMode: Slider.SnapAlways
                value: inspector.value(row.name, inspector.revision)
                onMoved: inspector.set(row.name, value)
            }
            Text {
                width: 80
                height: 32
                text: inspector.text(row.name, inspector.revision) + row.suffix
                textFormat: Text.PlainText
                color: root.textMain
                font.pixelSize: 14
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Component {
        id: toggle
        Row {
            spacing: 6
            KnobLabel { row: parent.parent.row }
            CheckBox {
                objectName: "knob_" + row.name
                height: 32
                checked: inspector.value(row.name, inspector.revision) === true
                onToggled: inspector.set(row.name, checked)
            }
        }
    }

    Component {
        id: choice
        Row {
            spacing: 6
            KnobLabel { row: parent.parent.row }
            ComboBox {
                id: box
                objectName: "knob_" + row.name
                width: 230
                height: 32
                model: row.labels
                currentIndex: row.values.indexOf(inspector.value(row.name, inspector.revision))
                onActivated: index => inspector.set(row.name, row.values[index])
                displayText: currentIndex >= 0 ? row.labels[currentIndex] : String(inspector.value(row.name, inspector.revision))
                contentItem: Text {
                    leftPadding: 8
                    text: box.displayText
                    textFormat: Text.PlainText
                    color: root.textMain
                    font.pixelSize: 14
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle { color: "#212D36"; border.color: root.line; radius: 3 }
                delegate: ItemDelegate {
                    required property int index
                    required property var modelData
                    width: box.width
                    contentItem: Text {
                        text: modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: "#0B0F12"
                    }
                }
            }
        }
    }

    Component {
        id: colour
        Row {
            spacing: 6
            KnobLabel { row: parent.parent.row }
            Rectangle {
                width: 32
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                color: inspector.value(row.name, inspector.revision)
                border.color: root.line
            }
            TextField {
                objectName: "knob_" + row.name
                width: 110
                height: 32
                text: inspector.value(row.name, inspector.revision)
                color: root.textMain
                font.pixelSize: 14
                background: Rectangle { color: "#212D36"; border.color: root.line; radius: 3 }
                onEditingFinished: inspector.set(row.name, text)
            }
        }
    }

    Component {
        id: lines
        Column {
            spacing: 4
            KnobLabel { row: parent.parent.row }
            Text {
                objectName: "knob_" + row.name
                width: rows.width - 12
                text: inspector.text(row.name, inspector.revision)
                textFormat: Text.PlainText
                color: root.textMain
                font.family: "Liberation Mono"
                font.pixelSize: 11
                wrapMode: Text.NoWrap
                clip: true
            }
        }
    }

    Component {
        id: plain
        Row {
            spacing: 6
            KnobLabel { row: parent.parent.row }
            Text {
                width: 260
                height: 32
                text: inspector.text(row.name, inspector.revision) + row.suffix
                textFormat: Text.PlainText
                color: root.textMain
                font.pixelSize: 14
                elide: Text.ElideMiddle
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
