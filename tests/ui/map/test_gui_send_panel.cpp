// The fleet-sending panel over the fake server: opening for each ask with its preselection, the
// line caps, the throttled forecasts while a slider moves, the forecast's lines, sending once,
// a refused send, and answers that arrive after the panel has gone.

#include "map_fixture.h"

#include "core/empire_state.h"
#include "core/mission_plan.h"
#include "core/text_tables.h"
#include "net/mine.h"
#include "net/planet.h"
#include "ui/map/map_hud.h"
#include "ui/map/march_row.h"
#include "ui/map/march_strip.h"
#include "ui/map/send_panel.h"
#include "ui/map/ship_pick.h"
#include "ui/shell/capacity_bar.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/touch_slider.h"
#include "ui/shell/ui_kit.h"

#include <QSignalSpy>
#include <QStyleHints>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

namespace {
constexpr int TARGET_PLANET = 5;
}

class TestGuiSendPanel : public QObject {
    Q_OBJECT

    MapFixture _f;
    SendPanel* _panel = nullptr;
    MapHud* _hud = nullptr;
    // The panel's cooling timer runs on this clock.
    double _clock = 0.0;
    double _cool_until = -1.0;
    int _cools = 0;

    // The home base holds every class, enough to meet the caps; the war cap is 6.
    bool start(QSize size = {1280, 720})
    {
        _f.definitions = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        _f.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        if (!_f.start())
            return false;
        _f.world->edit_account([](json::object& state) {
            state["bases"].as_array()[0].as_object()["ships"] =
                json::object{{"scout", 2}, {"colony", 1}, {"fighter", 5}, {"corvette", 3}, {"hauler", 6}, {"miner", 8}};
            state["march_war"] = 6;
        });
        if (!_f.push_state() || !_f.show(size))
            return false;
        _hud = qobject_cast<MapHud*>(LayoutNodes::find(_f.map, QStringLiteral("HUD")));
        _panel = _hud ? _hud->send_panel() : nullptr;
        if (!_panel)
            return false;
        _panel->set_cooling_timer([this] {
            ++_cools;
            _cool_until = _clock + SendPanel::ESTIMATE_EVERY;
        });
        return true;
    }

    void advance(double seconds)
    {
        _clock += seconds;
        if (_cool_until >= 0.0 && _clock >= _cool_until) {
            _cool_until = -1.0;
            _panel->cooling_over();
        }
    }

    std::shared_ptr<Mine> some_mine() const
    {
        const auto& mines = _f.game->layer().mines;
        return mines.isEmpty() ? nullptr : mines.first();
    }

    // Selects the ask's target on the map and composes through the map, as the card does.
    bool compose(int ask)
    {
        const SendPanel::AskRow* row = SendPanel::ask_row(ask);
        if (row->at == QLatin1String("mine")) {
            const auto mine = some_mine();
            if (!mine)
                return false;
            _f.map->select_mine(mine);
        } else {
            const auto planet = _f.game->rock(TARGET_PLANET);
            if (!planet)
                return false;
            _f.map->select(planet);
        }
        const int before = _panel->forecasts_asked();
        _f.map->compose(ask);
        // The opening asks its forecast at once.
        return _panel->isVisible() && _panel->forecasts_asked() == before + 1;
    }
    // The list takes its height a frame after the opening; a player's press comes after it.
    bool fitted()
    {
        return QTest::qWaitFor([&] { return node("Scroll")->property("minimum_height").toDouble() > 0.0; }, 5000);
    }
    // Waits until every forecast asked has been answered.
    bool answered() { return _f.settle(); }

