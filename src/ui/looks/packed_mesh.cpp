/*
 * Flattens meshes into one byte array of interleaved vertices, with one subset per mesh given. The
 * total is measured first so the array is reserved once; then _append writes each mesh behind the
 * last and records its range and box, and the overall box is grown from the subsets' boxes.
 */
#include "ui/looks/packed_mesh.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Starts inside out, so the first point sets both corners. Until `any` is true the corners hold no
// real box.
struct Bounds {
    QVector3D low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::max()};
    QVector3D high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                   std::numeric_limits<float>::lowest()};
    bool any = false;

    void take(const Vec3& p)
    {
        low = QVector3D(std::min(low.x(), p.x), std::min(low.y(), p.y), std::min(low.z(), p.z));
        high = QVector3D(std::max(high.x(), p.x), std::max(high.y(), p.y), std::max(high.z(), p.z));
        any = true;
    }
};

// The whole triangles that every list of the mesh covers (colours may be absent).
std::size_t usable_vertices(const BodyMesh& mesh)
{
    // With 11 positions, 10 normals and no colours, the shortest list has 10; dropping the odd one
    // leaves 9, three triangles.
    std::size_t n = std::min(mesh.positions.size(), mesh.normals.size());
    if (!mesh.colors.empty())
        n = std::min(n, mesh.colors.size());
    return n - n % 3;
}

} // namespace

PackedMesh PackedMesh::of(const BodyMesh& mesh)
{
    return of(std::vector<const BodyMesh*>{&mesh});
}

PackedMesh PackedMesh::of(const std::vector<const BodyMesh*>& meshes)
{
    PackedMesh packed;
    std::size_t total = 0;
    for (const BodyMesh* mesh : meshes)
        total += mesh ? usable_vertices(*mesh) : 0;
    packed._vertices.reserve(qsizetype(total * STRIDE));
    Bounds all;
    for (const BodyMesh* mesh : meshes) {
        static const BodyMesh nothing;
        // A null entry is packed as an empty mesh, so subset i still belongs to meshes[i].
        packed._append(mesh ? *mesh : nothing);
        const Subset& added = packed._subsets.back();
        // An empty subset's box sits at the origin and would stretch the overall box to it.
        if (added.vertex_count > 0) {
            all.take({added.bounds_min.x(), added.bounds_min.y(), added.bounds_min.z()});
            all.take({added.bounds_max.x(), added.bounds_max.y(), added.bounds_max.z()});
        }
    }
    if (all.any) {
        packed._bounds_min = all.low;
        packed._bounds_max = all.high;
    }
    return packed;
}

void PackedMesh::_append(const BodyMesh& mesh)
{
    const std::size_t count = usable_vertices(mesh);
    Subset subset;
    subset.first_vertex = _vertex_count;
    subset.vertex_count = int(count);
    const qsizetype start = _vertices.size();
    _vertices.resize(start + qsizetype(count * STRIDE));
    // Taken after the resize, which may move the bytes.
    float* out = reinterpret_cast<float*>(_vertices.data() + start);
    Bounds bounds;
    static constexpr Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    // Corner order 0, 2, 1 turns the clockwise triangle into a counter-clockwise one.
    static constexpr std::size_t CORNER[3] = {0, 2, 1};
    for (std::size_t tri = 0; tri < count; tri += 3) {
        for (std::size_t corner : CORNER) {
            const std::size_t i = tri + corner;
            const Vec3& p = mesh.positions[i];
            const Vec3& n = mesh.normals[i];
            const Rgba& c = mesh.colors.empty() ? WHITE : mesh.colors[i];
            // This order must match the offset constants of the class.
            const float vertex[FLOATS_PER_VERTEX] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
            std::memcpy(out, vertex, sizeof(vertex));
            out += FLOATS_PER_VERTEX;
            bounds.take(p);
        }
    }
    if (bounds.any) {
        subset.bounds_min = bounds.low;
        subset.bounds_max = bounds.high;
    }
    // Raised only now, since first_vertex above needs the count before this mesh.
    _vertex_count += int(count);
    _subsets.push_back(subset);
}
