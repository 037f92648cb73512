/*
 * A bench for viewing and editing asteroid looks: it copies one preset into `_profile`, lets the
 * generated knobs change that copy and builds bodies from it into the scene. Edits arrive through
 * `write_generated` and `knob_changed` and mostly end in `_rebuild`; a new level for a single body
 * only needs `_place`. `_profile` holds the unsaved state, so `_pull` discards edits, and an empty
 * profile means there is nothing to show. Whoever calls `_pull` must rebuild afterwards, because
 * `_pulling` holds back the rebuild its own seed change would start.
 */
#include "dev/asteroid_lab.h"

#include "dev/lab_files.h"
#include "dev/scene_parts.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "ui/looks/asteroid_shine.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/planet_surface.h"

#include <QColor>
#include <QDebug>
#include <QQuick3DObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace bj = boost::json;

namespace {
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

struct Range {
    std::string_view key;
    double min;
    double max;
};

// The inspector range of each generated section knob, keyed "section.key".
constexpr Range RANGES[] = {
    {"shape.subdivisions", 0, PlanetProfile::SUBDIVISIONS_MAX}, {"shape.refine_levels", 0, 3},
    {"shape.ocean_fraction", 0, 1}, {"shape.continent_frequency", 0.2, 4}, {"shape.continent_octaves", 1, 8},
    {"shape.warp_strength", 0, 1.5}, {"shape.warp_frequency", 0.2, 4}, {"shape.mountain_frequency", 0.5, 8},
    {"shape.mountain_octaves", 1, 8}, {"shape.mountain_amplitude", 0, 1}, {"shape.mountain_falloff", 0, 4},
    {"shape.shore_lift", 0, 0.3}, {"shape.shore_slope", 0, 1}, {"shape.land_gamma", 0.3, 3},
    {"shape.latitude_bands", 0, 8}, {"shape.latitude_strength", 0, 1}, {"shape.terraces", 1, 24},
    {"shape.terrace_blend", 0, 1}, {"shape.smooth_angle", 0, 30}, {"shape.relief_land", 0, 0.6},
    {"shape.relief_ocean", 0, 0.3}, {"craters.count", 0, 120}, {"craters.radius_min", 0, 0.5},
    {"craters.radius_max", 0, 0.5}, {"craters.depth", 0, 2}, {"craters.rim", 0, 2}, {"props.density", 0, 3},
};

// Indexed by `shown`, so the order must follow the values of CARD, CHEAP and NEAR.
const char* const TIER_NAMES[] = {"CARD", "CHEAP", "NEAR"};

// "shape/terraces" → section and key, when the name has exactly two parts naming a section of
// the lab and a key the defaults hold.
bool split_knob(const QString& name, std::string& section, std::string& key)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return false;
    section = parts[0].toStdString();
    key = parts[1].toStdString();
    const auto& sections = AsteroidLab::SECTIONS;
    // The key test protects `write_generated`, which looks the key up in the defaults with `at`;
    // that throws for an unknown key.
    return std::find(sections.begin(), sections.end(), section) != sections.end()
        && ProfileRead::section(PlanetProfile::defaults_document(), section).contains(key);
}

QString band_id(const bj::value& band)
{
    return band.is_object() ? qs(ProfileRead::text(band.get_object(), "id", "?")) : QStringLiteral("?");
}
}

AsteroidLab::AsteroidLab(QObject* parent) : Bench(parent) { }

// The table joins section and key with a dot, the knob names with a slash. A key without a row
// gives an empty vector, on which `generated_knobs` falls back to bounds of its own.
std::vector<double> AsteroidLab::range_of(std::string_view section, std::string_view key)
{
    const std::string name = std::string(section) + "." + std::string(key);
    for (const Range& r : RANGES) {
        if (r.key == name)
            return {r.min, r.max};
    }
    return {};
}

// The layer table's numbers, read afresh at every lookup.

double AsteroidLab::_radius_of(int level_number) const
{
    // The radius is linear in the level: a base of 2 and 0.5 per level give level 4 a radius of 4.
    const bj::object table = LabFiles::layer_table();
    if (table.empty())
        return 0.0;
    return ProfileRead::real(table, "mine_radius_base", 0.0) + ProfileRead::real(table, "mine_radius_per_level", 0.0) * level_number;
}

