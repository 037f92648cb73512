/*
 * Builds a small 3D scene from the knobs and keeps it in step with them. A rebuild sets light and
 * camera first, then the body, the ring and the card, because the card is placed from the ring's
 * radius and shifts the camera. Edits inside a look arrive through its changed() signal: ring,
 * body and sky looks rebuild the scene, while the card look restyles the running veil. Between
 * rebuilds, frame moves the card, the veil and the planet's turn along, using the parts the last
 * build left in guarded pointers.
 */
#include "dev/ring_lab.h"

#include "dev/lab_files.h"
#include "dev/project_root.h"
#include "dev/scene_parts.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/profile_read.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/belt_sky.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/planet_look.h"
#include "ui/map/belt_camera.h"
#include "ui/map/card_reveal.h"
#include "ui/map/card_veil.h"
#include "ui/map/map_screen.h"
#include "ui/map/ring_geometry.h"
#include "ui/map/ring_mesh.h"
#include "ui/map/selection_ring.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double TWO_PI = 6.283185307179586;

QString hex_of(float r, float g, float b)
{
    const auto byte = [](float c) { return std::clamp(int(std::lround(double(c) * 255.0)), 0, 255); };
    return QString::asprintf("%02x%02x%02x", byte(r), byte(g), byte(b));
}

// The file a look came from, project-relative and without its extension ("data/card_reveal"),
// or "a copy" for a look tied to no file.
QString file_of(const QObject* look)
{
    const QString path = LabFiles::path_of(look);
    if (path.isEmpty())
        return QStringLiteral("a copy");
    const QString relative = ProjectRoot::relative(path);
    const QFileInfo info(relative);
    // A file directly in the root has the path ".", which is left off. Only the last extension
    // goes: "data/a.b.json" becomes "data/a.b".
    return info.path() == QLatin1String(".") ? info.completeBaseName() : info.path() + QLatin1Char('/') + info.completeBaseName();
}
}

RingLab::RingLab(QObject* parent) : Bench(parent) { }

double RingLab::world_per_pixel() const
{
    // The camera sees a height of 2 · zoom · tan(FOV / 2) at distance zoom, spread here over
    // SCREEN_HEIGHT pixels. The result grows in step with zoom: twice the distance, twice the
    // world units to a pixel.
    return 2.0 * zoom * std::tan(qDegreesToRadians(BeltCamera::FOV) / 2.0) / SCREEN_HEIGHT;
}

bool RingLab::moving() const
{
    // With loop on this stays true through the rest between two plays as well, since frame is what
    // counts that rest.
    return (_veil && (loop || _veil->is_playing())) || (spin && _body && shown == DETAILED);
}

QQuickItem* RingLab::_view() const { return property("preview").value<QQuickItem*>(); }

void RingLab::adjust(BenchKnob& knob) const
{
    if (knob.name == QLatin1String("role"))
        knob.labels = {QStringLiteral("OWN"), QStringLiteral("FOREIGN"), QStringLiteral("NEUTRAL")};
    else if (knob.name == QLatin1String("weight"))
        knob.labels = {QStringLiteral("HAIR"), QStringLiteral("THIN"), QStringLiteral("FULL")};
    else if (knob.name == QLatin1String("face"))
        knob.labels = {QStringLiteral("PLANET"), QStringLiteral("MINE")};
    else if (knob.name == QLatin1String("shown"))
        knob.labels = {QStringLiteral("NONE"), QStringLiteral("CHEAP"), QStringLiteral("DETAILED")};
    else if (knob.name == QLatin1String("ground")) {
        // The ground presets by id, each with its name.
        for (int id : PlanetPresets::planet_ids()) {
            // Preset ids need not run from zero, so each label gets its id as a value. The other
            // choices give labels alone, in the order of the stored numbers: shown 2 is DETAILED.
            const PresetDoc preset = PlanetPresets::planet(id);
            knob.labels.append(QStringLiteral("%1 · %2").arg(id).arg(
                preset ? QString::fromStdString(ProfileRead::text(*preset, "name", "")) : QString()));
            knob.values.append(id);
        }
    }
}

