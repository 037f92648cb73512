// The module and research rows of the buildings list with their layouts, on the real game and
// the fake server's world: what each row shows from its offer and the stocks, which button is
// open and what a closed one says, the orders they send and the state the answers bring, and the
// list drawn in each language at the two window sizes.

#include "core/game_data.h"
#include "core/module_def.h"
#include "core/research_def.h"
#include "core/text_tables.h"
#include "ui/screens/module_row.h"
#include "ui/screens/research_row.h"
#include "ui/screens/screen_layouts.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"
#include "ui/screens/screen_view.h"
#include "ui/screens/screen_world.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// Puts the module and research rows on a real game over a fake server's world and compares what
// they show with the offers, the stocks and the language in use. _start opens the world, loads the
// fixture and adds one row per definition. A test then edits the world or pushes offers, refreshes
// the rows and reads texts, colours and enabled flags by object name. Orders run the other way: a
// press on a button becomes a call on the game, and the request it sends is read from the fake
// server's record. Rows, window and world are shared members, so cleanup takes them down in a
// fixed order after each test.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;
using namespace screen_view;

namespace {
// The macro is a string literal joined to the path at compile time, so the fixture is found in the
// source tree whatever the working directory.
const QString FIXTURE = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/screens/fixtures/rows.qml");
// Parts the thousands in grouped amounts, so 7200 is expected as 7, this character, 200; an
// ordinary space in an expected text would not compare equal.
const QString NBSP = QStringLiteral("\u00A0");

// A price tag's amount and its colour, read inside the tag's own layout.
QString amount_of(QQuickItem* tag)
{
    // findChild looks through the tag's whole subtree, and its result is used at once: the tag
    // must be a price tag that holds an object named Value.
    return tag->findChild<QQuickItem*>(QStringLiteral("Value"))->property("text").toString();
}
QColor ink_of(QQuickItem* tag)
{
    // The property arrives as a QVariant and is converted to QColor so that it compares directly
    // with the UiKit colours.
    return tag->findChild<QQuickItem*>(QStringLiteral("Value"))->property("color").value<QColor>();
}

// The world with an idle science queue, so that research can be ordered.
void science_idle(FakeWorld& world)
{
    // The queue becomes an empty array rather than a missing key, so it keeps its type. A test
    // that starts without this edit finds research closed as busy, which is what the language test
    // expects.
    world.edit_account([](json::object& state) { state["research_queue"] = json::array(); });
}
}

// One object runs the whole suite: Qt Test calls the private slots as tests, while the underscored
// methods above them are helpers it does not call. Members therefore outlive a single test and are
// reset in cleanup.
class TestGuiRows : public QObject {
    Q_OBJECT

    ScreenWorld _w;
    // Owns the loaded scene. Resetting it destroys the window, which is why the raw pointers below
    // must not be used afterwards.
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow* _window = nullptr;
    // Both lists hold plain pointers in the order of the game's definitions, so first() is the row
    // of the first definition.
    QList<ModuleRow*> _modules;
    QList<ResearchRow*> _research;

