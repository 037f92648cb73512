import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One ship class of the shipyard's list.
ShipRowItem {
    id: row
    Layout.fillWidth: true
    Layout.minimumWidth: implicitWidth
    implicitWidth: box.implicitWidth + button.leftPadding + button.rightPadding
    implicitHeight: button.implicitHeight

    VariedButton {
        id: button
        objectName: "Button"
        anchors.fill: parent
        variation: "Tab"
        leftPadding: 12
        rightPadding: 12
        implicitHeight: box.implicitHeight + topPadding + bottomPadding

        contentItem: ColumnLayout {
            id: box
            objectName: "Box"
            spacing: 4
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Label {
                    objectName: "Name"
                    text: "Корабль"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    font: button.font
                    color: Theme.color_of(button.variation, "font_color")
                }
                Label {
                    objectName: "Count"
                    text: "0"
                    textFormat: Text.PlainText
                    font: { Theme.revision; return Theme.font("Number") }
                    color: button.variation === "TabOn" ? Theme.color_of("TabOn", "font_color") : Theme.color("data")
                }
            }
            RowLayout {
                spacing: 8
                PriceTag { objectName: "Price0"; visible: false }
                PriceTag { objectName: "Price1"; visible: false }
                PriceTag { objectName: "Price2"; visible: false }
                Label {
                    objectName: "Time"
                    text: ""
                    textFormat: Text.PlainText
                    font: { Theme.revision; return Theme.font("Secondary") }
                    color: Theme.color_of(button.variation === "TabOn" ? "TabOn" : "Secondary", "font_color")
                }
            }
        }
    }
}
