/*
 * Packs effect corners into one interleaved float buffer that Qt Quick 3D draws as plain
 * triangles. The constructor declares the layout once; set_corners() then replaces the whole
 * vertex buffer, the bounds and the count on each call. The order in which a row is filled and the
 * offsets declared to Qt describe the same bytes, so they must change together.
 */
#include "ui/battle/battle_geometry.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace {
// Each corner as the effects write it: colour (4 floats), then uv (2), then position (3).
constexpr int STRIDE = int(sizeof(float)) * 9;
// With 4-byte floats the colour starts at byte 0, the uv at 16 and the position at 24, and a
// corner takes 36 bytes.
constexpr int COLOUR_AT = 0;
constexpr int UV_AT = int(sizeof(float)) * 4;
constexpr int POSITION_AT = int(sizeof(float)) * 6;
}

BattleGeometry::BattleGeometry(QQuick3DObject* parent)
    : QQuick3DGeometry(parent)
{
    setStride(STRIDE);
    setPrimitiveType(QQuick3DGeometry::PrimitiveType::Triangles);
    addAttribute(QQuick3DGeometry::Attribute::ColorSemantic, COLOUR_AT, QQuick3DGeometry::Attribute::F32Type);
    addAttribute(QQuick3DGeometry::Attribute::TexCoord0Semantic, UV_AT, QQuick3DGeometry::Attribute::F32Type);
    addAttribute(QQuick3DGeometry::Attribute::PositionSemantic, POSITION_AT, QQuick3DGeometry::Attribute::F32Type);
}

void BattleGeometry::set_corners(const std::vector<BattleMesh::Corner>& corners)
{
    QByteArray bytes;
    bytes.resize(qsizetype(corners.size()) * STRIDE);
    float* out = reinterpret_cast<float*>(bytes.data());
    QVector3D low(0, 0, 0);
    QVector3D high(0, 0, 0);
    for (size_t i = 0; i < corners.size(); ++i) {
        const BattleMesh::Corner& c = corners[i];
        const float row[9] = {c.colour.x(), c.colour.y(), c.colour.z(), c.colour.w(), c.uv.x(), c.uv.y(),
            c.position.x(), c.position.y(), c.position.z()};
        std::memcpy(out + i * 9, row, sizeof(row));
        // The first corner seeds both ends of the box, since growing it from zero would stretch it
        // to the origin. An empty list keeps the zero box.
        if (i == 0) {
            low = high = c.position;
        } else {
            low = QVector3D(std::min(low.x(), c.position.x()), std::min(low.y(), c.position.y()), std::min(low.z(), c.position.z()));
            high = QVector3D(std::max(high.x(), c.position.x()), std::max(high.y(), c.position.y()), std::max(high.z(), c.position.z()));
        }
    }
    setVertexData(bytes);
    setBounds(low, high);
    _count = int(corners.size());
    update();
}
