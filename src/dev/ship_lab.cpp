/*
 * Shows one ship class at a time and bakes it, with a preview that follows the bench's knobs. Knob
 * values are copied into the baker's settings, the baker yields part meshes and packed maps, and
 * the scene is built from them under one holder node. Work runs in stages: read the model, pack
 * the maps, rebuild the nodes, dress them with materials. A knob enters at the earliest stage it
 * affects, and the later ones follow. Settings must be synced before the baker is used, and no
 * hulls are stood until ready() opens the bench.
 */
#include "dev/ship_lab.h"

#include "dev/lab_files.h"
#include "dev/project_root.h"
#include "dev/scene_parts.h"

#include "core/ship_def.h"
#include "planetgen/profile_read.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/ship_material.h"
#include "ui/looks/ship_parts.h"
#include "ui/looks/ship_studio.h"
#include "ui/map/march_fleet.h"
#include "ui/shell/ui_kit.h"

#include <boost/json.hpp>

#include <QQmlEngine>
#include <QQuick3DGeometry>
#include <QQuick3DObject>
#include <QtDebug>

#include <cmath>

namespace bj = boost::json;

namespace {

constexpr const char* TAG = "ship_lab: ";
// Indexed by slot number in _stand, so the order here has to follow the baker's slots.
constexpr std::array<const char*, 4> NODE_NAMES {"Hull", "Flame", "Crate", "Ore"};

void say(const QString& text) { qInfo().noquote() << TAG + text; }

// The remade part as the GPU takes it: triangles wound clockwise seen from outside, white paint.
std::shared_ptr<const PackedMesh> packed_of(const ShipBaker::Mesh& mesh)
{
    // All surfaces merge into one mesh without indices: each triangle corner gets a vertex of its
    // own.
    BodyMesh body;
    for (const ShipScene::Surface& surface : mesh) {
        // Leftover indices that do not fill a triangle are dropped: with 7 indices the loop takes
        // f = 0 and 3, and the seventh is ignored.
        for (std::size_t f = 0; f + 2 < surface.indices.size(); f += 3) {
            // Swapping the last two corners reverses the winding, so corners 0, 1, 2 go out as 0,
            // 2, 1.
            for (const std::size_t k : {f, f + 2, f + 1}) {
                const unsigned i = surface.indices[k];
                const QVector3D& p = surface.positions[i];
                // A surface with fewer normals than positions gets straight up for the ones it
                // lacks.
                const QVector3D n = i < surface.normals.size() ? surface.normals[i] : QVector3D(0.0f, 1.0f, 0.0f);
                body.positions.push_back(Vec3{p.x(), p.y(), p.z()});
                body.normals.push_back(Vec3{n.x(), n.y(), n.z()});
                body.colors.push_back(Rgba{1.0f, 1.0f, 1.0f, 0.0f});
            }
        }
    }
    return std::make_shared<const PackedMesh>(PackedMesh::of(body));
}

} // namespace

ShipLab::ShipLab(QObject* parent) : Bench(parent) { }

ShipLab::~ShipLab() = default;

void ShipLab::adjust(BenchKnob& knob) const
{
    if (knob.name == QLatin1String("lighting"))
        knob.labels = {QStringLiteral("studio"), QStringLiteral("belt")};
    else if (knob.name == QLatin1String("march"))
        knob.labels = {QStringLiteral("mine"), QStringLiteral("home"), QStringLiteral("hold"), QStringLiteral("settle"),
                       QStringLiteral("attack"), QStringLiteral("scan")};
}

// Copies one way, from the bench to the baker, so code that sets these fields itself must call
// this again before the baker works. March, ore, load, squad and lighting are left out: they act
// only on the preview.
void ShipLab::_sync()
{
    ShipBaker::Settings& s = _baker.settings;
    s.ship_class = ship_class;
    s.source = source;
    s.part_hull = part_hull;
    s.part_flame = part_flame;
    s.part_crate = part_crate;
    s.part_ore = part_ore;
    s.part_slots = part_slots;
    s.part_guns = part_guns;
    s.yaw_degrees = yaw_degrees;
    s.maps_dir = maps_dir;
    s.rough_flat = rough_flat;
    s.metal_flat = metal_flat;
    s.paint_flat = paint_flat;
    s.engine_color = engine_color;
    s.engine_energy = engine_energy;
    s.flame_gradient = flame_gradient;
    s.flame_energy = flame_energy;
    s.flame_flicker = flame_flicker;
    s.flame_flicker_hz = flame_flicker_hz;
    s.thrust = thrust;
}

