// The map screen over the real game on the fake server's belt: the first settle, selection and
// its signals, asteroid wishes across rebuilds, the window it reports, who holds a planet, taps
// through real mouse and touch events, the rebuild inside a camera apply, and the placement passes.

#include "map_fixture.h"

#include "singletons/sfx.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/planet_look.h"
#include "ui/map/belt_asteroid_detail.h"
#include "ui/map/belt_detail.h"
#include "ui/map/belt_picker.h"
#include "ui/map/belt_rings.h"
#include "ui/map/belt_routes.h"
#include "ui/map/map_hud.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"
#include "ui/map/selection_ring.h"
#include "ui/shell/frame_driver.h"

#include <QElapsedTimer>
#include <QPointingDevice>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuick3DObject>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

class TestGuiMapScreen : public QObject {
    Q_OBJECT

    MapFixture _f;
    std::unique_ptr<Sfx> _sfx;

    std::shared_ptr<Planet> planet(int id) const { return _f.game->layer().planet(id); }

    // The first planet of the layer that no base stands on and no other body crowds.
    std::shared_ptr<Planet> lone_planet() const
    {
        for (const auto& p : _f.game->layer().planets) {
            if (p && _f.map->base_of(p.get()) < 0 && p->id > 30)
                return p;
        }
        return nullptr;
    }

    // Frames until the asteroid shapes have landed and the first asteroid is drawn.
    bool rocks_drawn()
    {
        QElapsedTimer waited;
        waited.start();
        while (_f.map->rocks()->key_at(0) == BeltFields::NO_FIELD && waited.elapsed() < 60000) {
            _f.map->frame_step(0.0);
            QTest::qWait(10);
        }
        return _f.map->rocks()->key_at(0) != BeltFields::NO_FIELD;
    }

    // A mouse event of the left button at a window point with its own timestamp, sent at once,
    // so that double clicks and rests are told by the events' times, not the machine's. The
    // second press of a double click comes as a press and then the double-click event.
    void mouse(QEvent::Type type, QPoint at, ulong msec)
    {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            _held = true;
        if (type == QEvent::MouseButtonRelease)
            _held = false;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(at), _f.window->mapToGlobal(QPointF(at)), button,
            _held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(msec);
        QCoreApplication::sendEvent(_f.window.get(), &event);
    }
    bool _held = false;

private slots:
    void init()
    {
        _sfx = std::make_unique<Sfx>(Sfx::Output::NONE);
        QVERIFY(_f.start([](FakeBelt& belt) {
            // A report names a holder of one of the player's own planets and of a foreign one.
            belt.seen = json::array {json::object {{"planet", 3}, {"at", FakeBelt::NOW - 50.0}, {"user", 9}},
                json::object {{"planet", 45}, {"at", FakeBelt::NOW - 40.0}, {"user", 9}},
                json::object {{"planet", 46}, {"at", FakeBelt::NOW - 40.0}, {"user", 0}}};
        }));
    }
    void cleanup()
    {
        _f.close();
        _f.game.reset();
        _sfx.reset();
    }

    void the_first_settle_selects_home_once_without_a_sound()
    {
        QSignalSpy selected(_sfx.get(), &Sfx::played);
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QVERIFY(map->entered() && map->settled());
        const auto home = _f.game->home_planet();
        QVERIFY(home);
        QCOMPARE(map->selected(), home); // the layer's own record, shared
        QCOMPARE(map->camera().focus(), QPointF(home->x, home->y));
        QCOMPARE(selected.count(), 0);
        // Later rebuilds never settle again.
        QSignalSpy planets(map, &MapScreen::planet_selected);
        map->select(nullptr);
        _f.game->watch(50, 60);
        QCOMPARE(planets.count(), 1); // only the select above
        QVERIFY(!map->selected());
    }

