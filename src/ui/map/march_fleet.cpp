/*
 * Draws missions on the map as small squads of instanced ship models. One pass is begin(), then
 * add() for each mission, then finish(): begin() empties the lists of every field, add() appends
 * transforms and colours to them, and finish() copies the lists into the instance tables. A rig
 * holds the fields of one ship class; it is built when add() first meets the class and kept in
 * _rigs, so missions with the same class share its tables. compose() picks the models, and
 * lead_of() the ship whose length spaces them.
 */
#include "ui/map/march_fleet.h"

#include "core/mission.h"
#include "core/ship_def.h"
#include "net/ship_class.h"
#include "singletons/game.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/shader_materials.h"
#include "ui/looks/ship_material.h"
#include "ui/looks/ship_parts.h"
#include "ui/shell/ui_kit.h"

#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DGeometry>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
// One ship class of a stack; kept_of lets in positive counts alone.
struct Kept {
    std::shared_ptr<ShipDef> def;
    int count = 0;
};

// The stack's classes that have a definition, in definition order, with their counts.
QVector<Kept> kept_of(const IdCounts& ships, const MarchFleet::Defs& defs, int& total)
{
    QVector<Kept> kept;
    total = 0;
    for (const std::shared_ptr<ShipDef>& def : defs) {
        if (!def)
            continue;
        const int count = ships.value(def->id);
        if (count <= 0)
            continue;
        kept.append(Kept {def, count});
        // Ships without a definition stay out of the total too, so the shares in compose() add up
        // to the places being shared out.
        total += count;
    }
    return kept;
}
}

const MarchFleet::Defs& MarchFleet::_game_defs()
{
    // Static because a reference is returned: without a game the caller still gets a valid, empty
    // list.
    static const Defs none;
    const Game* game = Game::instance();
    return game ? game->data().ships : none;
}

QList<QString> MarchFleet::compose(const IdCounts& ships, int cap)
{
    return compose(ships, cap, _game_defs());
}

// Picks at most cap models, one for each class first and the rest by share of ships. For counts 6,
// 3 and 1 with a cap of 6, three are spare and the shares are 1.8, 0.9 and 0.3. Rounding down
// gives 2, 1 and 1 models; the remainders 0.8, 0.9 and 0.3 then hand one to the second class and
// one to the first, ending at 3, 2 and 1.
QList<QString> MarchFleet::compose(const IdCounts& ships, int cap, const Defs& defs)
{
    int total = 0;
    QVector<Kept> kept = kept_of(ships, defs, total);
    // The replay's seeded draws walk this order: longest hull first, ties in definition order.
    std::stable_sort(kept.begin(), kept.end(),
        [](const Kept& a, const Kept& b) { return a.def->hull_length > b.def->hull_length; });
    QList<QString> squad;
    if (kept.isEmpty())
        return squad;
    // A cap of zero or less reads as 1, and a squad has no more models than the stack has ships.
    cap = std::min(std::max(cap, 1), total);
    const int classes = int(kept.size());
    // No room beyond one model each, so the longest hulls take the places.
    if (classes >= cap) {
        for (int i = 0; i < cap; ++i)
            squad.append(kept[i].def->id);
        return squad;
    }
    const int spare = cap - classes;
    QVector<int> models(classes, 1);
    QVector<double> rest(classes, 0.0);
    int handed = 0;
    for (int i = 0; i < classes; ++i) {
        const double share = double(spare) * kept[i].count / total;
        const double whole = std::floor(share);
        models[i] += int(whole);
        rest[i] = share - whole;
        handed += int(whole);
    }
    while (handed < spare) {
        // The largest remainder gets the next model; the earlier class wins a tie.
        int best = 0;
        for (int i = 1; i < classes; ++i) {
            if (rest[i] > rest[best])
                best = i;
        }
        ++models[best];
        // Takes the class out of the later rounds. The fractions add up to less than the number of
        // classes, so one extra model each is enough.
        rest[best] = -1.0;
        ++handed;
    }
    for (int i = 0; i < classes; ++i) {
        for (int k = 0; k < models[i]; ++k)
            squad.append(kept[i].def->id);
    }
    return squad;
}

std::shared_ptr<ShipDef> MarchFleet::lead_of(const IdCounts& ships)
{
    return lead_of(ships, _game_defs());
}

// The strict comparison keeps the earlier definition on a tie, so the lead is the class that
// compose() puts first.
std::shared_ptr<ShipDef> MarchFleet::lead_of(const IdCounts& ships, const Defs& defs)
{
    std::shared_ptr<ShipDef> lead;
    for (const std::shared_ptr<ShipDef>& def : defs) {
        if (def && ships.value(def->id) > 0 && (!lead || def->hull_length > lead->hull_length))
            lead = def;
    }
    return lead;
}

