#pragma once

#include "planetgen/body_mesh.h"
#include "planetgen/planet_builder.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

// Helpers the generator suites share: a byte hash of meshes and checks of their geometry.
namespace MeshChecks {

inline void fnv(std::uint64_t& hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

inline void add_mesh(std::uint64_t& hash, const std::optional<BodyMesh>& mesh)
{
    const std::uint64_t present = mesh ? 1 : 0;
    fnv(hash, &present, sizeof present);
    if (!mesh)
        return;
    fnv(hash, mesh->positions.data(), mesh->positions.size() * sizeof(Vec3));
    fnv(hash, mesh->normals.data(), mesh->normals.size() * sizeof(Vec3));
    fnv(hash, mesh->colors.data(), mesh->colors.size() * sizeof(Rgba));
}

// Land, ocean and every prop transform and tint, byte by byte.
inline std::uint64_t body_hash(const PlanetBuilder& body)
{
    std::uint64_t hash = 1469598103934665603ull;
    add_mesh(hash, body.surface);
    add_mesh(hash, body.ocean);
    for (const PropBuffer& buffer : body.props) {
        fnv(hash, buffer.kind.data(), buffer.kind.size());
        fnv(hash, buffer.transforms.data(), buffer.transforms.size() * sizeof(PropTransform));
        fnv(hash, buffer.colors.data(), buffer.colors.size() * sizeof(Rgba));
    }
    return hash;
}

using Point = std::tuple<float, float, float>;
inline Point key(const Vec3& v) { return {v.x, v.y, v.z}; }

// Directed edges of the triangles of several meshes, by exact corner positions.
inline std::map<std::pair<Point, Point>, int> directed_edges(std::initializer_list<const BodyMesh*> meshes)
{
    std::map<std::pair<Point, Point>, int> edges;
    for (const BodyMesh* mesh : meshes) {
        if (!mesh)
            continue;
        for (std::size_t t = 0; t + 2 < mesh->positions.size(); t += 3) {
            for (int e = 0; e < 3; ++e)
                ++edges[{key(mesh->positions[t + e]), key(mesh->positions[t + (e + 1) % 3])}];
        }
    }
    return edges;
}

// Edges that are not matched by exactly one edge running the other way: holes or folds.
inline int open_edges(std::initializer_list<const BodyMesh*> meshes)
{
    const auto edges = directed_edges(meshes);
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            ++open;
    }
    return open;
}

// Six times the enclosed volume, counted with the clockwise-from-outside winding: positive
// for a closed surface whose triangles face outward.
inline double signed_volume(std::initializer_list<const BodyMesh*> meshes)
{
    double sum = 0.0;
    for (const BodyMesh* mesh : meshes) {
        if (!mesh)
            continue;
        for (std::size_t t = 0; t + 2 < mesh->positions.size(); t += 3) {
            const Vec3& a = mesh->positions[t];
            const Vec3& b = mesh->positions[t + 2];
            const Vec3& c = mesh->positions[t + 1];
            sum += static_cast<double>(a.dot(b.cross(c)));
        }
    }
    return sum;
}
}