void RingLab::ready()
{
    // Empty slots take the game's own looks, the files the map draws with.
    const std::pair<const char*, QObject*> fills[] = {{"ring", SelectionRing::shared()}, {"body", BeltBody::shared()},
                                                      {"sky", BeltSky::shared()}, {"card", CardReveal::shared()}};
    for (const auto& [slot, shared] : fills) {
        if (!property(slot).value<QObject*>())
            setProperty(slot, QVariant::fromValue(shared));
    }
    // A project whose grounds are numbered otherwise shows its first.
    const std::vector<int> grounds = PlanetPresets::planet_ids();
    // With presets 3 and 7 and ground at 15, ground becomes 3. With no presets at all it stays as
    // it is, and the body builders deal with the missing one.
    if (!grounds.empty() && std::find(grounds.begin(), grounds.end(), ground) == grounds.end()) {
        qInfo("ring_lab: there is no ground preset %d here — showing %d", ground, grounds.front());
        ground = grounds.front();
        emit knobs_changed();
    }
    // Listening starts after the slots are filled, so that the shared looks put there are
    // connected too.
    _listen();
    _rebuild();
}

void RingLab::knob_changed(const QString& knob)
{
    // These are the knobs whose values are fixed into the parts when they are made; face is among
    // them because _card_build picks the visible facts. spin and loop_pause are missing because
    // frame reads them afresh.
    static const QStringList rebuilding {"ring", "role", "weight", "body", "sky", "face", "shown", "ground", "object_radius", "zoom"};
    if (knob == QLatin1String("loop")) {
        _pause = 0.0;
    } else if (knob == QLatin1String("card")) {
        _listen();
        _restyle();
    } else if (rebuilding.contains(knob)) {
        if (knob == QLatin1String("ring") || knob == QLatin1String("body") || knob == QLatin1String("sky"))
            _listen();
        _rebuild();
    }
}

void RingLab::_listen()
{
    // Old connections go first. Otherwise a look taken out of its slot would still trigger
    // rebuilds, and one that stayed would trigger two for a single change.
    for (const QPointer<QObject>& old : _listened) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
    }
    _listened.clear();
    for (QObject* look : {ring, body, sky}) {
        if (look && look->metaObject()->indexOfSignal("changed()") >= 0) {
            connect(look, SIGNAL(changed()), this, SLOT(_rebuild()));
            _listened.append(look);
        }
    }
    if (card) {
        connect(card, SIGNAL(changed()), this, SLOT(_restyle()));
        _listened.append(card);
    }
}

void RingLab::_rebuild()
{
    // Knobs and looks can change before there is a scene; ready runs the first rebuild then.
    if (!scene_ready())
        return;
    _light_and_aim();
    // The old body leaves the scene at once, but _body turns null only when the event loop frees
    // it or a new body replaces it.
    if (_body)
        SceneParts::drop(_body);
    if (shown == CHEAP)
        _cheap_body();
    else if (shown == DETAILED)
        _detailed_body();
    _ring();
    // The card is made anew as well, so a change of zoom or ring also starts its reveal from the
    // beginning.
    _card_build();
}

