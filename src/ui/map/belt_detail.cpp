/*
 * Gives the planets that look largest on screen their own generated meshes in place of the shared
 * far view. Each refresh ranks the planets in sight, gives them tiers, takes in the builds that
 * have landed, then places the nodes and orders builds that are lacking or outdated. Workers touch
 * only the inbox, under its lock; nodes and tables belong to the thread that calls refresh.
 * Tickets tell a current build from one ordered before its planet was dropped, and bodies and
 * cloud shells given back wait under a hidden node for reuse.
 */
#include "ui/map/belt_detail.h"

#include "net/layer.h"
#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"
#include "ui/looks/worker_task.h"
#include "ui/map/belt_camera.h"

#include <QQuick3DObject>
#include <QVariant>
#include <QVector3D>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>

namespace bj = boost::json;

namespace {
constexpr double DEGREE = M_PI / 180.0;

void drop_node(QQuick3DObject* node)
{
    if (!node)
        return;
    // Out of the scene at once; the object itself goes when the frame is done with it.
    node->setParentItem(nullptr);
    node->setParent(nullptr);
    node->deleteLater();
}

// The preset's serialised text, so planets with equal weather can take over each other's shells.
QString deck_key(const bj::object& weather)
{
    return QString::fromStdString(bj::serialize(weather));
}

// The bodies that share a sea material: none, or the sea preset's.
QString body_key(bool ocean, const bj::object& water)
{
    return ocean ? QString::fromStdString(bj::serialize(water)) : QString();
}

// Null for a missing deck and for one without a BodyInstances table; such a deck can be neither
// kept nor reused.
BodyInstances* deck_table(QQuick3DObject* deck)
{
    return deck ? qobject_cast<BodyInstances*>(deck->property("instancing").value<QQuick3DInstancing*>()) : nullptr;
}
}

BeltDetail::BeltDetail(const BeltCamera* camera, QQuick3DObject* scene)
    : _camera(camera)
    , _builder(&BeltDetail::build)
{
    if (!scene)
        return;
    _node = ShaderMaterials::node("Node");
    if (_node) {
        _node->setObjectName(QString::fromLatin1(NODE_NAME));
        _node->setParent(scene);
        _node->setParentItem(scene);
        // The cloud shells given back, kept in the scene under a node never shown.
        _spare = ShaderMaterials::node("Node");
        if (_spare) {
            // Keeps the name the cloud shells gave it: it holds the given-back bodies too.
            _spare->setObjectName(QStringLiteral("SpareClouds"));
            _spare->setProperty("visible", false);
            _spare->setParent(_node);
            _spare->setParentItem(_node);
        }
    }
}

// Settles the workers while the members still exist.
BeltDetail::~BeltDetail()
{
    finish();
}

// Runs on a worker through _builder, so it must touch neither members nor scene nodes. Empty
// meshes stay unset, which _collect reads as a build without a body.
BeltDetail::Meshes BeltDetail::build(const bj::object& profile, int seed)
{
    const PlanetBuilder body = PlanetBuilder::build(profile, seed);
    Meshes out;
    if (body.surface && body.surface->triangle_count() > 0)
        out.surface = PackedMesh::of(*body.surface);
    if (body.ocean && body.ocean->triangle_count() > 0)
        out.ocean = PackedMesh::of(*body.ocean);
    return out;
}

// The pointer leads into _built and holds only until that table next changes.
const BeltDetail::Built* BeltDetail::built(int planet_id) const
{
    const auto it = _built.constFind(planet_id);
    return it == _built.cend() ? nullptr : &*it;
}

std::optional<BeltDetail::Ruler> BeltDetail::ruler_of(const BeltCamera& camera, const QVector<double>& radii)
{
    const QSizeF frame = camera.frame_size();
    const double half_h = frame.height() / 2.0;
    const double t = std::tan(camera.pose().fov_degrees * DEGREE / 2.0);
    // Negated comparisons also refuse NaN, and an empty list must stop here because its smallest
    // and largest radius are dereferenced below.
    if (!(frame.width() > 0.0) || !(half_h > 0.0) || !(t > 0.0) || radii.isEmpty())
        return std::nullopt;
    const auto [smallest, largest] = std::minmax_element(radii.cbegin(), radii.cend());
    const double per_distance = half_h / t;
    // The mean planet's radius in pixels at distance 1. With a height of 1000, a 35° view and
    // radii from 2 to 6 it is about 4 * 1586 = 6343, so at distance 200 that planet has a radius
    // of about 32 pixels.
    const double ruler = (*smallest + *largest) / 2.0 * per_distance;
    if (!(ruler > 0.0) || !std::isfinite(ruler))
        return std::nullopt;
    return Ruler {ruler, per_distance, t};
}