QList<QVector3D> MarchFleet::formation(int count, double unit)
{
    QList<QVector3D> offsets;
    // Rows run backwards along x and columns across z. The unit scales both gaps; add() passes the
    // lead's hull length, so a squad of long ships spreads further.
    for (const QVector2D& place : ShipParts::rows(count, SQUAD_COLUMNS)) {
        offsets.append(QVector3D(float(-place.y() * unit * GAP_ALONG), 0.0f, float(place.x() * unit * GAP_ACROSS)));
    }
    return offsets;
}

// ---- the squads on the map ----

namespace {
constexpr double DEGREES = 180.0 / 3.14159265358979323846;

// "scout_ship" → "ScoutShip": the parts' node names.
QString capitalised(const QString& id)
{
    QString out;
    for (const QString& word : id.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts))
        out += word.left(1).toUpper() + word.mid(1);
    return out;
}

// The largest distance from the origin to a corner of the mesh's bounds seen from above.
float reach_of(const PackedMesh& mesh)
{
    // Turning about the y axis does not change this distance, so it holds for any heading. Bounds
    // of -3 to 5 in x and -2 to 4 in z give hypot(5, 4), about 6.4.
    float most = 0.0f;
    for (float x : {mesh.bounds_min().x(), mesh.bounds_max().x()}) {
        for (float z : {mesh.bounds_min().z(), mesh.bounds_max().z()})
            most = std::max(most, std::hypot(x, z));
    }
    return most;
}

QVector4D linear_of(const QColor& color, float alpha)
{
    QVector4D c = ShipParts::linear(color);
    c.setW(alpha);
    return c;
}
}

// Classes the game does not know add nothing. A result of 0 makes add() treat the fleet as empty,
// which also avoids a division by zero there.
double MarchFleet::fleet_hold(const IdCounts& ships)
{
    const Game* game = Game::instance();
    if (!game)
        return 0.0;
    double hold = 0.0;
    for (auto it = ships.cbegin(); it != ships.cend(); ++it) {
        if (const std::shared_ptr<const ShipClass> known = game->ship_class(it.key()))
            hold += double(it.value()) * known->cargo;
    }
    return hold;
}

// Gives each model a fixed place in the flicker cycle, so the flames of a squad do not beat
// together. Mission 5, model 2 gives 3.09017 + 0.543656 = 3.633826, of which 0.633826 is returned.
double MarchFleet::flame_phase(int mission_id, int model)
{
    const double phase = double(mission_id) * 0.618034 + double(model) * 0.271828;
    const double part = phase - std::floor(phase);
    // Subtracting the floor of a tiny negative phase can round to exactly 1.0; the range check
    // turns that into 0.
    return part >= 0.0 && part < 1.0 ? part : 0.0;
}

int MarchFleet::lit_crates(double fill, int slot_count)
{
    // Written as a negated comparison so that a NaN fill also lights nothing.
    if (!(fill > 0.0) || slot_count <= 0)
        return 0;
    // Any cargo at all lights at least one crate. With 4 slots, a fill of 0.05 rounds to 0 and is
    // raised to 1, while 0.6 gives 2.4 and lights 2.
    return std::min(slot_count, std::max(1, int(std::round(std::min(fill, 1.0) * slot_count))));
}

// The colour and custom lists grow in step with the transforms when the field uses them, because
// finish() reads all of them at the same index.
void MarchFleet::Field::put(const QMatrix4x4& transform, const QVector4D& color, const QVector4D& value)
{
    transforms.push_back(transform);
    if (colours)
        colors.push_back(color);
    if (customs)
        custom.push_back(value);
}

MarchFleet::MarchFleet(QQuick3DObject* under)
{
    _node = ShaderMaterials::node("Node");
    if (_node) {
        _node->setObjectName(QStringLiteral("Fleets"));
        if (under) {
            // The QObject parent governs lifetime and the parent item governs the place in the
            // scene, so both are set.
            _node->setParent(under);
            _node->setParentItem(under);
        }
    }
}

MarchFleet::~MarchFleet() = default;

// Looks a rig up without building one; a class that add() has not drawn yet gives null.
const MarchFleet::Rig* MarchFleet::rig_of(const QString& class_id) const
{
    const auto found = _rigs.find(class_id);
    return found == _rigs.end() ? nullptr : found->second.get();
}

QQuick3DObject* MarchFleet::_box_material()
{
    if (!_box) {
        // Unshaded: the box takes its whole colour from the instance's mission paint.
        _box = ShaderMaterials::material(BOX_MATERIAL);
        if (_box) {
            _box->setParent(_node);
            _box->setParentItem(_node);
        }
    }
    return _box;
}

