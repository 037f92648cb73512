import QtQuick
import QtQuick.Controls
import Quivern

// A slider that jumps to the finger; its range may be drawn as capacity cells.
TouchSliderItem {
    id: root
    implicitWidth: 240
    implicitHeight: slider.implicitHeight

    Slider {
        id: slider
        objectName: "Slider"
        anchors.fill: parent
        padding: 0
        palette.dark: Theme.color("data")
        palette.midlight: Theme.color("line")

        background: Item {
            implicitWidth: 240
            implicitHeight: 36

            Rectangle {
                x: slider.handle.width / 2
                width: parent.width - slider.handle.width
                height: 6
                radius: 3
                anchors.verticalCenter: parent.verticalCenter
                color: slider.palette.midlight
                visible: !root.cells

                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: slider.palette.dark
                }
            }
            CapacityBarItem {
                objectName: "Cells"
            }
        }
    }
}
