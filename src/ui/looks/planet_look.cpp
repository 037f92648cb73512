/*
 * Turns planet presets and generated meshes into Qt Quick 3D nodes and the materials that draw
 * them. The body, halo and cloud deck builders join a node, a geometry and a material from the
 * shared caches, and give nullptr when the node cannot be made. Materials made from a preset take
 * its values once, at creation, while the sun is set again on every request. An engine has to be
 * given through set_engine before a node or material can be made. The rest is arithmetic for spin,
 * cloud drift and the belt's profile, and one sun look whose edits are pushed into the cached
 * materials.
 */
#include "ui/looks/planet_look.h"

#include "core/data_paths.h"
#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "planetgen/preset_file.h"
#include "planetgen/profile_read.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/look_file.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/planet_surface.h"
#include "ui/looks/shader_materials.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace bj = boost::json;

namespace {

using Slot = QPointer<QQuick3DObject>;

// Weak pointers to shared scene objects: they own nothing, and a slot reads as null once its
// object is destroyed, which is the sign to make it again. The three hashes are keyed by preset
// id, one per kind of material, so the same id may appear in each.
struct Caches {
    Slot surface;
    Slot props;
    Slot plain_sea;
    QHash<int, Slot> glow;
    QHash<int, Slot> weather;
    QHash<int, Slot> water;
    QPointer<BodyGeometry> quad;
};

Caches& caches()
{
    static Caches kept;
    return kept;
}

// Presets without an id all fall under key 0 and would share one cached material per kind.
int id_of(const bj::object& preset)
{
    return ProfileRead::integer(preset, "id", 0);
}

double real_of(const bj::object& preset, std::string_view key, double fallback = 0.0)
{
    return ProfileRead::real(preset, key, fallback);
}

// A preset colour text "#RRGGBB" as its red, green and blue, unconverted (the shaders take
// preset colours as they are written).
QVector3D color_of(const bj::object& preset, std::string_view key)
{
    const QString text = QString::fromStdString(ProfileRead::text(preset, key, ""));
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    // Anything but a '#' and six hex digits gives black. "#FF8000" parses to 0xFF8000 and gives
    // (1.0, 0.502, 0.0).
    if (!text.startsWith(QLatin1Char('#')) || text.size() != 7 || !ok)
        return QVector3D(0.0f, 0.0f, 0.0f);
    return QVector3D(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f);
}

// The material itself remembers its sun direction: it is read back from the property light_up
// wrote, so the light can change without the caller being asked for the direction again.
void relight(QObject* material)
{
    if (material)
        PlanetLook::light_up(material, material->property("sun_direction").value<QVector3D>());
}

// The preset's cached material, made by `make` when there is none (or its engine went away).
QQuick3DObject* cached(QHash<int, Slot>& cache, const bj::object& preset, const char* component,
                       const std::function<void(QQuick3DObject*)>& first)
{
    // The reference points into the hash, so `first` must not add entries to the same cache. When
    // creation fails the slot stays null and the next request tries again. Because `first` runs
    // just at creation, changed values under an id already cached do not show until
    // forget_materials.
    Slot& slot = cache[id_of(preset)];
    if (!slot) {
        slot = ShaderMaterials::material(component);
        if (slot)
            first(slot);
    }
    return slot;
}

// Parenting makes the model own the geometry, so this is only for a geometry used by a single
// model.
void set_geometry(QQuick3DObject* model, BodyGeometry* geometry)
{
    geometry->setParent(model);
    model->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(geometry)));
}

void add_material(QQuick3DObject* model, QQuick3DObject* material)
{
    if (!material)
        return;
    // "materials" is a list property, so it is appended to through a list reference. The model
    // does not become the material's parent, and one material can serve many models.
    QQmlListReference list(model, "materials");
    list.append(material);
}

BodyGeometry* geometry_of(const PackedMesh& packed)
{
    auto* geometry = new BodyGeometry;
    geometry->set_mesh(packed);
    return geometry;
}