    // The game on a new world, and the list made as the base screen makes it: one row per
    // definition, in order, each set up and its order connected to the game.
    bool _start(const std::function<void(FakeWorld&)>& before = {})
    {
        // The world comes first because the definitions and the receiver of the rows' signals are
        // taken from its game. The edit in before goes to open, so the rows are made when it is
        // already in place.
        if (!_w.open(before))
            return false;
        _engine = std::make_unique<QQmlApplicationEngine>();
        _window = load_window(*_engine, FIXTURE);
        if (!_window)
            return false;
        Game* game = _w.game.get();
        auto* modules = _window->findChild<QQuickItem*>(QStringLiteral("ModuleList"));
        for (const auto& def : game->data().modules) {
            // A layout that cannot be made as a ModuleRow gives null, which fails the whole start;
            // the tests thus never run on a list with gaps.
            auto* row = ScreenLayouts::make_as<ModuleRow>(QStringLiteral("ModuleRow.qml"), modules);
            if (!row)
                return false;
            // The row learns its definition here, and the lookup by id in _module depends on it.
            row->setup(def);
            // The game is the connection's context object, so the connection ends when either side
            // is destroyed and the captured pointer is not used after the game has gone.
            connect(row, &ModuleRow::build_pressed, game, [game](const QString& id) { game->build(id); });
            _modules << row;
        }
        auto* research = _window->findChild<QQuickItem*>(QStringLiteral("ResearchList"));
        for (const auto& def : game->data().research) {
            auto* row = ScreenLayouts::make_as<ResearchRow>(QStringLiteral("ResearchRow.qml"), research);
            if (!row)
                return false;
            row->setup(def);
            // Only the branch id is handed on: a research order names no base, and the research
            // test checks that on the request itself.
            connect(row, &ResearchRow::research_pressed, game, [game](const QString& id) { game->research(id); });
            _research << row;
        }
        // Drawing a frame lays out the new rows before a test presses or measures them; if it
        // fails, the start counts as failed too.
        return frame(_window);
    }
    // Gives null for an id without a row. The first table test checks for that before it uses the
    // row.
    ModuleRow* _module(const QString& id) const
    {
        for (ModuleRow* row : _modules) {
            if (row->module_id() == id)
                return row;
        }
        return nullptr;
    }
    // Searches the research rows alone, so a branch and a module could carry the same id without
    // being mixed up.
    ResearchRow* _branch(const QString& id) const
    {
        for (ResearchRow* row : _research) {
            if (row->branch_id() == id)
                return row;
        }
        return nullptr;
    }
    // Every row refreshes, as the base screen does at each of its refreshes.
    void _refresh_all()
    {
        for (ModuleRow* row : _modules)
            row->refresh();
        for (ResearchRow* row : _research)
            row->refresh();
    }
    // Scrolls the list so that the control lies on screen, then presses it.
    void _press(QQuickItem* control)
    {
        auto* scroll = _window->findChild<TouchScroll*>(QStringLiteral("Scroll"));
        // The control's top edge measured from the top of the visible area, negative when it lies
        // above. With a scroll of 100 and a top of 650 the new scroll is 100 + 650 - 20 = 730,
        // which aims to put the control 20 below the area's upper edge.
        const qreal top = control->mapToItem(scroll, QPointF(0, 0)).y();
        if (top < 0 || top + control->height() > scroll->height())
            scroll->set_scroll_y(scroll->scroll_y() + int(top) - 20);
        // The scrolled position has to be laid out before the press finds its point. A failure
        // here leaves this helper without pressing and marks the running test as failed.
        QVERIFY(frame(_window));
        press(control);
    }

private slots:
    void initTestCase()
    {
        // Each test destroys its window together with the engine; by default, closing the last
        // window could make the application quit between two tests.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // A row must settle without giving up a layout pass half done.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Polish loop detected")));
        // The expected texts are mostly English, and the language test ends on Ukrainian, so the
        // locale is set anew before each test.
        TextTables::set_locale(QStringLiteral("en"));
    }
    // Runs after a failed test as well, so it must cope with a start that stopped half way. The
    // row pointers go first, then the engine with the scene they point into, and the world last
    // because the rows work with its game.
    void cleanup()
    {
        _modules.clear();
        _research.clear();
        _engine.reset();
        _window = nullptr;
        _w.close();
    }

