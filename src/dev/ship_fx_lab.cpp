/*
 * Stands every ship class in a row and plays one repeating cycle of shots, hits and wreck shards
 * over it, so that effect settings can be judged and saved. Ship definitions become stands, plan()
 * turns the stands and a time into lists of bolts, and show() draws those lists into one mesh that
 * is uploaded to the scene's models. The light shares the lists, the longest hull length and the
 * camera pose with this class, so stands come first, then the camera, then show(). Time comes from
 * a running clock or from a held moment, which is how a single picture is taken.
 */
#include "dev/ship_fx_lab.h"

#include "dev/lab_files.h"
#include "dev/next_frame.h"
#include "dev/project_root.h"
#include "dev/scene_parts.h"

#include "core/data_paths.h"
#include "core/game_data.h"
#include "core/json_printer.h"
#include "core/ship_def.h"
#include "ui/battle/battle_geometry.h"
#include "ui/battle/battle_light.h"
#include "ui/battle/battle_look.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/look_file.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/shader_materials.h"
#include "ui/looks/ship_material.h"
#include "ui/looks/ship_parts.h"

#include <boost/json.hpp>

#include <QDir>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DGeometry>
#include <QQuick3DObject>
#include <QtMath>

#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double TWO_PI = 6.283185307179586;
constexpr const char* SHIPS = "data/ships";

// Scene maths here is done in double; this is the one place that narrows it to the float vectors
// Qt wants.
QVector3D vec(double x, double y, double z) { return QVector3D(float(x), float(y), float(z)); }
}

// Setting a look at once gives the light its layers before the first show() draws them.
ShipFxLab::ShipFxLab(QObject* parent) : Bench(parent), _light(new BattleLight(this))
{
    set_look(BattleLook::shared());
}

ShipFxLab::~ShipFxLab() = default;

// Falls back to the shared look when none is set or the set one is gone, so callers need no null
// check.
BattleLook* ShipFxLab::look() const { return _look ? _look.data() : BattleLook::shared(); }

// Passing null returns the lab to the shared look. The light is handed the member lists
// themselves, which is why show() refills those members and never swaps in other ones.
void ShipFxLab::set_look(BattleLook* look)
{
    _look = look;
    _light->set_look(this->look());
    _light->lay(_moment.bursts, _moment.ticks, _moment.muzzles, _moment.wrecks);
}

// The order of the labels is the stored value: 0 is ours and 1 is theirs, as _side_colour() reads
// it.
void ShipFxLab::adjust(BenchKnob& knob) const
{
    if (knob.name == QLatin1String("side"))
        knob.labels = {QStringLiteral("ours"), QStringLiteral("theirs")};
}

// Files that fail to load are left out, so the list holds no null entries. The result runs from
// the shortest hull to the longest.
QList<std::shared_ptr<ShipDef>> ShipFxLab::read_classes()
{
    QList<std::shared_ptr<ShipDef>> out;
    const QDir folder(ProjectRoot::file(QString::fromLatin1(SHIPS)));
    for (const QString& file : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        std::shared_ptr<ShipDef> def = GameData::load_ship(folder.filePath(file));
        if (!def)
            continue;
        // The path travels with the definition so that _save_classes() can find the file it came
        // from.
        def->setProperty(LookFile::PATH_PROPERTY, folder.filePath(file));
        out.append(def);
    }
    // The sort is stable, so classes of equal length keep the file name order of the directory
    // listing.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->hull_length < b->hull_length; });
    return out;
}

void ShipFxLab::_read()
{
    ships = read_classes();
    _restand();
}

// Ships put in place before this call are kept; the folder is read only when the list is empty.
void ShipFxLab::ready()
{
    if (ships.isEmpty())
        _read();
    else
        _restand();
}

