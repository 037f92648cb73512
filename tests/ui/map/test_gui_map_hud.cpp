// The map's overlay over the real game on the fake server: the strip and the wide map with their
// sounds and "ui_cancel", the plates above bases, held and named planets, the fleet badges, the
// info card beside its ring with its reveal and leader line, the taps it answers, and the card's
// variants for each kind of body.

#include "map_fixture.h"

#include "core/empire_state.h"
#include "core/mission.h"
#include "net/layer.h"
#include "singletons/sfx.h"
#include "ui/map/card_reveal.h"
#include "ui/map/card_veil.h"
#include "ui/map/map_hud.h"
#include "ui/map/map_info.h"
#include "ui/map/map_leader.h"
#include "ui/map/march_strip.h"
#include "ui/map/minimap.h"
#include "ui/map/plate_pool.h"
#include "ui/map/send_panel.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QKeyEvent>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <cmath>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

namespace {
constexpr double FRAME = 1.0 / 60.0;
constexpr double START = FakeWorld::START;
}

class TestGuiMapHud : public QObject {
    Q_OBJECT

    MapFixture _f;
    std::unique_ptr<Sfx> _sfx;
    MapHud* _hud = nullptr;

    // The world every case starts from: the project's ships (so that orders can be given and
    // squads have a size), scouting reports and holder records near the home planet.
    bool open(const std::function<void(FakeBelt&)>& edit = {}, QSize size = {1280, 720})
    {
        _f.definitions = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        _f.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        if (!_f.start([edit](FakeBelt& belt) {
                belt.add_reports_at_every_depth();
                // Holders seen 7 h 59 min and 8 h ago; a planet of an alliance member.
                belt.seen.push_back(FakeBelt::report_row(4, 77, START - 100.0));
                belt.seen.push_back(FakeBelt::report_row(6, 78, START - 100.0));
                belt.seen.push_back(FakeBelt::report_row(10, 2, START - 100.0));
                belt.tenants = json::array {
                    json::object {{"planet", 4}, {"user", 77}, {"seen_at", START - (8 * 3600.0 - 60.0)}},
                    json::object {{"planet", 6}, {"user", 78}, {"seen_at", START - 8 * 3600.0}},
                    json::object {{"planet", 10}, {"user", 2}, {"alliance", 1}, {"seen_at", START - 60.0}}};
                if (edit)
                    edit(belt);
            }))
            return false;
        if (!_f.show(size))
            return false;
        _hud = qobject_cast<MapHud*>(LayoutNodes::find(_f.map, QStringLiteral("HUD")));
        return _hud && _hud->bound();
    }

    void frames(int count = 1, double delta = FRAME)
    {
        // Each frame lays the window out after the overlay's step, as a drawn frame does.
        for (int i = 0; i < count; ++i) {
            _f.map->frame_step(delta);
            _hud->frame_step(delta);
            ScreenStage::polish(_f.window->contentItem());
        }
    }
    QQuickItem* node(const QString& path) const { return LayoutNodes::find(_hud, path); }
    QQuickItem* card_node(const QString& name) const { return _hud->info()->node(name); }
    QString card_text(const QString& name) const { return card_node(name)->property("text").toString(); }
    // The card's buttons that show, in the layout's order.
    QStringList shown_orders() const
    {
        QStringList shown;
        for (const char* name : {"Mine", "Scout", "Settle", "Raid", "OpenReport"}) {
            if (card_node(QString::fromLatin1(name))->isVisible())
                shown << QString::fromLatin1(name);
        }
        return shown;
    }
    // Selects a planet of the layer and lets the card's film run to its end.
    void show_card_of(int planet_id)
    {
        const auto planet = _f.game->layer().planet(planet_id);
        QVERIFY2(planet, qPrintable(QString::number(planet_id)));
        _f.map->select(planet);
        _f.map->focus_on(planet->x, planet->y);
        frames(60);
    }
    bool key(int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        press.ignore();
        QCoreApplication::sendEvent(_f.map, &press);
        return press.isAccepted();
    }

private slots:
    void initTestCase() { ScreenStage::start_suite(); }
    void init() { _sfx = std::make_unique<Sfx>(Sfx::Output::NONE); }
    void cleanup()
    {
        _f.close();
        _f.game.reset();
        _sfx.reset();
        _hud = nullptr;
        TextTables::instance().set_locale(QStringLiteral("ru"));
    }