    void each_module_row_shows_the_selected_bases_offer()
    {
        QVERIFY(_start());
        // The home base holds 500 metal and 300 crystal; drill and power are being built.
        struct Case {
            // An empty effect or needs text stands for two expectations: the line is blank and it
            // is hidden. The loop derives the visibility from the text.
            const char* id;
            QString level;
            QString effect;
            bool open;
            QString button;
            QString needs;
        };
        // The storage at level 1 holds the home base's caps and tells each resource's next cap.
        const double caps_now[] = {10000.0, 8000.0, 5000.0}, caps_next[] = {15000.0, 12000.0, 7500.0};
        // The storage effect has one line per resource, in resource order. It is built here with
        // the same text key and number format as the row, so this case checks values and order;
        // the next test spells out the wording.
        QStringList stores;
        for (int res = 0; res < Quivern::RES_COUNT; ++res)
            stores << UiKit::text("EFFECT_STORE_RES", {UiKit::res_name(res), UiKit::amount(caps_now[res]), UiKit::amount(caps_next[res])});
        // Yields are hourly: 2 a second gives 7200, written in full, and 3 a second gives 10800,
        // shortened to 10.8K. Modules already being built are closed with their own reason, and
        // the level 0 rows here expect no needs line.
        const Case cases[] = {
            {"command", "level 3", "Level ceiling 3 → 4", true, "Upgrade", "Command — ok"},
            {"drill", "level 2", "Yield 7" + NBSP + "200 → 10.8K an hour", false, "Already under construction", "Command — ok"},
            {"power", "level 2", "Energy 2 → 3", false, "Already under construction", "Command — ok"},
            {"storage", "level 1", stores.join('\n'), true, "Upgrade", "Command — ok"},
            {"shipyard", "level 1", "", true, "Upgrade", "Command — ok"},
            {"lab", "level 1", "Queue 1 → 2 · speed ×1.1 → ×1.2", false, "Not enough resources", "Command — ok"},
            {"radar", "level 0", "", false, "Not enough resources", ""},
            {"factory", "level 0", "Batch 0 → 1 · speed ×1.0 → ×1.1", false, "Not enough resources", ""},
        };
        for (const Case& c : cases) {
            ModuleRow* row = _module(c.id);
            // The id serves as the failure message, since the comparisons below do not say which
            // case they belong to; it also stops a null row from being used.
            QVERIFY2(row, c.id);
            // display_name is a text key, not the title itself, so it goes through the active text
            // table first.
            QCOMPARE(text_at(row, "Title"), UiKit::text(_w.game->data().module(c.id)->display_name));
            QCOMPARE(text_at(row, "Level"), c.level);
            QCOMPARE(text_at(row, "Effect"), c.effect);
            // isVisible tells the effective state, so a shown line also needs each of its parents
            // shown. Checking the empty text alone would not notice a blank line that still takes
            // up height.
            QCOMPARE(node(row, "Effect")->isVisible(), !c.effect.isEmpty());
            QCOMPARE(node(row, "Build")->isEnabled(), c.open);
            QCOMPARE(text_at(row, "Build"), c.button);
            QCOMPARE(text_at(row, "Needs"), c.needs);
            QCOMPARE(node(row, "Needs")->isVisible(), !c.needs.isEmpty());
            // No isotope is charged: its tag is hidden.
            QVERIFY(!node(row, "Row/Numbers/Cost/Price2")->isVisible());
        }
        // Lab costs 600 metal and 300 crystal: only the metal is short, and only it turns red.
        ModuleRow* lab = _module("lab");
        // Each price is judged on its own stock. Metal is 100 short with 500 held, while 300
        // crystal held against 300 asked is enough: equality does not count as a shortage, so that
        // tag keeps its resource colour.
        QCOMPARE(amount_of(node(lab, "Row/Numbers/Cost/Price0")), QString("600"));
        QCOMPARE(ink_of(node(lab, "Row/Numbers/Cost/Price0")), UiKit::DANGER);
        QCOMPARE(ink_of(node(lab, "Row/Numbers/Cost/Price1")), UiKit::RES_COLORS[1]);
        QCOMPARE(text_at(lab, "Time"), QString("time 2:00"));
        // The row's own icon, not a price tag's of the same name further in.
        QCOMPARE(node(lab, "Icon")->property("source").toUrl(), UiKit::icon(UiKit::ICON_TAB_BUILDINGS));
        // icon.source is a grouped property; QQmlProperty resolves the dotted path, which
        // QObject::property does not.
        QCOMPARE(QQmlProperty::read(node(lab, "Build"), "icon.source").toUrl(), UiKit::icon(UiKit::ICON_BUILD));
    }

