#pragma once

#include "planetgen/rgba.h"
#include "planetgen/vec3.h"

#include <vector>

// One plain triangle list without an index: every three entries are one triangle, clockwise
// seen from outside, with outward normals. Colours are linear RGBA; prop shapes carry none.
struct BodyMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Rgba> colors;

    std::size_t triangle_count() const { return positions.size() / 3; }
};
