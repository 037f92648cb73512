/*
 * Shows a battle replay in front of the planet or asteroid where it took place. open() looks up
 * the event, show_battle() starts the stage and orders the body, a worker thread builds it, and
 * frame_step() collects the result and hangs it under the Planet node. Each order takes a new
 * ticket, by which late results are told apart and dropped. Worker and screen share the _landed
 * list under _landed_lock. _schedule() decides whether frames are driven, so it has to follow any
 * change to what is running or pending.
 */
#include "ui/battle/battle_screen.h"

#include "core/battle.h"
#include "core/game_event.h"
#include "core/text_tables.h"
#include "net/mine.h"
#include "net/planet.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "singletons/game.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_stage.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/belt_sky.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/stage_rig.h"
#include "ui/map/map_screen.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <boost/json.hpp>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

#include <algorithm>
#include <cmath>

BattleScreen::BattleScreen(QQuickItem* parent)
    : QQuickItem(parent)
    , _stage(new BattleStage(this))
{
    _stage->setObjectName(QStringLiteral("FieldStage"));
}

BattleScreen::~BattleScreen()
{
    // Leaving the scene waits for every build it started; their results are dropped.
    for (Pending& pending : _pending)
        pending.task.waitForFinished();
    // The driver's callback captures this screen, so it has to go before the screen does. The
    // builds above are waited for because they write into _landed.
    if (FrameDriver* driver = FrameDriver::instance())
        driver->remove(FrameDriver::BATTLE, this);
}

// Entering needs both the finished layout and a window, and either may come last. Whichever does,
// here or in itemChange(), calls _enter().
void BattleScreen::componentComplete()
{
    QQuickItem::componentComplete();
    if (!_game)
        _game = Game::instance();
    _find_nodes();
    if (window())
        _enter();
}

void BattleScreen::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window && isComponentComplete())
        _enter();
    if (change == ItemVisibleHasChanged && _entered)
        _watch();
}

void BattleScreen::geometryChange(const QRectF& now, const QRectF& before)
{
    QQuickItem::geometryChange(now, before);
    // A hidden screen skips this; show_battle() fits it again before playing.
    if (_entered && now.size() != before.size() && _shown)
        _fit();
}

void BattleScreen::_find_nodes()
{
    auto item = [this](const char* name) { return LayoutNodes::find(this, QLatin1String(name)); };
    // Scene nodes are not QQuickItems, so they are looked up as plain objects by name.
    auto node = [this](const char* name) { return findChild<QObject*>(QLatin1String(name)); };
    _world = item("World");
    _screen = item("Screen");
    _name_panel = item("NamePanel");
    _round = item("Round");
    _markers = item("Markers");
    _room = node("Room");
    _sun_node = node("Sun");
    _camera = node("Camera");
    _planet_node = node("Planet");
    _hulls = node("Hulls");
    _bolts = node("Bolts");
    _back = item("Back");
    _again = item("Again");
    if (_back) {
        UiKit::mark(_back, UiKit::icon(UiKit::ICON_BACK));
        // Connected by signal name because the button is known here as a plain QQuickItem, which
        // declares no clicked().
        connect(_back, SIGNAL(clicked()), this, SIGNAL(closed()));
    }
    if (_again)
        connect(_again, SIGNAL(clicked()), this, SLOT(again()));
    _retext();
    if (!_world || !_screen || !_camera || !_planet_node || !_hulls || !_bolts)
        qWarning("battle_screen: the layout lacks one of World, Screen, Camera, Planet, Hulls, Bolts");
}

void BattleScreen::_retext()
{
    UiKit::show_plain(_back, UiKit::text(QStringLiteral("BATTLE_BACK")));
    UiKit::show_plain(_again, UiKit::text(QStringLiteral("BATTLE_AGAIN")));
}