// Never below 1, so the `std::clamp` calls on the level have a valid range even when the table
// lacks the entry.
int AsteroidLab::_level_max() const { return std::max(1, ProfileRead::integer(LabFiles::layer_table(), "mine_level_max", 1)); }

// With the ladder on, `level` plays no part: a top of 3 gives 1, 2, 3. Otherwise the list has one
// entry, clamped into range.
std::vector<int> AsteroidLab::_levels() const
{
    const int top = _level_max();
    if (!ladder)
        return {std::clamp(level, 1, top)};
    std::vector<int> out;
    for (int l = 1; l <= top; ++l)
        out.push_back(l);
    return out;
}

// Built bodies are known by the prefix of their object name. No other child of the root may start
// with it, or `_rebuild` would drop that child too.
QList<QQuick3DObject*> AsteroidLab::_bodies() const
{
    QList<QQuick3DObject*> out;
    if (!scene_root())
        return out;
    for (QQuick3DObject* child : scene_root()->childItems()) {
        if (child->objectName().startsWith(QLatin1String(BUILT)))
            out.append(child);
    }
    return out;
}

// The sheet.

QList<BenchKnob> AsteroidLab::generated_knobs() const
{
    // Section knobs follow the defaults document and so are the same for every look. Band knobs
    // follow `_profile`, which is why `_pull` emits `sheet_changed`.
    QList<BenchKnob> out;
    const bj::object& defaults = PlanetProfile::defaults_document();
    for (const std::string_view section : SECTIONS) {
        for (const auto& member : ProfileRead::section(defaults, section)) {
            BenchKnob knob;
            knob.name = qs(section) + QLatin1Char('/') + qs(member.key());
            knob.group = QStringLiteral("Look/") + qs(section);
            const std::vector<double> r = range_of(section, member.key());
            // The type of the default decides the kind of knob: a default of 4 makes an integer
            // knob, 4.0 a real one. Without a row in `RANGES`, integers run from 0 to 64 and reals
            // from 0 to 1.
            if (member.value().is_bool()) {
                knob.kind = BenchKnob::BOOLEAN;
            } else if (member.value().is_int64() || member.value().is_uint64()) {
                knob.kind = BenchKnob::INTEGER;
                knob.min = r.empty() ? 0 : r[0];
                knob.max = r.empty() ? 64 : r[1];
                knob.step = 1;
                knob.ranged = true;
            } else {
                knob.kind = BenchKnob::REAL;
                knob.min = r.empty() ? 0 : r[0];
                knob.max = r.empty() ? 1 : r[1];
                knob.step = 0.001;
                knob.ranged = true;
            }
            out.append(knob);
        }
    }
    const bj::array& bands = ProfileRead::list(_profile, "bands");
    for (const bj::value& band : bands) {
        BenchKnob knob;
        knob.name = QString::fromLatin1(PAINT) + QLatin1Char('/') + band_id(band);
        knob.kind = BenchKnob::COLOUR;
        knob.group = QStringLiteral("Look/bands");
        out.append(knob);
    }
    for (const bj::value& band : bands) {
        BenchKnob knob;
        knob.name = QString::fromLatin1(EMISSION) + QLatin1Char('/') + band_id(band);
        knob.group = QStringLiteral("Look/bands");
        knob.min = 0.0;
        knob.max = 1.0;
        knob.step = 0.01;
        knob.ranged = true;
        out.append(knob);
    }
    return out;
}

// Negative when no band has the id; callers test for that before they index the list.
int AsteroidLab::_band_at(const QString& id) const
{
    return PlanetProfile::band_index(ProfileRead::list(_profile, "bands"), id.toStdString());
}

// An unknown name, or a key the profile lacks, gives an invalid QVariant, which differs from a
// stored zero or false.
QVariant AsteroidLab::read_generated(const QString& name) const
{
    std::string section, key;
    if (split_knob(name, section, key)) {
        const bj::value* held = ProfileRead::section(_profile, section).if_contains(key);
        if (!held)
            return {};
        if (held->is_bool())
            return held->get_bool();
        if (held->is_int64())
            return int(held->get_int64());
        return ProfileRead::number(*held, 0.0);
    }
    // Not a section knob, so the name may still be a band's: the knob type comes first, the band
    // id second.
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return {};
    const int at = _band_at(parts[1]);
    if (at < 0)
        return {};
    const bj::object& band = ProfileRead::list(_profile, "bands")[std::size_t(at)].get_object();
    if (parts[0] == QLatin1String(PAINT))
        return QColor::fromString(qs(ProfileRead::text(band, "color", "#808080")));
    if (parts[0] == QLatin1String(EMISSION))
        return ProfileRead::real(band, "emissive", 0.0);
    return {};
}

