/*
 * Shows one ship class as a 3D portrait that a finger or the mouse can turn. The view starts once,
 * when it is complete and has a window; a class given earlier waits until then. Building creates
 * one node per mesh and records it in _parts, from which framing works out the bounds, centres the
 * model and places the camera. A new size or a return to visibility leads to framing again, while
 * hiding ends the drag and releases the image. Touch and mouse go through the same press, drag and
 * release steps, with _finger naming the one pointer in charge.
 */
#include "ui/looks/ship_view.h"

#include "core/build_config.h"
#include "core/ship_def.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/ship_studio.h"
#include "ui/looks/stage_rig.h"

#include <boost/json.hpp>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuaternion>
#include <QQuick3DObject>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The view's own paint for the box: the hull shader, plain.
ShipMaterial box_paint()
{
    // This recipe comes from no file, so its path is only a label for the log lines of make.
    ShipMaterial paint;
    paint.type = QStringLiteral("ship_hull");
    paint.path = QStringLiteral("(box)");
    const QVector3D c = ShipView::BOX_PAINT;
    paint.fields = {{"base_color", boost::json::array{c.x(), c.y(), c.z()}}, {"metalness", 0.25}, {"roughness", 0.55}};
    return paint;
}

// A float parameter of a made material, when it has one.
std::optional<double> real_field(const QObject* material, const char* name)
{
    // An empty result means "no such parameter" and stays distinct from a parameter whose value is
    // 0, which _add_part relies on for root_x.
    if (!material)
        return std::nullopt;
    const int index = material->metaObject()->indexOfProperty(name);
    if (index < 0)
        return std::nullopt;
    const QMetaProperty field = material->metaObject()->property(index);
    if (field.typeId() != QMetaType::Double && field.typeId() != QMetaType::Float)
        return std::nullopt;
    return field.read(material).toDouble();
}

} // namespace

ShipView::ShipView(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

ShipView::~ShipView()
{
    if (_stage)
        StageRig::free_after_sync(_stage, window());
}

void ShipView::componentComplete()
{
    // The parts are children found by object name, so they can be looked up only now that the
    // whole component exists. Without a window yet, itemChange does the start later.
    QQuickItem::componentComplete();
    _find_parts();
    if (window())
        _start();
}

void ShipView::_find_parts()
{
    auto find = [this](const char* name) { return findChild<QObject*>(QLatin1String(name)); };
    _stage = qobject_cast<QQuickItem*>(find("Stage"));
    _screen = qobject_cast<QQuickItem*>(find("Screen"));
    _camera = qobject_cast<QQuick3DObject*>(find("Camera"));
    _pivot = qobject_cast<QQuick3DObject*>(find("Pivot"));
    _holder = qobject_cast<QQuick3DObject*>(find("Model"));
    _breath = find("Breath");
    _room = find("Room");
    // An environment without the name "Room" is taken from the stage's own property instead.
    if (!_room && _stage)
        _room = _stage->property("environment").value<QObject*>();
    _key = find("Key");
    _fill = find("Fill");
    _rim = find("Rim");
    if (!_stage || !_screen || !_camera || !_pivot || !_holder)
        qWarning("looks: ship view %s lacks one of Stage, Screen, Camera, Pivot, Model", qPrintable(objectName()));
}

void ShipView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // value.window is null when the item leaves a window, and _started keeps a move to another
    // window from starting the view twice.
    if (change == ItemSceneChange && value.window && isComponentComplete() && !_started)
        _start();
    else if (change == ItemVisibleHasChanged && _started)
        _watch();
}

void ShipView::geometryChange(const QRectF& now, const QRectF& before)
{
    QQuickItem::geometryChange(now, before);
    if (_started && now.size() != before.size())
        _refit();
}

void ShipView::_start()
{
    // _started is set first because show_class, geometryChange and itemChange hold back until
    // then. The build comes last, on a stage that is already mounted and fitted.
    _started = true;
    StageRig::mount(_stage, _screen, STAGE_MSAA);
    if (_camera)
        _camera->setProperty("fieldOfView", FOV);
    _turn();
    _watch();
    _studio = ShipStudio::studio();
    // The studio look is a shared instance that announces edits of its fields, so the lamps follow
    // a changed look without a rebuild.
    connect(_studio, &ShipStudio::changed, this, &ShipView::_light);
    _light();
    if (_def)
        _build();
}

void ShipView::_light()
{
    // The order key, fill, rim is what apply expects, and it skips a lamp that was not found. The
    // portrait asks for no shadows.
    if (_studio)
        _studio->apply({_key, _fill, _rim}, _room, false);
}

