import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One base of the base strip.
BaseChipItem {
    id: chip
    // Set by the chip when a hostile fleet comes at its base.
    property bool alarmed: false
    Layout.fillWidth: true
    implicitWidth: 320
    implicitHeight: button.implicitHeight

    VariedButton {
        id: button
        objectName: "Chip"
        anchors.fill: parent
        variation: "Quiet"
        implicitHeight: box.implicitHeight + topPadding + bottomPadding

        contentItem: ColumnLayout {
            id: box
            spacing: 2
            Label {
                objectName: "Title"
                text: ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
                font: { Theme.revision; return Theme.font("Title") }
                color: Theme.color_of(button.variation, "font_color")
            }
            PlaceLink {
                objectName: "Address"
                Layout.fillWidth: true
            }
            Label {
                objectName: "Doing"
                text: "—"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
                font: { Theme.revision; return Theme.font("Secondary") }
                color: chip.alarmed ? Theme.color("danger") : Theme.color_of("Secondary", "font_color")
            }
        }
    }
}