// Returns whether the value was accepted. On false the profile is unchanged; a value that is
// stored also rebuilds the bodies, unless `_pull` is under way.
bool AsteroidLab::write_generated(const QString& name, const QVariant& value)
{
    std::string section, key;
    if (split_knob(name, section, key)) {
        // An empty value counts as handled but changes nothing.
        if (!value.isValid() || value.isNull())
            return true;
        bj::value* held = _profile.if_contains(section);
        if (!held || !held->is_object())
            return false;
        // The default, not the value held now, sets the stored type, so an integer key stays an
        // integer whatever number comes in: 2.6 is stored as 3.
        const bj::value& fallback = ProfileRead::section(PlanetProfile::defaults_document(), section).at(key);
        bj::value taken;
        if (fallback.is_bool()) {
            if (value.typeId() != QMetaType::Bool)
                return false;
            taken = value.toBool();
        } else {
            bool ok = false;
            const double v = value.toDouble(&ok);
            // NaN and infinity are refused because JSON has no number for them.
            if (!ok || !std::isfinite(v))
                return false;
            taken = fallback.is_int64() ? bj::value(std::int64_t(std::lround(v))) : bj::value(v);
        }
        held->get_object()[key] = taken;
        if (!_pulling)
            _rebuild();
        return true;
    }
    const QStringList parts = name.split(QLatin1Char('/'));
    const int at = parts.size() == 2 ? _band_at(parts[1]) : -1;
    if (at < 0)
        return false;
    bj::object& band = _profile["bands"].as_array()[std::size_t(at)].as_object();
    if (parts[0] == QLatin1String(PAINT)) {
        if (value.typeId() != QMetaType::QColor)
            return false;
        // HexRgb leaves out alpha, so a translucent colour is stored as its opaque one.
        band["color"] = value.value<QColor>().name(QColor::HexRgb).toUpper().toStdString();
    } else if (parts[0] == QLatin1String(EMISSION)) {
        if (!value.canConvert<double>() || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QColor)
            return false;
        const double v = value.toDouble();
        if (!std::isfinite(v))
            return false;
        // Zero removes the key, since `read_generated` reads a missing one as 0.0 anyway.
        // `stable_erase` keeps the other keys in order.
        if (v == 0.0)
            band.stable_erase("emissive");
        else
            band["emissive"] = v;
    } else {
        return false;
    }
    if (!_pulling)
        _rebuild();
    return true;
}

void AsteroidLab::adjust(BenchKnob& knob) const
{
    if (knob.name == QLatin1String("look")) {
        for (const int id : PlanetPresets::asteroid_ids()) {
            // Labels and values grow in step: the label at a position describes the id at the same
            // position in `values`.
            knob.labels.append(QStringLiteral("%1 · %2").arg(id).arg(qs(ProfileRead::text(*PlanetPresets::asteroid(id), "name", ""))));
            knob.values.append(id);
        }
    } else if (knob.name == QLatin1String("shown")) {
        for (const char* tier : TIER_NAMES)
            knob.labels.append(QString::fromLatin1(tier));
    } else if (knob.name == QLatin1String("level")) {
        knob.max = _level_max();
        knob.min = 1;
    }
}