// Syncs first, because every rebuilding branch ends up in the baker, then runs the cheapest stage
// that shows the change. A knob named in no branch is only synced.
void ShipLab::knob_changed(const QString& knob)
{
    _sync();
    // These change which parts the model yields, so the meshes have to be resolved again.
    static const QStringList model {QStringLiteral("part_hull"), QStringLiteral("part_flame"), QStringLiteral("part_crate"),
                                    QStringLiteral("part_ore"), QStringLiteral("part_slots"), QStringLiteral("part_guns")};
    // These live only in the materials: nodes and meshes stay, and the materials are made anew.
    static const QStringList dressing {QStringLiteral("paint_flat"), QStringLiteral("engine_color"), QStringLiteral("engine_energy"),
                                       QStringLiteral("flame_energy"), QStringLiteral("flame_flicker"),
                                       QStringLiteral("flame_flicker_hz"), QStringLiteral("march"), QStringLiteral("thrust"),
                                       QStringLiteral("ore_res")};
    // No _pair here: source, maps_dir and yaw_degrees still hold the previous class's values while
    // ship_class already names the new one, so pairing would store them under the wrong class.
    if (knob == QLatin1String("ship_class")) {
        _switch_class();
    } else if (knob == QLatin1String("source") || knob == QLatin1String("yaw_degrees")) {
        _pair(knob);
        _resolve();
    } else if (model.contains(knob)) {
        _resolve();
    } else if (knob == QLatin1String("maps_dir")) {
        _pair(knob);
        _repack();
    } else if (knob == QLatin1String("rough_flat") || knob == QLatin1String("metal_flat")) {
        // A flat value shows only where a packing part stands in for that map.
        const int channel = knob == QLatin1String("rough_flat") ? ShipBaker::ROUGH : ShipBaker::METAL;
        if (_baker.stands_in(ShipBaker::HULL, channel) || _baker.stands_in(ShipBaker::CRATE, channel))
            _repack();
    } else if (dressing.contains(knob)) {
        _dress();
    } else if (knob == QLatin1String("lighting")) {
        _light();
    } else if (knob == QLatin1String("loaded") || knob == QLatin1String("squad")) {
        _rebuild();
    }
}

// Remembers a per-class knob under the current class. An empty text or a zero yaw removes the
// entry instead of storing it, and _switch_class reads a missing entry back as that same default.
void ShipLab::_pair(const QString& knob)
{
    if (ship_class.isEmpty())
        return;
    auto keep = [&](QVariantMap& memory, bool empty, const QVariant& value) {
        if (empty)
            memory.remove(ship_class);
        else
            memory.insert(ship_class, value);
    };
    if (knob == QLatin1String("source"))
        keep(sources, source.isEmpty(), source);
    else if (knob == QLatin1String("maps_dir"))
        keep(map_dirs, maps_dir.isEmpty(), maps_dir);
    else if (knob == QLatin1String("yaw_degrees"))
        keep(yaws, yaw_degrees == 0.0, yaw_degrees);
}

void ShipLab::_switch_class()
{
    // Takes no argument, so the new class must already be in the settings; knob_changed has synced
    // it by now.
    _baker.load_class();
    source = sources.value(ship_class).toString();
    maps_dir = map_dirs.value(ship_class).toString();
    const double turn = yaws.value(ship_class, 0.0).toDouble();
    yaw_degrees = std::isfinite(turn) ? turn : 0.0;
    // The first sync carried the old class's model, maps and yaw; this one hands over the
    // remembered ones before the reload uses them.
    _sync();
    _reload();
    if (source.isEmpty())
        say(QStringLiteral("`%1` has no model yet — drop its .glb in `source` and it will be remembered against the class").arg(ship_class));
    if (maps_dir.isEmpty())
        say(QStringLiteral("`%1` has no maps folder yet — point `maps_dir` at one and it will be remembered against the class").arg(ship_class));
    _adopt();
    _say_stand_ins();
}

void ShipLab::ready()
{
    // Must come first: _reload returns without doing anything while the bench is not open.
    _open = true;
    _sync();
    _baker.load_class();
    _reload();
    _adopt();
    _say_stand_ins();
}

// Refreshes every slot, clearing those the model has no part for. A null mesh makes _stand skip
// the slot, and a null hull brings up the boxes.
void ShipLab::_read_model()
{
    _baker.resolve();
    for (ShipBaker::Slot slot : ShipBaker::ALL) {
        const auto& mesh = _baker.mesh(slot);
        _meshes[slot] = mesh ? packed_of(*mesh) : nullptr;
    }
}