void ShipView::_watch()
{
    const bool seen = isVisible();
    StageRig::watch(_stage, seen);
    if (QObject* idle = _breath ? _breath->property("idle").value<QObject*>() : nullptr)
        idle->setProperty("running", seen);
    if (seen) {
        _refit();
    } else {
        // The drag ends here because a hidden item may never get the release, and a leftover
        // _finger would block the next press.
        _let_go();
        // A hidden portrait keeps no full-size image.
        StageRig::release(_stage);
    }
}

void ShipView::_refit()
{
    // A hidden view is left alone; _watch calls this again when it is shown. Fitting comes before
    // framing, since the camera distance depends on the stage's pixel size.
    if (!isVisible())
        return;
    StageRig::fit(this, _stage, PIXEL_SCALE_MAX);
    _frame();
}

bool ShipView::show_class(std::shared_ptr<const ShipDef> def)
{
    // Definitions are compared by pointer, so a changed class is rebuilt only when it arrives as a
    // new object.
    if (def == _def)
        return has_model();
    _def = std::move(def);
    // Only a class with a usable hull and hull material counts as a model; the box has no material
    // and does not.
    _model = _def && ShipParts::dress_of(*_def).material != nullptr;
    // Once the user has turned a ship, the chosen angle carries over to the next classes instead
    // of their card_yaw.
    if (!_turned_by_hand && _def) {
        _yaw = _def->card_yaw;
        _turn();
    }
    if (_started)
        _build();
    emit model_changed();
    return has_model();
}

void ShipView::_clear()
{
    for (Part& part : _parts)
        StageRig::free_after_sync(part.node, window());
    _parts.clear();
}

void ShipView::_add_part(const ShipParts::Mesh& mesh, const ShipMaterial& material, const QVector3D& at, bool stretched)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!mesh || !engine || !_holder)
        return;
    if (!_part_component) {
        // The component is compiled once per view and reused for every part.
        _part_component = new QQmlComponent(engine, this);
        _part_component->setData("import QtQuick3D\nModel {}\n", QUrl());
    }
    auto* node = qobject_cast<QQuick3DObject*>(_part_component->create());
    if (!node)
        return;
    // Two parents are needed: the QObject parent owns the node, and the parent item places it in
    // the 3D scene.
    node->setParent(_holder);
    node->setParentItem(_holder);
    node->setProperty("position", at);
    auto* geometry = new BodyGeometry(node);
    geometry->set_mesh(*mesh);
    node->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
    // The material belongs to the node and goes away with it. If it cannot be made, the part stays
    // and still counts in the framing.
    QQuick3DObject* paint = material.make(engine, node);
    if (paint)
        QQmlListReference(node, "materials").append(paint);
    Part part;
    part.node = node;
    part.mesh = mesh;
    part.at = at;
    part.stretched = stretched;
    if (stretched) {
        // A flame is framed as stretched only if its material has a root_x number to stretch from;
        // otherwise its mesh counts at full length.
        const std::optional<double> root = real_field(paint, "root_x");
        part.stretched = root.has_value();
        part.root_x = root.value_or(0.0);
    }
    _parts.push_back(part);
}

void ShipView::_build()
{
    _clear();
    if (!_def)
        return;
    const ShipDef& def = *_def;
    const ShipParts::Dress dress = ShipParts::dress_of(def);
    if (!dress.material) {
        _add_part(dress.mesh, box_paint(), {}, false);
        _frame();
        return;
    }
    _add_part(dress.mesh, *dress.material, {}, false);
    // _frame repeats this product to find where the flame ends, so the two must stay the same.
    const double thrust = def.flame_idle * FLAME_SHARE;
    if (!def.flame.isEmpty() && !def.flame_material.isEmpty() && def.flame_idle > 0.0) {
        const ShipParts::Mesh flame = MeshFile::load(def.flame);
        // _lit_flames keeps the flame by class id with the thrust of its first build.
        if (const ShipParts::Material lit = ShipParts::lit_flame(def, thrust, _lit_flames); flame && lit)
            _add_part(flame, *lit, {}, true);
    }
    if (!def.crate.isEmpty() && !def.crate_material.isEmpty()) {
        const ShipParts::Mesh crate = MeshFile::load(def.crate);
        const ShipParts::Material crate_paint = ShipMaterial::load(def.crate_material);
        ShipParts::Material shut_ore = _shut_ores.value(def.id);
        if (!shut_ore && !def.ore.isEmpty() && !def.ore_material.isEmpty()) {
            const ShipParts::Material ore = ShipMaterial::load(def.ore_material);
            // Only a shader material gets the "ore_flat" parameter; ore with any other material is
            // not drawn. The changed recipe is kept by class id, so later builds skip this.
            if (ore && ore->is_shader()) {
                const QVector4D shut = CRATE_SHUT;
                shut_ore = std::make_shared<const ShipMaterial>(
                    ore->with("ore_flat", boost::json::array{shut.x(), shut.y(), shut.z(), shut.w()}));
                _shut_ores.insert(def.id, shut_ore);
            }
        }
        const ShipParts::Mesh ore_mesh = shut_ore ? MeshFile::load(def.ore) : nullptr;
        // A class with a crate but no slots shows a single crate at the origin.
        const QList<QVector3D> places = def.crate_slots.isEmpty() ? QList<QVector3D>{QVector3D()} : def.crate_slots;
        if (crate && crate_paint) {
            for (const QVector3D& at : places) {
                _add_part(crate, *crate_paint, at, false);
                if (ore_mesh)
                    _add_part(ore_mesh, *shut_ore, at, false);
            }
        }
    }
    _frame();
}

