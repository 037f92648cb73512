/*
 * Keeps one rectangle node per run and lays each along its route on the plane y = 0, where map y
 * is scene z. A frame calls open first, which sizes the pool and sets the strip width, then put or
 * hide by index, since put scales with that width. The static surfaces works out trimmed ends
 * without touching the pool.
 */
#include "ui/map/belt_routes.h"

#include "net/layer.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/belt_camera.h"

#include <QQmlListReference>
#include <QQuick3DObject>

#include <cmath>

namespace {
// Qt's built-in rectangle: 100 units a side in its xy plane, facing +z.
constexpr float RECTANGLE_SIDE = 100.0f;
constexpr double DEGREES = 180.0 / 3.14159265358979323846;
}

BeltRoutes::BeltRoutes(QQuick3DObject* parent, QQuick3DObject* material, const BeltCamera* camera)
    : _parent(parent)
    , _material(material)
    , _camera(camera)
{
}

// The strip nodes are QObject children of the scene parent, so they are not deleted here.
BeltRoutes::~BeltRoutes() = default;

void BeltRoutes::open(int runs, double frame_per_pixel)
{
    // A negative count would keep the shrinking loop running on an empty pool.
    runs = std::max(runs, 0);
    // Strips beyond the missions go at the end of the frame; missing ones are made.
    while (_pool.size() > runs) {
        // The node is null if the scene has already deleted it. Otherwise it is hidden at once,
        // because deleteLater leaves it alive until the event loop gets to it.
        if (QQuick3DObject* gone = _pool.takeLast().node) {
            gone->setProperty("visible", false);
            gone->deleteLater();
        }
    }
    while (_pool.size() < runs && _parent) {
        Strip strip;
        strip.node = ShaderMaterials::node("Model");
        // Stopping here leaves the pool shorter than `runs`, which is why put and hide check their
        // index.
        if (!strip.node)
            break;
        strip.node->setObjectName(QStringLiteral("Route"));
        // setParent gives ownership and setParentItem places the node in the scene; a strip needs
        // both.
        strip.node->setParent(_parent);
        strip.node->setParentItem(_parent);
        strip.node->setProperty("source", QUrl(QStringLiteral("#Rectangle")));
        strip.node->setProperty("castsShadows", false);
        strip.node->setProperty("receivesShadows", false);
        strip.node->setProperty("visible", false);
        if (_material) {
            QQmlListReference materials(strip.node, "materials");
            materials.append(_material);
        }
        strip.instances = new BodyInstances(strip.node);
        strip.instances->setParent(strip.node);
        strip.node->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(strip.instances)));
        _pool.append(strip);
    }
    // With 2 frame units per pixel this is (0.75 + 2 × 1.0) × 2 = 5.5 units.
    _width = (SCREEN_THICKNESS + 2.0 * SCREEN_FEATHER) * frame_per_pixel;
}

void BeltRoutes::put(int index, QPointF from, double dx, double dy, const QColor& color)
{
    if (index < 0 || index >= _pool.size() || !_pool[index].node)
        return;
    // Hiding the strip keeps a bad position from leaving the previous route on screen.
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(dx) || !std::isfinite(dy)) {
        hide(index);
        return;
    }
    Strip& strip = _pool[index];
    const double length = std::sqrt(dx * dx + dy * dy);
    BodyInstances::Instance one;
    // The rectangle is centred on its origin, so it goes to the route's midpoint. Only the start
    // passes through near_x; the rest follows from dx, so the strip stays in one piece.
    one.transform.translate(float(_camera->near_x(from.x()) + dx / 2.0), 0.0f, float(from.y() + dy / 2.0));
    // These calls reach a vertex in reverse order: it is scaled, laid flat to face +y, turned,
    // then moved. A route with dx = 0, dy = 10 turns by -90 degrees, which points its long side
    // along +z.
    one.transform.rotate(float(-std::atan2(dy, dx) * DEGREES), 0.0f, 1.0f, 0.0f);
    one.transform.rotate(-90.0f, 1.0f, 0.0f, 0.0f);
    one.transform.scale(float(length) / RECTANGLE_SIDE, float(_width) / RECTANGLE_SIDE, 1.0f);
    one.color = QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()), float(ALPHA));
    // The feather's share of the strip's width, for the shader's soft sides.
    one.custom = QVector4D(float(SCREEN_FEATHER / (SCREEN_THICKNESS + 2.0 * SCREEN_FEATHER)), 0.0f, 0.0f, 0.0f);
    const auto& held = strip.instances->instances();
    // An unchanged route keeps its table as it is. The custom data is made of constants, so it
    // needs no comparison.
    if (held.size() != 1 || held[0].transform != one.transform || held[0].color != one.color)
        strip.instances->set_instances({one});
    strip.node->setProperty("visible", true);
}

void BeltRoutes::hide(int index)
{
    if (index >= 0 && index < _pool.size() && _pool[index].node)
        _pool[index].node->setProperty("visible", false);
}

std::pair<QPointF, QPointF> BeltRoutes::surfaces(QPointF from, QPointF to, double near, double far, const Layer& layer)
{
    const double dx = layer.width > 0.0 ? layer.delta_x(from.x(), to.x()) : to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // Coincident ends have no direction to trim along and would divide by zero below.
    if (!(length > 0.0))
        return {from, to};
    // With a length of 8 and trims of 6 and 6, shrink is 8 / 12, so both become 4 and the ends
    // meet in the middle.
    if (near + far > length) {
        const double shrink = length / (near + far);
        near *= shrink;
        far *= shrink;
    }
    const double ux = dx / length, uy = dy / length;
    const auto wrap = [&layer](double x) { return layer.width > 0.0 ? layer.wrap_x(x) : x; };
    // Each end wraps on its own, so the two can land on opposite sides of the seam, and their
    // plain difference is then not the route's direction.
    return {QPointF(wrap(from.x() + ux * near), from.y() + uy * near), QPointF(wrap(to.x() - ux * far), to.y() - uy * far)};
}

QQuick3DObject* BeltRoutes::node(int index) const
{
    return index >= 0 && index < _pool.size() ? _pool[index].node.data() : nullptr;
}

const BodyInstances* BeltRoutes::instance_of(int index) const
{
    return index >= 0 && index < _pool.size() ? _pool[index].instances : nullptr;
}
