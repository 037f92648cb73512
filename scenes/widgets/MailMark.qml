import QtQuick
import QtQuick.Controls
import Quivern

// The pick or star mark of a mail row.
MailMarkItem {
    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    Button {
        id: button
        objectName: "Button"
        anchors.fill: parent
        flat: true
        padding: 10
        display: AbstractButton.IconOnly
        icon.width: 28
        icon.height: 28
        background: Rectangle {
            radius: 4
            color: button.down ? Theme.color("line") : "transparent"
        }
    }
}
