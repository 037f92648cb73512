import QtQuick
import QtQuick3D

// A ship's hull: the mesh's own paint (its vertex colour, whose alpha is the glow share of
// windows and nozzles) under the studio's or the scene's lamps.
CustomMaterial {
    property vector3d base_color: Qt.vector3d(1.0, 1.0, 1.0)
    property real metalness: 0.35
    property real roughness: 0.45
    property vector3d glow_color: Qt.vector3d(1.0, 0.72, 0.42)
    property real glow_energy: 2.0
    // What the ship baker writes: the project paths of the packed albedo (paint mask in alpha)
    // and occlusion-roughness-metal-glow pictures, the paint and engine settings and the march
    // tint. The pictures are named, not sampled: the meshes reach the GPU without texture
    // coordinates.
    property url albedo_map
    property url orm_map
    property real paint_flat: 0.35
    property vector4d engine_color: Qt.vector4d(1.0, 1.0, 1.0, 1.0)
    property real engine_energy: 2.0
    property vector4d march_tint: Qt.vector4d(1.0, 1.0, 1.0, 1.0)

    shadingMode: CustomMaterial.Shaded
    vertexShader: Qt.resolvedUrl("ship_hull.vert")
    fragmentShader: Qt.resolvedUrl("ship_hull.frag")
}
