/*
 * Turns an indexed ring mesh into the flat vertex buffer that Qt Quick 3D draws. `set_ring` writes
 * one interleaved row for each usable index, then declares the layout, bounds and data anew, so it
 * can be called again with another ring.
 */
#include "ui/map/ring_geometry.h"

#include "ui/map/ring_mesh.h"

#include <cstring>

namespace {
// Vertex layout: position (3 floats), normal (3 floats), texture coordinate (2 floats).
constexpr int FLOATS = 8;
constexpr int STRIDE = FLOATS * int(sizeof(float));
}

RingGeometry::RingGeometry(QQuick3DObject* parent)
    : QQuick3DGeometry(parent)
{
}

void RingGeometry::set_ring(const RingMesh& ring)
{
    // Uploaded as a plain triangle list (the ring's indices spelled out), like every other
    // mesh the map's instanced models draw.
    const size_t count = std::min(ring.positions.size(), ring.uvs.size());
    // Room for every index at 32 bytes a row, so six indices take 192 bytes; the buffer starts
    // uninitialised and is cut to the rows written below.
    QByteArray vertices(qsizetype(ring.indices.size() * STRIDE), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(vertices.data());
    size_t written = 0;
    for (const std::uint32_t index : ring.indices) {
        // `count` is the shorter of the two lists, so this keeps both reads in range.
        if (index >= count)
            continue;
        const QVector3D& p = ring.positions[index];
        const float row[FLOATS] = {p.x(), p.y(), p.z(), 0.0f, 1.0f, 0.0f, ring.uvs[index].x(), ring.uvs[index].y()};
        std::memcpy(out + written * FLOATS, row, sizeof(row));
        ++written;
    }
    vertices.resize(qsizetype(written * STRIDE));

    // Drops the former attributes, which would otherwise pile up with each call.
    clear();
    setStride(STRIDE);
    setPrimitiveType(QQuick3DGeometry::PrimitiveType::Triangles);
    addAttribute(QQuick3DGeometry::Attribute::PositionSemantic, 0, QQuick3DGeometry::Attribute::F32Type);
    addAttribute(QQuick3DGeometry::Attribute::NormalSemantic, 3 * sizeof(float), QQuick3DGeometry::Attribute::F32Type);
    addAttribute(QQuick3DGeometry::Attribute::TexCoord0Semantic, 6 * sizeof(float), QQuick3DGeometry::Attribute::F32Type);
    setVertexData(vertices);
    const float r = ring.outer;
    setBounds(QVector3D(-r, -0.01f, -r), QVector3D(r, 0.01f, r));
    _vertex_count = int(written);
    update();
}
