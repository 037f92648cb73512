import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern

// One resource amount with the resource's icon.
PriceTagItem {
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // A dark pill under a short price on a bright plate, where the danger colour alone would
    // not read.
    Rectangle {
        objectName: "Backing"
        visible: false
        anchors.fill: parent
        anchors.margins: -3
        anchors.leftMargin: -5
        anchors.rightMargin: -5
        radius: 6
    }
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