// Sorts knobs by how much they disturb: some need the row rebuilt, some only move the camera, and
// the rest are picked up by the next show().
void ShipFxLab::knob_changed(const QString& knob)
{
    static const QStringList restanding {QStringLiteral("gap"), QStringLiteral("side"), QStringLiteral("facing"),
                                         QStringLiteral("wrecks"), QStringLiteral("named")};
    static const QStringList framing {QStringLiteral("range_"), QStringLiteral("eye_pitch"), QStringLiteral("eye_yaw"),
                                      QStringLiteral("frame_margin")};
    if (restanding.contains(knob))
        _restand();
    else if (framing.contains(knob))
        _frame_camera();
    // While a moment is held it is drawn again at the same time, so that a changed knob shows in
    // the still picture.
    if (_held)
        show(_now);
}

// Unit direction of fire in the ground plane. A facing of 0 gives (-1, 0, 0) and 90 gives (0, 0,
// 1), within rounding.
QVector3D ShipFxLab::shot_way() const
{
    const double a = qDegreesToRadians(facing);
    return vec(-std::cos(a), 0.0, std::sin(a));
}

QColor ShipFxLab::_side_colour() const { return side == 1 ? look()->side_theirs : look()->side_ours; }

QVector4D ShipFxLab::_paint() const { return ShipParts::linear(_side_colour()); }

// Rebuilds the row from nothing. The stands are recorded even when the scene has no "Row" node, so
// plan() works without a scene.
void ShipFxLab::_restand()
{
    _light->set_look(look());
    if (QQuick3DObject* row = node("Row")) {
        for (QQuick3DObject* child : row->childItems())
            SceneParts::drop(child);
    }
    _stands.clear();
    // The longest finite hull length, never below 1. Spacing, effect sizes and camera framing are
    // all multiples of it, so one scale serves the whole row.
    _lead = 1.0;
    for (const auto& def : ships) {
        if (def && std::isfinite(def->hull_length))
            _lead = std::max(_lead, def->hull_length);
    }
    const double step = _lead * gap;
    // Centres the row on the origin: three ships with a step of 10 stand at z = -10, 0 and 10.
    const double first = -0.5 * step * double(ships.size() - 1);
    const QVector3D w = shot_way();
    // Turns the ship's nose, +x, onto the shot direction. A turn by t about y takes +x to (cos t,
    // 0, -sin t), hence the negated z.
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, float(qRadiansToDegrees(std::atan2(-w.z(), w.x()))));
    for (qsizetype i = 0; i < ships.size(); ++i) {
        const std::shared_ptr<ShipDef>& def = ships[i];
        // A null entry is skipped but its place in the row stays empty, since the position comes
        // from the index.
        if (!def)
            continue;
        Stand stand {def, vec(0.0, 0.0, first + step * double(i)), turn, def->gun_slots, {}};
        QQuick3DObject* row = node("Row");
        if (row) {
            QQuick3DObject* holder = SceneParts::make(row, "Node {}");
            if (holder) {
                holder->setObjectName(QStringLiteral("Stand_%1").arg(def->id));
                holder->setProperty("position", stand.point);
                holder->setProperty("rotation", turn);
                SceneParts::put(holder, row);
                QQuick3DObject* model = SceneParts::make(row, "Node {}");
                model->setObjectName(QStringLiteral("Model"));
                SceneParts::put(model, holder);
                // The engine is taken from the row because the materials are instantiated from it.
                QQmlEngine* engine = qmlEngine(row);
                const ShipParts::Dress dress = ShipParts::dress_of(*def);
                auto add_part = [&](const ShipParts::Mesh& mesh, QQuick3DObject* paint) {
                    QQuick3DObject* part = SceneParts::make(row, "Model {}");
                    if (!part || !mesh)
                        return;
                    // The geometry is a child of its part, so dropping the part frees it too.
                    auto* geometry = new BodyGeometry(part);
                    geometry->set_mesh(*mesh);
                    part->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
                    if (paint) {
                        // The material belongs to its part, not to the row it was made under.
                        paint->setParentItem(nullptr);
                        paint->setParent(part);
                        SceneParts::set_material(part, paint);
                    }
                    SceneParts::put(part, model);
                };
                if (dress.material) {
                    add_part(dress.mesh, dress.material->make(engine, row));
                } else {
                    // The class's box, flat in the side's colour so that the effects read against it.
                    const QColor c = _side_colour();
                    add_part(dress.mesh, SceneParts::make(row, QStringLiteral("PrincipledMaterial { lighting: PrincipledMaterial.NoLighting;"
                        " baseColor: Qt.rgba(%1, %2, %3, 1) }").arg(c.redF()).arg(c.greenF()).arg(c.blueF()).toUtf8()));
                }
                // The flame is drawn only when the definition names both a mesh and a material for
                // it, and both load.
                if (!def->flame.isEmpty() && !def->flame_material.isEmpty()) {
                    ShipParts::MaterialStore flames;
                    const ShipParts::Mesh flame = MeshFile::load(def->flame);
                    const ShipParts::Material lit = ShipParts::lit_flame(*def, look()->flame_thrust, flames);
                    if (flame && lit)
                        add_part(flame, lit->make(engine, row));
                }
                if (named) {
                    // The caption faces the camera: it is turned back out of the stand's turn.
                    if (QQuick3DObject* says = SceneParts::make(row, QStringLiteral(
                            "Node { objectName: \"Says\"; property alias text: says_text.text; y: %1; scale: Qt.vector3d(0.0014, 0.0014, 0.0014)\n"
                            " Text { id: says_text; x: -width / 2; textFormat: Text.PlainText;"
                            " font.pixelSize: 96; color: \"#d8e2e9\" } }").arg(_lead * 0.5).toUtf8())) {
                        says->setProperty("text", def->id);
                        // The parent's turn and its conjugate cancel out, which leaves just the
                        // camera's turn.
                        says->setProperty("rotation", turn.conjugated() * _eye_turn());
                        SceneParts::put(says, holder);
                    }
                }
                stand.node = holder;
            }
        }
        _stands.push_back(std::move(stand));
    }
    // The camera is placed before show(), because show() copies the camera's position and rotation
    // into the light.
    _frame_camera();
    show(_now);
}

