import QtQuick
import QtQuick3D

// The map's rings (selection_ring): a flat band on the belt plane in the ring's own colour (the
// instance colour), brightest along the band's middle, softened over one pixel at both edges;
// the selection ring (instance pulse 1) breathes. Blended over the belt without depth writes.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "selection_ring.vert"
    fragmentShader: "selection_ring.frag"
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    sourceBlend: CustomMaterial.SrcAlpha
    destinationBlend: CustomMaterial.OneMinusSrcAlpha

    property real soft_edge: 0.012
    property real glow_power: 1.8
    property real pulse_speed: 1.6
    property real pulse_amount: 0.2
    property real time: 0.0

    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