// Appends the triangle wound clockwise seen from outside, the generator's own order.
void outside_triangle(BodyMesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& na, const Vec3& nb,
                      const Vec3& nc)
{
    // The cross product n is compared with the sum of the corners, which points outward for a body
    // around the origin. A positive product means counter-clockwise from outside, and b and c
    // trade places together with their normals. For a=(1,0,0), b=(0,1,0), c=(0,0,1), n is (1,1,1)
    // and the product 3, so a, c, b is stored.
    const Vec3 u = b - a;
    const Vec3 v = c - a;
    const Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const bool counter = n.x * (a.x + b.x + c.x) + n.y * (a.y + b.y + c.y) + n.z * (a.z + b.z + c.z) > 0.0f;
    mesh.positions.insert(mesh.positions.end(), {a, counter ? c : b, counter ? b : c});
    mesh.normals.insert(mesh.normals.end(), {na, counter ? nc : nb, counter ? nb : nc});
}

} // namespace

void PlanetLook::light_up(QObject* material, const QVector3D& sun_direction)
{
    if (!material)
        return;
    const BeltLight* sun = light();
    material->setProperty("sun_direction", sun_direction);
    material->setProperty("sun_light", sun->sun_light());
    material->setProperty("ambient_light", sun->ambient_light());
}

void PlanetLook::set_engine(QQmlEngine* engine)
{
    ShaderMaterials::set_engine(engine);
}

// One land material serves every body, so the direction of the latest call holds for all of them.
QQuick3DObject* PlanetLook::surface_of(const QVector3D& sun_direction)
{
    Caches& c = caches();
    if (!c.surface)
        c.surface = ShaderMaterials::material("PlanetSurfaceMaterial");
    if (!c.surface)
        return nullptr;
    light_up(c.surface, sun_direction);
    PlanetSurface::shared()->apply(c.surface);
    BeltBody::shared()->apply_detailed(c.surface);
    return c.surface;
}

QQuick3DObject* PlanetLook::props_of(const QVector3D& sun_direction)
{
    Caches& c = caches();
    if (!c.props)
        c.props = ShaderMaterials::material("PlanetPropsMaterial");
    if (!c.props)
        return nullptr;
    // As with the land, this material is shared, and the latest direction given applies to all
    // props.
    light_up(c.props, sun_direction);
    PlanetSurface::shared()->apply_props(c.props);
    BeltBody::shared()->apply_props(c.props);
    return c.props;
}

QQuick3DObject* PlanetLook::water_of(const bj::object& preset, const QVector3D& sun_direction, const QString& environment)
{
    if (preset.empty())
        return nullptr;
    // The lambda fills in what depends on the preset alone. What may differ between calls, the
    // environment and the sun, is set below on each request.
    QQuick3DObject* material = cached(caches().water, preset, "PlanetWaterMaterial", [&preset](QQuick3DObject* m) {
        m->setProperty("glint_color", color_of(preset, "glint_color"));
        m->setProperty("rim_color", color_of(preset, "rim_color"));
        for (const char* key : {"glint_sharpness", "glint_strength", "sheen_sharpness", "sheen_strength", "rim_power",
                                "rim_strength", "wave_scale", "wave_speed", "wave_strength", "water_roughness",
                                "reflection_strength", "reflection_base"})
            m->setProperty(key, real_of(preset, key));
    });
    if (!material)
        return nullptr;
    PlanetSurface::shared()->apply_water(material);
    // The caller's environment comes first, then the preset's own, then the default. The material
    // is shared per preset, so the latest choice shows on every sea using it.
    QString panorama = environment;
    if (panorama.isEmpty())
        panorama = QString::fromStdString(ProfileRead::text(preset, "environment", ""));
    if (panorama.isEmpty())
        panorama = QString::fromLatin1(DEFAULT_ENVIRONMENT);
    material->setProperty("environment_map_url", ShaderMaterials::image_url(panorama));
    light_up(material, sun_direction);
    return material;
}