// Works out everything in flight at `now` from the stands and knobs alone and changes no state, so
// any moment can be asked for in any order.
ShipFxLab::Moment ShipFxLab::plan(double now) const
{
    Moment out;
    const BattleLook* knobs = look();
    // The firing window is given as shares of the cycle: with a cycle of 4, shares of 0.25 and
    // 0.75 make bolts fly from 1 to 3. An empty or reversed window yields no effects at all,
    // wrecks included.
    const double start = fire_from * cycle;
    const double end = fire_to * cycle;
    if (end <= start)
        return out;
    const QVector4D paint = _paint();
    const QVector3D w = shot_way();
    for (const Stand& stand : _stands) {
        const ShipFx& fx = stand.def->effects();
        const QVector3D raised = vec(0.0, _lead * knobs->aim_height, 0.0);
        // All guns of a stand aim at this one point, `range_` lead lengths ahead and raised by the
        // look's aim height.
        const QVector3D aim = stand.point + w * float(_lead * range_) + raised;
        // A class without gun slots still fires one bolt, from its raised centre.
        const int guns = std::max(int(stand.guns.size()), 1);
        for (int i = 0; i < guns; ++i) {
            BattleBolt bolt;
            bolt.from = stand.guns.isEmpty() ? stand.point + raised : stand.point + stand.turn.rotatedVector(stand.guns[i]);
            bolt.to = aim;
            bolt.at = start;
            bolt.until = end;
            bolt.paint = paint;
            bolt.length = knobs->bolt_length * fx.bolt_long_share * _lead;
            bolt.wide = knobs->bolt_width * fx.bolt_wide_share * _lead;
            bolt.grow_at = fx.muzzle_share;
            bolt.grow_until = fx.burst_share;
            // Varies the spin between stands and guns: gun 2 of a stand at z = 10 gets 7 + 2 = 9.
            bolt.spin = stand.point.z() * 0.7 + i;
            // Only the first gun's bolt counts as landing. After the window it becomes the stand's
            // one burst, and the other guns leave ticks.
            bolt.lands = i == 0;
            // Both ends are inclusive, so a bolt is still live at exactly `end` and turns into a
            // burst or tick just after it.
            if (now >= start && now <= end) {
                out.live.push_back(bolt);
                out.muzzles.push_back(bolt);
            } else if (now > end) {
                (bolt.lands ? out.bursts : out.ticks).push_back(bolt);
            }
        }
        if (wrecks)
            _wreck(stand, end, out);
    }
    // Only the shards still flying at `now` are drawn.
    std::erase_if(out.debris, [now](const BattleBolt& shard) { return !(shard.at <= now && now < shard.until); });
    return out;
}

