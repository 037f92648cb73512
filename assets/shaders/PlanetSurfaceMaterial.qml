import QtQuick
import QtQuick3D

// The land of generated bodies (planet_surface): vertex colours lit by the sun with a soft
// terminator, the night side kept at night_keep, glowing bands from the colour's alpha, a
// limb and a cool fill from the night side, and the belt's rim and night floor when belt_glow is on.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "planet_surface.vert"
    fragmentShader: "planet_surface.frag"

    property vector3d sun_direction: Qt.vector3d(-0.470, -0.574, -0.671)
    property vector3d sun_light: Qt.vector3d(2.4, 2.328, 2.208)
    property vector3d ambient_light: Qt.vector3d(0.047, 0.054, 0.063)
    property real night_keep: 0.06
    property real terminator: 0.05
    property real emission_gain: 0.85
    property real limb_dim: 0.0
    property real fill_strength: 0.0
    property vector3d fill_color: Qt.vector3d(0.42, 0.53, 0.68)
    property real night_floor: 0.05
    property real rim_power: 3.0
    property real rim_strength: 0.4
    property vector3d rim_color: Qt.vector3d(0.84, 0.87, 0.92)
    property bool belt_glow: false
    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
