import QtQuick
import QtQuick3D

// Ore lumps in a ship's crates, tinted by ore_flat; its alpha 0 hides them (crates shut), 1 shows them.
CustomMaterial {
    property vector4d ore_flat: Qt.vector4d(1.0, 1.0, 1.0, 1.0)
    property real roughness: 0.8
    property url albedo_map
    property url orm_map

    shadingMode: CustomMaterial.Shaded
    vertexShader: Qt.resolvedUrl("ship_hull.vert")
    fragmentShader: Qt.resolvedUrl("ship_ore.frag")
}