// Adds one wreck and its ring of shards, all starting when the shots end. They are added whatever
// the current time is; plan() then drops the shards that are not in flight.
void ShipFxLab::_wreck(const Stand& stand, double end, Moment& into) const
{
    const BattleLook* knobs = look();
    const ShipFx& fx = stand.def->effects();
    const QVector4D paint = _paint();
    BattleBolt wreck;
    wreck.from = stand.point;
    wreck.to = stand.point;
    wreck.at = end;
    wreck.paint = paint;
    wreck.spin = stand.point.z();
    wreck.grow_at = fx.debris_reach_share;
    into.wrecks.push_back(wreck);
    // A share of zero or less means no shards; any other share gives at least one. A count of 10
    // with a share of 0.25 rounds up from 2.5 to 3.
    const int pieces = fx.debris_share <= 0.0 ? 0 : std::max(int(std::ceil(knobs->debris_count * fx.debris_share)), 1);
    for (int j = 0; j < pieces; ++j) {
        // Spreads the shards evenly around a circle; four pieces leave at 0, 90, 180 and 270
        // degrees.
        const double a = TWO_PI * j / pieces;
        // Height follows the same sine as z, so the ring of shards is tilted, not flat.
        // Normalizing makes every shard travel the same distance whatever the lift.
        const QVector3D direction = vec(std::cos(a), std::sin(a) * knobs->debris_lift, std::sin(a)).normalized();
        BattleBolt shard;
        shard.from = stand.point;
        shard.to = stand.point + direction * float(_lead * knobs->debris_reach * fx.debris_reach_share);
        shard.at = end;
        shard.until = end + knobs->debris_seconds;
        shard.paint = paint;
        shard.length = knobs->debris_long * _lead;
        shard.wide = knobs->debris_wide * _lead;
        into.debris.push_back(shard);
    }
}

// Looks only at the direct children of the scene root and takes the first camera; null when there
// is none.
QObject* ShipFxLab::_camera() const
{
    if (QQuick3DObject* root = scene_root()) {
        for (QQuick3DObject* child : root->childItems()) {
            if (child->inherits("QQuick3DCamera"))
                return child;
        }
    }
    return nullptr;
}

