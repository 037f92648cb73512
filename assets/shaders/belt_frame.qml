import QtQuick
import QtQuick3D

// The frame settings of a view that shows the sky, as post-process passes: an optional glow
// and the last pass, which blends the glow back, exposes, tone maps and encodes the linear
// scene and dithers it against banding. The view's own tone mapping is off while these passes
// run.
//
// The glow: the bright pass shrinks what rises above the threshold to a quarter of the view;
// that level and two more, each half the one before, are blurred across and down with the
// same small Gaussian. The last pass sums the three, the coarse ones weighing more the higher
// the glow strength, so a bright star gets a round halo with a soft, long edge.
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
    // The blurred glow levels, bound to the last pass's buffer inputs: a quarter, an eighth and
    // a sixteenth of the view.
    property TextureInput glow_map: TextureInput {}
    property TextureInput glow_mid: TextureInput {}
    property TextureInput glow_wide: TextureInput {}

    Shader { id: bright_shader; stage: Shader.Fragment; shader: "belt_frame_bright.frag" }
    Shader { id: down_shader; stage: Shader.Fragment; shader: "belt_frame_down.frag" }
    Shader { id: blur_shader; stage: Shader.Fragment; shader: "belt_frame_blur.frag" }
    Shader { id: finish_shader; stage: Shader.Fragment; shader: "belt_frame.frag" }

    component GlowBuffer: Buffer {
        format: Buffer.RGBA16F
        textureFilterOperation: Buffer.Linear
        textureCoordOperation: Buffer.ClampToEdge
    }
    GlowBuffer { id: quarter_a; name: "quarter_a"; sizeMultiplier: 0.25 }
    GlowBuffer { id: quarter_b; name: "quarter_b"; sizeMultiplier: 0.25 }
    GlowBuffer { id: eighth_a; name: "eighth_a"; sizeMultiplier: 0.125 }
    GlowBuffer { id: eighth_b; name: "eighth_b"; sizeMultiplier: 0.125 }
    GlowBuffer { id: sixteenth_a; name: "sixteenth_a"; sizeMultiplier: 0.0625 }
    GlowBuffer { id: sixteenth_b; name: "sixteenth_b"; sizeMultiplier: 0.0625 }

    component Across: Pass {
        property Buffer from
        shaders: [blur_shader]
        commands: [BufferInput { buffer: from }, SetUniformValue { target: "blur_step"; value: Qt.vector2d(1, 0) }]
    }
    component Down: Pass {
        property Buffer from
        shaders: [blur_shader]
        commands: [BufferInput { buffer: from }, SetUniformValue { target: "blur_step"; value: Qt.vector2d(0, 1) }]
    }
    component Halve: Pass {
        property Buffer from
        shaders: [down_shader]
        commands: [BufferInput { buffer: from }]
    }

    Pass { id: bright_pass; shaders: [bright_shader]; output: quarter_a }
    Across { id: quarter_across; from: quarter_a; output: quarter_b }
    Down { id: quarter_down; from: quarter_b; output: quarter_a }
    Halve { id: to_eighth; from: quarter_a; output: eighth_a }
    Across { id: eighth_across; from: eighth_a; output: eighth_b }
    Down { id: eighth_down; from: eighth_b; output: eighth_a }
    Halve { id: to_sixteenth; from: eighth_a; output: sixteenth_a }
    Across { id: sixteenth_across; from: sixteenth_a; output: sixteenth_b }
    Down { id: sixteenth_down; from: sixteenth_b; output: sixteenth_a }
    Pass {
        id: finish_pass
        shaders: [finish_shader]
        commands: [
            BufferInput { buffer: quarter_a; sampler: "glow_map" },
            BufferInput { buffer: eighth_a; sampler: "glow_mid" },
            BufferInput { buffer: sixteenth_a; sampler: "glow_wide" }
        ]
    }

    passes: glow_on ? [bright_pass, quarter_across, quarter_down, to_eighth, eighth_across, eighth_down,
                       to_sixteenth, sixteenth_across, sixteenth_down, finish_pass]
                    : [finish_pass]
}
