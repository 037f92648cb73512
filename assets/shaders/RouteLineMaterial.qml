import QtQuick
import QtQuick3D

// A fleet's route (route_line): a flat strip on the belt plane in its march colour (the
// instance colour, alpha included), softened across its width by the feather share the
// instance carries. Blended over the belt without depth writes.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "route_line.vert"
    fragmentShader: "route_line.frag"
    cullMode: Material.NoCulling
    depthDrawMode: Material.NeverDepthDraw
    sourceBlend: CustomMaterial.SrcAlpha
    destinationBlend: CustomMaterial.OneMinusSrcAlpha

    // Off while the sky's frame passes encode the view: the output is then linear light.
    property bool encode_srgb: true
}
