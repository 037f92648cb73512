import QtQuick
import Quivern

// A load as a row of cells taken out of a cap.
CapacityBarItem {
    implicitWidth: 240
    implicitHeight: 18
}