void BattleScreen::_enter()
{
    // Runs once: coming into a window again must not connect the signals or make the name plate a
    // second time.
    if (_entered || !window())
        return;
    _entered = true;
    if (QQmlEngine* engine = qmlEngine(this))
        PlanetLook::set_engine(engine);
    if (_world && _screen)
        StageRig::mount(_world, _screen, STAGE_MSAA);
    if (_sun_node && _room) {
        PlanetLook::light()->apply(_sun_node, _room);
        // Multiplied from the left, so the turn is about the scene's vertical axis after the
        // node's own rotation. It reads the rotation as apply() left it and must stay behind that
        // call.
        const QQuaternion turned = QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, float(BattleLook::shared()->sun_turn))
            * _sun_node->property("rotation").value<QQuaternion>();
        _sun_node->setProperty("rotation", turned);
    }
    if (_name_panel)
        _name_panel->setVisible(false);
    if (QQmlEngine* engine = qmlEngine(this); engine && _markers) {
        QQmlComponent component(engine, QUrl(NAME_PLATE));
        _plate = qobject_cast<QQuickItem*>(component.create());
        if (_plate) {
            // The object parent governs the plate's lifetime, the parent item puts it on the
            // screen; both are needed.
            _plate->setParent(_markers);
            _plate->setParentItem(_markers);
            _plate->setVisible(false);
            // Lets presses through to what lies under the plate.
            _plate->setAcceptedMouseButtons(Qt::NoButton);
        } else {
            qWarning("battle_screen: the name plate %s cannot be made", qPrintable(NAME_PLATE));
        }
    }
    _stage->bind(_camera);
    _stage->set_holders(_hulls, _bolts, window());
    connect(_stage, &BattleStage::round_changed, this, &BattleScreen::_on_round);
    connect(_stage, &BattleStage::framed, this, &BattleScreen::_on_framed);
    // The round line holds translated text as well, so it is written again from the stage's
    // present moment when a battle is on.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, [this] {
        _retext();
        if (_battle)
            _on_round(_stage->round_at(_stage->moment()), _stage->rounds());
    });
    _watch();
}

// Follows the screen's visibility. Hiding ends the replay for good: the stage is struck, the body
// dropped and the battle forgotten, so again() does nothing until another one is shown. Builds
// still under way run on and are collected later.
void BattleScreen::_watch()
{
    const bool seen = isVisible();
    _shown = seen;
    if (_world)
        StageRig::watch(_world, seen);
    // The sky is laid when the screen is first shown: a battle never watched costs the
    // start-up nothing of it.
    if (seen && _world)
        BeltSky::shared()->apply(_world);
    if (seen)
        return;
    if (_world)
        StageRig::release(_world);
    _stage->strike();
    _drop_body();
    if (_name_panel)
        _name_panel->setVisible(false);
    _battle.reset();
    _schedule();
}

void BattleScreen::_fit()
{
    if (!_world || !_screen)
        return;
    // How far the scene may be drawn above the size of the window's content: a base width of 1920
    // over content 1280 wide gives 1.5, while anything under 1 is raised to 1.
    double ceiling = 1.0;
    if (QQuickWindow* w = window()) {
        const QSize base = AppRoot::auto_base(w->size());
        const double content = w->contentItem() ? w->contentItem()->width() : 0.0;
        if (base.width() > 0 && content > 0.0)
            ceiling = std::max(base.width() / content, 1.0);
    }
    StageRig::fit(_screen, _world, ceiling);
    const QSize pixels = StageRig::pixels_of(_world);
    // The stage needs the new pixel size before it frames the battle again.
    _stage->set_view_size(QSizeF(pixels));
    _stage->reframe();
}