// The `_was_` fields hold the values last acted on, so setting the same value again builds
// nothing. For `look` this also protects unsaved edits, which another `_pull` would overwrite.
void AsteroidLab::knob_changed(const QString& name)
{
    if (name == QLatin1String("look")) {
        if (look == _was_look)
            return;
        _was_look = look;
        _pull();
        _rebuild();
    } else if (name == QLatin1String("level")) {
        // The level is clamped before `_place` uses it, and the mesh already built is kept.
        level = std::clamp(level, 1, _level_max());
        _place();
    } else if (name == QLatin1String("ladder")) {
        if (ladder == _was_ladder)
            return;
        _was_ladder = ladder;
        _rebuild();
    } else if (name == QLatin1String("shown")) {
        // Clamped before the comparison, so an out-of-range value that lands on the current tier
        // causes no rebuild.
        shown = std::clamp(shown, int(CARD), int(NEAR));
        if (shown == _was_shown)
            return;
        _was_shown = shown;
        _rebuild();
    } else if (name == QLatin1String("spin_seconds")) {
        // At least 1, so that neither `turn_at` nor `spin_data` is given a zero or negative
        // period.
        spin_seconds = std::max(spin_seconds, 1.0);
        _rebuild();
    } else if (name == QLatin1String("spin_lean") || name == QLatin1String("spin_yaw")) {
        _rebuild();
    } else if (name == QLatin1String("look_seed")) {
        // Assigning to an empty profile would add the key and make it look loaded, while the other
        // methods take emptiness as the sign that there is no look.
        if (!_profile.empty())
            _profile["seed"] = look_seed;
        if (!_pulling)
            _rebuild();
    } else if (name == QLatin1String("light")) {
        // The former light must be let go first. Otherwise its changes would still call
        // `_apply_light`, and setting one light twice would connect it twice.
        if (_listened)
            disconnect(_listened, nullptr, this, nullptr);
        _listened = qobject_cast<BeltLight*>(light);
        if (auto* l = qobject_cast<BeltLight*>(light))
            connect(l, &BeltLight::changed, this, &AsteroidLab::_apply_light);
        _warn_copy(light, PlanetLook::LIGHT);
        _apply_light();
    } else if (name == QLatin1String("surface")) {
        _warn_copy(surface, PlanetSurface::PATH);
        _apply_surface();
    } else if (name == QLatin1String("body")) {
        _warn_copy(body, BeltBody::PATH);
    } else if (name == QLatin1String("shine")) {
        _warn_copy(shine, AsteroidShine::PATH);
    }
}

// Only warns; the object stays in its slot. One without a file path is taken for a copy, and an
// empty slot passes silently.
void AsteroidLab::_warn_copy(QObject* look_in_slot, const char* path) const
{
    if (look_in_slot && LabFiles::path_of(look_in_slot).isEmpty())
        qWarning().noquote() << QStringLiteral("asteroid_lab: the slot holds a copy, not %1 — its knobs reach nothing").arg(QString::fromLatin1(path));
}

void AsteroidLab::ready()
{
    // Each text names both the property read and the knob set. A slot that already holds an object
    // is left as it is.
    const std::pair<const char*, QObject*> fills[] = {{"light", PlanetLook::light()}, {"surface", PlanetSurface::shared()},
                                                      {"body", BeltBody::shared()}, {"shine", AsteroidShine::shared()}};
    for (const auto& [slot, shared] : fills) {
        if (!property(slot).value<QObject*>())
            set_knob(QString::fromLatin1(slot), QVariant::fromValue(shared));
    }
    // The first build below uses these values, so noting them keeps a later write of the same
    // value from building again.
    _was_look = look;
    _was_ladder = ladder;
    _was_shown = shown;
    _pull();
    _rebuild();
}

// Pull, build, place.

void AsteroidLab::_pull()
{
    _pulling = true;
    _profile = *PlanetPresets::asteroid(look);
    if (_profile.empty())
        qWarning().noquote() << QStringLiteral("asteroid_lab: there is no asteroid look with id %1").arg(look);
    else
        set_knob(QStringLiteral("look_seed"), ProfileRead::integer(_profile, "seed", 1));
    _pulling = false;
    emit sheet_changed();
}

void AsteroidLab::_apply_light()
{
    if (!scene_ready())
        return;
    QQuick3DObject* sun = node("Sun");
    QQuick3DObject* world = node("World");
    if (!sun || !world) {
        qWarning().noquote() << "asteroid_lab: the scene needs a Sun and a World for the light to go onto";
        return;
    }
    // This local hides the member `look`, the preset id. With no BeltLight in the slot, the shared
    // light takes over.
    auto* look = qobject_cast<BeltLight*>(light);
    BeltLight* used = look ? look : PlanetLook::light();
    used->apply(sun, world);
    // Surface and props get the direction of the light just applied to the sun, so that all three
    // agree.
    PlanetLook::surface_of(used->direction());
    PlanetLook::props_of(used->direction());
}

void AsteroidLab::_apply_surface()
{
    auto* look = qobject_cast<PlanetSurface*>(surface);
    if (!scene_ready() || !look)
        return;
    auto* l = qobject_cast<BeltLight*>(light);
    look->apply(PlanetLook::surface_of((l ? l : PlanetLook::light())->direction()));
}

