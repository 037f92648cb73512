// The playback: the clock, the placing of the models, the field of each moment and the framing.
#include "ui/battle/battle_stage.h"

#include "core/battle.h"
#include "core/data_paths.h"
#include "core/ship_def.h"
#include "ui/battle/battle_geometry.h"
#include "ui/battle/battle_light.h"
#include "ui/battle/battle_look.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/shader_materials.h"
#include "ui/looks/ship_material.h"
#include "ui/looks/stage_rig.h"

#include <boost/json.hpp>
#include <QDateTime>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QUrl>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double TWO_PI = 6.283185307179586;
constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();

qint64 monotonic_ms()
{
    // The first call starts the timer, so readings count from then and only the difference between
    // two of them has a meaning.
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    return since.elapsed();
}

// "heavy_cruiser" -> "Heavy Cruiser"
QString title_of(const QString& id)
{
    // Skipping empty parts guarantees that word[0] exists below; "heavy__cruiser" also gives just
    // two words.
    QStringList words = id.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

ShipMaterial box_paint(const QColor& colour)
{
    ShipMaterial paint;
    paint.type = QStringLiteral("ship_hull");
    paint.path = QStringLiteral("(battle box)");
    paint.fields = {{"base_color", boost::json::array{colour.redF(), colour.greenF(), colour.blueF()}},
        {"metalness", 0.2}, {"roughness", 0.6}};
    return paint;
}
}

void BattleStage::bind(QObject* camera)
{
    // The field of view is set here already, before any framing. A null camera unbinds, and play()
    // then returns false.
    _camera = camera;
    if (_camera)
        _camera->setProperty("fieldOfView", BattleLook::shared()->fov);
}

void BattleStage::set_holders(QObject* hulls, QObject* bolts, QQuickWindow* window)
{
    _hulls_node = hulls;
    _bolts_node = bolts;
    _window = window;
}

void BattleStage::set_view_size(const QSizeF& pixels)
{
    // Only stores the size. project() and fill() use it at once, but the camera keeps its distance
    // until the next framing.
    _view = pixels;
}

bool BattleStage::play(const std::shared_ptr<const Battle>& battle, int near)
{
    if (!battle || !battle->is_whole() || !_camera)
        return false;
    // Set before staging, so seek() is open even when the staging puts nobody on the field.
    _ever_played = true;
    if (!stage(battle, near))
        return false;
    restart();
    return true;
}

void BattleStage::restart()
{
    // An emptied field is rebuilt by a fresh generator on the battle's own seed, which repeats the
    // same film. Standing hulls are kept as they are, because _put works out each moment from t
    // alone.
    if (_hulls.empty() && _battle) {
        BattleDice dice(_battle->seed, _draw_watch);
        _build(dice);
    }
    if (_hulls.empty())
        return;
    _start_ms = _clock ? _clock() : monotonic_ms();
    _running = true;
    _put(0.0);
}

void BattleStage::seek(double t)
{
    if (!_ever_played)
        return;
    // The clock stops first, or the next step() would replace the moment asked for.
    _running = false;
    _put(t);
}

void BattleStage::step()
{
    if (!_running)
        return;
    const qint64 now = _clock ? _clock() : monotonic_ms();
    // A start at 5000 ms and a reading of 7500 ms give t = 2.5. At the film's end _running drops
    // before _put, so the last moment is still drawn once and listeners already see a stopped
    // clock.
    const double t = std::clamp((now - _start_ms) / 1000.0, 0.0, _length);
    if (t >= _length)
        _running = false;
    _put(t);
}

int BattleStage::round_at(double t) const
{
    const BattleLook* look = BattleLook::shared();
    // The lead-in counts as round 0, and so does a round length that is zero, negative or NaN,
    // which also avoids the division. With a lead-in of 2 s, rounds of 3 s and 4 rounds, t = 9
    // gives floor(7 / 3) = 2, and t = 100 is capped at 3.
    if (t < look->lead_in || !(look->round_seconds > 0.0))
        return 0;
    return std::min(int(std::floor((t - look->lead_in) / look->round_seconds)), _rounds - 1);
}

