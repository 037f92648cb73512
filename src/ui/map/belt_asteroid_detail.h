#pragma once

#include "ui/map/belt_fields.h"

#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QVector>

#include <array>
#include <memory>

class BeltCamera;
class BeltShapes;
class Layer;
class QQuick3DObject;

// The asteroids nearest the camera drawn with finer shared shapes (a shape cache of its own at a
// higher subdivision), instanced under the map's planets root. Works only when something it
// depends on moved: the camera, the view size, its shapes, or a `forget`.
// Main thread only; the shapes are built by its cache's workers.
class BeltAsteroidDetail {
public:
    static constexpr int SUBDIVISIONS = 5;
    static constexpr double NEAR_PIXELS = 20.0;
    static constexpr double KEEP_FACTOR = 0.75;
    static constexpr int NEAR_MAX = 16;
    static constexpr double OFFSCREEN_MARGIN = 0.35;

    BeltAsteroidDetail(QQuick3DObject* root, const BeltCamera* camera, QQuick3DObject* material, int variants);
    ~BeltAsteroidDetail();
    BeltAsteroidDetail(const BeltAsteroidDetail&) = delete;
    BeltAsteroidDetail& operator=(const BeltAsteroidDetail&) = delete;

    // Indices into the layer's asteroids whose near drawing began or ended in this call.
    QVector<int> refresh(const Layer* layer, const QVector<double>& placed_x);
    bool draws(int index) const { return _drawn_set.contains(index); }
    // Drops every near drawing at once, unreported; the next refresh ranks afresh.
    void forget();
    // Waits for every shape build of its cache.
    void finish();

    const QVector<int>& drawn() const { return _drawn; }
    // The indices the last full refresh ranked near, built or not.
    const QSet<int>& near_set() const { return _near; }
    BeltShapes& shapes() { return *_shapes; }
    BeltFields& fields() { return _fields; }

private:
    QVector<int> _rank(const Layer& layer, const QVector<double>& placed_x) const;
    void _swap(const Layer& layer, const QVector<int>& indices, const QVector<int>& keys);
    void _place(const Layer& layer, const QVector<double>& placed_x);

    const BeltCamera* _camera = nullptr;
    QPointer<QQuick3DObject> _material;
    std::unique_ptr<BeltShapes> _shapes;
    BeltFields _fields;
    QVector<int> _drawn;
    QVector<int> _keys;
    QSet<int> _drawn_set;
    QSet<int> _near;
    QVector<int> _changed;
    std::array<double, 8> _seen {};
    bool _stale = true;
};
