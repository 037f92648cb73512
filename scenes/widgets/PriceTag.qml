import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern

// One resource amount with the resource's icon.
PriceTagItem {
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 4

        Image {
            objectName: "Icon"
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignVCenter
            sourceSize: Qt.size(44, 44)
            fillMode: Image.PreserveAspectFit
        }
        Label {
            objectName: "Value"
            text: "0"
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
