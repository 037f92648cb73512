import QtQuick
import QtQuick3D

// The belt's instanced bodies (belt_body), lit by the sun look: vertex colour times the
// instance colour times albedo_scale, a night floor, a rim, and with the asteroid shine on a sun
// glint and a fake reflection. With spin_on each instance turns by its custom data (the tilt of
// its axis, its angular speed and its start phase) over the run-relative time.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "belt_body.vert"
    fragmentShader: "belt_body.frag"

    property vector3d sun_direction: Qt.vector3d(-0.470, -0.574, -0.671)
    property vector3d sun_light: Qt.vector3d(2.4, 2.328, 2.208)
    property vector3d ambient_light: Qt.vector3d(0.047, 0.054, 0.063)
    property real time: 0.0
    property bool spin_on: false
    property real night_floor: 0.05
    property real rim_power: 3.0
    property real rim_strength: 0.4
    property vector3d rim_color: Qt.vector3d(0.84, 0.87, 0.92)
    property real albedo_scale: 1.0
    property bool shine: false
    property vector3d glint_color: Qt.vector3d(1.0, 0.98, 0.92)
    property real glint_sharpness: 20.0
    property real glint_strength: 0.0
    property real reflection_strength: 0.0
    property real reflection_base: 0.15
    property url environment_map_url
    property real environment_on: environment_map_url.toString() !== "" ? 1.0 : 0.0
    property TextureInput environment_map: TextureInput {
        enabled: environment_on > 0.5
        // An equirectangular panorama: it wraps round the columns and stops at the poles; the
        // mipmaps let a far body mirror it soft instead of sparkling.
        texture: Texture {
            source: environment_map_url
            generateMipmaps: true
            mipFilter: Texture.Linear
            tilingModeHorizontal: Texture.Repeat
            tilingModeVertical: Texture.ClampToEdge
        }
    }
    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