    void selection_emits_and_sounds_as_it_moves()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QSignalSpy planets(map, &MapScreen::planet_selected);
        QSignalSpy mines(map, &MapScreen::mine_selected);
        QSignalSpy sounds(_sfx.get(), &Sfx::played);
        const auto home = map->selected();
        QVERIFY(home);
        // Selecting the selected planet again: the signal, no sound.
        map->select(home);
        QCOMPARE(planets.count(), 1);
        QCOMPARE(sounds.count(), 0);
        // An asteroid over the planet: the planet stays underneath, the role is neutral.
        const auto rock = _f.game->layer().mines.first();
        map->select_mine(rock);
        QCOMPARE(mines.count(), 1);
        QCOMPARE(sounds.count(), 1);
        map->select_mine(rock); // the same asteroid: no sound
        QCOMPARE(sounds.count(), 1);
        QCOMPARE(map->selected(), home);
        QCOMPARE(map->selected_mine(), rock);
        QCOMPARE(map->selected_role(), int(MapScreen::NEUTRAL));
        // Selecting the planet again ends the asteroid selection and counts as a move.
        map->select(home);
        QCOMPARE(sounds.count(), 2);
        QVERIFY(!map->selected_mine());
        QCOMPARE(map->selected_role(), int(MapScreen::OWN));
        map->deselect();
        QCOMPARE(planets.count(), 3);
        QVERIFY(planets.last().first().value<std::shared_ptr<Planet>>() == nullptr);
        map->deselect(); // nothing selected: nothing said
        QCOMPARE(planets.count(), 3);
        QCOMPARE(sounds.count(), 2); // a deselect is silent
    }

    void a_wished_asteroid_outside_the_layer_comes_back_with_it()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        // An asteroid alone in its cell, outside the first window.
        std::shared_ptr<Mine> far;
        for (int i = 0; i < _f.game->belt_mines().size(); ++i) {
            const std::shared_ptr<Mine> m = _f.game->belt_mines().value(FakeBelt::FIRST_MINE_ID + i);
            if (m && !_f.game->layer().mine(m->id) && !_f.game->object_at(m->cx, m->cy).planet && m->cx > 35 && m->cx < 65)
                far = m;
        }
        QVERIFY(far);
        const int id = far->id;
        QSignalSpy mines(map, &MapScreen::mine_selected);
        map->focus_cell(far->cx, far->cy);
        QCOMPARE(mines.count(), 1);
        QCOMPARE(map->selected_mine()->id, id);
        QCOMPARE(map->wanted_mine(), id);
        QVERIFY(map->camera().is_flying());
        QCOMPARE(map->camera().flight_zoom(), BeltCamera::ZOOM_MIN);
        // A rebuild without it drops the selection silently and keeps the wish.
        _f.game->watch(0, 61);
        QVERIFY(!map->selected_mine());
        QCOMPARE(mines.count(), 1);
        QCOMPARE(map->wanted_mine(), id);
        // The rebuild that brings it selects it again.
        _f.game->watch(far->cx, 60);
        QVERIFY(_f.game->layer().mine(id));
        QCOMPARE(mines.count(), 2);
        QCOMPARE(map->selected_mine(), _f.game->layer().mine(id));
        QCOMPARE(map->wanted_mine(), -1);
        // An empty cell changes nothing.
        int empty_x = 0;
        while (!_f.game->object_at(empty_x, 7).empty())
            ++empty_x;
        map->focus_cell(empty_x, 7);
        QCOMPARE(map->selected_mine()->id, id);
    }

    void the_window_spans_twice_the_view_in_sectors()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QCOMPARE(map->camera().frame_size(), QSizeF(1280, 720));
        QCOMPARE(_f.game->layer().sector_size, 10.0);
        struct Case {
            double zoom;
            int sectors;
        };
        // 1280 pixels at zoom 60 are about 67 units, twice that 14 sectors: the narrowest
        // window; at zoom 165 about 370 units, still 60; at zoom 1650, 370 sectors.
        for (const Case c : {Case {60.0, 60}, Case {165.0, 60}, Case {1650.0, 370}, Case {400.0, 90}}) {
            map->camera().apply_zoom(c.zoom / map->camera().zoom());
            QCOMPARE(map->camera().zoom(), c.zoom);
            map->apply_camera();
            QVERIFY2(_f.game->belt().watched_width() == c.sectors,
                qPrintable(QString("zoom %1: %2 sectors").arg(c.zoom).arg(_f.game->belt().watched_width())));
            QCOMPARE(_f.game->belt().watched_centre(), int(std::lround(map->camera().focus().x() / 10.0)));
            // The same report again cuts nothing; another width cuts at once.
            const int before = map->rebuilds();
            map->apply_camera();
            QCOMPARE(map->rebuilds(), before);
            _f.game->watch(_f.game->belt().watched_centre(), c.sectors + 1);
            QCOMPARE(map->rebuilds(), before + 1);
        }
    }

    void own_planets_are_never_held_and_roles_follow_owners()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QVERIFY(_f.game->report_of(3) && _f.game->report_of(3)->held());
        const auto& held = map->held_planets();
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first()->id, 45);
        QCOMPARE(map->planet_owner(planet(3).get()), MapScreen::MINE);
        QCOMPARE(map->planet_owner(_f.game->rock(45).get()), MapScreen::FOREIGN);
        QCOMPARE(map->planet_owner(_f.game->rock(46).get()), MapScreen::NONE);
        QCOMPARE(map->planet_owner(nullptr), MapScreen::NONE);
        const auto& occupied = map->occupied_planets();
        QCOMPARE(occupied.size(), 3);
        QCOMPARE(occupied[0]->id, 3);
        QCOMPARE(map->base_of(planet(12).get()), 1);
    }

    void taps_arrive_as_mouse_clicks_and_touches()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        map->camera().apply_zoom(0.5);
        map->apply_camera();
        const auto target = lone_planet();
        QVERIFY(target);
        map->focus_on(target->x, target->y);
        map->frame_step(0.0);
        QSignalSpy planets(map, &MapScreen::planet_selected);
        QTest::mouseClick(_f.window.get(), Qt::LeftButton, {}, _f.window_point({target->x, target->y}));
        QCOMPARE(planets.count(), 1);
        QCOMPARE(map->selected(), target);
        QVERIFY(map->camera().is_flying()); // flies there at the current zoom
        // A touch in empty space far from every body deselects.
        map->stop_motion();
        QPointingDevice* screen = QTest::createTouchDevice();
        QPoint empty(-1, -1);
        for (int y = 40; y < 700 && empty.x() < 0; y += 20) {
            for (int x = 40; x < 1240 && empty.x() < 0; x += 20) {
                const auto at = map->camera().belt_point_at(map->view_point(QPointF(x, y)));
                if (at && BeltPicker::at(_f.game->layer(), *at, MapScreen::PICK_PIXELS * map->camera().world_per_pixel()).empty())
                    empty = QPoint(x, y);
            }
        }
        QVERIFY(empty.x() >= 0);
        QTest::touchEvent(_f.window.get(), screen).press(0, empty);
        QTest::touchEvent(_f.window.get(), screen).release(0, empty);
        QVERIFY(!map->selected());
        QCOMPARE(planets.count(), 2);
        QVERIFY(planets.last().first().value<std::shared_ptr<Planet>>() == nullptr);
        // A touch on the planet selects it again; a drag past the slop is no tap but a pan.
        const QPoint on = _f.window_point({target->x, target->y});
        QTest::touchEvent(_f.window.get(), screen).press(0, on);
        QTest::touchEvent(_f.window.get(), screen).release(0, on);
        QCOMPARE(map->selected(), target);
        const QPointF focus = map->camera().focus();
        planets.clear();
        QTest::touchEvent(_f.window.get(), screen).press(0, on);
        QTest::touchEvent(_f.window.get(), screen).move(0, on + QPoint(40, 0));
        QTest::touchEvent(_f.window.get(), screen).release(0, on + QPoint(40, 0));
        QCOMPARE(planets.count(), 0);
        QVERIFY(map->camera().focus().x() < focus.x()); // the belt followed the finger
        // A double click on an own base asks for the base screen.
        map->stop_motion();
        const auto base = planet(12);
        map->focus_on(base->x, base->y);
        QSignalSpy bases(map, &MapScreen::base_requested);
        QTest::mouseDClick(_f.window.get(), Qt::LeftButton, {}, _f.window_point({base->x, base->y}));
        QCOMPARE(bases.count(), 1);
        QCOMPARE(_f.game->selected_base(), 1);
    }

    void a_double_click_off_centre_opens_the_base_the_first_click_picked()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        const auto base = planet(12);
        QVERIFY(base && map->base_of(base.get()) == 1);
        // The base stands well right of the centre: the first click flies the view onto it.
        map->focus_on(base->x - 60.0, base->y);
        map->frame_step(0.0);
        const QPoint on = _f.window_point({base->x, base->y});
        QSignalSpy bases(map, &MapScreen::base_requested);
        ulong msec = 100000;
        mouse(QEvent::MouseButtonPress, on, msec);
        mouse(QEvent::MouseButtonRelease, on, msec += 40);
        QCOMPARE(map->selected(), base);
        QVERIFY(map->camera().is_flying());
        for (int i = 0; i < 10; ++i)
            map->frame_step(1.0 / 60.0);
        // The view has moved: the second click lands where the base was, on empty belt now.
        const auto under = map->camera().belt_point_at(map->view()->mapFromScene(QPointF(on)));
        QVERIFY(under);
        QVERIFY(BeltPicker::at(_f.game->layer(), *under, MapScreen::PICK_PIXELS * map->camera().world_per_pixel()).planet != base);
        mouse(QEvent::MouseButtonPress, on, msec += 120);
        mouse(QEvent::MouseButtonDblClick, on, msec);
        mouse(QEvent::MouseButtonRelease, on, msec += 40);
        QCOMPARE(bases.count(), 1);
        QCOMPARE(_f.game->selected_base(), 1);
        QCOMPARE(map->selected(), base);
    }

    void a_drag_held_still_before_release_leaves_the_belt_at_rest()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        const QPoint from(640, 360);
        ulong msec = 200000;
        for (const bool rests : {false, true}) {
            map->stop_motion();
            mouse(QEvent::MouseButtonPress, from, msec += 1000);
            mouse(QEvent::MouseMove, from + QPoint(30, 0), msec += 16);
            mouse(QEvent::MouseMove, from + QPoint(60, 0), msec += 16);
            mouse(QEvent::MouseButtonRelease, from + QPoint(60, 0), msec += rests ? 300 : 10);
            QCOMPARE(map->camera().drift().isNull(), rests);
        }
    }

    void a_home_far_outside_the_board_is_drawn_from_the_first_frame()
    {
        _f.close();
        _f.game.reset();
        QVERIFY(_f.start([](FakeBelt& belt) {
            // Planet 3 carries the first base; its row claims an x far beyond the board.
            belt.rocks[2].as_object()["x"] = 1e300;
        }));
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        const auto home = _f.game->home_planet();
        QVERIFY(home && map->settled());
        const double width = _f.game->layer().width;
        QVERIFY(map->camera().focus().x() >= 0.0 && map->camera().focus().x() < width);
        // The home planet and its neighbours are placed within the view, at finite places.
        const QRectF view = map->camera().view_rect();
        const int at = int(_f.game->layer().planets.indexOf(home));
        QVERIFY(at >= 0);
        QVERIFY(view.contains(QPointF(map->planet_placed_x()[at], home->y)));
        const BodyInstances::Instance* drawn = map->grounds()->instance(at);
        QVERIFY(drawn && std::isfinite(drawn->transform(0, 3)) && drawn->transform(0, 0) > 0.0f);
        int shown = 0;
        for (const double x : map->planet_placed_x()) {
            QVERIFY(std::isfinite(x));
            shown += view.left() <= x && x <= view.right();
        }
        QVERIFY(shown > 3);
    }

    void the_top_bar_leads_back_and_lets_the_belt_be_dragged_under_it()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        auto* hud = qobject_cast<MapHud*>(LayoutNodes::find(map, QStringLiteral("HUD")));
        QVERIFY(hud && hud->bound());
        QQuickItem* back = LayoutNodes::find(hud, QStringLiteral("Top/Back"));
        QQuickItem* plate = LayoutNodes::find(hud, QStringLiteral("Top/Address"));
        QQuickItem* value = LayoutNodes::find(hud, QStringLiteral("Top/Address/Row/Value"));
        QVERIFY(back && plate && value);
        QCOMPARE(value->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(QQmlProperty::read(back, QStringLiteral("icon.source")).toUrl(), UiKit::icon(UiKit::ICON_BACK));
        const QString word = back->property("text").toString();
        QVERIFY(!word.isEmpty() && word != QStringLiteral("MAP_BACK"));
        map->frame_step(0.0);

        // A click on Back leaves the map, and is no tap on the belt beneath it.
        QSignalSpy closed(map, &MapScreen::closed);
        QSignalSpy planets(map, &MapScreen::planet_selected);
        const auto before = map->selected();
        const QPoint on_back = back->mapToScene(QPointF(back->width() / 2.0, back->height() / 2.0)).toPoint();
        QTest::mouseClick(_f.window.get(), Qt::LeftButton, {}, on_back);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(planets.count(), 0);
        QCOMPARE(map->selected(), before);

        // A drag that starts on the belt plate pans the belt: the plate lets the pointer through,
        // by mouse and by touch alike.
        map->stop_motion();
        const QPoint on_plate = plate->mapToScene(QPointF(plate->width() / 2.0, plate->height() / 2.0)).toPoint();
        QPointF focus = map->camera().focus();
        QTest::mousePress(_f.window.get(), Qt::LeftButton, {}, on_plate);
        QTest::mouseMove(_f.window.get(), on_plate + QPoint(20, 20));
        QTest::mouseMove(_f.window.get(), on_plate + QPoint(60, 60));
        QTest::mouseRelease(_f.window.get(), Qt::LeftButton, {}, on_plate + QPoint(60, 60));
        QVERIFY(map->camera().focus().x() < focus.x());
        map->stop_motion();
        focus = map->camera().focus();
        QPointingDevice* screen = QTest::createTouchDevice();
        QTest::touchEvent(_f.window.get(), screen).press(0, on_plate);
        QTest::touchEvent(_f.window.get(), screen).move(0, on_plate + QPoint(60, 60));
        QTest::touchEvent(_f.window.get(), screen).release(0, on_plate + QPoint(60, 60));
        QVERIFY(map->camera().focus().x() < focus.x());
        QCOMPARE(closed.count(), 1);
    }

    void a_rebuild_inside_a_camera_apply_finishes_on_the_newest_layer()
    {
        // The screen made before any belt: the first settle happens inside the rebuild that
        // the game's first layer sets off, and its own camera apply cuts the layer again.
        _f.game.reset();
        QVERIFY(_f.show());
        QVERIFY(!_f.map->entered());
        QVERIFY(_f.start());
        // The game's window far from home: the settle's own report must cut the layer again.
        _f.game->watch(50, 60);
        _f.map->set_game(_f.game.get());
        MapScreen* map = _f.map;
        QVERIFY(map->settled());
        QVERIFY(map->rebuilds() >= 2);
        QCOMPARE(map->slotted_layer(), _f.game->layer_ptr());
        QCOMPARE(map->planet_placed_x().size(), _f.game->layer().planets.size());
        // A jump half a belt away: the report inside the apply rebuilds at once, and the rest of
        // the apply and the next frame work on the new layer.
        const int before = map->rebuilds();
        map->focus_on(500.0, 40.0);
        QVERIFY(map->rebuilds() > before);
        QCOMPARE(map->camera().layer(), _f.game->layer_ptr().get());
        QCOMPARE(map->slotted_layer(), _f.game->layer_ptr());
        map->frame_step(1.0 / 60.0);
        for (int i = 0; i < _f.game->layer().planets.size(); ++i)
            QCOMPARE(map->planet_placed_x()[i], map->camera().near_x(_f.game->layer().planets[i]->x));
    }

    void placement_passes_use_nan_and_infinity()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QVERIFY(rocks_drawn());
        const auto staged_where_they_belong = [&](const char* when) {
            const Layer& layer = _f.game->layer();
            for (int i = 0; i < layer.planets.size(); ++i) {
                const double x = map->camera().near_x(layer.planets[i]->x);
                QVERIFY2(map->planet_placed_x()[i] == x, when);
                const auto* one = map->grounds()->instance(i);
                QVERIFY2(one && one->transform(0, 3) == float(x), when);
                // A planet the near detail draws keeps its far copy at scale 0.
                const bool near = map->detail()->draws(layer.planets[i]->id);
                QVERIFY2(one->transform(0, 0) == (near ? 0.0f : float(layer.planet_radius(layer.planets[i]->size))), when);
            }
            for (int i = 0; i < layer.mines.size(); ++i) {
                if (map->rocks()->key_at(i) == BeltFields::NO_FIELD)
                    continue;
                const double x = map->camera().near_x(layer.mines[i]->x);
                QVERIFY2(map->rock_placed_x()[i] == x, when);
                QVERIFY2(map->rocks()->instance(i)->transform(0, 3) == float(x), when);
                QVERIFY2(map->rocks()->instance(i)->transform(0, 0) > 0.0f || map->rock_detail()->draws(i), when);
            }
        };
        // A rebuild with the camera still: slotting blanked every instance, and only because the
        // placed x are NaN (equal to nothing) and the last passes INF does every body stand again.
        const double focus = map->camera().focus().x();
        map->rebuild();
        QCOMPARE(map->planet_pass_x(), focus);
        QCOMPARE(map->rock_pass_x(), focus);
        staged_where_they_belong("after a rebuild");
        // A pass with the focus where the last one was writes nothing.
        map->grounds()->set_transform(0, {1.0f, 2.0f, 3.0f}, 7.0f);
        map->place_planets();
        QCOMPARE(map->grounds()->instance(0)->transform(0, 3), 1.0f);
        // Across the seam, from just below the width to just above 0 without a report: each
        // body either keeps its copy or drops by the width, and the picture is the same.
        map->focus_on(999.0, 40.0);
        map->frame_step(0.0);
        const QVector<double> before = map->planet_placed_x();
        const double width = _f.game->layer().width;
        map->camera().move_focus({2.0, 0.0});
        QCOMPARE(map->camera().focus().x(), 1.0);
        map->place_planets();
        int dropped = 0;
        for (int i = 0; i < before.size(); ++i) {
            const double now = map->planet_placed_x()[i];
            QVERIFY(now == before[i] || now == before[i] - width);
            dropped += now != before[i];
        }
        QVERIFY(dropped > before.size() / 2);
        staged_where_they_belong("across the seam");
    }

    void the_view_draws_at_the_windows_pixels_under_the_shells_scaling()
    {
        QVERIFY(_f.show({1280, 720}));
        MapScreen* map = _f.map;
        // The shell lays screens out at a base size and scales them to the window.
        _f.window->setResizeMode(QQuickView::SizeViewToRootObject);
        map->setTransformOrigin(QQuickItem::TopLeft);
        map->setSize({1280.0 / 1.5, 720.0 / 1.5});
        map->setScale(1.5);
        map->frame_step(0.0);
        QCOMPARE(map->view()->size(), QSizeF(1280, 720));
        QCOMPARE(map->camera().frame_size(), QSizeF(1280, 720));
        QCOMPARE(map->view()->mapToScene(QPointF(1280, 720)), QPointF(1280, 720));
        // A point of the screen's own (base) coordinates is a window pixel of the view.
        QCOMPARE(map->view_point(QPointF(100, 50)), QPointF(150, 75));
    }

    void shapes_land_in_place_and_rocks_turn_on_the_server_clock()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        const Layer& layer = _f.game->layer();
        // Planet index of a planet with a ground look (ground 1 to 4 in the fake belt).
        int shaped = -1;
        for (int i = 0; i < layer.planets.size() && shaped < 0; ++i) {
            if (layer.planets[i]->ground > 0)
                shaped = i;
        }
        QVERIFY(shaped >= 0);
        const int ground = layer.planets[shaped]->ground;
        const double placed = map->planet_placed_x()[shaped];
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            map->frame_step(0.0);
            return map->grounds()->key_at(shaped) == map->planet_shapes()->key_of(ground, 0);
        }()), 60000);
        // The frame it landed in: white, in the shape's group, at the same place.
        QCOMPARE(map->planet_placed_x()[shaped], placed);
        QCOMPARE(map->grounds()->instance(shaped)->color, QVector4D(1, 1, 1, 1));
        QCOMPARE(double(map->grounds()->instance(shaped)->transform(0, 3)), double(float(placed)));
        // A planet without a ground look stays the tinted fallback sphere.
        for (int i = 0; i < layer.planets.size(); ++i) {
            if (layer.planets[i]->ground == 0) {
                QCOMPARE(map->grounds()->key_at(i), BeltShapes::GENERIC);
                QVERIFY(map->grounds()->instance(i)->color != QVector4D(1, 1, 1, 1));
                break;
            }
        }
        // A rock's turn, at whatever run time, is the turn of the server clock.
        QVERIFY(rocks_drawn());
        map->frame_step(2.5); // the run's clock moves on, then the rocks are slotted again
        map->rebuild();
        QCOMPARE(map->run_seconds(), 2.5);
        const Mine& rock = *_f.game->layer().mines[0];
        const QVector4D spin = map->rocks()->instance(0)->custom;
        QVERIFY(spin.z() > 0.0f);
        const double turn = PlanetLook::turn_at(_f.game->now(), rock.spin_seconds, PlanetLook::phase_of(rock.id));
        const double drawn = std::fmod(double(spin.w()) + double(spin.z()) * map->run_seconds(), 2.0 * M_PI);
        QVERIFY(std::abs(std::remainder(drawn - turn, 2.0 * M_PI)) < 1e-3);
    }

    void the_wheel_zooms_in_steps_and_stops_at_the_ends()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        const QPoint middle(640, 360);
        const auto wheel = [&](int delta) {
            QWheelEvent event(middle, _f.window->mapToGlobal(middle), {}, QPoint(0, delta), Qt::NoButton, {},
                Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(_f.window.get(), &event);
        };
        const double start = map->camera().zoom();
        wheel(120);
        QCOMPARE(map->camera().zoom(), start / BeltCamera::ZOOM_STEP);
        wheel(60); // half a notch waits for the other half
        QCOMPARE(map->camera().zoom(), start / BeltCamera::ZOOM_STEP);
        wheel(60);
        QCOMPARE(map->camera().zoom(), start / BeltCamera::ZOOM_STEP / BeltCamera::ZOOM_STEP);
        for (int i = 0; i < 40; ++i)
            wheel(120);
        QCOMPARE(map->camera().zoom(), BeltCamera::ZOOM_MIN);
        // Halos show in full close up and are gone at the farthest zoom.
        const auto fade = [&] {
            QQuick3DObject* group = map->halos()->buffer_of(map->halos()->keys().value(0, -1));
            QQmlListReference materials(group, "materials");
            return materials.count() > 0 ? materials.at(0)->property("halo_fade").toDouble() : -1.0;
        };
        QCOMPARE(fade(), 1.0);
        for (int i = 0; i < 60; ++i)
            wheel(-120);
        QCOMPARE(map->camera().zoom(), BeltCamera::ZOOM_MAX);
        QCOMPARE(fade(), 0.0);
    }

    void two_fingers_pinch_and_a_still_pair_is_one_tap()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QPointingDevice* screen = QTest::createTouchDevice();
        map->camera().apply_zoom(400.0 / map->camera().zoom());
        // Fingers 100 pixels apart moving to 200: the camera comes twice as close.
        QTest::touchEvent(_f.window.get(), screen).press(0, {540, 360}).press(1, {640, 360});
        QTest::touchEvent(_f.window.get(), screen).stationary(0).move(1, {740, 360});
        // The window hands touch moves over with its next frame.
        _f.window->update();
        QTRY_COMPARE(map->camera().zoom(), 200.0);
        QTest::touchEvent(_f.window.get(), screen).release(0, {540, 360}).release(1, {740, 360});
        QVERIFY(!map->gestures().dragging());
        // Two fingers down and up without moving: one tap where the last one left, no double.
        map->stop_motion();
        const auto target = lone_planet();
        map->focus_on(target->x, target->y);
        map->deselect();
        const QPoint on = _f.window_point({target->x, target->y});
        QSignalSpy bases(map, &MapScreen::base_requested);
        QSignalSpy planets(map, &MapScreen::planet_selected);
        QTest::touchEvent(_f.window.get(), screen).press(0, on + QPoint(300, 200)).press(1, on);
        QTest::touchEvent(_f.window.get(), screen).release(0, on + QPoint(300, 200)).stationary(1);
        QCOMPARE(planets.count(), 0);
        QTest::touchEvent(_f.window.get(), screen).release(1, on);
        QCOMPARE(planets.count(), 1);
        QCOMPARE(map->selected(), target);
        QCOMPARE(bases.count(), 0);
    }

    void rings_mark_the_selection_the_bases_and_the_scans()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QVERIFY(rocks_drawn());
        SelectionRing* look = SelectionRing::shared();
        const auto ring_at = [&](double x, double y) -> const BodyInstances::Instance* {
            for (int i = 0; i < map->rings()->used(); ++i) {
                const auto& one = map->rings()->instance_of(i)->instances().front();
                if (one.transform(0, 3) == float(map->camera().near_x(x)) && one.transform(2, 3) == float(y))
                    return &one;
            }
            return nullptr;
        };
        const auto colour = [](const QColor& c) { return QVector4D(c.redF(), c.greenF(), c.blueF(), c.alphaF()); };
        const auto home = map->selected();
        map->frame_step(0.0);
        // The home planet carries the selection ring, full and pulsing, in the own colour.
        const auto* selected = ring_at(home->x, home->y);
        QVERIFY(selected);
        QCOMPARE(selected->custom.x(), 1.0f);
        QCOMPARE(selected->color, colour(look->ring_color(SelectionRing::OWN, SelectionRing::FULL)));
        int full = 0;
        for (int i = 0; i < map->rings()->used(); ++i)
            full += map->rings()->instance_of(i)->instances().front().custom.x() == 1.0f;
        QCOMPARE(full, 1);
        // An asteroid selected over it takes the selection ring; the planet gets its quiet one.
        const auto rock = _f.game->layer().mines.first();
        map->select_mine(rock);
        map->frame_step(0.0);
        const auto* on_rock = ring_at(rock->x, rock->y);
        QVERIFY(on_rock);
        QCOMPARE(on_rock->custom.x(), 1.0f);
        QCOMPARE(on_rock->color, colour(look->ring_color(SelectionRing::NEUTRAL, SelectionRing::FULL)));
        const auto* quiet = ring_at(home->x, home->y);
        QVERIFY(quiet);
        QCOMPARE(quiet->custom.x(), 0.0f);
        QCOMPARE(quiet->color, colour(look->ring_color(SelectionRing::OWN, SelectionRing::THIN)));
        // Planets named by reports: a held one in the foreign colour, an empty one neutral.
        const auto foreign = _f.game->rock(45);
        const auto empty = _f.game->rock(46);
        map->focus_on(foreign->x, foreign->y);
        map->frame_step(0.0);
        QVERIFY(ring_at(foreign->x, foreign->y));
        QCOMPARE(ring_at(foreign->x, foreign->y)->color, colour(look->ring_color(SelectionRing::FOREIGN, SelectionRing::THIN)));
        if (_f.game->layer().planet(46) && map->is_visible_point({empty->x, empty->y})) {
            QVERIFY(ring_at(empty->x, empty->y));
            QCOMPARE(ring_at(empty->x, empty->y)->color, colour(look->ring_color(SelectionRing::NEUTRAL, SelectionRing::THIN)));
        }
        // Rings of one size and weight share one mesh at a steady zoom; a new zoom makes them anew.
        const int pool = map->rings()->pool_size();
        RingGeometry* mesh = map->rings()->mesh_of(0);
        map->frame_step(0.0);
        QCOMPARE(map->rings()->mesh_of(0), mesh);
        map->rings()->open(map->frame_world_per_pixel());
        map->rings()->put({10.0, 10.0}, 2.0, SelectionRing::OWN, SelectionRing::THIN);
        map->rings()->put({50.0, 30.0}, 2.0, SelectionRing::FOREIGN, SelectionRing::THIN);
        map->rings()->put({50.0, 30.0}, 2.0, SelectionRing::FOREIGN, SelectionRing::FULL);
        map->rings()->close();
        QCOMPARE(map->rings()->mesh_of(0), map->rings()->mesh_of(1));
        QVERIFY(map->rings()->mesh_of(2) != map->rings()->mesh_of(1));
        mesh = map->rings()->mesh_of(0);
        map->camera().apply_zoom(1.5);
        map->apply_camera();
        map->frame_step(0.0);
        map->rings()->open(map->frame_world_per_pixel());
        map->rings()->put({10.0, 10.0}, 2.0, SelectionRing::OWN, SelectionRing::THIN);
        map->rings()->close();
        QVERIFY(map->rings()->mesh_of(0) != mesh);
        // Nothing selected: only quiet rings, and the pool keeps its nodes hidden.
        map->deselect();
        map->frame_step(0.0);
        QCOMPARE(map->rings()->pool_size(), pool);
        for (int i = 0; i < map->rings()->used(); ++i)
            QCOMPARE(map->rings()->instance_of(i)->instances().front().custom.x(), 0.0f);
        QVERIFY(!map->rings()->node(map->rings()->used()) || !map->rings()->node(map->rings()->used())->property("visible").toBool());
    }

    void routes_run_from_home_to_target_in_the_march_colour()
    {
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        map->frame_step(0.0);
        const auto& missions = _f.game->empire().missions;
        QCOMPARE(missions.size(), 2);
        QCOMPARE(map->routes()->size(), 2);
        const Layer& layer = _f.game->layer();
        const double now = _f.game->now();
        for (int i = 0; i < missions.size(); ++i) {
            const Mission& m = *missions[i];
            const auto route = map->route_of(m);
            QVERIFY(route);
            const auto home = layer.planet(_f.game->base(m.base_index)->planet_id);
            // The strip leaves the home planet at its rim.
            QVERIFY(std::abs(layer.distance(home->x, home->y, route->first.x(), route->first.y())
                        - layer.planet_radius(home->size)) < 1e-6);
            QVERIFY(map->routes()->node(i)->property("visible").toBool());
            const auto& strip = map->routes()->instance_of(i)->instances().front();
            const QColor march = UiKit::march_color(int(m.march_kind(now)));
            QCOMPARE(strip.color, QVector4D(float(march.redF()), float(march.greenF()), float(march.blueF()), 0.5f));
            // Its middle stands halfway along the route, at the copy nearest the focus.
            const double dx = layer.delta_x(route->first.x(), route->second.x());
            QCOMPARE(strip.transform(0, 3), float(map->camera().near_x(route->first.x()) + dx / 2.0));
            // The squad's point lies on the route.
            const QPointF at = map->mission_point(m, now);
            QVERIFY(std::isfinite(at.x()) && std::isfinite(at.y()));
        }
        // A mission whose target left the layer has no route and no point.
        Mission lost = *missions[0];
        lost.mine_id = -42;
        QVERIFY(!map->route_of(lost));
        QVERIFY(std::isnan(map->mission_point(lost, now).x()));
    }

    void the_frame_driver_steps_the_map_only_while_it_is_shown()
    {
        FrameDriver driver;
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QStringList order;
        driver.add(FrameDriver::HUD, map, [&](double) { order << "hud"; });
        driver.add(FrameDriver::LINK, _f.game.get(), [&](double) { order << "link"; });
        map->set_processing(true);
        driver.add(FrameDriver::MAP, this, [&](double) { order << "map"; });
        map->camera().set_drift({40.0, 0.0});
        const double x = map->camera().focus().x();
        driver.run(0.1);
        QCOMPARE(order, (QStringList {"link", "map", "hud"}));
        QVERIFY(map->camera().focus().x() != x); // the map's own step glided the camera
        map->set_processing(false);
        QVERIFY(!driver.has(FrameDriver::MAP, map));
        map->camera().set_drift({40.0, 0.0});
        const double still = map->camera().focus().x();
        driver.run(0.1);
        QCOMPARE(map->camera().focus().x(), still); // hidden: no frame work at all
    }
};

QTEST_MAIN(TestGuiMapScreen)
#include "test_gui_map_screen.moc"