QQuick3DObject* PlanetLook::atmosphere_of(const bj::object& preset, float shell_scale, const QVector3D& sun_direction)
{
    if (preset.empty())
        return nullptr;
    QQuick3DObject* material = cached(caches().glow, preset, "PlanetAtmosphereMaterial", [&preset](QQuick3DObject* m) {
        m->setProperty("glow_inner", color_of(preset, "glow_inner"));
        m->setProperty("glow_outer", color_of(preset, "glow_outer"));
        for (const char* key : {"gradient_power", "strength", "sun_boost"})
            m->setProperty(key, real_of(preset, key));
        // Set at creation only, so that asking for the material again does not undo a value from
        // push_halo_fade.
        m->setProperty("halo_fade", 1.0);
    });
    if (!material)
        return nullptr;
    // The halo quad reaches from -1 to 1 before scaling, so a radius of 1 lies at 1/scale on it: a
    // scale of 1.25 puts the edge at 0.8. A scale of zero or less falls back to 1 instead of
    // dividing.
    material->setProperty("halo_edge", shell_scale > 0.0f ? 1.0f / shell_scale : 1.0f);
    light_up(material, sun_direction);
    return material;
}

QQuick3DObject* PlanetLook::clouds_of(const bj::object& preset, const QVector3D& sun_direction)
{
    if (preset.empty())
        return nullptr;
    QQuick3DObject* material = cached(caches().weather, preset, "PlanetCloudsMaterial", [&preset](QQuick3DObject* m) {
        m->setProperty("tint", color_of(preset, "tint"));
        for (const char* key : {"coverage", "softness", "opacity", "noise_scale", "limb"})
            m->setProperty(key, real_of(preset, key));
        m->setProperty("overhang", real_of(preset, "overhang", CLOUD_OVERHANG));
        // The shader property and the preset key differ in name here, which keeps this one out of
        // the loop above.
        m->setProperty("night_floor", real_of(preset, "night"));
        m->setProperty("planet_radius", 1.0);
    });
    if (!material)
        return nullptr;
    light_up(material, sun_direction);
    return material;
}

void PlanetLook::push_halo_fade(float value)
{
    // Reaches the halos cached at this moment; one made later starts at 1.0 until the next push.
    // as_const keeps the loop from detaching the hash.
    for (const Slot& m : std::as_const(caches().glow)) {
        if (m)
            m->setProperty("halo_fade", value);
    }
}

void PlanetLook::push_time(float seconds)
{
    Caches& c = caches();
    for (const QHash<int, Slot>* cache : {&c.water, &c.weather}) {
        for (const Slot& m : *cache) {
            if (m)
                m->setProperty("time", seconds);
        }
    }
    BeltBody::shared()->push_time(seconds);
}

bool PlanetLook::warm_weather()
{
    return ShaderMaterials::prepare("PlanetCloudsMaterial");
}

// Drops the cached pointers without deleting the materials, so models already drawn keep theirs.
// The next request builds from the preset's current values. Old materials no longer get pushed
// time, halo fade or sun edits, so models that should follow those need dressing again. The land,
// props and plain sea materials hold no preset values and stay cached.
void PlanetLook::forget_materials()
{
    Caches& c = caches();
    c.glow.clear();
    c.weather.clear();
    c.water.clear();
}

QQuick3DObject* PlanetLook::model_of(const PackedMesh& mesh, QQuick3DObject* material)
{
    QQuick3DObject* model = ShaderMaterials::node("Model");
    if (!model)
        return nullptr;
    // The geometry is made only once the model exists, as the model is to own it.
    set_geometry(model, geometry_of(mesh));
    add_material(model, material);
    return model;
}

// Must not be given a halo: its geometry is the quad shared by all halos, and it would be deleted
// here.
void PlanetLook::reshape(QQuick3DObject* model, const PackedMesh* mesh)
{
    if (!model)
        return;
    // The old geometry is fetched before it is replaced and released after, so the model does not
    // point at a deleted object.
    QObject* old = model->property("geometry").value<QQuick3DGeometry*>();
    if (mesh)
        set_geometry(model, geometry_of(*mesh));
    else
        model->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(nullptr)));
    if (old)
        old->deleteLater();
}

