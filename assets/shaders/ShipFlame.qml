import QtQuick
import QtQuick3D

// An engine flame, added light that needs no lamp. The mesh is drawn stretched along x away
// from the plane x = root_x by the thrust (0 none, 1 full), so one mesh serves every strength.
CustomMaterial {
    id: flame
    property real thrust_flat: 0.0
    property real root_x: 0.0
    property vector3d flame_color: Qt.vector3d(1.0, 0.78, 0.5)
    property real flame_energy: 1.4
    // What the ship baker writes: the flame's signed length along x from root_x, its colour
    // ramp from root to tip, and its strength and flicker.
    property real flame_span: 1.0
    property var flame_ramp
    property real energy: 1.0
    property real flicker: 0.22
    property real flicker_hz: 6.0
    // The ramp as the shader reads it, made from flame_ramp by whoever makes the material; with
    // none (ramp_on 0) the flame keeps its mesh's colours times flame_color.
    property TextureData ramp_data: null
    property real ramp_on: 0.0
    property TextureInput ramp_map: TextureInput {
        texture: Texture {
            textureData: flame.ramp_data
            minFilter: Texture.Linear
            magFilter: Texture.Linear
            mipFilter: Texture.None
            generateMipmaps: false
            tilingModeHorizontal: Texture.ClampToEdge
            tilingModeVertical: Texture.ClampToEdge
        }
    }
    // Seconds of the clock the flicker runs on; a flame nobody drives holds still at its mean.
    property real flicker_clock: 0.0

    shadingMode: CustomMaterial.Unshaded
    sourceBlend: CustomMaterial.One
    destinationBlend: CustomMaterial.One
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    vertexShader: Qt.resolvedUrl("ship_flame.vert")
    fragmentShader: Qt.resolvedUrl("ship_flame.frag")
}
