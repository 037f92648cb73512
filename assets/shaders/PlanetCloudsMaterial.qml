import QtQuick
import QtQuick3D

// The cloud deck of a weather preset (planet_clouds), drawn on a sphere shell of one instance
// whose custom data holds the planet's pattern offset (xyz) and the deck's turn (w). The cloud
// noise is computed here (a 3D value-noise sum), since Qt Quick 3D has no 3D textures.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "planet_clouds.vert"
    fragmentShader: "planet_clouds.frag"
    depthDrawMode: Material.NeverDepthDraw
    // Premultiplied: with straight alpha the view's own alpha drops below one under the deck,
    // and the window behind the 3D view shows through as pale clouds on the night side.
    sourceBlend: CustomMaterial.One
    destinationBlend: CustomMaterial.OneMinusSrcAlpha

    property vector3d sun_direction: Qt.vector3d(-0.470, -0.574, -0.671)
    property vector3d sun_light: Qt.vector3d(2.4, 2.328, 2.208)
    property vector3d ambient_light: Qt.vector3d(0.047, 0.054, 0.063)
    property real time: 0.0
    property vector3d tint: Qt.vector3d(1.0, 1.0, 1.0)
    property real coverage: 0.42
    property real softness: 0.16
    property real opacity: 0.9
    property real noise_scale: 2.2
    property real limb: 1.1
    property real overhang: 0.055
    property real night_floor: 0.1
    property real planet_radius: 1.0
    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