// Answers false, leaving the screen as it was, when the event is gone or has no whole battle.
bool BattleScreen::open(int event_id)
{
    if (!_game)
        return false;
    const std::shared_ptr<GameEvent> event = _game->event_by_id(event_id);
    if (!event || !event->battle || !event->battle->is_whole())
        return false;
    std::shared_ptr<Planet> planet;
    std::shared_ptr<Mine> mine;
    // A planet id wins over a map place. If neither leads to a body, the replay still runs, just
    // without one behind it.
    if (event->planet_id >= 0) {
        planet = _game->rock(event->planet_id);
    } else if (event->place.x() >= 0) {
        const BeltCache::Body body = _game->object_at(event->place.x(), event->place.y());
        planet = body.planet;
        mine = body.mine;
    }
    // A raid puts side 1 in the near line, any other kind side 0.
    const int near = event->kind == GameEvent::RAIDED ? 1 : 0;
    return show_battle(event->battle, planet, mine, near);
}

bool BattleScreen::show_battle(const std::shared_ptr<const Battle>& battle, const std::shared_ptr<Planet>& planet,
    const std::shared_ptr<Mine>& mine, int near)
{
    _fit();
    _battle = battle;
    _near = near == 1 ? 1 : 0;
    if (_name_panel)
        _name_panel->setVisible(true);
    if (_plate) {
        // An unnamed planet goes by its address. Without a planet the title stays empty, which
        // later keeps _place_plate() from showing the plate.
        const QString title = planet ? (planet->name.isEmpty() ? planet->address() : planet->name) : QString();
        if (QQuickItem* label = LayoutNodes::find_optional(_plate, QStringLiteral("Title")))
            UiKit::show_plain(label, title);
        // Kept on the plate itself, where plate_title() reads it back.
        _plate->setProperty("title_text", title);
        _plate->setVisible(false);
    }
    if (_game && (planet || mine) && _game->layer().width > 0.0) {
        const QVector2D at = planet ? QVector2D(float(planet->x), float(planet->y)) : QVector2D(float(mine->x), float(mine->y));
        BeltSky::shared()->follow(at, _game->layer().width);
    }
    // Must come before the new order, since it clears _order and moves the ticket on.
    _drop_body();
    if (planet)
        _order_planet(*planet);
    else if (mine)
        _order_asteroid(*mine);
    // A stage that refuses the battle leaves none to repeat, so it is forgotten before the failure
    // is reported.
    if (!_stage->play(battle, _near)) {
        _battle.reset();
        _schedule();
        return false;
    }
    _schedule();
    return true;
}

// Plays the same battle from the same side and keeps the body that is already there or on its way.
void BattleScreen::again()
{
    if (!_battle)
        return;
    _stage->play(_battle, _near);
    _schedule();
}

void BattleScreen::_drop_body()
{
    // Outdates any build still running, so _collect() will discard its result.
    ++_ticket;
    _order.reset();
    // These two point into the tree under _body and are cleared with it, so frame_step() stops
    // turning them.
    _turning = nullptr;
    _deck = nullptr;
    if (_plate)
        _plate->setVisible(false);
    if (_body)
        StageRig::free_after_sync(_body, window());
    _body = nullptr;
}

void BattleScreen::_order_planet(const Planet& planet)
{
    PresetDoc preset = PlanetPresets::planet(planet.ground);
    boost::json::object ground;
    if (!preset || preset->empty()) {
        qWarning("battle_screen: no terrain preset %d for planet %d", planet.ground, planet.id);
        ground = PlanetProfile::defaults_document();
    } else {
        ground = *preset;
    }
    ++_ticket;
    Order order;
    order.ticket = _ticket;
    order.rock = true;
    order.id = planet.id;
    order.seed = planet.seed;
    // A planet without a spin time of its own gets the common one, which also keeps the value
    // above zero.
    order.spin = planet.spin_seconds > 0.0 ? planet.spin_seconds : PlanetLook::SPIN_SECONDS;
    if (PresetDoc halo = PlanetPresets::atmosphere(planet.halo))
        order.halo = *halo;
    // Water 0 means the default water, whereas clouds 0 below means no clouds.
    if (PresetDoc water = PlanetPresets::water(planet.water > 0 ? planet.water : PlanetLook::DEFAULT_WATER))
        order.water = *water;
    if (planet.clouds > 0) {
        if (PresetDoc weather = PlanetPresets::clouds(planet.clouds))
            order.weather = *weather;
    }
    _start(order, PlanetLook::belt_profile(ground, false), QStringLiteral("battle planet %1").arg(planet.id));
}

