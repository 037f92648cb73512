import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// The face of a button whose text may come from the server, a file or the player: its icon and
// its text, the text always plain (a control's own label reads markup, and some markup crashes
// it) and elided to the room the button has. It follows the button's display mode, icon and
// palette as the style's own face does, and takes `alignment` as that face does, so the kit's
// dressing places it the same way.
Item {
    id: face
    required property Item owner // the button
    property int alignment: Qt.AlignCenter
    // The colour the style gives a button's text in each of its states.
    readonly property color ink: owner.checked || owner.highlighted ? owner.palette.brightText
                               : owner.flat && !owner.down ? owner.palette.windowText
                               : owner.palette.buttonText

    readonly property bool iconShown: owner.display !== AbstractButton.TextOnly && String(owner.icon.source) !== ""
    readonly property bool textShown: owner.display !== AbstractButton.IconOnly && owner.text.length > 0
    readonly property bool stacked: owner.display === AbstractButton.TextUnderIcon
    readonly property real gap: iconShown && textShown ? owner.spacing : 0
    readonly property real iconWidth: iconShown ? owner.icon.width : 0
    readonly property real iconHeight: iconShown ? owner.icon.height : 0
    readonly property real textWidth: textShown ? Math.ceil(label.implicitWidth) : 0
    readonly property real textHeight: textShown ? label.implicitHeight : 0

    implicitWidth: stacked ? Math.max(iconWidth, textWidth) : iconWidth + gap + textWidth
    implicitHeight: stacked ? iconHeight + gap + textHeight : Math.max(iconHeight, textHeight)

    // The block of icon and text, no wider than the face, placed by the alignment.
    readonly property real blockWidth: Math.min(width, implicitWidth)
    readonly property real blockHeight: Math.min(height, implicitHeight)
    readonly property real blockX: (alignment & Qt.AlignRight) ? width - blockWidth
                                 : (alignment & Qt.AlignLeft) ? 0 : (width - blockWidth) / 2
    readonly property real blockY: (alignment & Qt.AlignBottom) ? height - blockHeight
                                 : (alignment & Qt.AlignTop) ? 0 : (height - blockHeight) / 2

    IconImage {
        id: glyph
        objectName: "FaceIcon"
        visible: face.iconShown
        x: face.stacked ? face.blockX + (face.blockWidth - width) / 2 : face.blockX
        y: face.stacked ? face.blockY : face.blockY + (face.blockHeight - height) / 2
        width: face.iconWidth
        height: face.iconHeight
        sourceSize: Qt.size(face.owner.icon.width, face.owner.icon.height)
        source: face.owner.icon.source
        name: face.owner.icon.name
        color: face.owner.icon.color
        cache: face.owner.icon.cache
    }
    Text {
        id: label
        objectName: "FaceText"
        visible: face.textShown
        x: face.stacked ? face.blockX + (face.blockWidth - width) / 2 : face.blockX + face.iconWidth + face.gap
        y: face.stacked ? face.blockY + face.iconHeight + face.gap : face.blockY + (face.blockHeight - height) / 2
        width: face.stacked ? Math.min(face.width, face.textWidth) : Math.max(0, face.blockWidth - face.iconWidth - face.gap)
        text: face.owner.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: face.stacked ? Text.AlignHCenter : Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font: face.owner.font
        color: face.ink
    }
}
