import QtQuick
import QtQuick3D

// The replay's additive effects (battle_flare): every corner carries its linear colour and
// alpha; the picture, when there is one, shapes the sprite or the streak. Added over the scene
// without depth writes, both faces drawn.
CustomMaterial {
    id: material

    property url source
    property bool textured: material.source.toString() !== ""
    property TextureInput picture: TextureInput {
        texture: Texture { source: material.source }
    }

    shadingMode: CustomMaterial.Unshaded
    vertexShader: "battle_flare.vert"
    fragmentShader: "battle_flare.frag"
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    sourceBlend: CustomMaterial.One
    destinationBlend: CustomMaterial.One
}