    void the_strip_sits_in_the_bar_and_the_wide_map_opens_and_closes_once()
    {
        QVERIFY(open());
        frames();
        QQuickItem* top = node(QStringLiteral("Top"));
        auto* strip = qobject_cast<Minimap*>(node(QStringLiteral("Minimap")));
        auto* wide = qobject_cast<Minimap*>(node(QStringLiteral("WideMap")));
        QQuickItem* expand = node(QStringLiteral("Expand"));
        auto* marches = qobject_cast<MarchStrip*>(node(QStringLiteral("Marches")));
        QVERIFY(top && strip && wide && expand && marches);
        // Centred in the bar, as tall as it, clear of the belt plate and of Back; Expand just left.
        const double gap = top->property("spacing").toDouble();
        QCOMPARE(strip->height(), top->height());
        QVERIFY(strip->width() > 0.0);
        QCOMPARE(strip->x() + strip->width() / 2.0, _hud->width() / 2.0);
        QCOMPARE(expand->x() + expand->width() + gap, strip->x());
        QQuickItem* back = node(QStringLiteral("Top/Back"));
        QVERIFY(strip->x() + strip->width() <= back->mapToItem(_hud, QPointF(0, 0)).x());
        QVERIFY(expand->x() >= node(QStringLiteral("Top/Address"))->mapToItem(_hud, QPointF(0, 0)).x()
                + node(QStringLiteral("Top/Address"))->width());
        QCOMPARE(marches->y(), top->y() + top->height() + gap);
        QVERIFY(!wide->isVisible());

        QSignalSpy sounds(_sfx.get(), &Sfx::played);
        QVERIFY(_f.map->selected());
        QVERIFY(ScreenStage::click(expand));
        _hud->open_wide(); // already open: no second sound
        QCOMPARE(sounds.count(), 1);
        QVERIFY(wide->isVisible() && !top->isVisible() && !strip->isVisible() && !expand->isVisible());
        QVERIFY(!marches->isVisible());
        QVERIFY(!_f.map->selected());
        // Fitted whole inside the screen, in the belt's proportions, centred.
        const double shape = wide->length_for(1.0);
        const double along = std::min(_hud->width() - 2 * top->x(), (_hud->height() - 2 * top->x()) * shape);
        QCOMPARE(wide->size(), QSizeF(std::floor(along), std::floor(along / shape)));
        QVERIFY(qAbs(wide->x() + wide->width() / 2.0 - _hud->width() / 2.0) <= 1.0);

        // "ui_cancel" closes it with the closing sound; a second one is not the overlay's.
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(sounds.count(), 2);
        QVERIFY(!wide->isVisible() && top->isVisible() && strip->isVisible() && marches->isVisible());
        QVERIFY(!key(Qt::Key_Escape));
        QCOMPARE(sounds.count(), 2);
        _hud->close_wide();
        QCOMPARE(sounds.count(), 2);
    }

    // Stands in for the near-planet detail's labels: these planets, in this order.
    void set_named(const QVector<int>& ids)
    {
        QVector<std::shared_ptr<Planet>> named;
        for (int id : ids)
            named.append(_f.game->layer().planet(id));
        _f.map->set_named_planets(named);
    }
    // Planets 1 to 14, the stretch about the home planet.
    static QVector<int> around_home()
    {
        QVector<int> ids;
        for (int id = 1; id <= 14; ++id)
            ids.append(id);
        return ids;
    }

