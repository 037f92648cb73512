import QtQuick3D

// The sphere the sky material draws on. Its vertex shader centres it on the camera and pins it
// to the far end of the depth range, so where it stands in the scene does not matter.
Model {
    source: "#Sphere"
    castsShadows: false
    receivesShadows: false
    pickable: false
}
