#pragma once

#include "planetgen/vec3.h"

#include <cstdint>
#include <vector>

// The unit sphere cut from a regular icosahedron whose faces are split into four, level times.
// Faces run counter-clockwise seen from outside: (b - a) x (c - a) points outward.
struct PlanetIcosphere {
    static constexpr double PHI = 1.618033988749895;
    // Levels above this would not fit a body in memory; the generator never asks for them.
    static constexpr int LEVEL_LIMIT = 8;

    std::vector<Vec3> vertices;
    std::vector<std::int32_t> faces;

    // The sphere at that level; a negative level counts as 0, one above LEVEL_LIMIT as the limit.
    static PlanetIcosphere build(int level);
    // One unit normal per triangle (zero for a degenerate one).
    static std::vector<Vec3> normals(const std::vector<Vec3>& vertices, const std::vector<std::int32_t>& faces);
    // One area per triangle.
    static std::vector<float> areas(const std::vector<Vec3>& vertices, const std::vector<std::int32_t>& faces);
};