void BattleStage::_put(double t)
{
    // The order matters: the light needs the lead and the eye before it draws, and _draw_field
    // reads the place and fade that _place writes into each hull. A new framing therefore reaches
    // the light with the next _put.
    _t = t;
    _light->lead = _lead;
    _light->eye_at = _eye_at;
    _light->eye_basis = _eye_basis;
    _place(t);
    _draw_field(t);
    _announce(t);
}

void BattleStage::_announce(double t)
{
    const int index = round_at(t);
    // Runs for each drawn moment but signals only a change of index, in either direction, so
    // seeking back is announced too.
    if (index == _announced)
        return;
    _announced = index;
    emit round_changed(index, _rounds);
}

void BattleStage::_place(double t)
{
    const BattleLook* look = BattleLook::shared();
    const double closed = closing(t);
    for (Hull& hull : _hulls) {
        // A hull starts to vanish when its round's volley share is over. With a lead-in of 1 s,
        // rounds of 2 s and volley_to 0.5, dies = 2 gives 1 + 2.5 * 2 = 6 s; if death_seconds is
        // 4, gone is 0.5 at t = 8. Survivors have dies = -1, and the test below ignores their
        // moment.
        const double moment = look->lead_in + (hull.dies + look->volley_to) * look->round_seconds;
        double gone = 0.0;
        if (hull.dies >= 0 && t > moment)
            gone = std::clamp((t - moment) / look->death_seconds, 0.0, 1.0);
        hull.gone = gone;
        if (gone >= 1.0) {
            // The model is hidden, not freed, so that an earlier moment can show it again; hull.at
            // keeps its last place.
            if (hull.node)
                hull.node->setProperty("visible", false);
            continue;
        }
        QVector3D place = closed_place(hull.home, closed);
        QQuaternion turn = hull.facing;
        float scale = 1.0f;
        if (gone > 0.0) {
            // The tumble multiplies from the left, so it turns the already faced model about an
            // axis of the holder's frame, not of the model. The same axis gives the direction of
            // the drift.
            turn = QQuaternion::fromAxisAndAngle(hull.tumble, float(qRadiansToDegrees(gone * TWO_PI * look->death_turns))) * hull.facing;
            scale = float(1.0 - gone);
            place += hull.tumble * float(gone * _lead * look->death_drift);
        }
        hull.at = place;
        if (hull.node) {
            hull.node->setProperty("visible", true);
            hull.node->setProperty("position", place);
            hull.node->setProperty("rotation", turn);
            hull.node->setProperty("scale", QVector3D(scale, scale, scale));
        }
    }
}