double BeltDetail::mid_gate(double ruler, double half_fov_tan, double aspect)
{
    const double t = half_fov_tan;
    const double w = t * aspect;
    const double pitch = -BeltCamera::PITCH_DEGREES * DEGREE;
    // How fast the ray through the screen's top edge falls per unit of depth. At 0 or less it
    // never meets the belt, there is no farthest point, and the near gate stands in.
    const double descent = std::sin(pitch) - t * std::cos(pitch);
    if (!(descent > 0.0))
        return NEAR_PIXELS;
    // The distance to the belt at a top corner of the screen with the camera at ZOOM_MAX: its
    // height times the corner ray's length over its descent. At 16:9 this is about 1.53 times
    // ZOOM_MAX, and the ruler's size there becomes the gate.
    const double farthest = BeltCamera::ZOOM_MAX * std::sin(pitch) * std::sqrt(w * w + t * t + 1.0) / descent;
    return ruler / farthest;
}

bool BeltDetail::on_screen(const BeltCamera& camera, const Vec3d& at, double own)
{
    const QSizeF frame = camera.frame_size();
    // own is the planet's radius in pixels, so a planet whose centre is outside still counts while
    // its rim may be in sight.
    const double margin_x = OFFSCREEN_MARGIN * frame.width() + own;
    const double margin_y = OFFSCREEN_MARGIN * frame.height() + own;
    const QPointF seen = camera.unproject(at);
    return seen.x() > -margin_x && seen.x() < frame.width() + margin_x && seen.y() > -margin_y
        && seen.y() < frame.height() + margin_y;
}

// The order matters: _assign must settle the tiers before _collect judges landed builds by them,
// and _collect comes before _place so that a new body is positioned in the same refresh. Without a
// layer there are no candidates, so _assign drops every promoted planet. The result lists planets
// that gained or lost their detail.
QVector<int> BeltDetail::refresh(const Layer* layer, const QVector<double>& drawn_x, double now)
{
    _changed.clear();
    _candidates.clear();
    _labelled.clear();
    if (!_camera)
        return {};
    if (layer)
        _rank(*layer, drawn_x);
    _assign();
    _collect(now);
    if (layer)
        _place(*layer, drawn_x, now);
    return _changed;
}

void BeltDetail::_rank(const Layer& layer, const QVector<double>& drawn_x)
{
    const std::optional<Ruler> measure = ruler_of(*_camera, layer.planet_radii);
    // No candidates without a ruler, so a frame without area also drops all detail.
    if (!measure)
        return;
    const double ruler = measure->ruler;
    const double per_distance = measure->per_distance;
    const QSizeF frame = _camera->frame_size();
    _mid_gate = mid_gate(ruler, measure->half_fov_tan, frame.width() / frame.height());
    const Vec3d eye = _camera->pose().position;
    const Mat4d view = _camera->view_matrix();
    // drawn_x may be shorter than the planet list; planets beyond its end are passed over.
    const int n = std::min(int(layer.planets.size()), int(drawn_x.size()));
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<Planet>& planet = layer.planets[i];
        if (!planet)
            continue;
        const Vec3d at {drawn_x[i], 0.0, planet->y};
        if (!at.is_finite() || !(-view.map_point(at).z > 0.0))
            continue; // not placed yet, or behind the camera
        const double d = (at - eye).length();
        if (!(d > 0.0))
            continue;
        // Measured with the mean radius, not the planet's own, so the ranking depends on distance
        // alone.
        const double g = ruler / d;
        // The same lowered gate that _assign grants planets already promoted; the plain gate here
        // would remove them before _assign could keep them.
        if (g < _mid_gate * KEEP_FACTOR)
            continue;
        if (!on_screen(*_camera, at, layer.planet_radius(planet->size) / d * per_distance))
            continue;
        _candidates.append({planet, i, g});
    }
}

