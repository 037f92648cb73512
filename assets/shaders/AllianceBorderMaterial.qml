import QtQuick
import QtQuick3D

// Alliance territory (alliance_border): a translucent plane in the belt plane that takes each
// point back into the belt and to its sector, and reads that sector's owner from "owners" (one
// texel a sector: the owner's colour and, in alpha, its slot). Insides are filled faintly, the
// lines where the slot changes are drawn "line_pixels" wide. Blended beneath rings and routes.
CustomMaterial {
    id: border
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "alliance_border.vert"
    fragmentShader: "alliance_border.frag"
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    sourceBlend: CustomMaterial.SrcAlpha
    destinationBlend: CustomMaterial.OneMinusSrcAlpha

    property TextureData owners_data: null
    property TextureInput owners: TextureInput {
        texture: Texture {
            textureData: border.owners_data
            minFilter: Texture.Nearest
            magFilter: Texture.Nearest
            mipFilter: Texture.None
            generateMipmaps: false
            tilingModeHorizontal: Texture.Repeat
            tilingModeVertical: Texture.ClampToEdge
        }
    }
    property vector2d sectors: Qt.vector2d(1, 1)
    property vector2d belt_size: Qt.vector2d(1, 1)
    property real fill_alpha: 0.02
    property real edge_alpha: 0.7
    property real line_pixels: 1.5
}
