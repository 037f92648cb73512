import QtQuick
import Quivern.Map

// The whole belt as one baked picture with the camera's frame; the HUD sizes it.
MinimapItem {
    implicitWidth: 400
    implicitHeight: 32
}