    // The names shown this frame, by the plate pool's order.
    QStringList shown_names() const
    {
        QStringList names;
        for (int i = 0; i < _hud->name_plates()->size(); ++i) {
            if (_hud->name_plates()->shown(i))
                names << _hud->name_plates()->title(i)->property("text").toString();
        }
        return names;
    }

    void crowded_names_give_way_to_the_plates_placed_before_them()
    {
        // Planets 1 and 2 stand all but on planet 13, as in a clump of the belt; none of the
        // three is a base or held.
        QVERIFY(open([](FakeBelt& belt) {
            for (int i : {0, 1}) {
                json::object& row = belt.rocks[i].as_object();
                row["x"] = belt.rocks[12].as_object().at("x").to_number<double>() + 0.2 * (i + 1);
                row["y"] = belt.rocks[12].as_object().at("y");
            }
        }));
        const Layer& layer = _f.game->layer();
        const auto clump = layer.planet(13);
        const auto name = [&](int id) { return layer.planet(id)->name; };
        _f.map->focus_on(clump->x, clump->y);
        const auto name_in_order = [&](const QVector<int>& ids) {
            set_named(ids);
            frames(2);
        };
        // The detail lists the nearest first: the first of the clump keeps its name.
        name_in_order({5, 13, 1, 2});
        QStringList names = shown_names();
        QVERIFY2(names.contains(name(5)) && names.contains(name(13)), qPrintable(names.join(", ")));
        QVERIFY2(!names.contains(name(1)) && !names.contains(name(2)), qPrintable(names.join(", ")));
        name_in_order({2, 1, 13, 5});
        names = shown_names();
        QVERIFY2(names.contains(name(2)) && names.contains(name(5)), qPrintable(names.join(", ")));
        QVERIFY2(!names.contains(name(1)) && !names.contains(name(13)), qPrintable(names.join(", ")));

        // No name shown covers another plate; bases and held planets never give way.
        name_in_order(around_home());
        QVector<QRectF> others;
        for (PlatePool* pool : {_hud->base_plates(), _hud->held_plates()}) {
            for (int i = 0; i < pool->size(); ++i) {
                if (pool->shown(i))
                    others << pool->rect_of(i);
            }
        }
        QVERIFY(!others.isEmpty());
        PlatePool* plates = _hud->name_plates();
        int shown = 0;
        for (int i = 0; i < plates->size(); ++i) {
            if (!plates->shown(i))
                continue;
            ++shown;
            const QRectF rect = plates->rect_of(i);
            for (const QRectF& other : std::as_const(others))
                QVERIFY2(!rect.intersects(other), qPrintable(plates->title(i)->property("text").toString()));
            others << rect;
        }
        QVERIFY(shown >= 3);
        // Panning on keeps the rule without making a plate.
        const int made = plates->made();
        for (int step = 1; step <= 20; ++step) {
            _f.map->focus_on(clump->x + 0.5 * step, clump->y);
            frames(1);
            names = shown_names();
            QVERIFY(names.count(name(13)) + names.count(name(1)) + names.count(name(2)) <= 1);
        }
        QCOMPARE(plates->made(), made);
    }

