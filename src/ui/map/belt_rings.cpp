/*
 * Draws a changing set of rings each frame from a pool of reused nodes. A frame calls `open`, then
 * `put` once per ring, then `close`, which hides the nodes left over. Meshes are cached by outer
 * radius and band and shared between rings, and the cache lasts as long as the world size of a
 * pixel holds steady.
 */
#include "ui/map/belt_rings.h"

#include "ui/looks/body_instances.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/belt_camera.h"
#include "ui/map/ring_geometry.h"
#include "ui/map/ring_mesh.h"
#include "ui/map/selection_ring.h"

#include <QQmlListReference>
#include <QQuick3DObject>

#include <cmath>
#include <limits>

BeltRings::BeltRings(QQuick3DObject* parent, SelectionRing* look, const BeltCamera* camera)
    : _parent(parent)
    , _look(look)
    , _camera(camera)
    , _wpp(std::numeric_limits<double>::quiet_NaN())
{
}

BeltRings::~BeltRings()
{
    _clear_meshes();
}

void BeltRings::open(double frame_per_pixel)
{
    // NaN (the start, an invalidation) is never close to anything: the cache empties.
    const bool same = std::abs(frame_per_pixel - _wpp) <= 1e-5 * std::max(std::abs(frame_per_pixel), std::abs(_wpp));
    // The comparison is with the value the cache was built for, not the last frame's, so a slow
    // drift still adds up to a rebuild. At 2.0 a change to 2.00001 keeps the meshes and one to
    // 2.001 drops them.
    if (!same) {
        _clear_meshes();
        _wpp = frame_per_pixel;
    }
    _used = 0;
}

void BeltRings::_clear_meshes()
{
    for (auto& [size, mesh] : _meshes) {
        // Deletion is deferred, so `put` can move the nodes to new meshes before the old ones go.
        if (mesh)
            mesh->deleteLater();
    }
    _meshes.clear();
}

void BeltRings::invalidate()
{
    // The meshes stay until the next `open`. Until then the radius and `put` fall back to the
    // camera's own pixel size.
    _wpp = std::numeric_limits<double>::quiet_NaN();
}

double BeltRings::outer_radius(double object_radius) const
{
    return _look->outer_radius(object_radius, std::isfinite(_wpp) ? _wpp : _camera->world_per_pixel());
}

double BeltRings::edge_x(QPointF world, double object_radius) const
{
    // The rim point lies on the ground plane, one outer radius along x from the centre. `near_x`
    // is applied as in `put`, so the result belongs to the ring as drawn.
    return _camera->unproject(Vec3d{_camera->near_x(world.x()) + outer_radius(object_radius), 0.0, world.y()}).x();
}

void BeltRings::put(QPointF world, double object_radius, int role, int weight)
{
    // A body that is not placed takes no node from the pool.
    if (!_parent || !std::isfinite(world.x()) || !std::isfinite(world.y()))
        return;
    const double wpp = std::isfinite(_wpp) ? _wpp : _camera->world_per_pixel();
    if (_used >= _pool.size()) {
        Ring ring;
        ring.node = ShaderMaterials::node("Model");
        if (!ring.node)
            return;
        ring.node->setParent(_parent);
        ring.node->setParentItem(_parent);
        ring.node->setObjectName(QStringLiteral("Ring"));
        // Fetched with the first ring and shared by all later ones.
        if (!_material)
            _material = _look->material_for(_parent);
        if (_material) {
            QQmlListReference materials(ring.node, "materials");
            materials.append(_material);
        }
        ring.node->setProperty("castsShadows", false);
        ring.node->setProperty("receivesShadows", false);
        ring.instances = new BodyInstances(ring.node);
        ring.instances->setParent(ring.node);
        ring.node->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(ring.instances)));
        _pool.append(ring);
    }
    Ring& ring = _pool[_used];
    const double outer = _look->outer_radius(std::max(object_radius, 0.0), wpp);
    const double band = _look->world_thickness(wpp, weight);
    // Rings of equal outer radius and band get the same entry. A new entry starts null and is
    // filled below.
    QPointer<RingGeometry>& mesh = _meshes[{outer, band}];
    if (!mesh) {
        mesh = new RingGeometry(_parent);
        mesh->setParent(_parent);
        mesh->set_ring(_look->mesh(outer, band, wpp));
    }
    if (ring.mesh != mesh) {
        ring.mesh = mesh;
        ring.node->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(mesh.data())));
    }
    BodyInstances::Instance one = _look->instance_of(role, weight, outer, band, wpp);
    one.transform.translate(float(_camera->near_x(world.x())), 0.0f, float(world.y()));
    // A ring standing still in a steady zoom uploads nothing.
    const auto& held = ring.instances->instances();
    if (held.size() != 1 || held[0].transform != one.transform || held[0].color != one.color || held[0].custom != one.custom)
        ring.instances->set_instances({one});
    ring.node->setProperty("visible", true);
    ++_used;
}

void BeltRings::close()
{
    // With five nodes in the pool and three rings put, nodes 3 and 4 are hidden and kept for later
    // frames.
    for (int i = _used; i < _pool.size(); ++i) {
        if (_pool[i].node)
            _pool[i].node->setProperty("visible", false);
    }
}

QQuick3DObject* BeltRings::node(int index) const
{
    // The index runs over the whole pool, so a ring hidden by `close` is returned as well.
    return index >= 0 && index < _pool.size() ? _pool[index].node.data() : nullptr;
}

RingGeometry* BeltRings::mesh_of(int index) const
{
    return index >= 0 && index < _pool.size() ? _pool[index].mesh : nullptr;
}

const BodyInstances* BeltRings::instance_of(int index) const
{
    return index >= 0 && index < _pool.size() ? _pool[index].instances : nullptr;
}