void RingLab::_light_and_aim()
{
    // Environment and camera are found again by object name, so later rebuilds reuse them instead
    // of adding another pair.
    QQuick3DObject* world = node("LabEnvironment");
    if (!world) {
        world = SceneParts::make(scene_root(), "SceneEnvironment { backgroundMode: SceneEnvironment.Color;"
                                               " antialiasingMode: SceneEnvironment.MSAA; antialiasingQuality: SceneEnvironment.High }");
        if (world) {
            world->setObjectName(QStringLiteral("LabEnvironment"));
            SceneParts::put(world, scene_root());
        }
    }
    PlanetLook::light()->apply(node("Sun"), world);
    if (QQuickItem* view = _view()) {
        view->setProperty("environment", QVariant::fromValue<QObject*>(world));
        if (auto* backdrop = qobject_cast<BeltSky*>(sky))
            backdrop->apply(view);
    }
    QQuick3DObject* camera = node("LabCamera");
    if (!camera) {
        camera = SceneParts::make(scene_root(), "PerspectiveCamera {}");
        if (camera) {
            camera->setObjectName(QStringLiteral("LabCamera"));
            SceneParts::put(camera, scene_root());
        }
    }
    if (!camera)
        return;
    camera->setProperty("fieldOfView", BeltCamera::FOV);
    camera->setProperty("clipFar", BeltCamera::FAR);
    if (QQuickItem* view = _view())
        view->setProperty("camera", QVariant::fromValue<QObject*>(camera));
    // As the map's camera focused on the origin.
    const double p = BeltCamera::PITCH_DEGREES;
    // The camera backs away from the origin along its own pitch. Were the pitch −30° and zoom 100,
    // it would stand 50 up and 86.6 back, plus 100 times the focus lift. x returns to 0 here until
    // _place_card shifts it.
    camera->setProperty("eulerRotation", QVector3D(float(p), 0.0f, 0.0f));
    camera->setProperty("position", QVector3D(0.0f, float(zoom * std::sin(qDegreesToRadians(-p))),
                                              float(zoom * (std::cos(qDegreesToRadians(-p)) + BeltCamera::focus_lift()))));
}

void RingLab::_cheap_body()
{
    auto* look = qobject_cast<BeltBody*>(body);
    if (!look) {
        qWarning("ring_lab: the glow slot is empty — put %s into it", BeltBody::PATH);
        return;
    }
    QQuick3DObject* made = SceneParts::make(scene_root(), "Model { castsShadows: false }");
    if (!made)
        return;
    made->setObjectName(QStringLiteral("Body"));
    // Giving the mesh to the model as a QObject child frees it together with the model when the
    // next rebuild drops the body.
    QQuick3DObject* mesh = MapScreen::planet_mesh();
    mesh->setParent(made);
    made->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(mesh)));
    if (QQuick3DObject* material = look->material())
        QQmlListReference(made, "materials").append(material);
    const Rgba c = PlanetPresets::map_color(ground);
    BodyInstances::Instance one;
    // Size and colour travel in a table of one instance, while the model's own scale stays at one.
    one.transform.scale(float(object_radius));
    one.color = QVector4D(c.r, c.g, c.b, c.a);
    BodyInstances::attach(made)->set_instances({one});
    SceneParts::put(made, scene_root());
    _body = made;
    const PresetDoc preset = PlanetPresets::planet(ground);
    const std::string name = preset ? ProfileRead::text(*preset, "name", std::to_string(ground)) : std::to_string(ground);
    qInfo().noquote() << QStringLiteral("ring_lab: body %1 · colour #%2 · albedo ceiling %3 under a sun of %4")
                             .arg(QString::fromStdString(name), hex_of(c.r, c.g, c.b), QString::asprintf("%.3f", double(look->ceiling())),
                                  QString::asprintf("%.2f", double(PlanetLook::light()->sun_energy())));
}

void RingLab::_detailed_body()
{
    const PresetDoc preset = PlanetPresets::planet(ground);
    // The cheap body can do without a preset and falls back to the id for its name; terrain cannot
    // be built without one, so nothing is shown.
    if (!preset || preset->empty()) {
        qWarning("ring_lab: there is no terrain preset with id %d", ground);
        return;
    }
    const boost::json::object profile = PlanetLook::belt_profile(*preset, false);
    const PlanetBuilder built = PlanetBuilder::build(profile, ProfileRead::integer(*preset, "seed", 1));
    const PresetDoc water = PlanetPresets::water(PlanetLook::DEFAULT_WATER);
    QQuick3DObject* made = PlanetLook::body_of(built, PlanetLook::light()->direction(), water ? *water : boost::json::object());
    if (!made)
        return;
    made->setObjectName(QStringLiteral("Planet"));
    made->setProperty("scale", QVector3D(1.0f, 1.0f, 1.0f) * float(object_radius));
    // The turn so far is carried over, so a rebuild does not throw the planet back to its starting
    // angle.
    made->setProperty("eulerRotation", QVector3D(0.0f, float(qRadiansToDegrees(_turn)), 0.0f));
    SceneParts::put(made, scene_root());
    _body = made;
}

