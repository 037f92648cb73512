/*
 * Packs points into a vertex buffer of three floats each, describes it with one position attribute
 * and a bounding box, and then asks for the geometry to be taken up again.
 */
#include "dev/line_geometry.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

LineGeometry::LineGeometry(QQuick3DObject* parent) : QQuick3DGeometry(parent) { }

void LineGeometry::set_lines(const std::vector<QVector3D>& points)
{
    // Without this, each call would add another position attribute to those already there.
    clear();
    _count = int(points.size());
    QByteArray bytes(qsizetype(points.size() * 3 * sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(bytes.data());
    // The box starts inside out, so the first point sets both corners.
    QVector3D low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    QVector3D high = -low;
    for (const QVector3D& p : points) {
        *out++ = p.x();
        *out++ = p.y();
        *out++ = p.z();
        low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    }
    setVertexData(bytes);
    setStride(int(3 * sizeof(float)));
    setPrimitiveType(QQuick3DGeometry::PrimitiveType::Lines);
    addAttribute(QQuick3DGeometry::Attribute::PositionSemantic, 0, QQuick3DGeometry::Attribute::F32Type);
    // With no points the box is still inside out and is not passed on.
    if (!points.empty())
        setBounds(low, high);
    update();
}
