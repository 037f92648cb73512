#pragma once

#include "planetgen/edge_index.h"
#include "planetgen/vec3.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// One entry per coast edge of a body (an edge whose ends differ in wetness): where the shore
// crosses it, the inland top of the beach and its foot on the sea surface. Both faces beside
// an edge take the same entry, so neither land nor sea cracks along the coast.
struct Shoreline {
    std::vector<Vec3> dirs;
    EdgeIndex at;
    std::vector<Vec3> inland;
    std::vector<float> inland_height;
    std::vector<Vec3> land;
    std::vector<Vec3> sea;

    static std::uint64_t key(std::int32_t a, std::int32_t b) { return EdgeIndex::key(a, b); }
    // Every edge of a coast face crosses the shore, so the mesher only asks for edges that
    // have an entry; 0 keeps an impossible miss inside the lists.
    std::int32_t of(std::int32_t a, std::int32_t b) const
    {
        return at.find(key(a, b), 0);
    }
};