void RingLab::_ring()
{
    // No pointer to the ring is kept, so the old one is found by name. It goes before the slot is
    // checked, so an emptied slot leaves no ring behind.
    if (QQuick3DObject* old = node("Ring"))
        SceneParts::drop(old);
    auto* look = qobject_cast<SelectionRing*>(ring);
    if (!look) {
        qWarning("ring_lab: the ring slot is empty — put %s into it", SelectionRing::PATH);
        return;
    }
    const double w = world_per_pixel();
    const double outer = look->outer_radius(object_radius, w);
    const double thickness = look->world_thickness(w, weight);
    QQuick3DObject* made = SceneParts::make(scene_root(), "Model { castsShadows: false; receivesShadows: false }");
    if (!made)
        return;
    made->setObjectName(QStringLiteral("Ring"));
    auto* mesh = new RingGeometry(made);
    mesh->setParent(made);
    mesh->set_ring(look->mesh(outer, thickness, w));
    made->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(mesh)));
    if (QQuick3DObject* material = look->material_for(scene_root()))
        QQmlListReference(made, "materials").append(material);
    auto* instances = new BodyInstances(made);
    instances->setParent(made);
    // The mesh already has its final size in world units; role and weight reach the material
    // through this single instance.
    instances->set_instances({look->instance_of(role, weight, outer, thickness, w)});
    made->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(instances)));
    SceneParts::put(made, scene_root());
    static const char* ROLES[] = {"OWN", "FOREIGN", "NEUTRAL"};
    static const char* WEIGHTS[] = {"HAIR", "THIN", "FULL"};
    // World sizes divided by w give pixels: at 0.25 world units to a pixel, a radius of 12 reads
    // as 48 screen and a thickness of 0.5 as 2.0. The clamps keep the name lookups inside their
    // arrays.
    const QColor c = look->color_of(role);
    qInfo().noquote() << QString::asprintf("ring_lab: zoom %d · object %.1f · ring %.2f world (%.0f screen) · thickness %.2f world",
                                           int(std::lround(zoom)), object_radius, outer, outer / w, thickness)
                             + QString::asprintf(" (%.1f screen) · role %s · weight %s #%s", thickness / w,
                                                 ROLES[std::clamp(role, 0, 2)], WEIGHTS[std::clamp(weight, 0, 2)],
                                                 qPrintable(hex_of(c.redF(), c.greenF(), c.blueF())));
}