void BattleScreen::_order_asteroid(const Mine& mine)
{
    PresetDoc preset = PlanetPresets::asteroid_for_res(mine.shown_res());
    // A resource without a preset falls back to the look for no resource; if that is missing too,
    // no body is ordered.
    if (!preset || preset->empty())
        preset = PlanetPresets::asteroid_for_res(PlanetPresets::NO_RES);
    if (!preset || preset->empty()) {
        qWarning("battle_screen: no asteroid look at all — mine %d draws nothing", mine.id);
        return;
    }
    ++_ticket;
    Order order;
    order.ticket = _ticket;
    order.rock = false;
    order.id = mine.id;
    const boost::json::value* seed = preset->if_contains("seed");
    const std::int64_t base = seed && seed->is_int64() ? seed->as_int64() : 1;
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 4 variants a shape of -1 would give 3.
    const int variant = ((mine.shape % MapScreen::MINE_VARIANTS) + MapScreen::MINE_VARIANTS) % MapScreen::MINE_VARIANTS;
    // Each variant's seed lies a fixed stride from the next, so equal shapes of one preset get
    // equal seeds.
    order.seed = base + std::int64_t(variant) * BeltShapes::VARIANT_STRIDE;
    order.spin_data = PlanetLook::spin_data(mine.spin_seconds, mine.spin_lean, mine.spin_yaw, mine.id);
    _start(order, BeltShapes::belt_profile(*preset), QStringLiteral("battle asteroid %1").arg(mine.id));
}

void BattleScreen::_start(const Order& order, const boost::json::object& profile, const QString& what)
{
    Q_UNUSED(what);
    // Kept whole because _dress() needs the water, halo, clouds and spin, which the worker never
    // gets.
    _order = order;
    const int ticket = order.ticket;
    const bool rock = order.rock;
    const std::int64_t seed = order.seed;
    // The worker gets its own copy of the profile and hands back only its result.
    QFuture<void> task = QtConcurrent::run([this, profile, seed, ticket, rock] {
        Landed landed;
        landed.ticket = ticket;
        if (rock)
            landed.planet = std::make_shared<PlanetBuilder>(PlanetBuilder::build(profile, seed));
        else
            landed.rock = BeltShapes::build(profile, seed);
        // Taken after the build is done, so the screen's thread waits for no more than an append.
        std::lock_guard<std::mutex> hold(_landed_lock);
        _landed.push_back(std::move(landed));
    });
    _pending.push_back(Pending {ticket, task});
    _schedule();
}

void BattleScreen::_collect()
{
    std::vector<Landed> landed;
    {
        // Swapping the list out keeps the lock short; the dressing below runs without it.
        std::lock_guard<std::mutex> hold(_landed_lock);
        landed.swap(_landed);
    }
    for (Landed& result : landed) {
        for (auto it = _pending.begin(); it != _pending.end(); ++it) {
            if (it->ticket == result.ticket) {
                // The worker appends its result shortly before its task ends, so the task may
                // still be closing. The wait is brief and lets the entry be erased.
                it->task.waitForFinished();
                _pending.erase(it);
                break;
            }
        }
        // A stale result has left _pending by now but is not drawn. If ticket 2 is building when
        // another planet's battle is shown, the drop makes it 3 and the new order 4, so result 2
        // is passed over.
        if (!_shown || !_order || result.ticket != _ticket || _order->ticket != result.ticket)
            continue;
        _dress(result);
    }
}

// Uses the same turn as _enter() gives the Sun node, so body and scene are lit from one side.
QVector3D BattleScreen::_sun() const
{
    const QVector3D light = PlanetLook::light()->direction();
    return QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, float(BattleLook::shared()->sun_turn)).rotatedVector(light);
}