void BeltDetail::_assign()
{
    // Stable, so planets at equal distance keep their layer order and do not trade places at the
    // limits.
    std::stable_sort(_candidates.begin(), _candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.gate_px > b.gate_px; });
    QHash<int, Tier> wanted;
    int near = 0;
    int mid = 0;
    for (const Candidate& c : std::as_const(_candidates)) {
        const Tier held = _promoted.value(c.planet->id, FAR);
        // A planet that holds a tier is measured against a gate scaled by KEEP_FACTOR, separate
        // from the gate for entering, so that small camera moves need not switch it back and
        // forth.
        const double near_gate = held == NEAR ? NEAR_PIXELS * KEEP_FACTOR : NEAR_PIXELS;
        const double mid_gate = held != FAR ? _mid_gate * KEEP_FACTOR : _mid_gate;
        Tier tier = c.gate_px >= near_gate ? NEAR : c.gate_px >= mid_gate ? MID : FAR;
        // Largest first, so those past NEAR_MAX fall to MID. MID_MAX is then tested against both
        // tiers together: with limits of 4 and 12, four NEAR planets leave room for eight MID
        // ones.
        if (tier == NEAR && near >= NEAR_MAX)
            tier = MID;
        if (tier == MID && mid + near >= MID_MAX)
            tier = FAR;
        if (tier == NEAR)
            ++near;
        else if (tier == MID)
            ++mid;
        if (tier != FAR) {
            wanted.insert(c.planet->id, tier);
            _labelled.append(c.planet);
        }
    }
    // keys() is a copy, so _drop may remove entries from _promoted during the loop.
    for (const int id : _promoted.keys()) {
        if (!wanted.contains(id))
            _drop(id);
    }
    _promoted = std::move(wanted);
}

void BeltDetail::_drop(int planet_id)
{
    _promoted.remove(planet_id);
    // A build still running for it lands under an old ticket and is thrown away.
    _raised.insert(planet_id, _tickets);
    if (_built.contains(planet_id)) {
        _free(planet_id);
        _changed.append(planet_id);
    }
}

// Takes a planet's detail apart but keeps its costly nodes. Deck and body must move to _spare
// before the root goes, since the root would take its children with it.
void BeltDetail::_free(int planet_id)
{
    const auto it = _built.find(planet_id);
    if (it == _built.end())
        return;
    // An instanced model taken out of the scene leaves Qt Quick 3D 6.4 drawing the others of
    // its material without their tables for a frame; so the cloud shells stay in the scene,
    // hidden under the detail node, and are taken again by the next planet of their weather.
    if (_spare && deck_table(it->deck)) {
        it->deck->setParent(_spare);
        it->deck->setParentItem(_spare);
        _spare_decks.insert(deck_key(it->order.weather), it->deck);
    }
    // Nor may a model whose material other bodies still use leave the scene: taking one out
    // frees that material's state under the others (a crash in the renderer). The body waits
    // beside the shells without its meshes, for the next planet of its sea.
    if (_spare && it->body) {
        // Whether there was a sea is read from the models themselves, so the key matches what
        // _spare_body will have to fill.
        bool ocean = false;
        for (QQuick3DObject* model : it->body->findChildren<QQuick3DObject*>(QString(), Qt::FindDirectChildrenOnly)) {
            ocean = ocean || model->objectName() == QLatin1String("Ocean");
            PlanetLook::reshape(model, nullptr);
        }
        it->body->setParent(_spare);
        it->body->setParentItem(_spare);
        _spare_bodies.insert(body_key(ocean, it->order.water), it->body);
    }
    drop_node(it->root);
    _built.erase(it);
}