    void plates_stand_above_bases_held_and_named_planets()
    {
        // The planet of the player's second base has no name.
        QVERIFY(open([](FakeBelt& belt) { belt.rocks[11].as_object()["name"] = ""; }));
        const auto home = _f.game->layer().planet(3);
        // The near-planet detail labels every planet close by, bases and held ones too.
        set_named(around_home());
        _f.map->focus_on(home->x + 20.0, home->y);
        frames(2);
        MapScreen* map = _f.map;
        const Layer& layer = _f.game->layer();
        PlatePool* bases = _hud->base_plates();
        QCOMPARE(bases->size(), _f.game->empire().bases.size());
        for (int i = 0; i < bases->size(); ++i) {
            const auto planet = layer.planet(_f.game->empire().bases[i]->planet_id);
            if (!planet || !map->is_visible_point({planet->x, planet->y}))
                continue;
            QVERIFY(bases->shown(i));
            const QString expected = planet->name.isEmpty() ? UiKit::base_number(i) : planet->name;
            QCOMPARE(bases->title(i)->property("text").toString(), expected);
            // Centred above the body, its lower edge 14 px above the body's top.
            const QRectF plate = bases->rect_of(i);
            const QPointF at = map->to_screen({planet->x, planet->y});
            QVERIFY(qAbs(plate.center().x() - at.x()) < 0.01);
            QVERIFY(qAbs(plate.bottom() - (at.y() - map->screen_radius(layer.planet_radius(planet->size)) - 14.0)) < 0.01);
        }
        QCOMPARE(bases->title(1)->property("text").toString(), UiKit::base_number(1));
        QCOMPARE(UiKit::base_number(1), UiKit::text(QStringLiteral("BASE_NUMBER"), {QStringLiteral("2")}));

        // Held planets: 7 h 59 min since the holder was seen is active, 8 h idle.
        PlatePool* held = _hud->held_plates();
        QHash<QString, QString> variation;
        for (int i = 0; i < held->size(); ++i) {
            if (held->shown(i))
                variation.insert(held->title(i)->property("text").toString(), held->plate(i)->property("variation").toString());
        }
        QCOMPARE(variation.value(layer.planet(4)->name), MapHud::HELD_ACTIVE);
        QCOMPARE(variation.value(layer.planet(6)->name), MapHud::HELD_IDLE);
        // A planet gets one plate: a base or a held planet is never named again.
        const QStringList names = shown_names();
        QVERIFY(names.contains(layer.planet(5)->name));
        for (int id : {3, 4, 6, 12})
            QVERIFY2(!names.contains(layer.planet(id)->name), qPrintable(QString::number(id)));

        // A tap on a base plate opens that base and leaves the selection alone.
        int shown = -1;
        for (int i = 0; i < bases->size() && shown < 0; ++i)
            shown = bases->shown(i) ? i : -1;
        QVERIFY(shown >= 0);
        const QPointF on_plate = _hud->mapToItem(map, _hud->markers()->mapToItem(_hud, bases->rect_of(shown).center()));
        QCOMPARE(_hud->base_plate_at(on_plate), shown);
        QSignalSpy opened(map, &MapScreen::base_requested);
        const auto selected = map->selected();
        map->tap(map->view()->mapFromItem(map, on_plate), false);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(map->selected(), selected);

        // A steady map makes no plate: the pools only show and hide what they made.
        const int made = _hud->plates_made();
        map->focus_on(home->x + 60.0, home->y);
        frames(2);
        map->focus_on(home->x + 20.0, home->y);
        frames(2);
        QCOMPARE(_hud->plates_made(), made);
        // A plate left alone while nothing moved follows the camera once it moves.
        const auto base_planet = layer.planet(_f.game->empire().bases[shown]->planet_id);
        for (const double step : {0.0, 3.0}) {
            map->focus_on(home->x + 20.0 + step, home->y);
            frames(1);
            const QPointF at = map->to_screen({base_planet->x, base_planet->y});
            QVERIFY(qAbs(bases->rect_of(shown).center().x() - at.x()) < 0.01);
        }
    }