    // effect_text takes just the kind and the offer, so the wording is checked without a world, a
    // window or a row.
    void the_effect_line_words_each_module_kind()
    {
        // Fills in the effect fields alone. The second pair defaults to zero and the caps to empty
        // lists, so a case names just the values its kind needs.
        auto offer = [](double now, double next, double now2 = 0.0, double next2 = 0.0, QVector<double> caps_now = {},
                         QVector<double> caps_next = {}) {
            Offer o;
            o.effect_now = now;
            o.effect_next = next;
            o.effect_now2 = now2;
            o.effect_next2 = next2;
            o.caps_now = caps_now;
            o.caps_next = caps_next;
            return o;
        };
        struct Case {
            Quivern::ModuleKind kind;
            Offer offer;
            QString text;
        };
        // Counts and ceilings are cut, not rounded: 2.9 reads 2 and -0.5 reads 0. Speeds round to
        // one decimal with ties going to the even digit, so 1.75 gives 1.8 where 1.25 gives 1.2.
        const Case cases[] = {
            // Per second on the wire, per hour on the row.
            {Quivern::DRILL, offer(0.5, 0.75), "Yield 1" + NBSP + "800 → 2" + NBSP + "700 an hour"},
            {Quivern::POWER, offer(120.0, 12500.0), "Energy 120 → 12.5K"},
            {Quivern::COMMAND, offer(2.9, -0.5), "Level ceiling 2 → 0"},
            // One decimal as "%.1f" gives it: 1.25 is exact in binary and rounds to the even 1.2.
            {Quivern::FACTORY, offer(2.9, 3.0, 1.04, 1.25), "Batch 2 → 3 · speed ×1.0 → ×1.2"},
            {Quivern::LAB, offer(1.0, 2.0, 1.5, 1.75), "Queue 1 → 2 · speed ×1.5 → ×1.8"},
            {Quivern::STORAGE, offer(5.0, 6.0, 0, 0, {1000, 2000, 3000}, {1500, 2500, 12000}),
                "Metal: 1" + NBSP + "000 → 1" + NBSP + "500\nCrystal: 2" + NBSP + "000 → 2" + NBSP
                    + "500\nIsotope: 3" + NBSP + "000 → 12.0K"},
            // Caps for only two resources in either list: the one-line storage effect.
            {Quivern::STORAGE, offer(5.0, 6.0, 0, 0, {1000, 2000}, {1500, 2500, 12000}), "Storage 5 → 6"},
            {Quivern::STORAGE, offer(5.0, 6.0, 0, 0, {1000, 2000, 3000}, {1500, 2500}), "Storage 5 → 6"},
            {Quivern::SHIPYARD, offer(1, 2), ""},
            {Quivern::RADAR, offer(1, 2), ""},
            {Quivern::DOCK, offer(1, 2), ""},
            // What no whole number holds prints as nothing rather than as a wrapped integer.
            {Quivern::COMMAND, offer(std::nan(""), INFINITY), "Level ceiling 0 → 0"},
        };
        for (const Case& c : cases)
            QCOMPARE(ModuleRow::effect_text(c.kind, c.offer), c.text);
    }

    // The offer's reason is only as fresh as the last price list, while stocks change with time.
    // The test checks both directions: a stale shortage does not close the button, and a real one
    // does.
    void a_funds_reason_alone_never_closes_the_button_but_falling_stocks_do()
    {
        QVERIFY(_start());
        json::object list = _w.world->price_list();
        // offer_in returns a reference into the local list, so the edit is part of what gets
        // pushed. The offer now claims a shortage although the base holds 500 metal and the
        // storage costs 400.
        offer_in(list, "storage", 0)["reason"] = "funds";
        QVERIFY(_w.push_offers(list));
        _refresh_all();
        ModuleRow* storage = _module("storage");
        QVERIFY(node(storage, "Build")->isEnabled());
        QCOMPARE(text_at(storage, "Build"), QString("Upgrade"));

        // Metal drains at 200 a second: a second later 300 are left of the 400 it costs.
        _w.world->edit_account([](json::object& state) {
            // Rates are per second and stand in resource order: metal, crystal, isotope.
            state["bases"].as_array()[0].as_object()["rates"] = json::array{-200.0, 1.0, 0.5};
        });
        QVERIFY(_w.push());
        // The ticks let that second pass in the game, which takes 200 from the 500 metal before
        // the rows look again.
        for (int i = 0; i < 4; ++i)
            _w.tick();
        _refresh_all();
        QVERIFY(!node(storage, "Build")->isEnabled());
        QCOMPARE(text_at(storage, "Build"), QString("Not enough resources"));
        QCOMPARE(ink_of(node(storage, "Row/Numbers/Cost/Price0")), UiKit::DANGER);
        QCOMPARE(ink_of(node(storage, "Row/Numbers/Cost/Price1")), UiKit::RES_COLORS[1]);
    }