void RingLab::_card_build()
{
    if (_plate)
        SceneParts::drop(_plate);
    // The plate is freed later by the event loop, so the guarded pointers would still reach the
    // old card until then. Cleared by hand, they also stay null when a step below fails; frame
    // then leaves the card alone, and _play_in or _restyle tries the build again.
    _plate = nullptr;
    _card = nullptr;
    _veil = nullptr;
    auto* look = qobject_cast<CardReveal*>(card);
    if (!look) {
        qWarning("ring_lab: the card slot is empty — put %s into it", CardReveal::PATH);
        return;
    }
    // A separate object loaded from the same file as the map's look raises no warning; one tied to
    // another file, or to none, does.
    if (look != CardReveal::shared() && (LabFiles::path_of(look).isEmpty() || LabFiles::path_of(look) != LabFiles::path_of(CardReveal::shared())))
        qWarning("ring_lab: the card slot holds %s, but the map plays %s — tuning this one does not reach the game",
                 qPrintable(file_of(look)), CardReveal::PATH);
    // The card is a 2D view drawn into the scene beside the ring, facing the camera and drawn
    // one card pixel to one screen pixel.
    _plate = SceneParts::make(scene_root(), "Node { property Item screen: card_screen; Item { id: card_screen; objectName: \"CardScreen\" } }");
    if (!_plate)
        return;
    _plate->setObjectName(QStringLiteral("CardPlate"));
    SceneParts::put(_plate, scene_root());
    auto* screen = _plate->property("screen").value<QQuickItem*>();
    if (!screen)
        return;
    QQmlEngine* engine = qmlEngine(scene_root());
    // QFile wants the resource form of the address, so "qrc" is cut off: "qrc:/Quivern/…" becomes
    // ":/Quivern/…". The component below takes the full URL.
    const bool mapped = QFile::exists(QString::fromLatin1(MAP_INFO).mid(3));
    if (!mapped)
        qInfo("ring_lab: this build has no map card at %s — the sample card stands in", MAP_INFO);
    QQmlComponent layout(engine, QUrl(QString::fromLatin1(mapped ? MAP_INFO : SAMPLE_CARD)));
    _card = qobject_cast<QQuickItem*>(layout.create());
    if (!_card) {
        qCritical().noquote() << "ring_lab: the card does not build:" << layout.errorString();
        return;
    }
    // setParent makes the screen own the card, so it is freed with the plate; setParentItem is
    // what gets it drawn there.
    _card->setParent(screen);
    _card->setParentItem(screen);
    // The map's card fills itself from a selected body; here it shows a sample of each line.
    if (mapped) {
        static const std::pair<const char*, const char*> SAMPLE[] = {{"Title", "P-7"},
            {"Kind", "Basalt Coast · Metallic · small"}, {"LastSeen", "10 min"}, {"Looked", "10 min"},
            {"StockMetal", "1 200"}, {"StockCrystal", "800"}, {"StockIsotope", "50"}, {"CommandName", "Command centre"}, {"Command", "3"},
            {"Fleet", "12"}, {"Sun", "×1.00"}, {"YieldMetal", "×1"}, {"YieldCrystal", "+20%"},
            {"YieldIsotope", "−10%"}, {"Volume", "42 000"}, {"Left", "61%"}, {"Drain", "120 / h"}};
        for (const auto& [name, text] : SAMPLE) {
            if (QQuickItem* item = _card->findChild<QQuickItem*>(QString::fromLatin1(name)))
                item->setProperty("text", QString::fromUtf8(text));
        }
    }
    QQuickItem* box = _card->findChild<QQuickItem*>(QStringLiteral("Box"));
    for (const auto& [facts, seen] : {std::pair {"PlanetFacts", face == PLANET}, std::pair {"MineFacts", face == MINE}}) {
        if (QQuickItem* item = _card->findChild<QQuickItem*>(QString::fromLatin1(facts)))
            item->setVisible(seen);
    }
    _veil = new CardVeil(screen);
    _veil->setObjectName(QStringLiteral("CardVeil"));
    _veil->setZ(1.0);
    // A card without an item named "Box" is veiled as a whole.
    _veil->bind(_card, box ? box : _card.data(), look);
    // The card gets its size before the veil first plays. settle(false) then puts the veil in its
    // hidden state, from which play_in starts.
    _place_card();
    _veil->settle(false);
    _veil->play_in();
    _pause = 0.0;
}