// A Qt Quick 3D camera looks along its own -z, so +z is pointed from the scene towards the eye.
// _frame_camera() moves the camera out along the same direction, which keeps the centre in the
// middle of the view.
QQuaternion ShipFxLab::_eye_turn() const
{
    const double p = qDegreesToRadians(eye_pitch);
    const double y = qDegreesToRadians(eye_yaw);
    const QVector3D d = vec(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
    return QQuaternion::fromDirection(d, QVector3D(0.0f, 1.0f, 0.0f));
}

// Fits the camera to a box around the stands and the points they shoot at, keeping the eye angles
// and changing only the distance.
void ShipFxLab::_frame_camera()
{
    QObject* camera = _camera();
    if (!camera || _stands.empty())
        return;
    const QVector3D w = shot_way();
    QVector3D low = _stands.front().point;
    QVector3D high = low;
    for (const Stand& stand : _stands) {
        for (const QVector3D& p : {stand.point, stand.point + w * float(_lead * range_)}) {
            low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
            high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
        }
    }
    // The box so far holds only points; this margin makes room for the hulls and effects around
    // them.
    const QVector3D grow = vec(_lead * 0.8, _lead * 0.8, _lead * 0.8);
    low -= grow;
    high += grow;
    const QVector3D centre = (low + high) * 0.5f;
    const double p = qDegreesToRadians(eye_pitch);
    const double y = qDegreesToRadians(eye_yaw);
    const QVector3D d = vec(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
    const QQuaternion basis = _eye_turn();
    double across = 0.0, up = 0.0, deep = 0.0;
    for (int c = 0; c < 8; ++c) {
        const QVector3D corner((c & 1) ? high.x() : low.x(), (c & 2) ? high.y() : low.y(), (c & 4) ? high.z() : low.z());
        // The conjugate undoes the camera's turn, giving the corner in camera axes: x across, y
        // up, z in depth.
        const QVector3D local = basis.conjugated().rotatedVector(corner - centre);
        across = std::max(across, double(std::abs(local.x())));
        up = std::max(up, double(std::abs(local.y())));
        deep = std::max(deep, double(std::abs(local.z())));
    }
    // The floors on height and aspect prevent a division by zero while the view has no size yet.
    const double aspect = std::max(view_size.width() / std::max(view_size.height(), 1.0), 0.1);
    const double t = std::tan(qDegreesToRadians(camera->property("fieldOfView").toDouble()) / 2.0);
    // The tighter of the two directions decides. With t = 1, aspect 2, up 10 and across 30, the
    // width needs 15 and wins; a margin of 1.1 and a depth of 5 then give 21.5. Adding the depth
    // keeps the nearest corners of the box inside the view as well.
    const double distance = std::max(up / t, across / (t * aspect)) * frame_margin + deep;
    camera->setProperty("position", centre + d * float(distance));
    camera->setProperty("rotation", basis);
}

void ShipFxLab::frame(double seconds)
{
    // Wraps the clock so that the effects repeat: with a cycle of 4, 3.9 plus 0.2 becomes 0.1.
    _clock = std::fmod(_clock + seconds, cycle);
    show(_clock);
}

void ShipFxLab::hold(double now)
{
    _held = true;
    show(now);
}

// Draws the whole scene's effects for one moment. The light needs its look, lead and eye before
// any draw call, since streaks and flares are drawn through it.
void ShipFxLab::show(double now)
{
    _now = now;
    _mesh.clear();
    QObject* camera = _camera();
    Moment planned = plan(now);
    // The light's layers keep these lists by reference: refill them in place.
    _moment.live = std::move(planned.live);
    _moment.bursts = std::move(planned.bursts);
    _moment.ticks = std::move(planned.ticks);
    _moment.muzzles = std::move(planned.muzzles);
    _moment.wrecks = std::move(planned.wrecks);
    _moment.debris = std::move(planned.debris);
    _light->set_look(look());
    _light->lead = _lead;
    if (camera) {
        _light->eye_at = camera->property("position").value<QVector3D>();
        _light->eye_basis = camera->property("rotation").value<QQuaternion>();
    }
    if (!_stands.empty()) {
        // The rings under the hulls, one flat ring each.
        const std::vector<QVector3D> ring = BattleLight::ring_mesh(look()->mark_hole);
        // The rings go into a surface with an empty material name, which _upload() takes as having
        // no texture.
        _mesh.begin(QString());
        QVector4D colour = _paint();
        colour.setW(float(look()->mark_alpha));
        for (const Stand& stand : _stands) {
            const float size = float(look()->mark_size * _lead * 0.5 * stand.def->effects().mark_share);
            // All rings lie at one height, set by the lead length, whatever the height of the
            // stand.
            const QVector3D at(stand.point.x(), float(_lead * look()->mark_lift), stand.point.z());
            for (const QVector3D& corner : ring)
                _mesh.corner(colour, QVector2D(0, 0), at + corner * size);
        }
        _mesh.end();
        bool began = _light->draw_streaks(_mesh, now, _moment.live, false, false);
        // The flag is handed from the live bolts to the shards so that both share one surface,
        // which is closed once and only if something opened it.
        began = _light->draw_streaks(_mesh, now, _moment.debris, true, began);
        if (began)
            _mesh.end();
        for (const BattleFlare& layer : _light->flares)
            _light->draw_flare(_mesh, now, layer);
    }
    _upload();
}

// Keeps one model per material name and refills its geometry on each show(), so scene objects are
// not rebuilt every frame.
void ShipFxLab::_upload()
{
    QQuick3DObject* holder = node("Bolts");
    if (!holder)
        return;
    for (const BattleMesh::Surface& surface : _mesh.surfaces) {
        QPointer<QQuick3DObject>& model = _surface_models[surface.material];
        // The pointer is guarded: it is null on first use and after the model was destroyed, and
        // in both cases a new model is made.
        if (!model) {
            model = SceneParts::make(holder, "Model {}");
            if (!model)
                continue;
            model->setObjectName(surface.material.isEmpty() ? QStringLiteral("Rings") : surface.material);
            auto* geometry = new BattleGeometry(model);
            model->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
            if (QQuick3DObject* paint = ShaderMaterials::material("BattleFlareMaterial")) {
                if (!surface.material.isEmpty())
                    paint->setProperty("source", ShaderMaterials::image_url(QStringLiteral("assets/effects/%1").arg(surface.material)));
                SceneParts::set_material(model, paint);
            }
            SceneParts::put(model, holder);
        }
        if (auto* geometry = qobject_cast<BattleGeometry*>(qvariant_cast<QQuick3DGeometry*>(model->property("geometry"))))
            geometry->set_corners(surface.corners);
        // A surface without corners hides its model, which stays ready for a later moment.
        model->setProperty("visible", !surface.corners.empty());
    }
}

// Reads the second argument as seconds. A missing, unreadable or non-finite value gives 55% of the
// cycle, so a cycle of 4 is shown at 2.2.
double ShipFxLab::shot_moment(const QStringList& arguments) const
{
    bool ok = false;
    const double asked = arguments.value(1).toDouble(&ok);
    return ok && std::isfinite(asked) ? asked : cycle * 0.55;
}

// Writes each class back into its own file. A failure is logged and the remaining classes are
// still saved.
void ShipFxLab::_save_classes()
{
    for (const auto& def : ships) {
        if (!def)
            continue;
        const QString path = LabFiles::path_of(def.get());
        boost::json::object file;
        // The file must be read and parsed first, because its own keys are merged into the result;
        // one that cannot be parsed is left untouched.
        if (path.isEmpty() || !LabFiles::parse_object(LabFiles::read_text(path), file)) {
            qWarning("ship_fx_lab: %s has no definition file to write back into", qPrintable(def->id));
            continue;
        }
        // The definition's fields over the file's own, its effect shares with them; keys the
        // definition does not own stay where they stood.
        for (const auto& member : def->to_json())
            file[member.key()] = member.value();
        QString error;
        if (!LabFiles::write_text(path, QByteArray::fromStdString(JsonPrinter::print(file)), &error))
            qWarning("ship_fx_lab: %s cannot be written: %s", qPrintable(ProjectRoot::relative(path)), qPrintable(error));
        else
            qInfo("ship_fx_lab: saved %s", qPrintable(ProjectRoot::relative(path)));
    }
}

void ShipFxLab::_save_look() { LabFiles::save(look(), QStringLiteral("ship_fx_lab")); }

// Does nothing unless the first argument is "shot" and there is a window. Otherwise it ends by
// emitting finished with 0, or with 1 when no picture was written.
void ShipFxLab::shoot(QQuickWindow* window, const QStringList& arguments)
{
    if (arguments.value(0) != QLatin1String("shot") || !window)
        return;
    const double asked = shot_moment(arguments);
    // The moment is held first and the capture waits for the next frame, so the picture shows the
    // held state and not the one before it.
    hold(std::clamp(asked, 0.0, cycle));
    NextFrame::then(window, this, [this, window, asked] {
        const QString path = NextFrame::capture(window, QStringLiteral("ship_fx_lab.png"), "ship_fx_lab");
        if (path.isEmpty()) {
            emit finished(1);
            return;
        }
        std::printf("ship_fx_lab: %s at %.2fs of %.2f\n", qPrintable(path), asked, cycle);
        std::fflush(stdout);
        emit finished(0);
    });
}