    void a_rule_that_refuses_the_offer_says_so_on_the_button()
    {
        // The last two cases expect an open research button, so the science queue has to be idle.
        QVERIFY(_start(science_idle));
        struct Case {
            // The same reason and args go into one module offer and one research offer. In args,
            // need is a module id that the button turns into a name: lab with level 2 reads Needs
            // Laboratory 2.
            const char* reason;
            json::object args;
            bool open;
            QString module_text;
            QString research_text;
        };
        // A reason the rows have no wording for, such as some_new_rule, still closes the button
        // and shows the general refusal. A funds reason is treated like an empty one, because the
        // stocks decide that question.
        const Case cases[] = {
            {"queue_busy", {}, false, "Queue busy", "Research busy"},
            {"requirement", {{"need", "lab"}, {"level", 2}}, false, "Needs Laboratory 2", "Needs Laboratory 2"},
            {"ceiling", {{"need", "command"}, {"level", 4}}, false, "Needs Command 4", "Needs Command 4"},
            {"max_level", {}, false, UiKit::text("REFUSE_MAX_LEVEL"), UiKit::text("REFUSE_MAX_LEVEL")},
            {"some_new_rule", {}, false, UiKit::text("REFUSE_UNAVAILABLE"), UiKit::text("REFUSE_UNAVAILABLE")},
            {"funds", {}, true, "Upgrade", "Research"},
            {"", {}, true, "Upgrade", "Research"},
        };
        for (const Case& c : cases) {
            // A new list for each case keeps the reason and args of the case before from carrying
            // over.
            json::object list = _w.world->price_list();
            // The pointers stay valid because the loop writes inside the two offers and adds
            // nothing to the list that holds them.
            for (json::object* row : {&offer_in(list, "command", 0), &offer_in(list, "industry")}) {
                (*row)["reason"] = c.reason;
                (*row)["args"] = c.args;
            }
            QVERIFY(_w.push_offers(list));
            _refresh_all();
            QCOMPARE(node(_module("command"), "Build")->isEnabled(), c.open);
            QCOMPARE(text_at(_module("command"), "Build"), c.module_text);
            QCOMPARE(node(_branch("industry"), "Take")->isEnabled(), c.open);
            QCOMPARE(text_at(_branch("industry"), "Take"), c.research_text);
        }
    }

    void a_build_sends_the_order_and_the_row_shows_the_answered_state()
    {
        QVERIFY(_start());
        ModuleRow* storage = _module("storage");
        // Checked before the press, since a disabled button would send nothing and the wait below
        // would fail for a less obvious reason.
        QVERIFY(node(storage, "Build")->isEnabled());
        _press(node(storage, "Build"));
        // last gives null until such a request is recorded, so the wait ends on the request itself
        // rather than after a fixed delay.
        QVERIFY(_w.until([this] { return _w.last("build.module") != nullptr; }));
        const FakeRequest* sent = _w.last("build.module");
        QCOMPARE(QString::fromStdString(std::string(sent->params.at("id").as_string())), QString("storage"));
        // to_number accepts whichever integer kind the JSON value was stored as. Zero is the home
        // base, selected from the start.
        QCOMPARE(sent->params.at("base").to_number<int>(), 0);
        // The answer queues the build; the new price list says it is under way.
        QVERIFY(_w.settle());
        _refresh_all();
        QVERIFY(!node(storage, "Build")->isEnabled());
        QCOMPARE(text_at(storage, "Build"), QString("Already under construction"));
        // The new build joins the end of the queue, behind the drill and the power already under
        // construction.
        QCOMPARE(_w.game->base()->queue.last().what, QString("storage"));
    }