QQuick3DObject* PlanetLook::body_of(const PlanetBuilder& built, const QVector3D& sun_direction, const bj::object& water)
{
    const std::optional<PackedMesh> surface = built.surface ? std::optional(PackedMesh::of(*built.surface)) : std::nullopt;
    const std::optional<PackedMesh> ocean = built.ocean ? std::optional(PackedMesh::of(*built.ocean)) : std::nullopt;
    // A missing land or sea is passed on as nullptr, which leaves out that part of the body.
    QQuick3DObject* holder = body_of(surface ? &*surface : nullptr, ocean ? &*ocean : nullptr, sun_direction, water);
    if (!holder)
        return nullptr;
    for (const PropBuffer& buffer : built.props) {
        // Each remaining buffer becomes one model drawn many times by instancing. If a model
        // cannot be made, the body is still returned without those props.
        if (!buffer.shape || buffer.transforms.empty())
            continue;
        QQuick3DObject* props = model_of(PackedMesh::of(*buffer.shape), props_of(sun_direction));
        if (!props)
            continue;
        // Both parents are needed: the QObject parent deletes the props along with the holder, and
        // the parent item places them in the scene under it.
        props->setParent(holder);
        props->setParentItem(holder);
        BodyInstances::attach(props)->set_instances(BodyInstances::of_props(buffer));
    }
    return holder;
}

QQuick3DObject* PlanetLook::body_of(const PackedMesh* surface, const PackedMesh* ocean, const QVector3D& sun_direction,
                                    const bj::object& water)
{
    QQuick3DObject* holder = ShaderMaterials::node("Node");
    if (!holder)
        return nullptr;
    holder->setObjectName(QStringLiteral("Generated"));
    const auto part = [holder](const char* name, const PackedMesh& mesh, QQuick3DObject* material) {
        QQuick3DObject* model = model_of(mesh, material);
        if (model) {
            model->setObjectName(QString::fromLatin1(name));
            model->setParent(holder);
            model->setParentItem(holder);
        }
    };
    if (surface)
        part("Surface", *surface, surface_of(sun_direction));
    if (ocean) {
        // Gives nullptr for an empty preset and also when the water material does not load; both
        // cases end with the plain sea.
        QQuick3DObject* sea = water_of(water, sun_direction);
        if (!sea) {
            // Without a sea preset the ocean shows the colours its mesh carries.
            Caches& c = caches();
            if (!c.plain_sea) {
                c.plain_sea = ShaderMaterials::node("DefaultMaterial");
                if (c.plain_sea)
                    c.plain_sea->setProperty("vertexColorsEnabled", true);
            }
            sea = c.plain_sea;
        }
        part("Ocean", *ocean, sea);
    }
    return holder;
}

QQuick3DObject* PlanetLook::halo_of(const bj::object& preset, const QVector3D& sun_direction, float scale)
{
    if (preset.empty())
        return nullptr;
    // The same s goes to the model's scale and to the material's halo edge. If they differed, the
    // glow would not start at the body's rim.
    const float s = float(PlanetPresets::halo_scale(preset, scale));
    QQuick3DObject* halo = ShaderMaterials::node("Model");
    if (!halo)
        return nullptr;
    halo->setObjectName(QStringLiteral("Atmosphere"));
    // The property is set directly because set_geometry would make this halo the parent of the
    // shared quad and delete it along with the first halo destroyed.
    halo->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(halo_quad())));
    halo->setProperty("scale", QVector3D(s, s, s));
    halo->setProperty("castsShadows", false);
    add_material(halo, atmosphere_of(preset, s, sun_direction));
    return halo;
}

BodyGeometry* PlanetLook::halo_quad()
{
    Caches& c = caches();
    if (!c.quad) {
        BodyMesh square;
        const Vec3 a{-1, -1, 0}, b{-1, 1, 0}, cc{1, 1, 0}, d{1, -1, 0};
        // Two triangles sharing the diagonal a to cc, wound clockwise seen from +z, the side the
        // normals face.
        square.positions = {a, b, cc, a, cc, d};
        square.normals.assign(6, Vec3{0, 0, 1});
        c.quad = geometry_of(PackedMesh::of(square));
        // The quad goes away with the engine; the weak pointer then turns null and the next call
        // builds a new one.
        c.quad->setParent(ShaderMaterials::engine());
    }
    return c.quad;
}

