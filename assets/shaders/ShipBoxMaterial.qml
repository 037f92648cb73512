import QtQuick
import QtQuick3D

// The plain box that stands for a ship class without a hull model: unshaded, its whole colour
// the instance's mission paint, faces told apart by a faint fixed shade so a squad reads as boxes.
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    vertexShader: "ship_box.vert"
    fragmentShader: "ship_box.frag"
}
