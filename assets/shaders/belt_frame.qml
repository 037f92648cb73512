import QtQuick
import QtQuick3D

// The frame settings of a view that shows the sky, as post-process passes: an optional glow
// (bright pass, blur across, blur down, blended back) and the last pass, which exposes, tone
// maps and encodes the linear scene and dithers it against banding. The view's own tone mapping
// is off while these passes run.
Effect {
    id: frame
    // 0 linear, 1 Reinhard, 2 filmic, 3 ACES, 4 AgX
    property int tonemap: 0
    property real exposure: 1.0
    property real white: 1.0
    property bool glow_on: false
    property real glow_from: 1.0
    property real glow_strength: 0.9
    property real glow_intensity: 0.8
    property real glow_bloom: 0.0
    // 0 additive, 1 screen, 2 soft light, 3 replace, 4 mix
    property int glow_blend: 1
    property bool deband: false
    property vector2d blur_step: Qt.vector2d(1, 0)
    // The blurred glow, bound to the last pass's buffer input.
    property TextureInput glow_map: TextureInput {}

    Shader { id: bright_shader; stage: Shader.Fragment; shader: "belt_frame_bright.frag" }
    Shader { id: blur_shader; stage: Shader.Fragment; shader: "belt_frame_blur.frag" }
    Shader { id: finish_shader; stage: Shader.Fragment; shader: "belt_frame.frag" }

    Buffer {
        id: glow_a
        name: "glow_a"
        format: Buffer.RGBA16F
        textureFilterOperation: Buffer.Linear
        textureCoordOperation: Buffer.ClampToEdge
        sizeMultiplier: 0.25
    }
    Buffer {
        id: glow_b
        name: "glow_b"
        format: Buffer.RGBA16F
        textureFilterOperation: Buffer.Linear
        textureCoordOperation: Buffer.ClampToEdge
        sizeMultiplier: 0.25
    }

    Pass { id: bright_pass; shaders: [bright_shader]; output: glow_a }
    Pass {
        id: across_pass
        shaders: [blur_shader]
        commands: [BufferInput { buffer: glow_a }, SetUniformValue { target: "blur_step"; value: Qt.vector2d(1, 0) }]
        output: glow_b
    }
    Pass {
        id: down_pass
        shaders: [blur_shader]
        commands: [BufferInput { buffer: glow_b }, SetUniformValue { target: "blur_step"; value: Qt.vector2d(0, 1) }]
        output: glow_a
    }
    Pass {
        id: finish_pass
        shaders: [finish_shader]
        commands: [BufferInput { buffer: glow_a; sampler: "glow_map" }]
    }

    passes: glow_on ? [bright_pass, across_pass, down_pass, finish_pass] : [finish_pass]
}
