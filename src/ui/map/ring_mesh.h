#pragma once

#include <QVector2D>
#include <QVector3D>

#include <cstdint>
#include <vector>

// The vertices of one flat ring on the belt plane: an inner and an outer vertex per spoke, the
// normal straight up, texture coordinates around the ring (u) and across the drawn band (v).
struct RingMesh {
    std::vector<QVector3D> positions;
    std::vector<QVector2D> uvs;
    std::vector<std::uint32_t> indices;
    float inner = 0.0f; // drawn radii
    float outer = 0.0f;
};