    void a_research_sends_the_order_and_the_rows_show_the_busy_science()
    {
        QVERIFY(_start(science_idle));
        ResearchRow* industry = _branch("industry");
        QCOMPARE(text_at(industry, "Level"), QString("level 2"));
        QCOMPARE(amount_of(node(industry, "Box/Cost/Price0")), QString("200"));
        QCOMPARE(text_at(industry, "Time"), QString("time 3:00"));
        QVERIFY(node(industry, "Take")->isEnabled());
        QCOMPARE(QQmlProperty::read(node(industry, "Take"), "icon.source").toUrl(), UiKit::icon(UiKit::ICON_RESEARCH));
        _press(node(industry, "Take"));
        QVERIFY(_w.until([this] { return _w.last("build.research") != nullptr; }));
        QCOMPARE(QString::fromStdString(std::string(_w.last("build.research")->params.at("id").as_string())), QString("industry"));
        // Research belongs to the empire, so the request must lack the key altogether; a base of 0
        // would be wrong too.
        QVERIFY(!_w.last("build.research")->params.contains("base"));
        QVERIFY(_w.settle());
        _refresh_all();
        // A single running research closes the buttons of all branches, not just the one that was
        // ordered.
        for (ResearchRow* row : _research) {
            QVERIFY(!node(row, "Take")->isEnabled());
            QCOMPARE(text_at(row, "Take"), QString("Research busy"));
        }
        QCOMPARE(_w.game->empire().research_queue.last().what, QString("industry"));
    }

    void a_refused_order_leaves_the_rows_as_they_were()
    {
        QVERIFY(_start(science_idle));
        // The spy has to exist before the presses, because it records only the signals sent after
        // it was made.
        QSignalSpy refused(_w.game.get(), &Game::refused);
        // Refusals are set per request name, so both can be prepared at once and each order meets
        // its own.
        _w.world->refuse_next(QStringLiteral("build.module"), QStringLiteral("queue_busy"));
        _w.world->refuse_next(QStringLiteral("build.research"), QStringLiteral("funds"));
        _press(node(_module("command"), "Build"));
        // The second order goes out without waiting for the first refusal, which is why the wait
        // below counts to two.
        _press(node(_branch("recon"), "Take"));
        QVERIFY(_w.until([&refused] { return refused.count() == 2; }));
        // The refusals arrive in the order of the presses. mid(0, 2) compares the kind of order
        // and the reason, and leaves any further argument of the signal out.
        QCOMPARE(refused[0].mid(0, 2), (QVariantList{"module", "queue_busy"}));
        QCOMPARE(refused[1].mid(0, 2), (QVariantList{"research", "funds"}));
        _refresh_all();
        // The refusal is the options screen's to show; the rows show their offers, unchanged.
        QVERIFY(node(_module("command"), "Build")->isEnabled());
        QCOMPARE(text_at(_module("command"), "Build"), QString("Upgrade"));
        QVERIFY(node(_branch("recon"), "Take")->isEnabled());
        QCOMPARE(text_at(_branch("recon"), "Take"), QString("Research"));
    }

    void research_is_judged_by_the_home_base_whichever_base_is_selected()
    {
        QVERIFY(_start(science_idle));
        // The camp holds 10 metal: its module rows are short, research paid at home is not.
        _w.game->select_base(2);
        _refresh_all();
        QCOMPARE(text_at(_module("command"), "Build"), QString("Not enough resources"));
        // The home base's command is at level 3, so level 2 proves that the row has turned to the
        // other base's offer.
        QCOMPARE(text_at(_module("command"), "Level"), QString("level 2"));
        ResearchRow* industry = _branch("industry");
        // Research stays open beside module rows that are short, because its price is held against
        // the home base's stock and not the selected one's.
        QVERIFY(node(industry, "Take")->isEnabled());
        QCOMPARE(ink_of(node(industry, "Box/Cost/Price0")), UiKit::RES_COLORS[0]);

        // Without any base the module rows keep what they showed; research has no payer.
        _w.world->edit_account([](json::object& state) { state["bases"] = json::array(); });
        QVERIFY(_w.push());
        _refresh_all();
        // The camp's values are expected again on purpose: a row that blanked itself or fell back
        // to level 0 without a base would fail here.
        QCOMPARE(text_at(_module("command"), "Level"), QString("level 2"));
        QCOMPARE(text_at(_module("command"), "Build"), QString("Not enough resources"));
        QVERIFY(!node(industry, "Take")->isEnabled());
        QCOMPARE(text_at(industry, "Take"), QString("Not enough resources"));
        QCOMPARE(ink_of(node(industry, "Box/Cost/Price0")), UiKit::RES_COLORS[0]); // no payer, nothing short
    }