void RingLab::_place_card()
{
    if (!_plate || !_card)
        return;
    auto* screen = qobject_cast<QQuickItem*>(_card->parentItem());
    // The size follows the card's implicit size, rounded to whole pixels, and is written only when
    // it differs. The screen is shifted by half of it so that the plate's origin is the card's
    // middle: 200 × 120 goes to (−100, −60).
    const QSizeF size(std::round(_card->implicitWidth()), std::round(_card->implicitHeight()));
    if (screen && size.width() > 0.0 && size.height() > 0.0 && size != screen->size()) {
        screen->setSize(size);
        _card->setSize(size);
        screen->setPosition(QPointF(-size.width() / 2.0, -size.height() / 2.0));
    }
    const double w = world_per_pixel();
    auto* look = qobject_cast<SelectionRing*>(ring);
    const double outer = look ? look->outer_radius(object_radius, w) : object_radius;
    const double width = screen ? screen->width() : 0.0;
    _plate->setProperty("scale", QVector3D(1.0f, 1.0f, 1.0f) * float(w));
    // At 0.25 world units to a pixel, a ring radius of 12 and a card 200 pixels wide give 12 + 6 +
    // 25 = 43 for the card's middle; its left edge is then at 18, the gap of 24 pixels away from
    // the ring.
    _plate->setProperty("position", QVector3D(float(outer + INFO_GAP * w + width * w / 2.0), 0.0f, 0.0f));
    // The camera goes to the midpoint between the body's left edge and the card's right edge. In
    // the same example, with a body radius of 9, these are −9 and 68, so x is 29.5.
    if (QQuick3DObject* camera = node("LabCamera")) {
        _plate->setProperty("rotation", camera->property("rotation"));
        // The map's view of a body left of the middle, so that body and card share the preview:
        // the camera slides along x only, which keeps every size and angle as on the map.
        camera->setProperty("x", float((outer + INFO_GAP * w + width * w - object_radius) / 2.0));
    }
}

void RingLab::frame(double seconds)
{
    if (_veil) {
        // Placed again on each frame, because the card's implicit size can change after it was
        // built, for instance when its texts do.
        _place_card();
        _veil->step(seconds);
        // Only time spent at rest with loop on counts towards the pause. With loop_pause at 0.9
        // and frames of 0.5 s, the second resting frame starts the opposite play.
        if (!loop || _veil->is_playing()) {
            _pause = 0.0;
        } else {
            _pause += seconds;
            if (_pause >= loop_pause) {
                _pause = 0.0;
                if (_veil->is_shown())
                    _veil->play_out();
                else
                    _veil->play_in();
            }
        }
    }
    if (spin && _body && shown == DETAILED) {
        // One full turn takes SPIN_SECONDS; the remainder keeps the angle below a full circle
        // however long the lab runs.
        _turn = std::fmod(_turn + seconds * TWO_PI / PlanetLook::SPIN_SECONDS, TWO_PI);
        _body->setProperty("eulerRotation", QVector3D(0.0f, float(qRadiansToDegrees(_turn)), 0.0f));
    }
}

void RingLab::_restyle()
{
    if (!scene_ready())
        return;
    auto* look = qobject_cast<CardReveal*>(card);
    // Without a veil, or with the slot emptied, the card is built or cleared from scratch;
    // otherwise card and veil stay and just take the new look.
    if (!_veil || !look)
        _card_build();
    else
        _veil->restyle(look);
}

void RingLab::_play_in()
{
    if (!_veil) {
        _card_build();
        return;
    }
    _pause = 0.0;
    // Settling first makes the reveal run from its hidden start even when the card is already in
    // view or halfway through a play. _play_out settles the opposite way for the same reason.
    _veil->settle(false);
    _veil->play_in();
    emit knobs_changed();
}

void RingLab::_play_out()
{
    if (!_veil) {
        _card_build();
        return;
    }
    _pause = 0.0;
    _veil->settle(true);
    _veil->play_out();
    emit knobs_changed();
}

void RingLab::_save_ring() { LabFiles::save(ring, QStringLiteral("ring_lab: ring")); }
void RingLab::_save_body() { LabFiles::save(body, QStringLiteral("ring_lab: glow")); }
void RingLab::_save_sky() { LabFiles::save(sky, QStringLiteral("ring_lab: backdrop")); }
void RingLab::_save_card() { LabFiles::save(card, QStringLiteral("ring_lab: card")); }
// Needed when the slot holds a look other than the shared one; ready puts the shared look itself
// into an empty slot.
void RingLab::_send_card() { LabFiles::push(card, CardReveal::shared(), QStringLiteral("ring_lab: card → game")); }