void BeltDetail::_collect(double now)
{
    std::vector<Landed> landed;
    {
        // Held only for the swap; workers are not kept waiting while bodies are assembled.
        const std::lock_guard<std::mutex> hold(_inbox->lock);
        landed.swap(_inbox->landed);
    }
    if (landed.empty())
        return;
    for (Landed& one : landed) {
        // A landing with no matching order, such as one forgotten by finish, is ignored.
        const auto in_flight = _flight.find(one.id);
        if (in_flight == _flight.end() || in_flight->ticket != one.ticket)
            continue;
        // Moved out first, because erase ends the iterator's life.
        Order order = std::move(*in_flight);
        _flight.erase(in_flight);
        // A build without a body leaves the planet as it was; the next place step orders it again.
        const bool has_body = one.meshes.surface && !one.meshes.surface->is_empty();
        const bool stale = order.ticket <= _raised.value(order.id, 0);
        const auto promoted = _promoted.constFind(order.id);
        const bool existed = _built.contains(order.id);
        // A build of the wrong tier is still welcome while the planet has nothing; _place then
        // orders the right one. Once something is built, only the wanted tier replaces it.
        if (!has_body || stale || promoted == _promoted.cend() || (*promoted != order.tier && existed))
            continue;
        // Freed before assembling, so the old body and shell are already among the spares and the
        // new detail can take them straight back.
        _free(order.id);
        _assemble(std::move(order), std::move(one.meshes), now);
        // Swapping one detail for another is not reported, only the appearance or loss of one.
        if (existed != _built.contains(one.id))
            _changed.append(one.id);
    }
    // Reached only when something has landed. A worker that has delivered but not yet ended stays
    // listed until a later landing.
    _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(), [](const std::shared_ptr<WorkerTask>& task) {
        return task->finished();
    }), _tasks.end());
}

// Needs a surface mesh, which _collect has checked. A spare body or shell is preferred to a new
// one, and the entry reaches _built only when complete.
void BeltDetail::_assemble(Order order, Meshes meshes, double now)
{
    if (!_node)
        return;
    QQuick3DObject* root = ShaderMaterials::node("Node");
    if (!root)
        return;
    root->setObjectName(QStringLiteral("Planet%1").arg(order.id));
    // In the scene first, so that a cloud shell taken again never leaves it.
    root->setParent(_node);
    root->setParentItem(_node);
    const QVector3D sun = PlanetLook::light()->direction();
    Built built;
    const PackedMesh* ocean = meshes.ocean && !meshes.ocean->is_empty() ? &*meshes.ocean : nullptr;
    built.body = _spare_body(body_key(ocean != nullptr, order.water), *meshes.surface, ocean);
    if (!built.body)
        built.body = PlanetLook::body_of(&*meshes.surface, ocean, sun, order.water);
    if (built.body) {
        built.body->setParent(root);
        built.body->setParentItem(root);
    }
    if (!order.weather.empty()) {
        // The shell starts at the turn that belongs to now, so a replacement continues where the
        // old one was.
        const float spin = float(PlanetLook::turn_at(now, order.deck_seconds, order.phase));
        built.deck = _spare_deck(order.weather, order.id, spin);
        if (!built.deck)
            built.deck = PlanetLook::deck_of(order.weather, order.id, sun, spin);
        if (built.deck) {
            built.deck->setParent(root);
            built.deck->setParentItem(root);
        }
    }
    built.root = root;
    built.order = std::move(order);
    _built.insert(built.order.id, std::move(built));
}

QQuick3DObject* BeltDetail::_spare_body(const QString& key, const PackedMesh& surface, const PackedMesh* ocean)
{
    while (_spare_bodies.contains(key)) {
        const QPointer<QQuick3DObject> body = _spare_bodies.take(key);
        // The node may have been deleted while it waited; the loop then tries the next one under
        // this key.
        if (!body)
            continue;
        for (QQuick3DObject* model : body->findChildren<QQuick3DObject*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (model->objectName() == QLatin1String("Surface"))
                PlanetLook::reshape(model, &surface);
            else if (model->objectName() == QLatin1String("Ocean"))
                PlanetLook::reshape(model, ocean);
        }
        return body;
    }
    return nullptr;
}

QQuick3DObject* BeltDetail::_spare_deck(const bj::object& weather, int planet_id, float spin)
{
    const QString key = deck_key(weather);
    while (_spare_decks.contains(key)) {
        const QPointer<QQuick3DObject> deck = _spare_decks.take(key);
        BodyInstances* table = deck_table(deck);
        if (!table)
            continue;
        // A reused shell still carries its last planet's row. The new one has no transform or tint
        // of its own, only this planet's cloud offset and, in the fourth value, the spin.
        table->set_instances({BodyInstances::Instance {QMatrix4x4(), QVector4D(1, 1, 1, 1),
            QVector4D(PlanetLook::cloud_offset(planet_id), spin)}});
        return deck;
    }
    return nullptr;
}

