import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern

// A belt address as an underlined link.
PlaceLinkItem {
    id: link
    implicitHeight: button.implicitHeight

    Button {
        id: button
        objectName: "Button"
        anchors.fill: parent
        flat: true
        leftPadding: 4
        rightPadding: 4
        topPadding: 6
        bottomPadding: 6
        background: Item {}

        contentItem: ColumnLayout {
            objectName: "Row"
            spacing: 2

            Label {
                objectName: "Text"
                text: "1:0:0"
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignLeft
            }
            Rectangle {
                objectName: "Line"
                Layout.fillWidth: true
                implicitHeight: 2
                opacity: button.down ? 0.6 : 1.0
            }
        }
    }
}