    QQuickItem* node(const char* name) const { return LayoutNodes::find_optional(_panel, QString::fromLatin1(name)); }
    QString text(const char* name) const { return ScreenStage::text_of(_panel, QString::fromLatin1(name)); }
    QQuickItem* in_row(const QString& id, const char* name) const
    {
        ShipPick* row = _panel->row(id);
        return row ? LayoutNodes::find(row, QString::fromLatin1(name)) : nullptr;
    }
    QMap<QString, int> taken() const
    {
        QMap<QString, int> out;
        for (const auto& row : _panel->rows()) {
            if (row && row->taken() > 0)
                out.insert(row->class_id(), row->taken());
        }
        return out;
    }
    static QMap<QString, int> ships_of(const FakeRequest* request)
    {
        QMap<QString, int> out;
        if (!request || !request->params.contains("ships"))
            return out;
        for (const auto& stack : request->params.at("ships").as_object())
            out.insert(QString::fromUtf8(stack.key().data(), qsizetype(stack.key().size())), int(stack.value().to_number<int>()));
        return out;
    }

private slots:
    void initTestCase()
    {
        ScreenStage::start_suite();
        // A player's presses of one button a moment apart are single presses.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    }

    void cleanup()
    {
        TextTables::set_locale(QStringLiteral("ru"));
        _panel = nullptr;
        _hud = nullptr;
        _cool_until = -1.0;
        _cools = 0;
        _f.close();
        _f.game.reset();
    }

    void each_ask_opens_from_its_base_with_its_preselection_data()
    {
        QTest::addColumn<int>("ask");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("fleet");
        QTest::addColumn<QStringList>("lines");
        // Mining fills the cargo classes in definition order up to the cargo cap of 10; a raid
        // takes the strongest war class first, up to the war cap of 6; the others take one ship.
        QTest::newRow("mine") << int(SendPanel::MINE) << "Вылазка" << "" << QVariantMap{{"hauler", 6}, {"miner", 4}}
                              << QStringList{"RowWork", "CellCargo"};
        QTest::newRow("scout") << int(SendPanel::SCOUT) << "Разведка" << "scout" << QVariantMap{{"scout", 1}}
                               << QStringList{"RowSeen"};
        QTest::newRow("settle") << int(SendPanel::SETTLE) << "Заселение" << "" << QVariantMap{{"colony", 1}}
                                << QStringList{"RowSun"};
        QTest::newRow("spy") << int(SendPanel::SPY) << "Разведка" << "scout" << QVariantMap{{"scout", 1}}
                             << QStringList{"RowSeen"};
        QTest::newRow("raid") << int(SendPanel::RAID) << "Атака" << "attack" << QVariantMap{{"corvette", 3}, {"fighter", 3}}
                              << QStringList{"RowSeen"};
    }
    void each_ask_opens_from_its_base_with_its_preselection()
    {
        QFETCH(int, ask);
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QFETCH(QVariantMap, fleet);
        QFETCH(QStringList, lines);
        QVERIFY(start());
        QVERIFY(_panel->can_send(ask));
        QVERIFY(compose(ask));
        QCOMPARE(_panel->ask(), ask);
        QCOMPARE(_panel->base(), 0);
        QCOMPARE(text("Title"), UiKit::text(title));
        // One row per class at home, in definition order.
        QStringList ids;
        for (const auto& row : _panel->rows())
            ids.append(row->class_id());
        QCOMPARE(ids, (QStringList{"scout", "colony", "fighter", "corvette", "hauler", "miner"}));
        QMap<QString, int> wanted;
        for (auto it = fleet.cbegin(); it != fleet.cend(); ++it)
            wanted.insert(it.key(), it.value().toInt());
        QCOMPARE(taken(), wanted);
        for (const char* line : {"RowWork", "CellCargo", "RowSun", "RowSeen"})
            QCOMPARE(node(line)->isVisible(), lines.contains(QString::fromLatin1(line)));
        // Three bases: a chip each, the panel's own in "QuietOn".
        QVERIFY(node("Bases")->isVisible());
        QStringList chips;
        for (QQuickItem* chip : node("Bases")->childItems()) {
            if (chip->isVisible())
                chips.append(chip->property("variation").toString());
        }
        QCOMPARE(chips, (QStringList{"QuietOn", "Quiet", "Quiet"}));
        // Blank until the forecast lands; the opening asked it for the preselected fleet.
        QCOMPARE(text("Travel"), UiKit::NONE);
        QVERIFY(!node("Send")->isEnabled());
        QVERIFY(answered());
        const FakeRequest* asked = _f.last(QStringLiteral("fleet.plan"));
        QCOMPARE(ships_of(asked), wanted);
        const json::value* sent_kind = asked->params.if_contains("kind");
        QCOMPARE(sent_kind && sent_kind->is_string() ? QString::fromUtf8(sent_kind->get_string().c_str()) : QString(), kind);
        QCOMPARE(text("Travel"), UiKit::duration(300.0));
        QVERIFY(node("Send")->isEnabled());
        QVERIFY(!node("AlertBox")->isVisible());
    }

    void ceilings_follow_the_caps_of_each_line()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::MINE));
        ShipPick* hauler = _panel->row(QStringLiteral("hauler"));
        ShipPick* miner = _panel->row(QStringLiteral("miner"));
        QCOMPARE(hauler->ceiling(), 6);
        QCOMPARE(miner->ceiling(), 4);
        QCOMPARE(text("CargoValue"), QStringLiteral("10 / 10"));
        QCOMPARE(qobject_cast<CapacityBar*>(node("CargoBar"))->taken(), 10);
        // The top of the line shows while it lies above the cap.
        QVERIFY(node("CargoTop")->isVisible());
        QCOMPARE(text("CargoTop"), UiKit::text(QStringLiteral("CAP_TOP"), {QStringLiteral("30")}));
        QVERIFY(!in_row(QStringLiteral("hauler"), "Plus")->isEnabled());
        // Taking four haulers off leaves room for the miners, whose value stays as it was.
        QVERIFY(fitted());
        for (int i = 0; i < 4; ++i)
            QVERIFY(ScreenStage::click(in_row(QStringLiteral("hauler"), "Minus")));
        QCOMPARE(hauler->taken(), 2);
        QCOMPARE(miner->ceiling(), 8);
        QCOMPARE(miner->taken(), 4);
        QCOMPARE(text("CargoValue"), QStringLiteral("6 / 10"));
        QCOMPARE(ScreenStage::text_of(miner, QStringLiteral("Taken")), QStringLiteral("4"));
        // A war class taken counts against the war line only.
        QVERIFY(ScreenStage::click(in_row(QStringLiteral("fighter"), "All")));
        QCOMPARE(_panel->row(QStringLiteral("fighter"))->taken(), 5);
        QCOMPARE(text("WarValue"), QStringLiteral("5 / 6"));
        QCOMPARE(_panel->row(QStringLiteral("corvette"))->ceiling(), 1);
        QCOMPARE(miner->ceiling(), 8);
    }

    void a_line_without_room_shuts_its_rows()
    {
        QVERIFY(start());
        _f.world->edit_account([](json::object& state) { state["march_cargo"] = 0; });
        QVERIFY(_f.push_state());
        QVERIFY(compose(SendPanel::MINE));
        // Nothing can be preselected; the forecast is asked for an empty fleet.
        QVERIFY(taken().isEmpty());
        QVERIFY(ships_of(_f.last(QStringLiteral("fleet.plan"))).isEmpty());
        for (const QString& id : {QStringLiteral("hauler"), QStringLiteral("miner"), QStringLiteral("scout")}) {
            QCOMPARE(_panel->row(id)->property("variation").toString(), QStringLiteral("SendRowOff"));
            QVERIFY(!in_row(id, "Plus")->isEnabled());
            QVERIFY(!in_row(id, "All")->isEnabled());
            QVERIFY(!in_row(id, "Slider")->isEnabled());
        }
        QCOMPARE(_panel->row(QStringLiteral("fighter"))->property("variation").toString(), QStringLiteral("SendRow"));
        // The empty fleet is refused by the forecast: the alert says so and Send stays off.
        QVERIFY(answered());
        QVERIFY(node("AlertBox")->isVisible());
        QCOMPARE(text("Refusal"), UiKit::text(QStringLiteral("REFUSE_NO_SHIPS")));
        QVERIFY(!node("Send")->isEnabled());
    }

    void a_dragged_slider_asks_at_most_once_per_cooling_and_the_let_go_asks_the_final_fleet()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::RAID));
        QVERIFY(answered());
        auto* slider = qobject_cast<TouchSlider*>(in_row(QStringLiteral("fighter"), "Slider"));
        QVERIFY(slider && slider->isEnabled());
        // Fighters: 3 taken of a ceiling of 3 (the corvettes took the rest); free some room.
        QVERIFY(fitted());
        QVERIFY(ScreenStage::click(in_row(QStringLiteral("corvette"), "None")));
        QVERIFY(answered());
        QCOMPARE(_panel->row(QStringLiteral("fighter"))->ceiling(), 5);
        // The cooling that the button's change started is over.
        advance(0.2);
        const int before = _panel->forecasts_asked();
        const int cools = _cools;
        ScreenStage::polish(_f.window->contentItem());
        const auto at = [&](double share) {
            return slider->mapToScene(QPointF(slider->width() * share, slider->height() / 2)).toPoint();
        };
        QTest::mousePress(_f.window.get(), Qt::LeftButton, {}, at(0.02));
        QTRY_VERIFY(_panel->row(QStringLiteral("fighter"))->taken() == 0);
        // The first change asks at once and starts the cooling.
        QCOMPARE(_panel->forecasts_asked(), before + 1);
        QCOMPARE(_cools, cools + 1);
        for (const double share : {0.3, 0.5, 0.7}) {
            QTest::mouseMove(_f.window.get(), at(share));
            advance(0.03);
        }
        QVERIFY(_panel->row(QStringLiteral("fighter"))->taken() > 0);
        // Cooling and waiting: the moves in between went nowhere, not even once answered.
        QCOMPARE(_panel->forecasts_asked(), before + 1);
        QVERIFY(answered());
        QCOMPARE(_panel->forecasts_asked(), before + 1);
        // Once the cooling is over the fleet as it now stands goes out.
        advance(0.05);
        QCOMPARE(_panel->forecasts_asked(), before + 2);
        QVERIFY(answered());
        QCOMPARE(ships_of(_f.last(QStringLiteral("fleet.plan"))).value(QStringLiteral("fighter")),
                 _panel->row(QStringLiteral("fighter"))->taken());
        QTest::mouseMove(_f.window.get(), at(0.98));
        QCOMPARE(_panel->forecasts_asked(), before + 2);
        // Letting go asks for the final fleet straight away, cooling or not.
        QTest::mouseRelease(_f.window.get(), Qt::LeftButton, {}, at(0.98));
        QCOMPARE(_panel->row(QStringLiteral("fighter"))->taken(), 5);
        QCOMPARE(_panel->forecasts_asked(), before + 3);
        QVERIFY(answered());
        QCOMPARE(ships_of(_f.last(QStringLiteral("fleet.plan"))), (QMap<QString, int>{{"fighter", 5}}));
        // Every ask reached the server.
        QCOMPARE(_f.sent(QStringLiteral("fleet.plan")), _panel->forecasts_asked());
    }

    void a_refused_forecast_ends_the_wait()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::RAID));
        QVERIFY(answered());
        _f.world->refuse_next(QStringLiteral("fleet.plan"), QStringLiteral("busy"));
        // A slider's change: one throttled ask, which the server refuses.
        _panel->row(QStringLiteral("corvette"))->choose(2, false);
        QVERIFY(_panel->throttle().waiting());
        QVERIFY(answered());
        QVERIFY(!_panel->throttle().waiting());
        // The next change asks again as soon as the cooling is over.
        advance(0.2);
        const int before = _panel->forecasts_asked();
        _panel->row(QStringLiteral("corvette"))->choose(0, false);
        QCOMPARE(_panel->forecasts_asked(), before + 1);
    }

    void the_forecast_fills_the_lines_data()
    {
        QTest::addColumn<int>("ask");
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QVariantMap>("shown");
        const double now = FakeWorld::START;
        QTest::newRow("mining a known asteroid")
            << int(SendPanel::MINE)
            << QVariantMap{{"travel_seconds", 300.0}, {"mine_seconds", 600.0}, {"cargo_res", 1}, {"cargo_amount", 250.0},
                   {"exhausts_mine", true}, {"fuel", 12.0}, {"speed", 110.0}, {"capacity", 700.0}}
            << QVariantMap{{"Travel", UiKit::duration(300.0)}, {"Work", UiKit::duration(600.0)},
                   {"Cargo", UiKit::amount(250.0)}, {"cargo_variation", "NumberWarn"},
                   {"Speed", UiKit::text("RATE_HOUR", {UiKit::amount(110.0)})}, {"Capacity", UiKit::amount(700.0)},
                   {"Risk", UiKit::NONE}};
        QTest::newRow("mining an unknown asteroid")
            << int(SendPanel::MINE) << QVariantMap{{"mine_seconds", 600.0}, {"cargo_res", -1}}
            << QVariantMap{{"Work", UiKit::NONE}, {"Cargo", UiKit::text("неизвестно")}, {"cargo_variation", "NumberMuted"}};
        QTest::newRow("spying, never seen, risky")
            << int(SendPanel::SPY) << QVariantMap{{"known_at", -1.0}, {"ambush_chance", 0.15}}
            << QVariantMap{{"Seen", UiKit::text("впервые")}, {"Risk", "15%"}, {"risk_danger", true}};
        QTest::newRow("raiding, seen 90 s ago")
            << int(SendPanel::RAID) << QVariantMap{{"known_at", now - 90.0}, {"attack", 48.0}}
            << QVariantMap{{"Seen", UiKit::since(90.0)}, {"Attack", UiKit::amount(48.0)}};
        QTest::newRow("settling, nothing to tell")
            << int(SendPanel::SETTLE) << QVariantMap{{"known_at", 0.0}, {"solar", 1.254}}
            << QVariantMap{{"Sun", QStringLiteral("×1.25")}};
        QTest::newRow("fuel above the stock")
            << int(SendPanel::SETTLE) << QVariantMap{{"fuel", 1e6}}
            << QVariantMap{{"fuel_danger", true}};
        QTest::newRow("all fleets out")
            << int(SendPanel::RAID) << QVariantMap{{"reason", "queue_busy"}}
            << QVariantMap{{"Refusal", UiKit::text("REFUSE_FLEETS_OUT")}, {"send", false}};
        QTest::newRow("a reason without a text")
            << int(SendPanel::RAID) << QVariantMap{{"reason", "no_such_reason"}}
            << QVariantMap{{"Refusal", UiKit::text("REFUSE_UNAVAILABLE")}, {"send", false}};
    }
    void the_forecast_fills_the_lines()
    {
        QFETCH(int, ask);
        QFETCH(QVariantMap, answer);
        QFETCH(QVariantMap, shown);
        QVERIFY(start());
        json::object result;
        for (auto it = answer.cbegin(); it != answer.cend(); ++it) {
            const QVariant& v = it.value();
            if (v.typeId() == QMetaType::QString)
                result[it.key().toStdString()] = v.toString().toStdString();
            else if (v.typeId() == QMetaType::Bool)
                result[it.key().toStdString()] = v.toBool();
            else
                result[it.key().toStdString()] = v.toDouble();
        }
        _f.world->answer_next(QStringLiteral("fleet.plan"), result);
        QVERIFY(compose(ask));
        // Before it lands the fuel need is not known and shows in the isotope colour.
        QVERIFY(text("Fuel").startsWith(UiKit::NONE + QStringLiteral(" / ")));
        QCOMPARE(node("Fuel")->property("color").value<QColor>(), UiKit::res_color(Quivern::ISOTOPE));
        QVERIFY(answered());
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            const QString key = it.key();
            if (key == QLatin1String("cargo_variation"))
                QCOMPARE(node("Cargo")->property("color").value<QColor>(),
                         Theme::instance()->color_of(it.value().toString(), QStringLiteral("font_color")));
            else if (key == QLatin1String("risk_danger"))
                QCOMPARE(node("Risk")->property("color").value<QColor>(), UiKit::DANGER);
            else if (key == QLatin1String("fuel_danger"))
                QCOMPARE(node("Fuel")->property("color").value<QColor>(), UiKit::DANGER);
            else if (key == QLatin1String("send"))
                QCOMPARE(node("Send")->isEnabled(), it.value().toBool());
            else
                QCOMPARE(text(key.toLatin1().constData()), it.value().toString());
        }
        QCOMPARE(node("AlertBox")->isVisible(), answer.contains(QStringLiteral("reason")));
    }

    void a_forecast_for_another_target_or_kind_changes_nothing()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::RAID));
        QVERIFY(answered());
        const QString travel = text("Travel");
        // The same planet asked as a settling is not the raid's answer, yet it ends the wait.
        _f.world->answer_next(QStringLiteral("fleet.plan"), json::object{{"travel_seconds", 9999.0}});
        _f.game->request_colony_plan(TARGET_PLANET, IdCounts{{"colony", 1}}, 0);
        QVERIFY(answered());
        QCOMPARE(_f.game->plan()->asked_kind, QStringLiteral("colony"));
        QCOMPARE(text("Travel"), travel);
        QVERIFY(!_panel->throttle().waiting());
    }

    void send_sends_the_fleet_once_and_the_march_strip_shows_it()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::RAID));
        QVERIFY(answered());
        const int missions = int(_f.game->empire().missions.size());
        QVERIFY(ScreenStage::click(node("Send")));
        // Closed at once, whatever the server answers.
        QVERIFY(!_panel->isVisible());
        QCOMPARE(_panel->ask(), int(SendPanel::NONE));
        QVERIFY(_f.pump([&] { return _f.sent(QStringLiteral("fleet.attack")) == 1; }));
        QCOMPARE(ships_of(_f.last(QStringLiteral("fleet.attack"))), (QMap<QString, int>{{"corvette", 3}, {"fighter", 3}}));
        QCOMPARE(int(_f.last(QStringLiteral("fleet.attack"))->params.at("planet").to_number<int>()), TARGET_PLANET);
        // Opened again and pressed before the first send is answered: nothing more goes out.
        _f.map->compose(SendPanel::RAID);
        _panel->send();
        QCOMPARE(_f.sent(QStringLiteral("fleet.attack")), 1);
        QVERIFY(_f.pump([&] { return int(_f.game->empire().missions.size()) == missions + 1; }));
        QVERIFY(_f.settle());
        QCOMPARE(_f.sent(QStringLiteral("fleet.attack")), 1);
        // The new raid shows in the march strip.
        int sent_id = -1;
        for (const auto& m : _f.game->empire().missions)
            sent_id = std::max(sent_id, m->id);
        auto* strip = qobject_cast<MarchStrip*>(LayoutNodes::find(_hud, QStringLiteral("Marches")));
        // The room the overlay gives the strip below the top bar.
        strip->fit_room(600.0);
        strip->refresh();
        if (strip->shown_rows() < int(_f.game->empire().missions.size()))
            QVERIFY(ScreenStage::click(LayoutNodes::find(strip, QStringLiteral("More"))));
        bool listed = false;
        for (int i = 0; MarchRow* row = strip->row(i); ++i)
            listed = listed || (row->isVisible() && row->mission_id() == sent_id);
        QVERIFY(listed);
        // The last free fleet slot went: no ask can be flown now.
        QVERIFY(!_panel->can_send(SendPanel::RAID));
        QVERIFY(!_f.map->can_compose(SendPanel::SPY));
    }

    void a_refused_send_shows_its_text()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::SPY));
        QVERIFY(answered());
        _f.world->refuse_next(QStringLiteral("fleet.scout"), QStringLiteral("fleets_busy"));
        QVERIFY(ScreenStage::click(node("Send")));
        QVERIFY(!_panel->isVisible());
        QVERIFY(_f.settle());
        // The panel comes back for the same target with the server's reason.
        QVERIFY(_panel->isVisible());
        QCOMPARE(_panel->ask(), int(SendPanel::SPY));
        QCOMPARE(_panel->target_id(), TARGET_PLANET);
        QVERIFY(node("AlertBox")->isVisible());
        QCOMPARE(text("Refusal"), UiKit::text(QStringLiteral("REFUSE_FLEETS_BUSY")));
    }

    void the_cancel_key_and_another_target_close_the_panel()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::MINE));
        QVERIFY(answered());
        const auto mine = some_mine();
        QVERIFY(text("Name").endsWith(QStringLiteral(" ·")));
        QCOMPARE(ScreenStage::node(_panel, QStringLiteral("Place"))->property("address").toString(), mine->address());
        QVERIFY(_f.push_state());
        QVERIFY(_panel->isVisible());
        // The cancel key closes the panel; composing again brings it back.
        _f.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_f.window.get()));
        QTest::keyClick(_f.window.get(), Qt::Key_Escape);
        QVERIFY(!_panel->isVisible());
        QVERIFY(compose(SendPanel::MINE));
        // Another body selected: the next tick closes the panel.
        _f.map->select(_f.game->rock(TARGET_PLANET));
        QVERIFY(_f.push_state());
        QVERIFY(!_panel->isVisible());
        QCOMPARE(_panel->ask(), int(SendPanel::NONE));
        QVERIFY(_panel->rows().isEmpty());
    }

    void answers_after_the_panel_went_touch_nothing()
    {
        QVERIFY(start());
        QVERIFY(compose(SendPanel::RAID));
        QVERIFY(answered());
        // A send and a forecast are on their way when the map and its panel go.
        QVERIFY(ScreenStage::click(node("Send")));
        QVERIFY(compose(SendPanel::RAID));
        _f.close();
        _panel = nullptr;
        QVERIFY(_f.settle());
        QCOMPARE(_f.sent(QStringLiteral("fleet.attack")), 1);
        QCOMPARE(_f.game->empire().missions.size(), 3);
    }

    void screenshots_of_a_forecast_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            for (const char* language : {"ru", "en", "uk"})
                QTest::addRow("%s %d", language, size.width()) << QString::fromLatin1(language) << size;
        }
    }
    void screenshots_of_a_forecast()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QVERIFY(TextTables::set_locale(language));
        QVERIFY(start(size));
        QVERIFY(compose(SendPanel::MINE));
        QVERIFY(answered());
        ScreenStage::polish(_f.window->contentItem());
        // Every line's text fits its box.
        for (const char* name : {"Title", "Travel", "Work", "Cargo", "Fuel", "Risk", "CargoValue", "Speed"}) {
            QQuickItem* label = node(name);
            QVERIFY2(label->property("implicitWidth").toDouble() <= label->width() + 1.0, name);
        }
        // The panel stays inside the window.
        QQuickItem* panel = node("Panel");
        const QRectF box = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(box));
        const QImage shot = _f.shoot(QStringLiteral("send_panel_%1_%2.png").arg(language).arg(size.width()));
        QVERIFY(!shot.isNull());
    }
};

QTEST_MAIN(TestGuiSendPanel)
#include "test_gui_send_panel.moc"