// Goes through the candidates largest first, so the limited build slots go to the most prominent
// planets.
void BeltDetail::_place(const Layer& layer, const QVector<double>& drawn_x, double now)
{
    for (const Candidate& c : std::as_const(_candidates)) {
        const Planet& planet = *c.planet;
        const auto promoted = _promoted.constFind(planet.id);
        if (promoted == _promoted.cend())
            continue;
        // A detail that is missing or differs in tier, seed or ground is ordered again. The old
        // one is still placed and turned below until its replacement lands; _order leaves _built
        // alone, so the iterator stays valid.
        const auto it = _built.find(planet.id);
        if (it == _built.end() || it->order.tier != *promoted || it->order.seed != planet.seed
            || it->order.ground != planet.ground)
            _order(planet, *promoted);
        if (it == _built.end() || !it->root)
            continue;
        const float radius = float(layer.planet_radius(planet.size));
        it->root->setProperty("position", QVector3D(float(drawn_x[c.index]), 0.0f, float(planet.y)));
        it->root->setProperty("scale", QVector3D(radius, radius, radius));
        const Order& order = it->order;
        if (it->body) {
            const double turn = PlanetLook::turn_at(now, order.spin_seconds, order.phase);
            // turn_at gives radians and eulerRotation takes degrees; the deck below gets its
            // radians unchanged.
            it->body->setProperty("eulerRotation", QVector3D(0.0f, float(turn / DEGREE), 0.0f));
        }
        if (it->deck)
            PlanetLook::set_deck_spin(it->deck, float(PlanetLook::turn_at(now, order.deck_seconds, order.phase)));
    }
}

void BeltDetail::_order(const Planet& planet, Tier tier)
{
    // One build per planet and a cap for all. A refused order is not queued: _place asks again at
    // the next refresh while the need remains.
    if (_flight.contains(planet.id) || _flight.size() >= BUILDS_IN_FLIGHT)
        return;
    bj::object preset = *PlanetPresets::planet(planet.ground);
    if (preset.empty()) {
        qWarning("belt_detail: no terrain preset %d for planet %d", planet.ground, planet.id);
        preset = PlanetProfile::defaults();
    }
    Order order;
    order.id = planet.id;
    order.tier = tier;
    order.seed = planet.seed;
    order.ground = planet.ground;
    order.water = *PlanetPresets::water(planet.water > 0 ? planet.water : PlanetLook::DEFAULT_WATER);
    // Without clouds the weather stays empty, and _assemble then makes no shell.
    if (planet.clouds > 0)
        order.weather = *PlanetPresets::clouds(planet.clouds);
    order.spin_seconds = planet.spin_seconds > 0.0 ? planet.spin_seconds : PlanetLook::SPIN_SECONDS;
    order.deck_seconds = PlanetLook::cloud_seconds_of(order.weather, order.spin_seconds);
    order.phase = PlanetLook::phase_of(planet.seed);
    // Higher than any ticket noted in _raised so far, so a fresh order is not stale.
    order.ticket = ++_tickets;
    // The worker's own copy: nothing else holds it, and the generator only reads it.
    auto profile = std::make_shared<const bj::object>(PlanetLook::belt_profile(preset, tier == NEAR));
    // Copied because the order itself is moved into _flight before the task starts.
    const int id = order.id;
    const int seed = order.seed;
    const std::uint64_t ticket = order.ticket;
    _flight.insert(id, std::move(order));
    // Captures no this: the worker holds its own share of the inbox and its own builder, and takes
    // the lock only after the long build.
    _tasks.push_back(WorkerTask::start([inbox = _inbox, builder = _builder, profile, seed, id, ticket] {
        Landed landed {id, ticket, builder(*profile, seed)};
        const std::lock_guard<std::mutex> hold(inbox->lock);
        inbox->landed.push_back(std::move(landed));
    }));
}

// The tasks are settled first; clearing the inbox earlier would let a running one deliver
// afterwards. Bodies already built stay, and a later refresh can order again.
void BeltDetail::finish()
{
    WorkerTask::settle(_tasks);
    _tasks.clear();
    _flight.clear();
    const std::lock_guard<std::mutex> hold(_inbox->lock);
    _inbox->landed.clear();
}