// Builds one instanced model. The flags say which values its instances carry besides the
// transform. A Field comes back even when no node could be made, so put() works on it regardless
// and finish() checks node and table before using them.
std::unique_ptr<MarchFleet::Field> MarchFleet::_field(const QString& name, const PackedMesh& mesh, int flags,
    QQuick3DObject* material)
{
    auto field = std::make_unique<Field>();
    field->colours = flags & PAINT;
    field->customs = flags & THRUST;
    if (!_node)
        return field;
    field->node = ShaderMaterials::node("Model");
    if (!field->node)
        return field;
    QQuick3DObject* model = field->node;
    model->setObjectName(name);
    model->setParent(_node);
    model->setParentItem(_node);
    model->setProperty("castsShadows", false);
    model->setProperty("receivesShadows", false);
    model->setProperty("pickable", false);
    // Hidden until finish() finds instances for it.
    model->setProperty("visible", false);
    auto* geometry = new BodyGeometry(model);
    geometry->set_mesh(mesh);
    model->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
    if (material) {
        // The shared box material already belongs to the fleet's node and must outlive this model,
        // so a material that has a parent keeps it.
        if (!material->parent())
            material->setParent(model);
        QQmlListReference(model, "materials").append(material);
        field->material = material;
    }
    field->table = BodyInstances::attach(model);
    return field;
}

// Returns the class's rig, building it on first use. The map owns rigs through unique_ptr, so the
// returned pointer stays good when later insertions rearrange the map.
MarchFleet::Rig* MarchFleet::_rig(const ShipDef& def)
{
    const auto found = _rigs.find(def.id);
    if (found != _rigs.end())
        return found->second.get();
    auto rig = std::make_unique<Rig>();
    const QString name = capitalised(def.id);
    QQmlEngine* engine = ShaderMaterials::engine();
    // The part materials are made for one model; on the map they draw instance tables, so their
    // vertex stage is swapped for the instanced one of the same shader.
    const auto made = [&](const ShipParts::Material& recipe, const char* instanced) -> QQuick3DObject* {
        QQuick3DObject* material = recipe && engine ? recipe->make(engine, _node) : nullptr;
        if (material && recipe->is_shader())
            material->setProperty("vertexShader", QUrl(QString::fromLatin1(instanced)));
        return material;
    };
    const ShipParts::Dress dress = ShipParts::dress_of(def);
    if (dress.mesh) {
        QQuick3DObject* paint = dress.material ? made(dress.material, HULL_SHADER) : nullptr;
        // A hull whose own material is missing or cannot be made is still drawn, with the box
        // material.
        rig->hull = _field(name + QStringLiteral("Hull"), *dress.mesh, PAINT, paint ? paint : _box_material());
        rig->lift = float(ShipParts::lift_of(*dress.mesh));
        rig->reach = reach_of(*dress.mesh);
    }
    // A part needs both its mesh and its material; lacking either it is left out, and the rig's
    // reach is not widened for it.
    const auto part = [&](const QString& mesh_path, const QString& material_path, const char* suffix, int flags,
                          const char* instanced) -> std::unique_ptr<Field> {
        if (mesh_path.isEmpty() || material_path.isEmpty())
            return nullptr;
        const ShipParts::Mesh mesh = MeshFile::load(mesh_path);
        QQuick3DObject* material = made(ShipMaterial::load(material_path), instanced);
        if (!mesh || !material)
            return nullptr;
        rig->reach = std::max(rig->reach, reach_of(*mesh));
        return _field(name + QString::fromLatin1(suffix), *mesh, flags, material);
    };
    rig->flame = part(def.flame, def.flame_material, "Flame", THRUST, FLAME_SHADER);
    rig->crate = part(def.crate, def.crate_material, "Crate", PAINT, HULL_SHADER);
    if (rig->crate) {
        // A crate without listed slots gets a single one at the ship's origin. Ore is loaded
        // inside this branch because add() places it on the crate slots.
        rig->crate_slots = def.crate_slots.isEmpty() ? QList<QVector3D> {QVector3D()} : def.crate_slots;
        rig->ore = part(def.ore, def.ore_material, "Ore", PAINT, ORE_SHADER);
    }
    // Gathers the fields that exist, so begin() and finish() can loop without testing for null.
    for (Field* field : {rig->hull.get(), rig->flame.get(), rig->crate.get(), rig->ore.get()}) {
        if (field)
            rig->present.append(field);
    }
    Rig* kept = rig.get();
    _rigs.emplace(def.id, std::move(rig));
    return kept;
}

// Must run before the first add() of a pass, or the previous pass's models would be drawn again.
// Each field's held instances are left alone for finish() to reuse.
void MarchFleet::begin()
{
    for (auto& [id, rig] : _rigs) {
        for (Field* field : rig->present) {
            field->transforms.clear();
            field->colors.clear();
            field->custom.clear();
        }
    }
    _rise.clear();
}

