// The map screen inside the main scene: the shell shows it and leaves it, with its frame work
// and its motion switched on and off, place requests fly it to a cell, and its Back button leads
// home.

#include "map_fixture.h"

#include "ui/looks/belt_shapes.h"
#include "ui/looks/belt_sky.h"
#include "ui/map/map_hud.h"
#include "ui/map/send_panel.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/layout_nodes.h"

#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
#ifdef QUIVERN_HAS_BATTLE
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
#endif
#ifdef QUIVERN_HAS_SCREENS
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
#endif

class TestGuiMapShell : public QObject {
    Q_OBJECT

private slots:
    void the_shell_shows_the_map_and_leaves_it_still()
    {
        MapFixture f;
        QVERIFY(f.start());
        FrameDriver driver;
        AppRoot* root = f.open_main_scene();
        QVERIFY(root);
        QQuickWindow* window = root->window();
        auto* map = qobject_cast<MapScreen*>(root->screen(AppRoot::MAP));
        QVERIFY(map && map->entered());
        QVERIFY(!map->isVisible() && !map->processing());
        QVERIFY(!driver.has(FrameDriver::MAP, map));
        // Hidden at the start, the map has laid no sky and builds no shapes: the start-up does
        // neither. Its first showing does both, before its first frame.
        QVERIFY(map->built() && !map->dressed());
        QVERIFY(!BeltSky::shared()->dome_of(map->view()));
        QCOMPARE(map->planet_shapes()->started() + map->rock_shapes()->started(), 0);

        // A place link's request: the map is shown, selects what is there and flies to it.
        const auto target = f.game->rock(45);
        root->show_map_at(target->cx, target->cy);
        QCOMPARE(root->current_screen(), int(AppRoot::MAP));
        QVERIFY(map->isVisible() && map->isEnabled() && map->processing());
        QVERIFY(driver.has(FrameDriver::MAP, map));
        QCOMPARE(map->selected(), target);
        QVERIFY(map->camera().is_flying());
        QCOMPARE(map->camera().flight_zoom(), BeltCamera::ZOOM_MIN);
        QVERIFY(map->dressed() && BeltSky::shared()->dome_of(map->view()));
        QVERIFY(map->planet_shapes()->started() > 0 && map->rock_shapes()->started() > 0);
        const QPointF before = map->camera().focus();
        driver.run(0.1);
        QVERIFY(map->camera().focus() != before); // the frame driver flies it

        // The map asks for the base screen: shown, and the map stops where it is.
        emit map->base_requested();
        QCOMPARE(root->current_screen(), int(AppRoot::BASE));
        QVERIFY(!map->isVisible() && !map->processing());
        QVERIFY(!map->camera().is_flying());
        QVERIFY(!driver.has(FrameDriver::MAP, map));
        const QPointF still = map->camera().focus();
        driver.run(0.1);
        QCOMPARE(map->camera().focus(), still);

#ifdef QUIVERN_HAS_SCREENS
        // A place link of the base screen's rows flies the map to its cell; the map's report
        // button opens the report screen, whose back leads to the map and the map's back home.
        QObject* base = root->screen(AppRoot::BASE);
        const auto other = f.game->rock(46);
        QVERIFY(QMetaObject::invokeMethod(base, "place_requested", Q_ARG(int, other->cx), Q_ARG(int, other->cy)));
        QCOMPARE(root->current_screen(), int(AppRoot::MAP));
        QCOMPARE(map->selected(), other);
        QVERIFY(map->camera().is_flying());
        emit map->report_requested(other->id);
        QCOMPARE(root->current_screen(), int(AppRoot::REPORT));
        QVERIFY(!map->processing() && !map->camera().is_flying());
        QVERIFY(QMetaObject::invokeMethod(root->screen(AppRoot::REPORT), "closed"));
        QCOMPARE(root->current_screen(), int(AppRoot::MAP));
        QVERIFY(map->processing());
        emit map->closed();
        QCOMPARE(root->current_screen(), int(AppRoot::BASE));
        QVERIFY(!map->processing());
#endif

        // The player leaves the map by its own Back button: a real click, through the shell's
        // scaling, brings the base screen back.
        root->show_map_at(target->cx, target->cy);
        QCOMPARE(root->current_screen(), int(AppRoot::MAP));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* back = LayoutNodes::find(LayoutNodes::find(map, QStringLiteral("HUD")), QStringLiteral("Top/Back"));
        QVERIFY(back && back->isVisible());
        const QPointF middle = back->mapToScene(QPointF(back->width() / 2.0, back->height() / 2.0));
        QVERIFY(QRectF(QPointF(0, 0), window->size()).contains(middle));
        QTest::mouseClick(window, Qt::LeftButton, {}, middle.toPoint());
        QCOMPARE(root->current_screen(), int(AppRoot::BASE));
        QVERIFY(!map->isVisible() && !map->processing());
        f.close_main_scene();
    }

#ifdef QUIVERN_HAS_SCREENS
    void scout_from_the_report_opens_the_send_panel_for_that_planet()
    {
        MapFixture f;
        f.definitions = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        f.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        QVERIFY(f.start([](FakeBelt& belt) { belt.add_reports_at_every_depth(); }));
        FrameDriver driver;
        AppRoot::GameAccess access;
        access.game = f.game.get();
        access.cell_of_planet = [&f](int planet_id) -> std::optional<QPoint> {
            const auto planet = f.game->rock(planet_id);
            return planet ? std::optional<QPoint>(QPoint(planet->cx, planet->cy)) : std::nullopt;
        };
        AppRoot* root = f.open_main_scene(access);
        QVERIFY(root);
        QQuickWindow* window = root->window();
        auto* map = qobject_cast<MapScreen*>(root->screen(AppRoot::MAP));
        QVERIFY(map && map->entered());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The report of a planet nobody holds, asked from the map.
        const auto target = f.game->rock(5);
        root->show_map_at(target->cx, target->cy);
        emit map->report_requested(target->id);
        QCOMPARE(root->current_screen(), int(AppRoot::REPORT));
        QQuickItem* scout = LayoutNodes::find(root->screen(AppRoot::REPORT), QStringLiteral("Scout"));
        QVERIFY(scout);
        QTRY_VERIFY(scout->isVisible());
        QVERIFY(ScreenStage::click(scout));

        // The map is back at the planet with the panel composed to spy on it.
        QCOMPARE(root->current_screen(), int(AppRoot::MAP));
        QCOMPARE(map->selected(), target);
        auto* hud = qobject_cast<MapHud*>(LayoutNodes::find(map, QStringLiteral("HUD")));
        SendPanel* panel = hud ? hud->send_panel() : nullptr;
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->ask(), int(SendPanel::SPY));
        QCOMPARE(panel->target_id(), target->id);
        QCOMPARE(panel->composition(), (IdCounts{{"scout", 1}}));
        QVERIFY(f.settle());
        QCOMPARE(f.last(QStringLiteral("fleet.plan"))->params.at("planet").to_number<int>(), target->id);

        // Leaving the map closes it at the next tick.
        emit map->closed();
        QVERIFY(f.push_state());
        QVERIFY(!panel->isVisible());
        f.close_main_scene();
    }
#endif
};

QTEST_MAIN(TestGuiMapShell)
#include "test_gui_map_shell.moc"