    void a_badge_counts_its_fleet_above_its_squad()
    {
        QVERIFY(open());
        _f.world->edit_account([](json::object& state) {
            json::object& mission = state["missions"].as_array()[1].as_object();
            mission["ships"] = json::object {{"fighter", 7}, {"miner", 5}};
        });
        QVERIFY(_f.push_state());
        MapScreen* map = _f.map;
        const auto& missions = _f.game->empire().missions;
        QCOMPARE(missions[1]->ship_count(), 12);
        QPointF point = map->mission_point(*missions[1], _f.game->now());
        QVERIFY(std::isfinite(point.x()));
        map->focus_on(point.x(), point.y());
        frames(2);
        point = map->mission_point(*missions[1], _f.game->now());
        QVERIFY(_hud->badges()->shown(1));
        QCOMPARE(_hud->badges()->title(1)->property("text").toString(), QStringLiteral("12"));
        const auto* border = qvariant_cast<QQuickItem*>(_hud->badges()->plate(1)->property("background"));
        QCOMPARE(QQmlProperty::read(border, QStringLiteral("border.color")).value<QColor>(),
            UiKit::march_color(int(missions[1]->march_kind(_f.game->now()))));
        const QRectF badge = _hud->badges()->rect_of(1);
        const QPointF at = map->to_screen(point);
        QVERIFY(map->fleet_squad_pixels(*missions[1]) > 0.0);
        QVERIFY(qAbs(badge.center().x() - at.x()) < 0.01);
        QVERIFY(qAbs(badge.bottom() - (at.y() - map->fleet_squad_pixels(*missions[1]) - 8.0)) < 0.01);
        // The badge is the size of its count: a longer count widens it, centred as before.
        const QQuickItem* plate = _hud->badges()->plate(1);
        QCOMPARE(badge.size(), QSizeF(plate->implicitWidth(), plate->implicitHeight()));
        _f.world->edit_account([](json::object& state) {
            state["missions"].as_array()[1].as_object()["ships"] = json::object {{"fighter", 1200}, {"miner", 5}};
        });
        QVERIFY(_f.push_state());
        frames(2);
        QCOMPARE(_hud->badges()->title(1)->property("text").toString(), QStringLiteral("1205"));
        const QRectF wider = _hud->badges()->rect_of(1);
        QVERIFY2(wider.width() > badge.width(), qPrintable(QString::number(wider.width())));
        // The push made the state anew: the missions are read again.
        const auto& pushed = _f.game->empire().missions;
        QVERIFY(qAbs(wider.center().x() - map->to_screen(map->mission_point(*pushed[1], _f.game->now())).x()) < 0.01);
        // A mission without a drawable route has no badge.
        if (!std::isfinite(map->mission_point(*pushed[0], _f.game->now()).x()))
            QVERIFY(!_hud->badges()->shown(0));
    }