QQuick3DObject* PlanetLook::deck_of(const bj::object& preset, int planet_id, const QVector3D& sun_direction, float spin,
                                    float scale)
{
    if (preset.empty())
        return nullptr;
    QQuick3DObject* deck = ShaderMaterials::node("Model");
    if (!deck)
        return nullptr;
    deck->setObjectName(QStringLiteral("Clouds"));
    // The size is built into the mesh and the node keeps its own scale. A scale of zero or less
    // means the preset's.
    set_geometry(deck, cloud_shell_mesh(scale > 0.0f ? scale : float(cloud_scale(preset))));
    deck->setProperty("castsShadows", false);
    // The deck's own shader values travel as the custom data of its single instance.
    const QVector3D offset = cloud_offset(planet_id);
    // Decks of the same preset share a material, so what is particular to one deck, its noise
    // offset in x, y, z and its turn in w, has to travel with the instance.
    BodyInstances::attach(deck)->set_instances(
        {BodyInstances::Instance{QMatrix4x4(), QVector4D(1, 1, 1, 1), QVector4D(offset, spin)}});
    add_material(deck, clouds_of(preset, sun_direction));
    return deck;
}

void PlanetLook::set_deck_spin(QQuick3DObject* deck, float spin)
{
    if (!deck)
        return;
    // A model without this instancing, or with more than one instance, is not a deck from deck_of
    // and is left alone.
    auto* one = qobject_cast<BodyInstances*>(deck->property("instancing").value<QQuick3DInstancing*>());
    if (!one || one->count() != 1)
        return;
    // Working on a copy and changing only w keeps the planet's cloud offset.
    QVector4D custom = one->instances().front().custom;
    custom.setW(spin);
    one->set_custom(0, custom);
}

BodyGeometry* PlanetLook::cloud_shell_mesh(float scale)
{
    BodyMesh sphere;
    // Points lie on a unit sphere, ring 0 at the top pole and ring CLOUD_RINGS at the bottom, so
    // each point is also its own normal; only positions are scaled.
    const auto point = [scale](int ring, int segment) {
        const double theta = std::numbers::pi * ring / CLOUD_RINGS;
        const double phi = 2.0 * std::numbers::pi * segment / CLOUD_SEGMENTS;
        return Vec3{float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)), float(std::sin(theta) * std::sin(phi))};
    };
    for (int ring = 0; ring < CLOUD_RINGS; ++ring) {
        for (int segment = 0; segment < CLOUD_SEGMENTS; ++segment) {
            const Vec3 a = point(ring, segment), b = point(ring + 1, segment);
            const Vec3 c = point(ring + 1, segment + 1), d = point(ring, segment + 1);
            // At the last ring b and c meet in the bottom pole, and at ring 0 a and d meet in the
            // top one, so the triangle that would have no area is left out. With 24 rings of 48
            // segments that gives 48 * 46 = 2208 triangles.
            if (ring + 1 < CLOUD_RINGS)
                outside_triangle(sphere, a * scale, b * scale, c * scale, a, b, c);
            if (ring > 0)
                outside_triangle(sphere, a * scale, c * scale, d * scale, a, c, d);
        }
    }
    return geometry_of(PackedMesh::of(sphere));
}

double PlanetLook::cloud_scale(const bj::object& preset)
{
    return real_of(preset, "shell_radius", CLOUD_SCALE);
}

QVector3D PlanetLook::cloud_offset(std::int64_t planet_id)
{
    // The conversion to double comes before abs, so even the lowest 64-bit id has a magnitude. The
    // same id gives the same offset, each part below 17: id 100 gives (7.48, 5.98, 14.79).
    const double n = std::abs(double(planet_id));
    return QVector3D(float(std::fmod(n * 0.7548, 17.0)), float(std::fmod(n * 0.5698, 17.0)), float(std::fmod(n * 0.3179, 17.0)));
}

double PlanetLook::turn_at(double now, double period, double phase)
{
    // Periods under one second, infinite or not a number count as one second, so the division
    // below is defined. At now 450 with period 300, half a turn has passed and the result is pi
    // plus the phase.
    const double p = std::isfinite(period) ? std::max(period, 1.0) : 1.0;
    return std::fmod(now, p) / p * 2.0 * std::numbers::pi + phase;
}