// For changes to the model alone: the maps packed earlier are kept.
void ShipLab::_resolve()
{
    if (!_open)
        return;
    _read_model();
    _rebuild();
}

// For changes to the maps alone: the meshes read earlier are kept.
void ShipLab::_repack()
{
    if (!_open)
        return;
    _baker.repack();
    _rebuild();
}

// Model and maps together, with a single rebuild at the end where _resolve followed by _repack
// would do two.
void ShipLab::_reload()
{
    if (!_open)
        return;
    _read_model();
    _baker.repack();
    _rebuild();
}

// Moves the knobs to what the class's own material files say. Each read passes the knob's present
// value as the fallback, so a key the file lacks leaves that knob where it was.
void ShipLab::_adopt()
{
    const std::shared_ptr<ShipDef>& def = _baker.ship;
    if (!def)
        return;
    // Gives nothing for an empty path, an unparsable file, a missing type or a principled
    // material; the knobs that file would set then keep their values.
    auto shader_file = [](const QString& path) -> std::optional<bj::object> {
        if (path.isEmpty())
            return std::nullopt;
        bj::object file;
        if (!LabFiles::parse_object(LabFiles::read_text(ProjectRoot::file(path)), file))
            return std::nullopt;
        const bj::value* type = file.if_contains("type");
        if (!type || !type->is_string() || type->get_string() == ShipMaterial::PRINCIPLED)
            return std::nullopt;
        return file;
    };
    if (const std::optional<bj::object> hull = shader_file(def->hull_material)) {
        paint_flat = ProfileRead::real(*hull, "paint_flat", paint_flat);
        engine_energy = ProfileRead::real(*hull, "engine_energy", engine_energy);
        // The key is tested first because at() throws when it is missing. Only three or four
        // numbers count as a colour, and three get full alpha: [1, 0.5, 0] becomes opaque orange.
        if (const bj::array* c = hull->if_contains("engine_color") ? hull->at("engine_color").if_array() : nullptr) {
            if ((c->size() == 3 || c->size() == 4) && std::all_of(c->begin(), c->end(), [](const bj::value& v) { return v.is_number(); }))
                engine_color = QColor::fromRgbF(float((*c)[0].to_number<double>()), float((*c)[1].to_number<double>()),
                                                float((*c)[2].to_number<double>()),
                                                c->size() == 4 ? float((*c)[3].to_number<double>()) : 1.0f);
        }
    }
    if (const std::optional<bj::object> flame = shader_file(def->flame_material)) {
        flame_energy = ProfileRead::real(*flame, "energy", flame_energy);
        flame_flicker = ProfileRead::real(*flame, "flicker", flame_flicker);
        flame_flicker_hz = ProfileRead::real(*flame, "flicker_hz", flame_flicker_hz);
        if (const bj::value* ramp = flame->if_contains("flame_ramp")) {
            // A ramp without stops is refused, so the current gradient stays.
            if (std::optional<FlameRamp> taken = FlameRamp::from_json(*ramp); taken && !taken->stops.empty())
                flame_gradient = *taken;
        }
    }
    if (!def->flame.isEmpty())
        thrust = def->flame_idle;
    // The fields were set from code, so knob_changed did not sync them. The reload before this
    // dressed the hulls with the older values, hence the new dressing at the end.
    _sync();
    emit knobs_changed();
    _dress();
}

void ShipLab::_say_stand_ins() const
{
    if (!_baker.packed(ShipBaker::HULL))
        return;
    QStringList idle;
    for (const auto& [name, channel] : {std::pair{"rough_flat", int(ShipBaker::ROUGH)}, std::pair{"metal_flat", int(ShipBaker::METAL)}}) {
        if (!_baker.stands_in(ShipBaker::HULL, channel) && !_baker.stands_in(ShipBaker::CRATE, channel))
            idle.append(QLatin1String(name));
    }
    if (!idle.isEmpty())
        say(QStringLiteral("`%1` exports its own maps, so %2 change nothing — edit the maps instead")
                .arg(ship_class, idle.join(QStringLiteral(" and "))));
    if (_baker.stands_in(ShipBaker::HULL, ShipBaker::PAINT) || _baker.stands_in(ShipBaker::CRATE, ShipBaker::PAINT))
        say(QStringLiteral("`%1` has no paint mask, so paint_flat changes nothing on it").arg(ship_class));
}

// One place at the origin, or a full squad spaced by the hull's length; without a definition the
// length counts as 1.
QList<QVector3D> ShipLab::_places() const
{
    const double unit = _baker.ship ? _baker.ship->hull_length : 1.0;
    return squad ? MarchFleet::formation(MarchFleet::SQUAD_MAX, unit) : QList<QVector3D> {QVector3D()};
}