    void the_card_reveals_beside_its_ring_and_takes_taps_once_half_shown()
    {
        QVERIFY(open());
        MapScreen* map = _f.map;
        MapInfo* card = _hud->info();
        QVERIFY(card && !card->isVisible());
        const auto planet = _f.game->layer().planet(5);
        map->select(planet);
        map->focus_on(planet->x, planet->y);
        frames(1, 0.0);
        QVERIFY(card->isVisible() && _hud->card_up());
        CardVeil* veil = _hud->veil();
        QVERIFY(veil && veil->is_playing());
        QCOMPARE(veil->objectName(), QStringLiteral("CardVeil"));
        const CardReveal* look = CardReveal::shared();
        // 0.25 s in: the background half shown, the content not yet; a tap on the card still
        // reaches the belt.
        frames(1, 0.25);
        QVERIFY(qFuzzyCompare(card->background()->opacity(), look->panel_alpha(0.25)));
        QCOMPARE(card->box()->opacity(), look->content_alpha(0.25));
        const QPointF centre = _hud->mapToItem(map, card->position() + QPointF(card->width() / 2.0, card->height() / 2.0));
        QCOMPARE(look->panel_alpha(veil->clock()) > 0.5, _hud->info_at(centre));
        frames(1, 0.17);
        QVERIFY(qFuzzyCompare(card->box()->opacity(), look->content_alpha(0.42)));
        QVERIFY(_hud->info_at(centre));
        QVERIFY(!_hud->info_at(centre + QPointF(card->width(), 0.0)));

        // 24 px right of the ring's right edge, level with the body; the leader spans the gap.
        const auto place_check = [&] {
            const QPointF at = map->to_screen({planet->x, planet->y});
            const double edge = map->ring_edge_x({planet->x, planet->y}, _f.game->layer().planet_radius(planet->size));
            QVERIFY(qAbs(card->x() - (edge + MapHud::INFO_GAP)) < 0.01);
            QVERIFY(qAbs(card->y() + card->height() / 2.0 - at.y()) < 0.01);
            QVERIFY(_hud->leader()->isVisible());
            QCOMPARE(_hud->leader()->from(), QPointF(edge, at.y()));
            QCOMPARE(_hud->leader()->to(), QPointF(edge + MapHud::INFO_GAP, at.y()));
            QCOMPARE(_hud->leader()->role(), map->selected_role());
        };
        place_check();
        QCOMPARE(card->size(), QSizeF(card->implicitWidth(), card->implicitHeight()));
        // The same aim again draws nothing anew.
        const int redraws = _hud->leader()->redraws();
        frames(1, 0.0);
        QCOMPARE(_hud->leader()->redraws(), redraws);
        // Near the screen's right edge the card is not pulled back onto the screen.
        map->focus_on(planet->x - 0.45 * map->view_rect().width(), planet->y);
        frames(1, 0.0);
        QVERIFY(card->x() + card->width() > _hud->width());
        place_check();

        // Another body while the card stands: the film starts again from the beginning.
        const auto other = _f.game->layer().planet(7);
        map->select(other);
        map->focus_on(other->x, other->y);
        frames(1, 0.05);
        QVERIFY(veil->clock() <= 0.05 + 1e-9 && veil->is_playing());
        frames(60);
        QVERIFY(!veil->is_playing() && veil->is_shown());
        // No selection: the card plays out, the leader goes at once, the card once the film ends.
        map->deselect();
        frames(1);
        QVERIFY(!_hud->leader()->isVisible());
        QVERIFY(card->isVisible() && veil->is_playing());
        frames(60);
        QVERIFY(!card->isVisible());
        QVERIFY(!_hud->info_at(centre));
    }

    void the_card_shows_what_is_known_of_each_kind_of_body()
    {
        QVERIFY(open([](FakeBelt& belt) {
            // Two scanned asteroids at 14 % and 15 % of their capacity.
            belt.scans = json::array {
                json::object {{"id", FakeBelt::FIRST_MINE_ID + 1}, {"res", 1}, {"capacity", 1000.0}, {"at", START - 60.0}, {"remaining", 140.0}},
                json::object {{"id", FakeBelt::FIRST_MINE_ID + 2}, {"res", 2}, {"capacity", 1000.0}, {"at", START - 60.0}, {"remaining", 150.0}}};
        }));
        MapScreen* map = _f.map;
        QVERIFY2(map->can_compose(MapScreen::ASK_SPY) && map->can_compose(MapScreen::ASK_SETTLE)
                && map->can_compose(MapScreen::ASK_RAID) && map->can_compose(MapScreen::ASK_MINE),
            "the world's bases should be able to send every kind of fleet");

        // An own base: yields from the base itself, no report, no orders.
        show_card_of(3);
        QCOMPARE(card_text("Head"), UiKit::text(QStringLiteral("Планета")));
        QVERIFY(card_node("PlanetFacts")->isVisible() && !card_node("MineFacts")->isVisible());
        QVERIFY(card_node("Yield")->isVisible());
        QVERIFY(!card_node("Report")->isVisible() && !card_node("RowLastSeen")->isVisible());
        QCOMPARE(shown_orders(), QStringList());
        QVERIFY(!card_node("Actions")->isVisible());
        QCOMPARE(card_text("Sun"), QStringLiteral("\u00D7%1").arg(_f.game->base(0)->solar, 0, 'f', 2));

        // A scouted planet nobody holds: Scout, Settle and the report; its sun and drills.
        show_card_of(5);
        QCOMPARE(shown_orders(), (QStringList {"Scout", "Settle", "OpenReport"}));
        QVERIFY(!card_node("Report")->isVisible() && !card_node("RowLastSeen")->isVisible());
        QVERIFY(card_node("Yield")->isVisible());
        QCOMPARE(card_text("Sun"), QStringLiteral("\u00D71.25"));
        QCOMPARE(card_text("YieldMetal"), QStringLiteral("\u221220%"));
        QCOMPARE(card_text("YieldCrystal"), QStringLiteral("\u00D71"));
        QCOMPARE(card_text("YieldIsotope"), QStringLiteral("+20%"));
        QCOMPARE(card_text("Title"), _f.game->layer().planet(5)->name);
        QSignalSpy reports(_hud, &MapHud::report_requested);
        QVERIFY(ScreenStage::click(card_node("OpenReport")));
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.first().first().toInt(), 5);
        // The card's orders open the overlay's send panel for their ask and this planet.
        SendPanel* panel = _hud->send_panel();
        QVERIFY(panel && !panel->isVisible());
        for (const auto& [button, ask] : {std::pair {"Settle", SendPanel::SETTLE}, std::pair {"Scout", SendPanel::SPY}}) {
            QVERIFY(ScreenStage::click(card_node(QString::fromLatin1(button))));
            QVERIFY2(panel->isVisible() && panel->ask() == ask && panel->target_id() == 5, button);
            panel->close();
        }

