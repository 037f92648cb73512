import QtQuick
import QtQuick3D

// The halo of a glow preset (planet_atmosphere): a square turned to face the camera, glowing from
// the body's edge (halo_edge of the square's half-width) outwards, brighter towards the sun,
// faded as a whole by halo_fade. Additive and without depth writes, so halos never hide bodies.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "planet_atmosphere.vert"
    fragmentShader: "planet_atmosphere.frag"
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    sourceBlend: CustomMaterial.One
    destinationBlend: CustomMaterial.One

    property vector3d sun_direction: Qt.vector3d(-0.470, -0.574, -0.671)
    property vector3d sun_light: Qt.vector3d(2.4, 2.328, 2.208)
    property vector3d ambient_light: Qt.vector3d(0.047, 0.054, 0.063)
    property vector3d glow_inner: Qt.vector3d(0.62, 0.82, 1.0)
    property vector3d glow_outer: Qt.vector3d(0.16, 0.30, 0.62)
    property real gradient_power: 3.2
    property real strength: 0.45
    property real sun_boost: 0.35
    property real halo_edge: 0.69
    property real halo_fade: 1.0
    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
