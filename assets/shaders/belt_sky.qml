import QtQuick
import QtQuick3D

// The sky backdrop: an unshaded material for a camera-centred sphere that stays behind the
// whole scene (see belt_sky.vert). Its parameters carry the sky look's fields by name.
CustomMaterial {
    id: sky
    shadingMode: CustomMaterial.Unshaded
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    vertexShader: "belt_sky.vert"
    fragmentShader: "belt_sky.frag"

    property vector3d deep_color
    property real pattern_span
    property int cells_fine
    property int cells_mid
    property int cells_coarse
    property real fill_fine
    property real fill_mid
    property real fill_coarse
    property real star_radius
    property real star_spread
    property real twinkle_speed
    property real twinkle_depth
    property real twinkle_accel
    property real star_gain
    property vector3d star_cool
    property vector3d star_warm
    property int cloud_tiles
    property real cloud_base
    property real cloud_detail
    property real cloud_contrast
    property real cloud_floor
    property real cloud_edge
    property real nebula_stretch
    property real nebula_gain
    property vector3d nebula_near
    property vector3d nebula_far
    property vector3d nebula_shift
    property int hue_turns
    property real warp_gain
    property int warp_tiles
    property real band_center
    property real band_width
    property real band_floor
    property real halo_width
    property real band_wander
    property real halo_gain
    property vector3d halo_color
    property real band_follow
    property real core_at
    property real core_size
    property real core_flat
    property real core_gain
    property real core_bloom
    property real core_lift
    property vector3d core_color
    property real dust_gain
    property int dust_tiles
    property real dust_floor
    property real dust_edge
    property real star_wash
    property real dither

    // Scroll offset of the pattern, one repeat being pattern_span; set when the view follows the belt.
    property vector2d drift: Qt.vector2d(0, 0)
    // True while Qt's own linear mapping serves the view (no frame passes): the sky encodes itself.
    property bool encode_srgb: true
    // True to look at the 3 x 3 cells round every point for stars, however short their light's
    // reach: the same picture at a higher cost, kept so that a test can compare the two.
    property bool every_star_cell: false
    // Run-relative seconds, for the twinkling.
    property real time: 0
    // The baked tileable cloud map, repeated cloud_tiles times across the sky.
    property TextureData cloud_data: null
    property TextureInput cloud_map: TextureInput {
        texture: Texture {
            textureData: sky.cloud_data
            generateMipmaps: true
            mipFilter: Texture.Linear
            minFilter: Texture.Linear
            magFilter: Texture.Linear
            tilingModeHorizontal: Texture.Repeat
            tilingModeVertical: Texture.Repeat
        }
    }
}
