import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One line of a report section or of the battle card: an icon, a name and a value.
RowLayout {
    Layout.fillWidth: true
    spacing: 12

    Image {
        objectName: "Icon"
        Layout.preferredWidth: 26
        Layout.preferredHeight: 26
        Layout.alignment: Qt.AlignVCenter
        sourceSize: Qt.size(52, 52)
        fillMode: Image.PreserveAspectFit
    }
    Label {
        objectName: "Name"
        Layout.fillWidth: true
        text: "Металл"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.color("text_secondary")
        font: { Theme.revision; return Theme.font("Label") }
    }
    Label {
        objectName: "Value"
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        text: "1 200"
        textFormat: Text.PlainText
        color: Theme.color("text")
        font: { Theme.revision; return Theme.font("Number") }
    }
}
