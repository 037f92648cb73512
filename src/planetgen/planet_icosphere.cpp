/*
 * Cuts unit spheres from an icosahedron and measures the triangles of a mesh. A sphere starts as
 * 12 vertices and 20 faces, and each level splits every face into four and pushes the new vertices
 * out to unit length. The first request for a level does the cutting and stores the result; later
 * requests only copy it. The normals and areas share one cross product and use whatever vertex
 * positions they are handed, so they also work on a sphere whose vertices have been moved.
 */
#include "planetgen/planet_icosphere.h"

#include "planetgen/edge_index.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {
const float P = static_cast<float>(PlanetIcosphere::PHI);

const Vec3 BASE_VERTICES[12] = {
    {-1, P, 0}, {1, P, 0}, {-1, -P, 0}, {1, -P, 0},
    {0, -1, P}, {0, 1, P}, {0, -1, -P}, {0, 1, -P},
    {P, 0, -1}, {P, 0, 1}, {-P, 0, -1}, {-P, 0, 1},
};

const std::int32_t BASE_FACES[60] = {
    0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11,
    1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
    3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9,
    4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1,
};

PlanetIcosphere subdivided(int level)
{
    PlanetIcosphere sphere;
    // The closed form 10 * 4^level + 2: level 0 gives 12, level 1 gives 42 and level 4 gives 2562.
    const std::size_t final_vertices = 10 * (std::size_t {1} << (2 * level)) + 2;
    sphere.vertices.reserve(final_vertices);
    for (const Vec3& v : BASE_VERTICES)
        sphere.vertices.push_back(v.normalized());
    sphere.faces.assign(std::begin(BASE_FACES), std::end(BASE_FACES));
    for (int pass = 0; pass < level; ++pass) {
        // The list holds three indices per face and each edge belongs to two faces, so half its
        // size is the edge count: 60 / 2 = 30 at the first pass.
        EdgeIndex midpoints(sphere.faces.size() / 2);
        const auto midpoint = [&](std::int32_t a, std::int32_t b) {
            const std::uint64_t key = EdgeIndex::key(a, b);
            const auto fresh = static_cast<std::int32_t>(sphere.vertices.size());
            // The neighbouring face has already cut this edge. Reusing its vertex keeps the mesh
            // closed and the vertex count equal to the closed form.
            if (!midpoints.try_emplace(key, fresh))
                return midpoints.find(key, fresh);
            sphere.vertices.push_back((sphere.vertices[static_cast<std::size_t>(a)] + sphere.vertices[static_cast<std::size_t>(b)]).normalized());
            return fresh;
        };
        std::vector<std::int32_t> next;
        next.reserve(sphere.faces.size() * 4);
        for (std::size_t f = 0; f + 2 < sphere.faces.size(); f += 3) {
            const std::int32_t a = sphere.faces[f], b = sphere.faces[f + 1], c = sphere.faces[f + 2];
            const std::int32_t ab = midpoint(a, b);
            const std::int32_t bc = midpoint(b, c);
            const std::int32_t ca = midpoint(c, a);
            // Three corner triangles, then the middle one. Each keeps the turning direction of its
            // parent, which the outward normals depend on.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        sphere.faces = std::move(next);
    }
    return sphere;
}
}

PlanetIcosphere PlanetIcosphere::build(int level)
{
    // Every build of every body asks for the same few spheres; cutting one again costs a hash
    // map per pass, copying the finished lists costs two block copies.
    static std::array<std::once_flag, LEVEL_LIMIT + 1> made;
    static std::array<PlanetIcosphere, LEVEL_LIMIT + 1> spheres;
    level = std::clamp(level, 0, LEVEL_LIMIT);
    const auto at = static_cast<std::size_t>(level);
    std::call_once(made[at], [&] { spheres[at] = subdivided(level); });
    // Returned by value, so a caller may displace its vertices without changing the stored sphere.
    return spheres[at];
}

namespace {
// (b - a) x (c - a) of one face: its direction is the normal, half its length the area.
Vec3 face_cross(const std::vector<Vec3>& vertices, const std::vector<std::int32_t>& faces, std::size_t f)
{
    const Vec3& a = vertices[static_cast<std::size_t>(faces[3 * f])];
    const Vec3& b = vertices[static_cast<std::size_t>(faces[3 * f + 1])];
    const Vec3& c = vertices[static_cast<std::size_t>(faces[3 * f + 2])];
    return (b - a).cross(c - a);
}
}

std::vector<Vec3> PlanetIcosphere::normals(const std::vector<Vec3>& vertices, const std::vector<std::int32_t>& faces)
{
    std::vector<Vec3> out(faces.size() / 3);
    for (std::size_t f = 0; f < out.size(); ++f)
        out[f] = face_cross(vertices, faces, f).normalized();
    return out;
}

std::vector<float> PlanetIcosphere::areas(const std::vector<Vec3>& vertices, const std::vector<std::int32_t>& faces)
{
    std::vector<float> out(faces.size() / 3);
    for (std::size_t f = 0; f < out.size(); ++f)
        out[f] = 0.5f * face_cross(vertices, faces, f).length();
    return out;
}