void BattleStage::_draw_field(double t)
{
    const BattleLook* look = BattleLook::shared();
    // The whole field is rebuilt from t each time, with nothing carried over from the moment
    // before, which is what lets seek() jump freely.
    _mesh.clear();
    _marks.clear();
    _live.clear();
    _bursts.clear();
    _ticks.clear();
    _muzzles.clear();
    const double life = _light->burst_life;
    for (const BattleBolt& bolt : _shots) {
        // A shot is kept for the burst life after its flight ends, so that its hit or miss can
        // play out.
        if (t < bolt.at || t > bolt.until + life)
            continue;
        if (t <= bolt.until) {
            // The muzzle entry covers the whole flight including its first instant, while the
            // streak needs t past bolt.at, when the bolt has some way behind it.
            _muzzles.push_back(bolt);
            if (t > bolt.at)
                _live.push_back(bolt);
        } else if (bolt.lands) {
            _bursts.push_back(bolt);
        } else {
            _ticks.push_back(bolt);
        }
    }
    // The rings under the models, one flat ring each, fading with their model.
    if (!_ring.empty()) {
        _marks.begin(QString());
        for (const Hull& hull : _hulls) {
            const float size = float(look->mark_size * _lead * 0.5 * hull.fx.mark_share);
            // The ring takes only x and z from the model and stays at a fixed height, so a dying
            // model drifting up or down does not carry it along.
            const QVector3D at(hull.at.x(), float(_lead * look->mark_lift), hull.at.z());
            QVector4D colour = _paint[hull.side];
            colour.setW(float(look->mark_alpha * (1.0 - hull.gone)));
            // A fully vanished hull has alpha 0 and adds no corners.
            if (colour.w() <= 0.0f)
                continue;
            for (const QVector3D& corner : _ring)
                _marks.corner(colour, QVector2D(0, 0), at + corner * size);
        }
        _marks.end();
    }
    // The returned flag tells whether a streak surface is open. It is handed on to the debris call
    // so both share one surface, which is closed once, and only if it was begun.
    bool began = _light->draw_streaks(_mesh, t, _live, false, false);
    if (t >= _wreckage_from && t <= _wreckage_until)
        began = _light->draw_streaks(_mesh, t, _debris, true, began);
    if (began)
        _mesh.end();
    for (const BattleFlare& layer : _light->flares)
        _light->draw_flare(_mesh, t, layer);
    _upload();
    emit moment_drawn();
}

QPointF BattleStage::project(const QVector3D& point) const
{
    if (!_eyed || !(_view.width() > 0.0) || !(_view.height() > 0.0))
        return QPointF(NAN_D, NAN_D);
    // Brings the point into the camera's frame, which looks along -z, so a point in front has a
    // negative z. The negated test also turns away NaN.
    const QVector3D local = _eye_basis.conjugated().rotatedVector(point - _eye_at);
    if (!(local.z() < 0.0f))
        return QPointF(NAN_D, NAN_D);
    const double upright = std::tan(qDegreesToRadians(_fov) / 2.0);
    const double across = upright * _view.width() / _view.height();
    // nx and ny run from -1 to 1 across the view. On a view 800 wide, nx = 0.5 lands at 1.5 * 0.5
    // * 800 = 600. Pixel y grows downwards, hence 1 - ny.
    const double nx = (local.x() / -local.z()) / across;
    const double ny = (local.y() / -local.z()) / upright;
    return QPointF((nx + 1.0) * 0.5 * _view.width(), (1.0 - ny) * 0.5 * _view.height());
}

QVector2D BattleStage::fill() const
{
    if (_hulls.empty() || !(_view.width() > 0.0) || !(_view.height() > 0.0))
        return QVector2D(0, 0);
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double top = left;
    double bottom = -left;
    for (const Hull& hull : _hulls) {
        // Measures the home places, each with a point half a lead above it, so the result depends
        // on the framing and not on the moment shown.
        for (const QVector3D& point : {hull.home, hull.home + QVector3D(0.0f, float(_lead * 0.5), 0.0f)}) {
            const QPointF at = project(point);
            if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
                continue;
            left = std::min(left, at.x());
            right = std::max(right, at.x());
            top = std::min(top, at.y());
            bottom = std::max(bottom, at.y());
        }
    }
    // The bounds start inverted and stay so when no point could be projected.
    if (!(right >= left))
        return QVector2D(0, 0);
    return QVector2D(float((right - left) / _view.width()), float((bottom - top) / _view.height()));
}

void BattleStage::reframe()
{
    _frame();
}

