import QtQuick
import QtQuick3D

// Instanced props on generated bodies (planet_props): each instance tinted by its colour and lit
// like the land, night and terminator from the surface look, night floor and belt_glow from the belt.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "planet_props.vert"
    fragmentShader: "planet_props.frag"

    property vector3d sun_direction: Qt.vector3d(-0.470, -0.574, -0.671)
    property vector3d sun_light: Qt.vector3d(2.4, 2.328, 2.208)
    property vector3d ambient_light: Qt.vector3d(0.047, 0.054, 0.063)
    property real night_keep: 0.06
    property real terminator: 0.05
    property real night_floor: 0.05
    property bool belt_glow: false
    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