void AsteroidLab::_rebuild()
{
    if (!scene_ready())
        return;
    // Old bodies go before the profile is tested, so an unknown look leaves the stage empty
    // instead of showing the previous one.
    for (QQuick3DObject* old : _bodies())
        SceneParts::drop(old);
    if (_profile.empty())
        return;
    _apply_light();
    bj::object tier = _profile;
    if (shown == CHEAP)
        tier = BeltShapes::belt_profile(_profile);
    else if (shown == NEAR)
        tier = BeltShapes::belt_profile(_profile, BeltShapes::NEAR_SUBDIVISIONS);
    // One build serves all rungs of the ladder; their size comes from the node's scale, not from
    // the geometry.
    const PlanetBuilder built = PlanetBuilder::build(tier, look_seed);
    // The spacing is the diameter at the top level plus 1. A top radius of 3 gives a step of 7,
    // and three rungs stand at -7, 0 and 7.
    const double step = 2.0 * _radius_of(_level_max()) + 1.0;
    const std::vector<int> levels = _levels();
    const int n = int(levels.size());
    QStringList named;
    for (int i = 0; i < n; ++i) {
        QQuick3DObject* made = nullptr;
        if (shown == CARD) {
            made = PlanetLook::body_of(built, PlanetLook::light()->direction(), {});
        } else if (built.surface) {
            made = PlanetLook::model_of(PackedMesh::of(*built.surface), BeltBody::shared()->rock_material());
            BodyInstances::Instance one;
            one.custom = PlanetLook::spin_data(spin_seconds, spin_lean, spin_yaw, look_seed + level);
            BodyInstances::attach(made)->set_instances({one});
        }
        // A build without a surface makes no body in the CHEAP and NEAR tiers; that level is then
        // missing from the scene and from the log line.
        if (!made)
            continue;
        const float r = float(_radius_of(levels[std::size_t(i)]));
        // The name carries the level: `_bodies` finds the body by the prefix, and `_spin` reads
        // the number back.
        made->setObjectName(QString::fromLatin1(BUILT) + QString::number(levels[std::size_t(i)]));
        made->setProperty("scale", QVector3D(r, r, r));
        // Dividing by 2.0 keeps the half for even counts: four bodies stand at -1.5, -0.5, 0.5 and
        // 1.5 steps, centred on the origin.
        made->setProperty("position", QVector3D(float((i - (n - 1) / 2.0) * step), 0.0f, 0.0f));
        SceneParts::put(made, scene_root());
        named.append(QString::number(levels[std::size_t(i)]));
    }
    // The camera steps back until the whole ladder is in view.
    if (QQuick3DObject* camera = node("Camera")) {
        const double half = 0.5 * n * step;
        // Three rungs with a step of 7 make `half` 10.5 and the distance about 32.6. A single body
        // with that step would give about 10.9, so the minimum of 26 applies.
        camera->setProperty("position", QVector3D(0.0f, 4.0f, float(std::max(26.0, 1.3 * half / std::tan(20.0 * M_PI / 180.0) / 1.15))));
    }
    // The new bodies have no rotation yet; this gives them the turn reached so far without waiting
    // for the next frame.
    _spin();
    const int tris = built.surface ? int(built.surface->triangle_count()) : 0;
    qInfo().noquote() << QStringLiteral("asteroid_lab: %1 · seed %2 · %3 tris · %4 · levels [%5] of 1…%6")
                             .arg(qs(ProfileRead::text(_profile, "name", std::to_string(look))))
                             .arg(look_seed)
                             .arg(tris)
                             .arg(QString::fromLatin1(TIER_NAMES[std::clamp(shown, 0, 2)]))
                             .arg(named.join(QStringLiteral(", ")))
                             .arg(_level_max());
}

void AsteroidLab::_place()
{
    // On a ladder the bodies show their own levels, so `level` must not resize them.
    if (!scene_ready() || ladder)
        return;
    const float r = float(_radius_of(level));
    for (QQuick3DObject* b : _bodies()) {
        // The new name matters as much as the scale, because `_spin` takes the level for the phase
        // from it.
        b->setObjectName(QString::fromLatin1(BUILT) + QString::number(level));
        b->setProperty("scale", QVector3D(r, r, r));
        b->setProperty("position", QVector3D());
    }
}

