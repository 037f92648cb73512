#pragma once

#include "planetgen/body_mesh.h"

#include <QByteArray>
#include <QVector3D>

// A generator mesh laid out the way the GPU takes it: interleaved position, normal and linear
// RGBA (ten floats a vertex). The generator winds its triangles clockwise seen from outside while
// Qt Quick 3D's front faces are counter-clockwise, so packing swaps each triangle's last two
// corners. Packing touches no Qt Quick object, so a worker may pack and hand the bytes over.
class PackedMesh {
public:
    static constexpr int FLOATS_PER_VERTEX = 10;
    static constexpr int STRIDE = FLOATS_PER_VERTEX * int(sizeof(float));
    static constexpr int POSITION_OFFSET = 0;
    static constexpr int NORMAL_OFFSET = 3 * int(sizeof(float));
    static constexpr int COLOR_OFFSET = 6 * int(sizeof(float));

    // One named run of whole triangles inside the vertex bytes (land, ocean).
    struct Subset {
        int first_vertex = 0;
        int vertex_count = 0;
        QVector3D bounds_min;
        QVector3D bounds_max;
    };

    // Packs one mesh. A mesh without colours is packed white; lists of unequal length or a
    // trailing partial triangle are cut to the whole triangles all three lists cover.
    static PackedMesh of(const BodyMesh& mesh);
    // Packs several meshes one after another, each one subset (an empty mesh gives an empty one).
    static PackedMesh of(const std::vector<const BodyMesh*>& meshes);

    const QByteArray& vertices() const { return _vertices; }
    int vertex_count() const { return _vertex_count; }
    bool is_empty() const { return _vertex_count == 0; }
    QVector3D bounds_min() const { return _bounds_min; }
    QVector3D bounds_max() const { return _bounds_max; }
    const std::vector<Subset>& subsets() const { return _subsets; }

private:
    void _append(const BodyMesh& mesh);

    QByteArray _vertices;
    int _vertex_count = 0;
    QVector3D _bounds_min;
    QVector3D _bounds_max;
    std::vector<Subset> _subsets;
};
