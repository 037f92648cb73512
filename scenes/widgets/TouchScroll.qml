import QtQuick
import QtQuick.Controls
import Quivern

// A container with kinetic one-finger scrolling; what it holds goes into "Content".
TouchScrollItem {
    id: root
    default property alias content: content.data

    Item {
        id: content
        objectName: "Content"
        width: root.width
        height: childrenRect.height
    }

    ScrollIndicator {
        id: indicator
        orientation: Qt.Vertical
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        size: content.height > 0 ? Math.min(1, root.height / content.height) : 1
        position: content.height > 0 ? root.scroll_y / content.height : 0
        active: root.dragging || root.coasting
        visible: root.max_y > 0
    }
}
