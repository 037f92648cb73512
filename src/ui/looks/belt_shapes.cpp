/*
 * Turns preset ids into packed meshes through a queue of worker tasks. A request starts one task
 * per shape variant, each task leaves its result in the inbox, and pump() moves the results into
 * the map that lookups read. Only the inbox is shared with the workers and needs the lock; the
 * other containers belong to the calling thread.
 */
#include "ui/looks/belt_shapes.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"

#include <QDebug>

#include <algorithm>
#include <limits>

namespace bj = boost::json;

// An unknown family is logged and replaced by "ground", so later preset lookups always use a
// listed family name.
BeltShapes::BeltShapes(const QString& family) : _family(family)
{
    const std::string name = family.toStdString();
    if (std::find(PlanetPresets::FAMILIES.begin(), PlanetPresets::FAMILIES.end(), name) == PlanetPresets::FAMILIES.end()) {
        qCritical().noquote() << QStringLiteral("belt_shapes: there is no preset family named %1").arg(family);
        _family = QStringLiteral("ground");
    }
}

std::unique_ptr<BeltShapes> BeltShapes::for_planets()
{
    return std::make_unique<BeltShapes>(QStringLiteral("ground"));
}

std::unique_ptr<BeltShapes> BeltShapes::for_asteroids()
{
    auto shapes = std::make_unique<BeltShapes>(QStringLiteral("asteroid"));
    shapes->variants = ASTEROID_VARIANTS;
    if (const int unscanned = PlanetPresets::asteroid_look_for_res(PlanetPresets::NO_RES); unscanned > 0)
        shapes->stand_in = unscanned;
    return shapes;
}

std::unique_ptr<BeltShapes> BeltShapes::for_near_asteroids()
{
    auto shapes = std::make_unique<BeltShapes>(QStringLiteral("asteroid"));
    shapes->variants = ASTEROID_VARIANTS;
    shapes->subdivisions = NEAR_SUBDIVISIONS;
    return shapes;
}

BeltShapes::~BeltShapes()
{
    // Builds that have not started are called off; only those running are waited for.
    WorkerTask::settle(_tasks);
}

std::atomic<int>& BeltShapes::builds_begun()
{
    static std::atomic<int> begun {0};
    return begun;
}

// Keeps the divisor in key_of() at 1 or more, even if the public field was set to 0 or below.
int BeltShapes::_variant_count() const
{
    return std::max(variants, 1);
}

int BeltShapes::key_of(int id, int seed) const
{
    if (id == GENERIC)
        return GENERIC;
    const int n = _variant_count();
    // The remainder of a negative seed is negative in C++, hence the second step: seed -3 with 4
    // variants gives -3, then 1. For id 5 the key is then 5 * 4 + 1 = 21, and ids own separate
    // runs of keys, here 20 to 23.
    const int variant = ((seed % n) + n) % n;
    // An id from outside input so large that its keys leave the int range has no look here.
    const qint64 key = qint64(id) * n + variant;
    return key < 1 || key > std::numeric_limits<int>::max() ? GENERIC : int(key);
}

void BeltShapes::want(int id)
{
    // The id is marked before its preset is looked up, so each id is tried once, even when it
    // turns out to have no preset.
    if (id <= 0 || !_requested.insert(id).second)
        return;
    const PresetDoc preset = PlanetPresets::of(_family.toStdString(), id);
    const int n = _variant_count();
    // An empty preset gets null entries at once, with no task and nothing pending; lookups answer
    // as they do for a key never asked for.
    if (preset->empty()) {
        for (int v = 0; v < n; ++v)
            _meshes[key_of(id, v)] = nullptr;
        return;
    }
    // One copy serves every variant; nothing writes it once the tasks hold it.
    const auto profile = std::make_shared<const bj::object>(belt_profile(*preset, subdivisions));
    for (int v = 0; v < n; ++v) {
        const int key = key_of(id, v);
        const qint64 seed = variant_seed(*preset, v);
        _pending.insert(key);
        // A task whose cache was dropped before it started never touches the cache: it only
        // finds itself called off.
        _tasks.push_back(WorkerTask::start([this, profile, seed, key] {
            builds_begun().fetch_add(1);
            // The slow build runs before the lock is taken, so pump() waits at most for a map
            // insertion.
            Mesh mesh = build(*profile, seed);
            const std::lock_guard<std::mutex> hold(_inbox_lock);
            _inbox[key] = std::move(mesh);
        }));
    }
}

