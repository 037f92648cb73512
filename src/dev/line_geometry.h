#pragma once

#include <QQuick3DGeometry>
#include <QVector3D>

#include <vector>

// A line list for the benches' diagrams: every two points are one straight segment.
class LineGeometry : public QQuick3DGeometry {
    Q_OBJECT
public:
    explicit LineGeometry(QQuick3DObject* parent = nullptr);

    void set_lines(const std::vector<QVector3D>& points);
    int point_count() const { return _count; }

private:
    int _count = 0;
};