void BattleScreen::_dress(const Landed& landed)
{
    if (!_planet_node || !_order)
        return;
    const Order& order = *_order;
    auto* holder = qobject_cast<QQuick3DObject*>(_planet_node.data());
    QQmlEngine* engine = qmlEngine(this);
    if (!holder || !engine)
        return;
    // An empty node gathers body, halo and clouds, so that one position and one scale move them
    // together.
    QQmlComponent component(engine);
    component.setData("import QtQuick3D\nNode {}\n", QUrl());
    auto* node = qobject_cast<QQuick3DObject*>(component.create());
    if (!node)
        return;
    const QVector3D sun = _sun();
    if (order.rock && landed.planet) {
        node->setObjectName(QStringLiteral("Planet%1").arg(order.id));
        QQuick3DObject* body = PlanetLook::body_of(*landed.planet, sun, order.water);
        if (body) {
            body->setParent(node);
            body->setParentItem(node);
        }
        if (!order.halo.empty()) {
            if (QQuick3DObject* halo = PlanetLook::halo_of(order.halo, sun)) {
                halo->setParent(node);
                halo->setParentItem(node);
            }
        }
        _spin = order.spin;
        _phase = PlanetLook::phase_of(order.seed);
        // Set for planets alone. While it is set, a visible screen keeps asking for frames.
        _turning = body;
        if (!order.weather.empty()) {
            _deck_spin = PlanetLook::cloud_seconds_of(order.weather, _spin);
            const double now = _game ? _game->now() : 0.0;
            // The clouds share the body's phase but have their own turning time, so they drift
            // over the ground.
            _deck = PlanetLook::deck_of(order.weather, order.id, sun, float(PlanetLook::turn_at(now, _deck_spin, _phase)));
            if (_deck) {
                _deck->setParent(node);
                _deck->setParentItem(node);
            }
        }
        _body_is_rock = true;
    } else if (!order.rock && landed.rock && !landed.rock->is_empty()) {
        node->setObjectName(QStringLiteral("Asteroid%1").arg(order.id));
        QQuick3DObject* model = PlanetLook::model_of(*landed.rock, BeltBody::shared()->vertex_material());
        if (model) {
            model->setParent(node);
            model->setParentItem(node);
            if (BodyInstances* table = BodyInstances::attach(model)) {
                BodyInstances::Instance one;
                // An asteroid's spin travels as instance data. frame_step() does not turn it, and
                // _turning stays empty.
                one.custom = order.spin_data;
                table->set_instances({one});
            }
        }
        _body_is_rock = false;
    } else {
        // Nothing has taken the node as a child yet, so it is deleted here.
        delete node;
        return;
    }
    node->setParent(holder);
    node->setParentItem(holder);
    _body = node;
    _place_body();
}

// The framing and the finished body can arrive in either order. Each stores its part and calls
// _place_body(), which acts once both are there.
void BattleScreen::_on_framed(const QVector3D& anchor, double radius)
{
    _anchor = anchor;
    _radius = radius;
    _place_body();
}

void BattleScreen::_place_body()
{
    if (!_body || !(_radius > 0.0))
        return;
    const double scale = _body_is_rock ? _radius : _radius * BattleLook::shared()->asteroid_share;
    _body->setProperty("position", _anchor);
    _body->setProperty("scale", QVector3D(float(scale), float(scale), float(scale)));
    _place_plate();
}

