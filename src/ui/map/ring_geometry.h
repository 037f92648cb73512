#pragma once

#include <QQuick3DGeometry>

struct RingMesh;

// A flat ring mesh uploaded for the map's ring nodes: positions, an upward normal, texture
// coordinates around and across the band, and indexed triangles.
class RingGeometry : public QQuick3DGeometry {
    Q_OBJECT
public:
    explicit RingGeometry(QQuick3DObject* parent = nullptr);

    void set_ring(const RingMesh& ring);
    int vertex_count() const { return _vertex_count; }

private:
    int _vertex_count = 0;
};
