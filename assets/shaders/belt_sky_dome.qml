import QtQuick3D

// The sphere the sky material draws on. Its vertex shader centres it on the camera and pins it
// to the far end of the depth range, so where it stands in the scene does not matter.
Model {
    source: "#Sphere"
    castsShadows: false
    receivesShadows: false
    pickable: false
    // The shader ignores the node's place and size; large bounds keep it from ever being culled
    // as outside the view when the camera roams the belt far from the origin.
    scale: Qt.vector3d(2000, 2000, 2000)
}