void BattleScreen::_place_plate()
{
    if (!_plate || plate_title().isEmpty() || !_body || !_screen)
        return;
    const QSizeF plate(_plate->implicitWidth(), _plate->implicitHeight());
    _plate->setSize(plate);
    const QSize pixels = StageRig::pixels_of(_world);
    // Scene pixels per screen unit: 1920 pixels on a width of 1280 give 1.5. The stage projects
    // into pixels, so the results are divided by this; the lower limit keeps it above zero.
    const double p = _screen->width() > 0.0 ? std::max(pixels.width() / _screen->width(), 0.001) : 1.0;
    const QPointF centre = _stage->project(_anchor);
    // A step along the eye's own up axis shows the body's radius on the screen however the camera
    // is tilted.
    const QVector3D up = _stage->eye_rotation().rotatedVector(QVector3D(0.0f, 1.0f, 0.0f));
    const QPointF top = _stage->project(_anchor + up * float(_radius));
    if (!std::isfinite(centre.x()) || !std::isfinite(top.x()))
        return;
    const QPointF m = centre / p;
    const double r = std::hypot(top.x() - centre.x(), top.y() - centre.y()) / p;
    // Centres the plate above the body. With the centre at (400, 300), a radius of 50 and a plate
    // 100 by 20, it starts at x 350 and y 230 less the gap.
    QPointF at = m - QPointF(plate.width() / 2.0, plate.height() + r + NAME_GAP);
    // On a screen smaller than the plate the limit would fall below NAME_GAP, and std::clamp needs
    // its bounds in order.
    const double right = std::max(NAME_GAP, _screen->width() - plate.width() - NAME_GAP);
    const double bottom = std::max(NAME_GAP, _screen->height() - plate.height() - NAME_GAP);
    at = QPointF(std::clamp(at.x(), NAME_GAP, right), std::clamp(at.y(), NAME_GAP, bottom));
    _plate->setPosition(at);
    _plate->setVisible(true);
}

QString BattleScreen::plate_title() const
{
    if (!_plate)
        return QString();
    return _plate->property("title_text").toString();
}

bool BattleScreen::plate_shown() const
{
    return _plate && _plate->isVisible();
}

QPointF BattleScreen::plate_at() const
{
    return _plate ? _plate->position() : QPointF();
}

QString BattleScreen::round_text() const
{
    return _round ? _round->property("text").toString() : QString();
}

void BattleScreen::_on_round(int index, int rounds)
{
    if (!_round)
        return;
    // Rounds count from 0 inside and from 1 on the screen, so index 0 of 5 reads "1 / 5". A
    // negative index empties the line.
    const QString text = index < 0
        ? QString()
        : QStringLiteral("%1 %2 / %3").arg(UiKit::text(QStringLiteral("BATTLE_ROUND"))).arg(index + 1).arg(rounds);
    UiKit::show_plain(_round, text);
}

void BattleScreen::frame_step()
{
    if (_turning && _game) {
        // The angle comes from the game clock and not from the frames drawn, so skipped frames
        // cause no drift.
        const double now = _game->now();
        const double turn = PlanetLook::turn_at(now, _spin, _phase);
        _turning->setProperty("eulerRotation", QVector3D(0.0f, float(qRadiansToDegrees(turn)), 0.0f));
        if (_deck)
            PlanetLook::set_deck_spin(_deck, float(PlanetLook::turn_at(now, _deck_spin, _phase)));
    }
    _collect();
    _stage->step();
    // Runs after collecting and stepping, either of which may have ended the last reason for
    // frames.
    _schedule();
    if (_driven && window())
        window()->update();
}

void BattleScreen::_schedule()
{
    const bool busy = _shown && (!_pending.empty() || _turning || _stage->running());
    // Results of builds that outlived a hidden screen still need collecting to free their tasks.
    const bool drain = !_pending.empty();
    const bool want = busy || drain;
    // The driver is touched when the need changes and not on each call, so the callback is not
    // added twice.
    if (want == _driven)
        return;
    _driven = want;
    FrameDriver* driver = FrameDriver::instance();
    if (!driver)
        return;
    if (want) {
        driver->add(FrameDriver::BATTLE, this, [this](double) { frame_step(); });
        // Asks for the first frame; frame_step() asks for each one after it.
        if (window())
            window()->update();
    } else {
        driver->remove(FrameDriver::BATTLE, this);
    }
}