void MarchFleet::add(const Mission& m, const QVector3D& point, double heading, const QColor& color, double now)
{
    const QList<QString> squad = compose(m.ships, SQUAD_MAX);
    const std::shared_ptr<ShipDef> lead = lead_of(m.ships);
    // A heading that is not finite would spoil every transform of the squad, so the mission is
    // skipped before anything is appended.
    if (squad.isEmpty() || !lead || !std::isfinite(heading))
        return;
    // With an unusable time the flicker clock keeps its last good value.
    if (std::isfinite(now))
        _clock = now;
    QMatrix4x4 facing;
    facing.rotate(float(heading * DEGREES), 0.0f, 1.0f, 0.0f);
    const QList<QVector3D> offsets = formation(int(squad.size()), lead->hull_length);
    const float thrust = m.phase_at(now) == Mission::MINING ? 0.0f : 1.0f;
    const double hold = fleet_hold(m.ships);
    // A cargo of 50 in a hold of 200 gives 0.25, which lights one crate of four. No resource or no
    // hold counts as empty.
    const double fill = m.cargo_res < 0 || hold <= 0.0 ? 0.0 : std::clamp(m.cargo_at(now) / hold, 0.0, 1.0);
    const QVector4D paint = ShipParts::linear(color);
    const QColor ore_color = UiKit::res_color(m.cargo_res);
    const Game* game = Game::instance();
    double rise = 0.0;
    bool drawn = false;
    for (int i = 0; i < squad.size(); ++i) {
        const std::shared_ptr<ShipDef> def = game ? game->data().ship(squad[i]) : nullptr;
        if (!def)
            continue;
        Rig* rig = _rig(*def);
        const QVector3D turned = facing.map(offsets[i]);
        // The lift goes into the origin, so flame, crates and ore rise together with the hull.
        const QVector3D origin = point + turned + QVector3D(0.0f, rig->lift, 0.0f);
        QMatrix4x4 model;
        model.translate(origin);
        model *= facing;
        if (rig->hull)
            rig->hull->put(model, paint, {});
        if (rig->flame)
            rig->flame->put(model, {}, QVector4D(thrust, float(flame_phase(m.id, i)), 0.0f, 0.0f));
        if (rig->crate) {
            const int lit = lit_crates(fill, int(rig->crate_slots.size()));
            // Every slot gets its crate and an ore instance; ore beyond the lit count has alpha 0,
            // so the fill level changes a colour and not the number of instances.
            for (int k = 0; k < rig->crate_slots.size(); ++k) {
                QMatrix4x4 slot;
                slot.translate(origin + facing.map(rig->crate_slots[k]));
                slot *= facing;
                rig->crate->put(slot, paint, {});
                if (rig->ore)
                    rig->ore->put(slot, linear_of(ore_color, k < lit ? 1.0f : 0.0f), {});
            }
        }
        // Tracks how far the squad extends towards negative z from the mission's point, taking
        // each model's reach into account.
        rise = std::max(rise, double(-turned.z() + rig->reach));
        drawn = true;
    }
    // Missions with no model drawn get no entry, so a lookup can tell them from a rise of 0.
    if (drawn)
        _rise.insert(m.id, std::max(rise, 0.0));
}

void MarchFleet::finish()
{
    const double flicker_clock = std::fmod(_clock, FLICKER_FOLD);
    for (auto& [id, rig] : _rigs) {
        if (rig->flame && rig->flame->material && rig->flame->wanted() > 0)
            rig->flame->material->setProperty("flicker_clock", flicker_clock);
        for (Field* field : rig->present) {
            const int wanted = field->wanted();
            if (field->node)
                field->node->setProperty("visible", wanted > 0);
            if (!field->table)
                continue;
            // The table is already empty, so there is nothing to upload again.
            if (wanted == 0 && field->table->instanceCountOverride() == 0)
                continue;
            // The held list grows but is not shrunk here. After a pass of 12 models, one of 5
            // rewrites the first five rows, and the count override below keeps the other seven
            // from being drawn.
            if (int(field->held.size()) < wanted)
                field->held.resize(std::size_t(wanted));
            for (int i = 0; i < wanted; ++i) {
                BodyInstances::Instance& one = field->held[std::size_t(i)];
                one.transform = field->transforms[std::size_t(i)];
                if (field->colours)
                    one.color = field->colors[std::size_t(i)];
                if (field->customs)
                    one.custom = field->custom[std::size_t(i)];
            }
            field->table->set_instances(field->held);
            field->table->setInstanceCountOverride(wanted);
        }
    }
}