void ShipLab::_rebuild()
{
    if (!_open)
        return;
    SceneParts::drop(_holder);
    _holder = nullptr;
    // These were made against the dropped holder; left in the table, they would be handed to the
    // new nodes.
    _materials.clear();
    _light();
    QQuick3DObject* root = scene_root();
    if (!root)
        return;
    const QList<QVector3D> places = _places();
    // Without a hull the boxes stand in. They bring their own material, so dressing is not needed.
    if (!_meshes[ShipBaker::HULL]) {
        _stand_boxes(places);
        return;
    }
    _holder = SceneParts::make(root, "Node { objectName: \"Hulls\" }");
    SceneParts::put(_holder, root);
    const QList<QVector3D>& offsets = _baker.crate_slots();
    // At least one bay, so a class without crate slots still shows its crate and ore at the ship's
    // own origin.
    const int bays = std::max<int>(1, int(offsets.size()));
    for (const QVector3D& place : places) {
        _stand(ShipBaker::HULL, place, false);
        _stand(ShipBaker::FLAME, place, false);
        for (int k = 0; k < bays; ++k) {
            const QVector3D at = place + (offsets.isEmpty() ? QVector3D() : offsets[k]);
            _stand(ShipBaker::CRATE, at, false);
            // The first `loaded` bays show ore: with three slots and loaded at 2, bays 0 and 1 are
            // open and bay 2 is not.
            _stand(ShipBaker::ORE, at, k < loaded);
        }
    }
    _dress();
}

QQuick3DObject* ShipLab::_stand(int slot, const QVector3D& at, bool open)
{
    if (!_meshes[std::size_t(slot)] || !_holder)
        return nullptr;
    QQuick3DObject* node = SceneParts::make(_holder, QByteArray("Model { objectName: \"") + NODE_NAMES[std::size_t(slot)] + "\" }");
    if (!node)
        return nullptr;
    node->setProperty("position", at);
    auto* geometry = new BodyGeometry(node);
    geometry->set_mesh(*_meshes[std::size_t(slot)]);
    node->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
    // Slot and open flag stay on the node, because _dress picks the material from them later.
    node->setProperty("slot", slot);
    node->setProperty("open", open);
    SceneParts::put(node, _holder);
    return node;
}

void ShipLab::_stand_boxes(const QList<QVector3D>& places)
{
    const std::shared_ptr<ShipDef>& def = _baker.ship;
    QQuick3DObject* root = scene_root();
    if (!def || !root)
        return;
    _holder = SceneParts::make(root, "Node { objectName: \"Hulls\" }");
    SceneParts::put(_holder, root);
    const ShipParts::Mesh box = ShipParts::box_of(def->hull_length);
    // Raises each box by half its height.
    const float lift = float(def->hull_length * ShipParts::BOX_HEIGHT * 0.5);
    for (const QVector3D& place : places) {
        QQuick3DObject* node = SceneParts::make(_holder, QStringLiteral(
            "Model { objectName: \"Box\"; materials: PrincipledMaterial { baseColor: Qt.rgba(%1, %2, %3, 1); roughness: %4 } }")
            .arg(BOX_PAINT.x()).arg(BOX_PAINT.y()).arg(BOX_PAINT.z()).arg(BOX_ROUGHNESS).toUtf8());
        if (!node)
            continue;
        node->setProperty("position", place + QVector3D(0.0f, lift, 0.0f));
        auto* geometry = new BodyGeometry(node);
        geometry->set_mesh(*box);
        node->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
        SceneParts::put(node, _holder);
    }
}

// One material per slot and open flag, shared by all nodes of that kind, so a squad's hulls use a
// single one. A failed recipe is stored as null, which counts as a miss and is tried again for the
// next node.
QQuick3DObject* ShipLab::_material_for(int slot, bool open)
{
    const int key = _material_key(slot, open);
    if (const auto it = _materials.constFind(key); it != _materials.cend() && it.value())
        return it.value();
    ShipBaker::Preview preview;
    const QColor tint = UiKit::march_color(march);
    preview.march_tint = QVector4D(float(tint.redF()), float(tint.greenF()), float(tint.blueF()), 1.0f);
    preview.thrust = thrust;
    const QColor ore = UiKit::res_color(ore_res);
    // Open ore takes the resource's colour with alpha 1; the rest get white with alpha 0.
    preview.ore_flat = open ? QVector4D(float(ore.redF()), float(ore.greenF()), float(ore.blueF()), 1.0f) : QVector4D(1.0f, 1.0f, 1.0f, 0.0f);
    const auto recipe = ShipMaterial::from(_baker.material(ShipBaker::Slot(slot), &preview), QStringLiteral("ship_lab preview"));
    QQuick3DObject* made = recipe ? recipe->make(qmlEngine(_holder), _holder) : nullptr;
    _materials.insert(key, made);
    return made;
}