double PlanetLook::phase_of(std::int64_t planet_seed)
{
    // The remainder picks one of 1024 equal steps of a full turn; 256 would give a quarter turn.
    return double(PlanetPresets::look_hash(planet_seed, SALT_PHASE) % 1024) / 1024.0 * 2.0 * std::numbers::pi;
}

QVector4D PlanetLook::spin_data(double seconds, double lean_degrees, double yaw_degrees, std::int64_t ticket)
{
    const double lean = lean_degrees * std::numbers::pi / 180.0;
    const double yaw = yaw_degrees * std::numbers::pi / 180.0;
    // x and y hold the two sideways parts of a unit axis leaned from the vertical; the upright
    // part, cos(lean), is not stored. z is the speed in radians per second, about 0.0209 for a 300
    // second turn and 0 (standing still) for zero or negative seconds. w is the start phase.
    const double speed = seconds > 0.0 ? 2.0 * std::numbers::pi / seconds : 0.0;
    return QVector4D(float(std::sin(lean) * std::sin(yaw)), float(std::sin(lean) * std::cos(yaw)), float(speed),
                     float(phase_of(ticket)));
}

double PlanetLook::cloud_seconds_of(const bj::object& preset, double planet_seconds)
{
    const double own = real_of(preset, "spin_seconds", CLOUD_SPIN_SECONDS);
    // The preset's cloud period is meant for a planet turning in SPIN_SECONDS and stretches with
    // the real one: 470 on a planet of 600 seconds gives 600 * 470 / 300 = 940. Both inputs count
    // as at least one second.
    return std::max(planet_seconds, 1.0) * std::max(own, 1.0) / SPIN_SECONDS;
}

bj::object PlanetLook::belt_profile(const bj::object& preset, bool near)
{
    bj::object out = PlanetProfile::at_size(preset, 1.0);
    // Indexing adds the key when it is missing, and a value of another kind is replaced by an
    // object. Finish with this reference before indexing `out` again: adding a key can move the
    // storage and leave it dangling. The same goes for `shape` and "mesher".
    bj::value& props = out["props"];
    if (!props.is_object())
        props = bj::object();
    props.as_object()["enabled"] = false;
    bj::value& shape = out["shape"];
    if (!shape.is_object())
        shape = bj::object();
    shape.as_object()["subdivisions"] = BELT_SUBDIVISIONS;
    shape.as_object()["refine_levels"] = near ? BELT_NEAR_REFINE : 0;
    if (near)
        out["mesher"] = PlanetProfile::MESHER_COAST;
    return out;
}

BeltLight* PlanetLook::light()
{
    static BeltLight* kept = [] {
        auto* look = new BeltLight;
        // Read before the signal is connected: the handler comes back to light() through light_up,
        // which must not happen while `kept` is still being initialised.
        LookFile::read(look, DataPaths::data_file(QString::fromLatin1(LIGHT_FILE)), "belt_light");
        // An edited sun reaches every material made so far, each keeping its own direction.
        QObject::connect(look, &BeltLight::changed, look, [] {
            Caches& c = caches();
            for (const Slot& m : {c.surface, c.props})
                relight(m);
            for (const QHash<int, Slot>* cache : {&c.glow, &c.weather, &c.water}) {
                for (const Slot& m : *cache)
                    relight(m);
            }
            BeltBody::shared()->relight();
        });
        return look;
    }();
    return kept;
}

bool PlanetLook::save_light(const BeltLight& look)
{
    const QString path = DataPaths::data_file(QString::fromLatin1(LIGHT_FILE));
    bj::object kept_keys;
    // The file's present fields are handed to fields_of along with the look. The outcome is not
    // checked, so a missing file does not stop the save.
    PresetFile::read_object(path, kept_keys);
    QString error;
    if (!PresetFile::write(path, LookFile::fields_of(&look, kept_keys), &error)) {
        qWarning("belt_light: cannot write %s (%s)", qPrintable(path), qPrintable(error));
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the shared look as it was.
    // When the caller passes the shared look itself there is nothing to copy.
    if (&look != light())
        light()->take_fields(look);
    return true;
}