double ShipView::frame_distance(const QVector3D& size, const QSizeF& pixels, double zoom)
{
    if (pixels.width() <= 0.0 || pixels.height() <= 0.0)
        return 0.0;
    // The ship turns freely about y, so its ground diagonal is the widest it can appear: a size of
    // 4 by 3 in x and z gives 5.
    const double along = std::hypot(double(size.x()), double(size.z()));
    const double wide = along;
    const double limit = qDegreesToRadians(PITCH_LIMIT);
    // The height is taken both level and tilted to the pitch limit, where part of the diagonal
    // adds to it, and the larger one is used.
    const double tall = std::max(double(size.y()), std::cos(limit) * size.y() + std::sin(limit) * along);
    if (!(wide > 0.0) || !(tall > 0.0))
        return 0.0;
    const double upright = qDegreesToRadians(FOV * 0.5);
    // FOV is the vertical angle; the horizontal half angle follows from the aspect ratio. In a
    // view twice as wide as high its tangent doubles.
    const double across = std::atan(std::tan(upright) * pixels.width() / pixels.height());
    const double scale = zoom > 0.0 ? zoom : 1.0;
    // The larger of the two distances fits both directions. A zoom of 2 halves it, and a zoom of 0
    // or less counts as 1. A result of 0 means nothing can be framed.
    return FRAME_MARGIN / scale * std::max(tall * 0.5 / std::tan(upright), wide * 0.5 / std::tan(across));
}

void ShipView::_frame()
{
    if (_parts.empty() || !_holder)
        return;
    bool first = true;
    for (const Part& part : _parts) {
        QVector3D low = part.mesh->bounds_min() + part.at;
        QVector3D high = part.mesh->bounds_max() + part.at;
        if (part.stretched && _def) {
            // Drawn as root + (x − root) × thrust, so its ends move the same way.
            const double k = _def->flame_idle * FLAME_SHARE;
            // With the root at -2 and k = 0.5, a flame from -6 to -2 is drawn from -4 to -2. Using
            // the raw mesh would push the camera back for a flame that is not there.
            const double p = part.root_x;
            const double a = p + (low.x() - p) * k, b = p + (high.x() - p) * k;
            low.setX(float(std::min(a, b)));
            high.setX(float(std::max(a, b)));
        }
        // The first part replaces the old bounds instead of growing them, so nothing is left over
        // from the previous class.
        _bounds_min = first ? low : QVector3D(std::min(_bounds_min.x(), low.x()), std::min(_bounds_min.y(), low.y()),
                                              std::min(_bounds_min.z(), low.z()));
        _bounds_max = first ? high : QVector3D(std::max(_bounds_max.x(), high.x()), std::max(_bounds_max.y(), high.y()),
                                               std::max(_bounds_max.z(), high.z()));
        first = false;
    }
    // The holder moves by the negated middle of the bounds: from -2 to 6 along an axis, it goes to
    // -2.
    _holder->setProperty("position", -(_bounds_min + _bounds_max) * 0.5f);
    if (!_camera)
        return;
    const double distance =
        frame_distance(_bounds_max - _bounds_min, StageRig::pixels_of(_stage), _def ? _def->card_zoom : 1.0);
    if (distance <= 0.0)
        return;
    // A Qt Quick 3D camera looks along its own -Z, so it backs away along its rotated +Z and keeps
    // its direction.
    const QQuaternion facing = _camera->property("rotation").value<QQuaternion>();
    _camera->setProperty("position", facing.rotatedVector(QVector3D(0, 0, 1)) * float(distance));
    // The clip planes scale with the distance, so small and large ships get the same depth ratio:
    // at 10 they lie at 0.2 and 500.
    _camera->setProperty("clipNear", distance / 50.0);
    _camera->setProperty("clipFar", distance * 50.0);
}