void BattleStage::_frame()
{
    // Without models or a view size the former eye and camera settings stay, and framed is not
    // emitted.
    if (_hulls.empty() || !(_view.width() > 0.0) || !(_view.height() > 0.0))
        return;
    const BattleLook* look = BattleLook::shared();
    QVector3D low = _hulls.front().home;
    QVector3D high = low;
    for (const Hull& hull : _hulls) {
        low = QVector3D(std::min(low.x(), hull.home.x()), std::min(low.y(), hull.home.y()), std::min(low.z(), hull.home.z()));
        high = QVector3D(std::max(high.x(), hull.home.x()), std::max(high.y(), hull.home.y()), std::max(high.z(), hull.home.z()));
    }
    const float pad = float(_lead * look->frame_pad);
    low -= QVector3D(pad, pad, pad);
    high += QVector3D(pad, pad, pad);
    // The height is fixed from the ground up to a share of the lead, replacing the padded y
    // values.
    low.setY(0.0f);
    high.setY(float(_lead * look->frame_height));
    const double upright = std::tan(qDegreesToRadians(look->fov) / 2.0);
    const double across = upright * _view.width() / _view.height();
    const QVector3D middle = (low + high) * 0.5f;
    const double pitch = qDegreesToRadians(look->eye_pitch);
    const QQuaternion yaw = QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, float(look->eye_yaw));
    // Points from the scene to the eye: up by the pitch and towards -z, then turned by the yaw. It
    // serves as the camera's z axis because the camera looks along -z.
    const QVector3D lean = yaw.rotatedVector(QVector3D(0.0f, float(std::sin(pitch)), float(-std::cos(pitch)))).normalized();
    const QVector3D z = lean;
    const QVector3D x = QVector3D::crossProduct(QVector3D(0.0f, 1.0f, 0.0f), z).normalized();
    const QVector3D y = QVector3D::crossProduct(z, x);
    double back = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D p(corner & 1 ? high.x() : low.x(), corner & 2 ? high.y() : low.y(), corner & 4 ? high.z() : low.z());
        const QVector3D d = p - middle;
        const double cx = QVector3D::dotProduct(d, x);
        const double cy = QVector3D::dotProduct(d, y);
        const double cz = QVector3D::dotProduct(d, z);
        // A corner's depth before the eye is back - cz, and it fits when |cx| <= depth * across.
        // With margin 1, cz = 2, |cx| = 6 and across = 1.5, back must be 2 + 4 = 6, leaving depth
        // 4 and half width 6. The largest need over all corners and both axes wins.
        back = std::max({back, cz + look->frame_margin * std::abs(cx) / across, cz + look->frame_margin * std::abs(cy) / upright});
    }
    if (!(back > 0.0))
        return;
    _eye_at = middle + lean * float(back);
    _eye_basis = QQuaternion::fromAxes(x, y, z);
    _fov = look->fov;
    _eyed = true;
    if (_camera) {
        _camera->setProperty("position", _eye_at);
        _camera->setProperty("rotation", _eye_basis);
        _camera->setProperty("fieldOfView", look->fov);
        // The clipping range follows the distance: back = 100 gives 2 to 400. The floor keeps the
        // near plane above zero for a tiny field.
        _camera->setProperty("clipNear", std::max(back * NEAR_SHARE, 0.01));
        _camera->setProperty("clipFar", back * FAR_SHARE);
    }
    // The eye stands on the -z side, so adding to the far z edge puts the body behind the far
    // line. Offsets and radius scale with the distance.
    const QVector3D anchor(middle.x(), float(-look->planet_below * back), float(high.z() + look->planet_behind * back));
    emit framed(anchor, look->planet_radius * back);
}

QObject* BattleStage::_make(const char* source, QObject* under)
{
    QQmlEngine* engine = under ? qmlEngine(under) : nullptr;
    if (!engine)
        return nullptr;
    // One component is kept per source text and owned by the stage; later calls with the same text
    // only create another object from it.
    QQmlComponent*& component = _components[QString::fromLatin1(source)];
    if (!component) {
        component = new QQmlComponent(engine, this);
        component->setData(source, QUrl());
    }
    QObject* made = component->create();
    auto* node = qobject_cast<QQuick3DObject*>(made);
    if (!node) {
        delete made;
        return nullptr;
    }
    // The QObject parent owns the node and the parent item puts it into the 3D scene; both are
    // needed.
    node->setParent(under);
    node->setParentItem(qobject_cast<QQuick3DObject*>(under));
    return node;
}