void AsteroidLab::_spin()
{
    // The other tiers receive their spin as instance data in `_rebuild`, so the rotation of their
    // nodes is left alone.
    if (shown != CARD)
        return;
    for (QQuick3DObject* b : _bodies()) {
        const int l = b->objectName().mid(int(qstrlen(BUILT))).toInt();
        // The level is added to the seed, so rungs of one look ask for different phases. The turn
        // is in radians and `eulerRotation` takes degrees: half of pi becomes 90.
        const double turn = PlanetLook::turn_at(_turn, spin_seconds, PlanetLook::phase_of(look_seed + l));
        b->setProperty("eulerRotation", QVector3D(0.0f, float(turn * 180.0 / M_PI), 0.0f));
    }
}

// `_turn` grows only while spinning is on, so after a pause the bodies go on from where they
// stopped.
void AsteroidLab::frame(double seconds)
{
    if (!spinning || _profile.empty())
        return;
    _turn += seconds;
    _spin();
}

// Buttons.

void AsteroidLab::_new_seed()
{
    // The upper bound is exclusive, so seeds run from 1 to 999999. Setting the knob, not the
    // field, carries the seed into `_profile` and rebuilds.
    const int seed = int(QRandomGenerator::global()->bounded(1, 1000000));
    set_knob(QStringLiteral("look_seed"), seed);
}

void AsteroidLab::_save()
{
    if (_profile.empty()) {
        qWarning().noquote() << "asteroid_lab: nothing on the bench to save";
        return;
    }
    const QString file = qs(ProfileRead::text(_profile, "name", ""));
    const bj::object& defaults = PlanetProfile::defaults_document();
    bj::object sections;
    for (const std::string_view section : SECTIONS) {
        bj::object part;
        const bj::object& mine = ProfileRead::section(_profile, section);
        for (const auto& member : ProfileRead::section(defaults, section)) {
            const bj::value* held = mine.if_contains(member.key());
            // A key that is missing or equal to its default is handed over as null, any other with
            // its value: with a default of 10, a held 10 becomes null and 12 stays 12. Keys
            // unknown to the defaults are not passed on.
            part[member.key()] = !held || PlanetPresets::same(*held, member.value()) ? bj::value(nullptr) : *held;
        }
        sections[section] = std::move(part);
    }
    bj::object keys;
    keys["seed"] = look_seed;
    const bj::array& bands = ProfileRead::list(_profile, "bands");
    // Bands are compared as one list, so a single changed colour hands over all of them.
    keys["bands"] = PlanetPresets::same(bands, ProfileRead::list(defaults, "bands")) ? bj::value(nullptr) : bj::value(bands);
    // On failure the method stops before `_pull`, which keeps the edits on the bench.
    if (!PlanetPresets::save_asteroid(file, keys, sections))
        return;
    PlanetLook::forget_materials();
    _pull();
    _rebuild();
    qInfo().noquote() << QStringLiteral("asteroid_lab: saved %1").arg(file);
}

void AsteroidLab::_add()
{
    const int id = PlanetPresets::create("asteroid");
    // An id of 0 means that nothing was created.
    if (id == 0)
        return;
    qInfo().noquote() << QStringLiteral("asteroid_lab: added asteroid look %1 — it is for no resource until you say so").arg(id);
    // Emitted before the new id is selected, so that the sheet can renew its choices, which
    // `adjust` lists from the presets. Selecting it then pulls the new look and drops unsaved
    // edits of the former one.
    emit sheet_changed();
    set_knob(QStringLiteral("look"), id);
}

void AsteroidLab::_reset()
{
    if (!PlanetPresets::reset("asteroid", look))
        return;
    // `_profile` is a copy and does not follow the preset, so it has to be pulled again before the
    // rebuild.
    PlanetLook::forget_materials();
    _pull();
    _rebuild();
    qInfo().noquote() << QStringLiteral("asteroid_lab: reset asteroid look %1").arg(look);
}

// These four save whatever object is in the slot, which need not be the shared one that `ready`
// puts into empty slots.
void AsteroidLab::_save_light() { LabFiles::save(light, QStringLiteral("asteroid_lab: light")); }
void AsteroidLab::_save_surface() { LabFiles::save(surface, QStringLiteral("asteroid_lab: surface")); }
void AsteroidLab::_save_body() { LabFiles::save(body, QStringLiteral("asteroid_lab: body")); }
void AsteroidLab::_save_shine() { LabFiles::save(shine, QStringLiteral("asteroid_lab: shine")); }
