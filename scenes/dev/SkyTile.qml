import QtQuick
import QtQuick.Layouts

// One preset of the sky lab: its frame, which the lab fills with a 3D view, and its name below.
ColumnLayout {
    property alias frame: holder
    property string caption
    property bool captioned: true
    Layout.fillWidth: true
    Layout.fillHeight: true
    spacing: 4

    Item {
        id: holder
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
    }
    Text {
        visible: captioned
        Layout.alignment: Qt.AlignHCenter
        text: caption
        textFormat: Text.PlainText
        color: "#D8E2E9"
        font.pixelSize: 14
    }
}
