import QtQuick
import Quivern

// The small pulsing badge of unread news.
NewsDotItem {
    implicitWidth: 14
    implicitHeight: 14
}