    // No refresh is called after a switch, so the rows must redraw from the change of locale
    // itself.
    void a_language_switch_redraws_every_text_of_the_rows()
    {
        QVERIFY(_start());
        TextTables::set_locale(QStringLiteral("ru"));
        ModuleRow* command = _module("command");
        // The expected words are written out instead of being looked up, so a text missing from
        // the table fails just as a row that stayed in English does.
        QCOMPARE(text_at(command, "Title"), QString("Командный центр"));
        QCOMPARE(text_at(command, "Desc"), QString("Сердце базы: его уровень ограничивает уровни остальных строений."));
        QCOMPARE(text_at(command, "Level"), QString("ур. 3"));
        QCOMPARE(text_at(command, "Effect"), QString("Предел уровней 3 → 4"));
        QCOMPARE(text_at(command, "Time"), QString("время 4:00"));
        // The needs line uses a shorter name for the module than the title does.
        QCOMPARE(text_at(command, "Needs"), QString("Командный — есть"));
        QCOMPARE(text_at(command, "Build"), QString("Улучшить"));
        QCOMPARE(text_at(_module("drill"), "Build"), QString("Уже строится"));
        QCOMPARE(text_at(_module("radar"), "Build"), QString("Не хватает ресурсов"));
        ResearchRow* industry = _branch("industry");
        QCOMPARE(text_at(industry, "Title"), QString("Промышленность"));
        QCOMPARE(text_at(industry, "Level"), QString("ур. 2"));
        QCOMPARE(text_at(industry, "Take"), QString("Наука занята"));
        // Switching again from a language other than English shows that the rows also follow a
        // later change, not just the first.
        TextTables::set_locale(QStringLiteral("uk"));
        QCOMPARE(text_at(command, "Title"), QString("Командний центр"));
        QCOMPARE(text_at(industry, "Take"), QString("Наука зайнята"));
    }

    void the_buildings_list_fits_its_room_in_every_language_and_size()
    {
        QVERIFY(_start());
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        // Saving a picture does not create folders. mkpath makes the missing parents too and is
        // content if the folder is already there.
        QDir().mkpath(folder);
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            _window->resize(size);
            for (const QString& language : {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("en")}) {
                TextTables::set_locale(language);
                QVERIFY(frame(_window));
                // New texts can change heights in one layout pass that the next has to place,
                // hence a second frame before anything is measured.
                QVERIFY(frame(_window));
                // The row is 858 wide in the small window and 1026 in the large one, so it gains
                // 168 while the window gains 640.
                QCOMPARE(_modules.first()->width(), size.width() == 1280 ? 872.0 - 14.0 : 1040.0 - 14.0);
                QList<QQuickItem*> rows(_modules.begin(), _modules.end());
                rows.append(QList<QQuickItem*>(_research.begin(), _research.end()));
                // The check is retried for a while, so a row that settles late still passes; the
                // message names the language and the texts that spill.
                for (QQuickItem* row : rows)
                    QTRY_VERIFY2(spills(row).isEmpty(), qPrintable(language + ": " + spills(row).join(" | ")));
                // Ukrainian is measured but not pictured, which leaves four pictures: two
                // languages at two sizes, for example buildings_ru_1280x720.png.
                if (language == QLatin1String("uk"))
                    continue;
                const QString name = QStringLiteral("/buildings_%1_%2x%3.png").arg(language).arg(size.width()).arg(size.height());
                QVERIFY(_window->grabWindow().save(folder + name));
            }
        }
    }
};

// The test class is defined in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestGuiRows)
#include "test_gui_rows.moc"
