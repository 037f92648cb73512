#pragma once

#include "ui/map/ring_geometry.h"

#include <QPointF>
#include <QPointer>
#include <QVector>

#include <map>
#include <utility>

class BeltCamera;
class BodyInstances;
class QQuick3DObject;
class SelectionRing;

// The map's rings, refilled every frame: a pool of ring nodes under the 3D scene that never
// shrinks (nodes a frame does not put stay hidden), and a cache of ring meshes by outer radius
// and band width that lives while the zoom holds still. One ring material serves every node;
// each ring's colour and pulse are the one instance of its own instance table.
class BeltRings {
public:
    BeltRings(QQuick3DObject* parent, SelectionRing* look, const BeltCamera* camera);
    BeltRings(const BeltRings&) = delete;
    BeltRings& operator=(const BeltRings&) = delete;
    ~BeltRings();

    void open(double frame_per_pixel);
    void put(QPointF world, double object_radius, int role, int weight);
    void close();
    // The next open rebuilds every ring mesh (the look's sizes changed).
    void invalidate();

    double outer_radius(double object_radius) const;
    // Screen x of the rightmost point of the ring that body would get.
    double edge_x(QPointF world, double object_radius) const;

    int used() const { return _used; }
    int pool_size() const { return int(_pool.size()); }
    int meshes_cached() const { return int(_meshes.size()); }
    QQuick3DObject* material() const { return _material; }
    // The ring node put `index`-th this frame, its mesh and its instance (for tests and the labs).
    QQuick3DObject* node(int index) const;
    RingGeometry* mesh_of(int index) const;
    const BodyInstances* instance_of(int index) const;

private:
    struct Ring {
        QPointer<QQuick3DObject> node;
        BodyInstances* instances = nullptr;
        QPointer<RingGeometry> mesh;
    };

    void _clear_meshes();

    QPointer<QQuick3DObject> _parent;
    QPointer<QQuick3DObject> _material; // the scene's own ring material
    SelectionRing* _look;
    const BeltCamera* _camera;
    QVector<Ring> _pool;
    int _used = 0;
    std::map<std::pair<double, double>, QPointer<RingGeometry>> _meshes;
    double _wpp;
};