        // Held and counted: the report block with its counts; a stranger's planet can be raided.
        show_card_of(7);
        QCOMPARE(shown_orders(), (QStringList {"Scout", "Raid", "OpenReport"}));
        QVERIFY(card_node("Report")->isVisible() && card_node("RowLastSeen")->isVisible());
        QCOMPARE(card_text("Command"), UiKit::text(QStringLiteral("ROW_LEVEL"), {QStringLiteral("3")}));
        QCOMPARE(card_text("Fleet"), QStringLiteral("0"));
        QCOMPARE(card_text("StockMetal"), UiKit::amount(1200.0));
        QVERIFY(!card_node("Yield")->isVisible() || card_text("Sun") == QStringLiteral("\u00D71.00"));
        // Graded only: grade words stand for the counts.
        show_card_of(9);
        QCOMPARE(card_text("Command"), UiKit::grade(1));
        QCOMPARE(card_text("Fleet"), UiKit::grade(2));
        QVERIFY(!card_node("Yield")->isVisible()); // its report has no sun
        // An alliance member's planet is never raided.
        show_card_of(10);
        QVERIFY(card_node("Report")->isVisible());
        QVERIFY(!shown_orders().contains(QStringLiteral("Raid")));

        // An asteroid selected over a planet: only Mine and Scout, and its amounts.
        const Layer& layer = _f.game->layer();
        const auto low = layer.mine(FakeBelt::FIRST_MINE_ID + 1);
        const auto plain = layer.mine(FakeBelt::FIRST_MINE_ID + 2);
        QVERIFY(low && plain);
        map->select_mine(low);
        QVERIFY(map->selected());
        QCOMPARE(card_text("Head"), UiKit::text(QStringLiteral("Астероид")));
        QCOMPARE(shown_orders(), (QStringList {"Mine", "Scout"}));
        QVERIFY(!card_node("PlanetFacts")->isVisible() && card_node("MineFacts")->isVisible());
        QVERIFY(card_node("Icon")->isVisible() && card_node("KindLink")->isVisible());
        QCOMPARE(card_text("Title"), UiKit::res_name(1));
        QCOMPARE(card_text("Kind"), UiKit::text(QStringLiteral("ROW_LEVEL"), {QString::number(low->level)}));
        QCOMPARE(card_text("Volume"), UiKit::amount(1000.0));
        QCOMPARE(card_text("Left"), UiKit::amount(140.0));
        const auto warned = [&] {
            return card_node("Left")->property("color").value<QColor>() == Theme::instance()->color_of("NumberSmallWarn", "font_color")
                && QQmlProperty::read(card_node("Bar"), "palette.dark").value<QColor>() == Theme::instance()->color_of("BarWarn", "fill");
        };
        const auto plain_look = [&] {
            return card_node("Left")->property("color").value<QColor>() == Theme::instance()->color_of("NumberSmall", "font_color")
                && QQmlProperty::read(card_node("Bar"), "palette.dark").value<QColor>() == Theme::instance()->color_of("Bar", "fill");
        };
        QVERIFY(warned() && !plain_look());
        QCOMPARE(card_node("Bar")->property("value").toDouble(), 14.0);
        frames(60);
        QVERIFY(ScreenStage::click(card_node("Scout")));
        QVERIFY(panel->isVisible() && panel->ask() == SendPanel::SCOUT && panel->target_id() == low->id);
        panel->close();
        map->select_mine(plain);
        QVERIFY(plain_look() && !warned());
        // Not scanned: its level and address, no icon and no amounts.
        map->select_mine(layer.mine(FakeBelt::FIRST_MINE_ID + 3));
        QCOMPARE(card_text("Title"), UiKit::text(QStringLiteral("Не разведано")));
        QVERIFY(!card_node("Icon")->isVisible() && !card_node("MineFacts")->isVisible());
        QVERIFY(card_node("KindLink")->isVisible());
        // A planet selected again brings the planet card back.
        map->select(layer.planet(5));
        QCOMPARE(card_text("Head"), UiKit::text(QStringLiteral("Планета")));
    }

    void the_frame_driver_runs_the_overlay_after_the_map()
    {
        QVERIFY(open());
        FrameDriver driver;
        _f.map->set_processing(true);
        QVERIFY(driver.has(FrameDriver::MAP, _f.map) && driver.has(FrameDriver::HUD, _hud));
        const auto planet = _f.game->layer().planet(5);
        _f.map->select(planet);
        driver.run(0.0);
        driver.run(0.1);
        QVERIFY(_hud->card_up());
        QVERIFY(qFuzzyCompare(_hud->veil()->clock(), 0.1));
        _f.map->set_processing(false);
        QVERIFY(!driver.has(FrameDriver::HUD, _hud));
        driver.run(0.1);
        QVERIFY(qFuzzyCompare(_hud->veil()->clock(), 0.1));
    }

    void screenshots_of_the_map_with_its_overlay_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            for (const char* language : {"ru", "en", "uk"})
                QTest::addRow("%s %d", language, size.width()) << QString::fromLatin1(language) << size;
        }
    }
    void screenshots_of_the_map_with_its_overlay()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        TextTables::instance().set_locale(language);
        QVERIFY(open({}, size));
        _f.map->set_processing(true);
        // The planets about the home planet carry their names, as the near-planet detail gives them.
        set_named(around_home());
        // No line of the card is cut short, whichever body and language it shows.
        for (int id : {3, 5, 7, 9, 10}) {
            show_card_of(id);
            for (QQuickItem* text : _hud->info()->findChildren<QQuickItem*>()) {
                if (text->inherits("QQuickText") && text->isVisible())
                    QVERIFY2(!text->property("truncated").toBool(), qPrintable(language + ": " + text->property("text").toString()));
            }
        }
        show_card_of(7);
        const QString tail = QStringLiteral("_%1_%2.png").arg(language).arg(size.width());
        const auto shoot = [&](const QString& name) { QVERIFY(!_f.shoot(name + tail).isNull()); };
        shoot(QStringLiteral("map_hud_card_shown"));
        _f.map->select(_f.game->layer().planet(5));
        frames(1, 0.2);
        shoot(QStringLiteral("map_hud_card_revealing"));
        _hud->open_wide();
        // The card plays out as the wide map opens; its veil is gone when the film has run.
        while (_hud->veil()->is_playing())
            frames(1);
        QTRY_VERIFY(!qobject_cast<Minimap*>(node(QStringLiteral("WideMap")))->baking());
        shoot(QStringLiteral("map_hud_wide"));
    }
};

QTEST_MAIN(TestGuiMapHud)
#include "test_gui_map_hud.moc"
