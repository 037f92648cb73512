#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include <utility>

class BeltCamera;
class BodyInstances;
class Layer;
class QQuick3DObject;

// The routes of the fleets under way: one flat strip per mission on the belt plane, from the rim
// of its home planet to the rim of its target, a fixed number of pixels wide at every zoom. The
// pool follows the number of missions exactly; each strip is a flat rectangle whose place, turn,
// size and colour are the one instance of its own instance table, drawn with the route material.
class BeltRoutes {
public:
    // Core width and feather of a strip, in pixels, and the alpha of every route colour.
    static constexpr double SCREEN_THICKNESS = 0.75;
    static constexpr double SCREEN_FEATHER = 1.0;
    static constexpr double ALPHA = 0.5;

    BeltRoutes(QQuick3DObject* parent, QQuick3DObject* material, const BeltCamera* camera);
    BeltRoutes(const BeltRoutes&) = delete;
    BeltRoutes& operator=(const BeltRoutes&) = delete;
    ~BeltRoutes();

    void open(int runs, double frame_per_pixel);
    void put(int index, QPointF from, double dx, double dy, const QColor& color);
    void hide(int index);
    // The straight wrapped line from `from` to `to`, trimmed by `near` at its start and `far`
    // at its end (both scaled down to meet when they are longer than the line).
    static std::pair<QPointF, QPointF> surfaces(QPointF from, QPointF to, double near, double far, const Layer& layer);

    int size() const { return int(_pool.size()); }
    double strip_width() const { return _width; }
    QQuick3DObject* node(int index) const;
    const BodyInstances* instance_of(int index) const;

private:
    struct Strip {
        QPointer<QQuick3DObject> node;
        BodyInstances* instances = nullptr;
    };

    QPointer<QQuick3DObject> _parent;
    QPointer<QQuick3DObject> _material;
    const BeltCamera* _camera;
    QVector<Strip> _pool;
    double _width = 0.0;
};