void ShipView::_turn()
{
    // The right-hand rotation applies first: yaw about the ship's upright axis, then pitch about
    // the parent's x axis, so an up or down drag tilts the same way at any yaw.
    if (_pivot)
        _pivot->setProperty("rotation", QQuaternion::fromAxisAndAngle(1, 0, 0, float(_pitch))
                                            * QQuaternion::fromAxisAndAngle(0, 1, 0, float(_yaw)));
    emit turned();
}

bool ShipView::_press(int finger, QPointF at)
{
    // One pointer at a time: a second finger is refused until the first is gone. -1 means none, so
    // MOUSE_FINGER has to be 0 or more for _drag and _release to accept it.
    if (_finger >= 0 || !has_model())
        return false;
    _finger = finger;
    _finger_start = at;
    _turn_start = QPointF(_yaw, _pitch);
    return true;
}

bool ShipView::_drag(int finger, QPointF at)
{
    if (finger != _finger || _finger < 0)
        return false;
    const QPointF moved = at - _finger_start;
    _turned_by_hand = true;
    _yaw = _turn_start.x() + moved.x() * TURN_PER_UNIT;
    // Angles are worked out from the start of the press, not added up per move. A finger that went
    // past the pitch limit must therefore come back by the surplus before the ship tilts again.
    _pitch = std::clamp(_turn_start.y() + moved.y() * TURN_PER_UNIT, -PITCH_LIMIT, PITCH_LIMIT);
    _turn();
    return true;
}

bool ShipView::_release(int finger)
{
    if (finger != _finger || _finger < 0)
        return false;
    _finger = -1;
    if (build_config::DEBUG_BUILD) {
        // Folds the yaw into 0 to 360, as drags can add up beyond a full turn: -50 becomes 310 and
        // 730 becomes 10.
        const double yaw = std::fmod(std::fmod(_yaw, 360.0) + 360.0, 360.0);
        qInfo("ship view turn: card_yaw = %.1f  (START_PITCH := %.1f)", yaw, _pitch);
    }
    return true;
}

void ShipView::_let_go()
{
    if (_finger < 0)
        return;
    // Cleared before the ungrab calls, so that the ungrab events they set off find no drag to end.
    _finger = -1;
    ungrabTouchPoints();
    ungrabMouse();
}

void ShipView::touchEvent(QTouchEvent* event)
{
    bool any = false;
    for (qsizetype i = 0; i < event->pointCount(); ++i) {
        QEventPoint& point = event->point(i);
        bool used = false;
        switch (point.state()) {
        case QEventPoint::Pressed:
            used = _press(point.id(), point.position());
            break;
        case QEventPoint::Updated:
            used = _drag(point.id(), point.position());
            break;
        case QEventPoint::Released:
            used = _release(point.id());
            break;
        default:
            // A finger that rests while another moves is still claimed, so the view does not lose
            // it in mid-drag.
            used = point.id() == _finger;
            break;
        }
        point.setAccepted(used);
        any = any || used;
    }
    // With no point of interest the whole event is passed on to the items below.
    if (!any)
        event->ignore();
}

void ShipView::touchUngrabEvent()
{
    // Another item, such as a scrolling list, may take the touch over; the drag then ends and the
    // ship keeps its angle.
    _finger = -1;
}

void ShipView::mousePressEvent(QMouseEvent* event)
{
    // Touch that Qt turned into mouse events was already offered as touch.
    const bool real = event->device() && event->device()->type() == QInputDevice::DeviceType::Mouse;
    // _press stands last because it starts the drag; the tests before it must have passed by then.
    if (!real || event->button() != Qt::LeftButton || !_press(MOUSE_FINGER, event->position()))
        event->ignore();
}

void ShipView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_drag(MOUSE_FINGER, event->position()))
        event->ignore();
}

void ShipView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button does not end a drag held by the left one.
    if (event->button() != Qt::LeftButton || !_release(MOUSE_FINGER))
        event->ignore();
}

void ShipView::mouseUngrabEvent()
{
    // A touch drag in progress is left alone when only the mouse grab is lost.
    if (_finger == MOUSE_FINGER)
        _finger = -1;
}
