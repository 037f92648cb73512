import QtQuick
import QtQuick3D

// The sea of generated bodies (planet_water): depth colours from the mesh, moving waves that
// bend the normal, the sun's glint and a broad sheen, a rim, and a fresnel reflection of the
// panorama (a soft sky of the rim colour when there is none).
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "planet_water.vert"
    fragmentShader: "planet_water.frag"

    property vector3d sun_direction: Qt.vector3d(-0.470, -0.574, -0.671)
    property vector3d sun_light: Qt.vector3d(2.4, 2.328, 2.208)
    property vector3d ambient_light: Qt.vector3d(0.047, 0.054, 0.063)
    property real time: 0.0
    property real night_keep: 0.06
    property real terminator: 0.05
    property vector3d glint_color: Qt.vector3d(1.0, 0.98, 0.92)
    property real glint_sharpness: 53.0
    property real glint_strength: 0.55
    property real sheen_sharpness: 6.0
    property real sheen_strength: 0.04
    property vector3d rim_color: Qt.vector3d(0.45, 0.72, 0.95)
    property real rim_power: 3.2
    property real rim_strength: 0.5
    property real wave_scale: 16.0
    property real wave_speed: 0.18
    property real wave_strength: 0.0
    property real water_roughness: 0.12
    property real reflection_strength: 0.26
    property real reflection_base: 0.0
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
