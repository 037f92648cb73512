import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One damaged ship class in the dock.
DockRowItem {
    id: row
    Layout.fillWidth: true
    implicitWidth: box.implicitWidth + button.leftPadding + button.rightPadding
    implicitHeight: button.implicitHeight

    VariedButton {
        id: button
        objectName: "Button"
        anchors.fill: parent
        implicitHeight: box.implicitHeight + topPadding + bottomPadding

        contentItem: RowLayout {
            id: box
            spacing: 12
            Image {
                objectName: "Glyph"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                sourceSize: Qt.size(88, 88)
                fillMode: Image.PreserveAspectFit
                visible: status === Image.Ready
            }
            Label {
                objectName: "Name"
                text: "Корабль"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.maximumWidth: 260
                font: button.font
                color: Theme.color_of("Label", "font_color")
            }
            Label {
                objectName: "Count"
                text: "×0"
                textFormat: Text.PlainText
                font: { Theme.revision; return Theme.font("Number") }
                color: Theme.color("data")
            }
            RowLayout {
                objectName: "Cost"
                spacing: 12
                PriceTag { objectName: "Price0"; visible: false }
                PriceTag { objectName: "Price1"; visible: false }
                PriceTag { objectName: "Price2"; visible: false }
            }
            Label {
                objectName: "Time"
                text: ""
                textFormat: Text.PlainText
                font: { Theme.revision; return Theme.font("Secondary") }
                color: Theme.color_of("Secondary", "font_color")
            }
            Label {
                objectName: "Fault"
                text: ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                font: { Theme.revision; return Theme.font("Warn") }
                color: Theme.color_of("Warn", "font_color")
            }
            Item { Layout.fillWidth: true }
        }
    }
}