void BeltShapes::want_all()
{
    want(stand_in);
    for (const int id : PlanetPresets::ids_of(_family.toStdString()))
        want(id);
}

// Swapping the inbox out keeps the lock brief. True means some result landed, which may be a null
// mesh, so callers still check ready_for().
bool BeltShapes::pump()
{
    std::map<int, Mesh> landed;
    {
        const std::lock_guard<std::mutex> hold(_inbox_lock);
        landed.swap(_inbox);
    }
    for (auto& [key, mesh] : landed) {
        _pending.erase(key);
        _meshes[key] = std::move(mesh);
    }
    return !landed.empty();
}

// Waits for the tasks but leaves their results in the inbox: one more pump() is needed before
// lookups see them, and pending() stays up until then.
void BeltShapes::finish()
{
    for (const std::shared_ptr<WorkerTask>& task : _tasks)
        task->wait();
    _tasks.clear();
}

bool BeltShapes::ready_for(int key) const
{
    const auto found = _meshes.find(key);
    return found != _meshes.end() && found->second;
}

BeltShapes::Mesh BeltShapes::mesh_for(int key) const
{
    const auto found = _meshes.find(key);
    return found == _meshes.end() ? nullptr : found->second;
}

// Variant 0 keeps the preset's own seed; a preset seed of 42 gives variant 2 the seed 42 + 2 *
// 7919 = 15880. A missing or non-numeric seed counts as 1, and a fractional one loses its
// fraction.
qint64 BeltShapes::variant_seed(const bj::object& preset, int variant)
{
    const auto found = preset.find("seed");
    qint64 seed = 1;
    if (found != preset.end()) {
        const bj::value& v = found->value();
        constexpr double LIMIT = 4.0e18; // far inside the 64-bit range, so adding variants cannot overflow
        if (v.is_int64())
            seed = std::clamp<qint64>(v.get_int64(), -qint64(LIMIT), qint64(LIMIT));
        else if (v.is_uint64())
            seed = qint64(std::min<quint64>(v.get_uint64(), quint64(LIMIT)));
        else if (v.is_double())
            seed = qint64(std::clamp(v.get_double(), -LIMIT, LIMIT));
    }
    return seed + qint64(variant) * VARIANT_STRIDE;
}

bj::object BeltShapes::belt_profile(const bj::object& preset, int grain)
{
    bj::object profile = preset;
    // Indexing adds a null value when the key is missing, which the check below turns into an
    // object. This reference is not used after "props" is indexed, since that insertion may move
    // the stored values.
    bj::value& shape = profile["shape"];
    if (!shape.is_object())
        shape = bj::object {};
    shape.get_object()["subdivisions"] = grain;
    bj::value& props = profile["props"];
    if (!props.is_object())
        props = bj::object {};
    props.get_object()["enabled"] = false;
    return profile;
}

// A body with an ocean but no land also yields none. The part pointers refer into the local body,
// so packing has to finish before it goes out of scope.
BeltShapes::Mesh BeltShapes::build(const bj::object& profile, qint64 seed)
{
    const PlanetBuilder body = PlanetBuilder::build(profile, seed);
    if (!body.surface || body.surface->triangle_count() == 0)
        return nullptr;
    std::vector<const BodyMesh*> parts {&*body.surface};
    if (body.ocean && body.ocean->triangle_count() > 0)
        parts.push_back(&*body.ocean);
    return std::make_shared<const PackedMesh>(PackedMesh::of(parts));
}
