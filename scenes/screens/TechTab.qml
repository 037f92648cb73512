import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern

// One branch tab of the research pane: the whole width of its grid cell, at least a finger high.
// Its needed width is its text's whole width; a cell narrower than that cuts the text short.
ScreenButton {
    id: tab
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    Layout.minimumWidth: 0
    Layout.minimumHeight: 88
    text: "Ветка"

    contentItem: Label {
        text: tab.text
        font: tab.font
        color: tab.palette.buttonText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