void ShipLab::_dress()
{
    if (!_open || !_holder)
        return;
    // Deletion waits for the event loop, so the nodes can take their new materials below before
    // the old ones go.
    for (const auto& material : std::as_const(_materials)) {
        if (material)
            material->deleteLater();
    }
    _materials.clear();
    for (QQuick3DObject* node : _holder->childItems()) {
        const QVariant slot = node->property("slot");
        // Placeholder boxes carry no slot and keep the material they were made with.
        if (!slot.isValid())
            continue;
        if (QQuick3DObject* material = _material_for(slot.toInt(), node->property("open").toBool()))
            SceneParts::set_material(node, material);
    }
}

void ShipLab::_light()
{
    QQuick3DObject* root = scene_root();
    if (!root)
        return;
    QObject* world = root->findChild<QObject*>(QStringLiteral("Environment"));
    QList<QObject*> lamps;
    for (const char* name : LAMP_NAMES) {
        // Lamps the scene already has are reused; a missing one is made once and found by name on
        // later calls.
        QQuick3DObject* lamp = node(name);
        if (!lamp) {
            lamp = SceneParts::make(root, QByteArray("DirectionalLight { objectName: \"") + name + "\" }");
            SceneParts::put(lamp, root);
        }
        lamps.append(lamp);
    }
    // The belt has a single light, so the other two lamps are hidden; the studio branch has to
    // show them again.
    if (lighting == BELT) {
        lamps[1]->setProperty("visible", false);
        lamps[2]->setProperty("visible", false);
        lamps[0]->setProperty("visible", true);
        lamps[0]->setProperty("castsShadow", false);
        PlanetLook::light()->apply(lamps[0], world);
        return;
    }
    ShipStudio* studio = ShipStudio::studio();
    // This method runs at every rebuild, so the flag keeps the connection single; repeated ones
    // would relight several times per change.
    if (!_studio_heard && studio) {
        connect(studio, &ShipStudio::changed, this, &ShipLab::_light);
        _studio_heard = true;
    }
    for (QObject* lamp : lamps)
        lamp->setProperty("visible", true);
    if (studio) {
        studio->apply(lamps, world, true);
        studio->apply_ground(world);
    }
}

// Turns the whole holder, and the flicker runs on the same clock, so both stand still when
// spinning is off. The clock outlives a rebuild, and the new holder picks up the angle at the next
// frame.
void ShipLab::frame(double seconds)
{
    if (!spinning || !_holder || !std::isfinite(seconds))
        return;
    _spin += seconds;
    // Only the fraction of a turn counts: after 1.25 × SPIN_SECONDS the remainder is 0.25, which
    // gives 90°.
    const double turn = std::fmod(_spin / SPIN_SECONDS, 1.0) * 360.0;
    _holder->setProperty("eulerRotation", QVector3D(0.0f, float(turn), 0.0f));
    // The flame flickers on the preview's clock, as the map's flames do on the server's.
    for (const bool open : {false, true}) {
        if (QQuick3DObject* flame = _materials.value(_material_key(ShipBaker::FLAME, open)))
            flame->setProperty("flicker_clock", std::fmod(_spin, MarchFleet::FLICKER_FOLD));
    }
}

// The ramp does not come through knob_changed, so this syncs and dresses by itself.
void ShipLab::set_flame_gradient(std::optional<FlameRamp> ramp)
{
    flame_gradient = std::move(ramp);
    _sync();
    _dress();
}

// The reload happens whether or not the bake succeeded; the caller gets the bake's own result.
bool ShipLab::_bake()
{
    _sync();
    const bool done = _baker.bake();
    // The bake read the model and the maps afresh: the preview shows what was written.
    _reload();
    return done;
}

void ShipLab::_reload_maps()
{
    _sync();
    // Before the bench is open this does nothing, though the line below is still printed.
    _repack();
    say(QStringLiteral("maps re-read"));
}

void ShipLab::_reset_ramp()
{
    set_flame_gradient(FlameRamp::standard());
    say(QStringLiteral("the flame's ramp is back to white, blue, gone"));
}