QObject* BattleStage::_model_of(const ShipDef& def, int side, int slot)
{
    QObject* node = _make("import QtQuick3D\nNode {}\n", _hulls_node);
    if (!node)
        return nullptr;
    // Class "heavy_cruiser" on side 1 in slot 3 is named "Heavy Cruiser1_3".
    node->setObjectName(QStringLiteral("%1%2_%3").arg(title_of(def.id)).arg(side).arg(slot));
    QQmlEngine* engine = qmlEngine(node);
    const ShipParts::Dress dress = ShipParts::dress_of(def);
    // Worked out from the hull mesh alone and used for the flame too, so both parts keep their
    // positions relative to each other.
    const double lift = dress.mesh ? ShipParts::lift_of(*dress.mesh) : 0.0;
    auto add_part = [&](const ShipParts::Mesh& mesh, const ShipMaterial& material) {
        QObject* part = _make("import QtQuick3D\nModel {}\n", node);
        if (!part || !mesh)
            return;
        part->setProperty("position", QVector3D(0.0f, float(lift), 0.0f));
        // Parented to the part, so the geometry is freed together with its model.
        auto* geometry = new BodyGeometry(qobject_cast<QQuick3DObject*>(part));
        geometry->set_mesh(*mesh);
        part->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
        if (QQuick3DObject* paint = material.make(engine, part))
            QQmlListReference(part, "materials").append(paint);
    };
    if (dress.material) {
        add_part(dress.mesh, *dress.material);
    } else {
        const BattleLook* look = BattleLook::shared();
        // A class without a material of its own is painted in its side's colour.
        add_part(dress.mesh, box_paint(side == 0 ? look->side_ours : look->side_theirs));
    }
    if (!def.flame.isEmpty() && !def.flame_material.isEmpty()) {
        const ShipParts::Mesh flame = MeshFile::load(def.flame);
        const ShipParts::Material lit = ShipParts::lit_flame(def, BattleLook::shared()->flame_thrust, _flames);
        if (flame && lit)
            add_part(flame, *lit);
    }
    return node;
}

void BattleStage::_upload()
{
    if (!_bolts_node)
        return;
    auto show = [this](const BattleMesh::Surface& surface) {
        // Each material keeps one model between moments and only its corners are replaced. The
        // QPointer turns null if that model is destroyed, and the next upload then makes a new
        // one.
        QPointer<QObject>& model = _surface_models[surface.material];
        if (!model) {
            model = _make("import QtQuick3D\nModel {}\n", _bolts_node);
            if (!model)
                return;
            model->setObjectName(surface.material.isEmpty() ? QStringLiteral("Rings") : surface.material);
            auto* geometry = new BattleGeometry(qobject_cast<QQuick3DObject*>(model.data()));
            model->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
            QQuick3DObject* paint = ShaderMaterials::material("BattleFlareMaterial");
            if (paint) {
                paint->setParent(model);
                // The rings use the empty material name and get no image.
                if (!surface.material.isEmpty())
                    paint->setProperty("source", ShaderMaterials::image_url(QStringLiteral("assets/effects/%1").arg(surface.material)));
                QQmlListReference(model, "materials").append(paint);
            }
        }
        auto* geometry = qvariant_cast<QQuick3DGeometry*>(model->property("geometry"));
        if (auto* mine = qobject_cast<BattleGeometry*>(geometry))
            mine->set_corners(surface.corners);
        // A surface without corners hides its model but leaves it in place for a later moment.
        model->setProperty("visible", !surface.corners.empty());
    };
    for (const BattleMesh::Surface& surface : _mesh.surfaces)
        show(surface);
    for (const BattleMesh::Surface& surface : _marks.surfaces)
        show(surface);
}
