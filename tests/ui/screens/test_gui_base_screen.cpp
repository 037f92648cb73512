// The base screen with its layout, on the real game object connected to the fake server and
// its world: controls pressed by name, commands read at the server, texts read off the screen.

#include "screen_stage.h"

#include "core/data_paths.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/screens/base_chip.h"
#include "ui/screens/battle_report.h"
#include "ui/screens/summary_pane.h"
#include "ui/screens/tech_pane.h"
#include "ui/screens/base_screen.h"
#include "ui/screens/dock_row.h"
#include "ui/screens/layout_rows.h"
#include "ui/screens/ship_card.h"
#include "ui/screens/ship_row.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <limits>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <memory>

// Builds a whole client for each test, from a fake belt, world and server up to a real Game and a
// window with the screen in it, and drives it by clicks at scene positions. State reaches the
// screen in two ways: through requests the fake world answers, or through push(), which hands an
// edited view straight to the game. The window and screen pointers are good only while the engine
// lives, so a test that wants another window calls load() again. The clock init installs stands
// still, which keeps countdown texts exact. Teardown runs from the screen down to the belt.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

namespace {
// The layout is read from the source tree by its full path, so the test does not depend on the
// directory it is started from.
const QString FIXTURE = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/screens/fixtures/base.qml");

// Returns a reference into the view, good only until the view is moved or its list of bases
// changes. The index has to be one the view holds.
json::object& base_of(json::object& view, std::size_t index)
{
    return view["bases"].as_array()[index].as_object();
}

// The selected base's ship offers in a view that carries its price list.
json::array& ship_offers(json::object& view, std::size_t base = 0)
{
    // The view has to come from priced_view(). In one without a price list, operator[] would add a
    // null under the missing key, and as_array() would then refuse it.
    return view["offers"].as_object()["bases"].as_array()[base].as_object()["ship_offers"].as_array();
}

// Finds an offer by its id in any of the view's offer lists: ships, modules or repairs. The
// reference points into that list, so edits go straight into the view and have to be made before
// the view is pushed away.
json::object& offer_of(json::array& offers, const char* id)
{
    for (json::value& row : offers) {
        if (row.as_object()["id"].as_string() == id)
            return row.as_object();
    }
    // An id without a row gets this empty object, which belongs to no view, so that there is
    // always something to refer to.
    static json::object none;
    return none;
}
}

class TestGuiBaseScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _home;
    // The world holds a plain pointer to it, so cleanup destroys it after the world.
    std::unique_ptr<FakeBelt> _belt;
    // Serves as the server's request handler through a plain pointer and has to outlive the
    // server.
    std::unique_ptr<FakeWorld> _world;
    std::unique_ptr<FakeServer> _server;
    // Owns the client end of the connection. The screen reads it, so the engine goes before it
    // wherever either is replaced.
    std::unique_ptr<Game> _game;
    // Owns the window and everything in it. Resetting it is how a test makes the screen disappear.
    std::unique_ptr<QQmlApplicationEngine> _engine;
    // Borrowed from the engine's root objects, as the screen below is borrowed from the window.
    // Neither is deleted by hand.
    QQuickWindow* _window = nullptr;
    BaseScreen* _screen = nullptr;
    // The game's clock reads this through the function set in init. No test moves it, so a job
    // with four minutes left reads 4:00 however slowly the test runs.
    double _t = FakeWorld::START;

    // Keeps the connection running until the condition holds, and returns false if it gives up. A
    // wait for an answer has to go through this and not through a plain sleep.
    bool pump(const std::function<bool()>& done) { return LinkPump::until(*_game->net(), done); }
    QQuickItem* node(const QString& path) const { return LayoutNodes::find(_screen, path); }
    QString text_of(const QString& path) const { return node(path)->property("text").toString(); }
    static QString text_in(QQuickItem* row, const QString& path)
    {
        QQuickItem* item = LayoutNodes::find(row, path);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    int count_of(const QString& method) const { return int(_server->methods().count(method)); }
    // Walks from the newest request back, so a repeated method gives its latest parameters, and
    // null means it was never sent. That null serves as "not yet" in the waits. The pointer leads
    // into the server's own list, so read it before sending more.
    const FakeRequest* last(const QString& method) const
    {
        const auto& all = _server->requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->method == method)
                return &*it;
        }
        return nullptr;
    }
    // A real click in the middle of a control that is on screen.
    void press(QQuickItem* item)
    {
        // Draws a frame first, so that a control shown by the previous step has its place before
        // its visibility and position are read.
        settle();
        // A failed check here leaves only this helper. The test is marked as failed, but its next
        // statement still runs.
        QVERIFY(item);
        QVERIFY2(item->isVisible() && item->isEnabled(), qPrintable(item->objectName()));
        // A drawn frame may have started before what the last press showed was laid out: on a
        // busy machine the click would land where the button stood before.
        ScreenStage::polish(_window->contentItem());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // A control scrolled out of view can still count as visible in Qt Quick. This check
        // catches it, since a click outside the window would reach nothing.
        QVERIFY2(QRectF(0, 0, _window->width(), _window->height()).contains(centre), qPrintable(item->objectName()));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
    }
    void press(const QString& path) { press(node(path)); }
    // press() draws its frame before the click, so another is needed after it to lay out the pane
    // the click has just opened.
    void show_pane(const char* tab)
    {
        press(QString::fromLatin1(tab));
        settle();
    }
    // One drawn frame, so that the layouts have placed what was just shown.
    void settle()
    {
        // The spy is set up before the update is asked for, so the swap cannot slip by unseen. The
        // wait gives up after two seconds.
        QSignalSpy drawn(_window, &QQuickWindow::frameSwapped);
        _window->update();
        QVERIFY(drawn.wait(2000));
    }
    // The world's view with its price list in it, for a push the test has changed.
    json::object priced_view() const
    {
        // The world leaves the price list out of its views unless told otherwise. The switch goes
        // on for this one copy and off again, so that later answers to the client keep their usual
        // shape.
        _world->set_offers_in_view(true);
        json::object view = _world->view();
        _world->set_offers_in_view(false);
        return view;
    }
    // Goes past the server, so no request is counted for it. The view is taken by value: a test
    // can pass a copy and go on editing its own through references it already holds, or give the
    // view up with std::move.
    void push(json::object view) { _game->take_push(std::make_shared<const json::object>(std::move(view))); }
    // The fleet pane's first ship class chosen with the given stocks and unit cost.
    void choose_with(const char* ship, json::array stocks, json::array cost, double seconds = 60.0,
                     const char* reason = "")
    {
        // The edits are made to a view with prices, since the world's usual view has no offers to
        // change.
        json::object view = priced_view();
        base_of(view, 0)["stocks"] = std::move(stocks);
        json::object& offer = offer_of(ship_offers(view), ship);
        offer["cost"] = std::move(cost);
        offer["seconds"] = seconds;
        offer["reason"] = reason;
        // With the requirements gone, the stocks, the cost and the reason given by the test decide
        // what the screen allows.
        offer.erase("needs");
        // The offer reference above points into this view and must not be used after the move.
        push(std::move(view));
        show_pane("TabFleet");
        press(ship_row(ship)->button());
    }
    // Returns null when no row shows that class. Callers use the result at once, so they ask only
    // for classes on offer.
    ShipRow* ship_row(const QString& id) const
    {
        QQuickItem* list = node("ShipList");
        for (int i = 0; i < LayoutRows::count(list); ++i) {
            auto* row = qobject_cast<ShipRow*>(LayoutRows::at(list, i));
            if (row && row->ship() == id)
                return row;
        }
        return nullptr;
    }
    // Called by init, and again by tests that need another size, another language from the start,
    // or a screen built without a state. It replaces the engine and refills both borrowed
    // pointers.
    void load(int width = 1920, int height = 1080)
    {
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(QStringLiteral("qrc:/"));
        _engine->load(QUrl::fromLocalFile(FIXTURE));
        QCOMPARE(_engine->rootObjects().size(), 1);
        _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
        QVERIFY(_window);
        _window->resize(width, height);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        // Relies on the fixture placing the screen as the first child of the window's content.
        _screen = qobject_cast<BaseScreen*>(_window->contentItem()->childItems().first());
        QVERIFY(_screen);
        // The screen follows the window's width a little later than resize() returns, so this
        // waits for it. A test that measured earlier could read the old layout.
        QTRY_COMPARE(_screen->width(), double(width));
    }
    // Labels on screen whose text is wider than the label and neither elides nor wraps.
    static void overflowing(QQuickItem* node, QStringList& found)
    {
        // A hidden or fully transparent item ends the walk for everything below it, since none of
        // that text can be seen.
        if (!node->isVisible() || node->opacity() == 0.0)
            return;
        // The class is private to Qt Quick, so it is recognised by name and its settings are read
        // as properties.
        if (node->inherits("QQuickText")) {
            const bool elides = node->property("elide").toInt() != int(Qt::ElideNone);
            const bool wraps = node->property("wrapMode").toInt() != 0;
            // For a text that neither wraps nor elides, this is the width it needs in full.
            const double need = node->implicitWidth();
            // A width of zero is passed over, and one pixel of rounding is allowed: a text needing
            // 101 in a label of 100 passes, one needing 101.5 is reported.
            if (!elides && !wraps && node->width() > 0 && need > node->width() + 1.0)
                found << QStringLiteral("%1 \"%2\" %3>%4").arg(node->objectName(), node->property("text").toString()).arg(need).arg(node->width());
        }
        for (QQuickItem* child : node->childItems())
            overflowing(child, found);
    }
    void save_shot(const QString& name)
    {
        // Pictures go to the build tree. mkpath also succeeds when the folder is already there.
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots/base");
        QDir().mkpath(folder);
        QTest::qWait(50);
        QVERIFY(_window->grabWindow().save(folder + "/" + name + ".png"));
    }

private slots:
    void initTestCase()
    {
        // Each test destroys its window while others are still to come, and Qt would otherwise
        // quit the application when the last one closes.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // A layout that needs more polish passes than Qt Quick Layouts allow is left half laid
        // out until something else moves it: every pane must settle without that warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Polish loop detected")));
        // Comes before the game is made, so that nothing kept by an earlier test or by the person
        // running it is read.
        _home = UserHome::fresh();
        TextTables::set_locale(QStringLiteral("en"));
        _t = FakeWorld::START;
        _belt = std::make_unique<FakeBelt>(40, 40, 100);
        // Built from the bottom up: the world needs the belt, the server needs the world as its
        // handler and has to listen before the game connects to its address.
        _world = std::make_unique<FakeWorld>();
        _world->set_belt(_belt.get());
        _server = std::make_unique<FakeServer>();
        _server->set_handler(_world.get());
        QVERIFY(_server->listen());
        _game = std::make_unique<Game>(new NetClient(_server->url(), {}));
        // Set before start(), so that the first state is already timed by the still clock.
        _game->clock().set_unix_seconds([this] { return _t; });
        QVERIFY(_game->start(DataPaths::data_file("game_data.json"), DataPaths::data_file("ships")));
        // The start is over once the mining request has gone out and nothing is left unanswered.
        // The second half alone could already be true before the game has asked for anything.
        QVERIFY(pump([this] { return count_of("world.mining") == 1 && _game->net()->waiting() == 0; }));
        load();
    }
    void cleanup()
    {
        // The screen goes first because it reads the game, then the game before the server it
        // talks to, and the server and the world before what they point to.
        _engine.reset();
        _screen = nullptr;
        _window = nullptr;
        _game.reset();
        _server.reset();
        _world.reset();
        _belt.reset();
        // The language, the settings and the user directory are shared by the whole process, so
        // they are put back for the next test.
        TextTables::set_locale(QStringLiteral("en"));
        Settings::forget();
        DataPaths::set_user_dir({});
    }

    void shows_the_home_base_its_strip_and_its_lines()
    {
        // The pane comes back as a plain int, so the enum value is converted to the same type for
        // the comparison.
        QCOMPARE(_screen->pane(), int(BaseScreen::OVERVIEW));
        QVERIFY(node("SideScroll")->isVisible());
        QVERIFY(!node("FleetScroll")->isVisible());
        QVERIFY(node("Queue")->isVisible());
        QVERIFY(!node("Unseated")->isVisible());
        // One chip per base; the first is chosen and warns of the fleet coming at it.
        QQuickItem* strip = node("BaseList");
        QCOMPARE(LayoutRows::count(strip), 3);
        QCOMPARE(LayoutRows::at(strip, 0)->findChild<QQuickItem*>("Chip")->property("variation").toString(), QString("QuietOn"));
        QCOMPARE(LayoutRows::at(strip, 1)->findChild<QQuickItem*>("Chip")->property("variation").toString(), QString("Quiet"));
        QCOMPARE(LayoutNodes::find(LayoutRows::at(strip, 0), "Doing")->property("color").value<QColor>(), UiKit::DANGER);
        // The home base's lines: the module that finishes first with one more waiting, the
        // first research, the energy, the ship batch under way.
        QCOMPARE(text_of("QueueTitle"), QString("Drill rig → level 3 (+1)").replace("Drill rig", UiKit::text(_game->data().module("drill")->display_name)));
        QCOMPARE(text_of("QueueTime"), QString("4:00"));
        QCOMPARE(text_of("ScienceTitle"), UiKit::text("QUEUE_LEVEL", {UiKit::text(_game->data().branch("warfare")->display_name), "1"}));
        // The first number is the energy made and the second the energy used. 120 covers 90, so
        // the note reads as full and the bar stands at 100.
        QCOMPARE(text_of("EnergyValue"), QString("120 / 90"));
        QCOMPARE(text_of("EnergyNote"), QString("fully covered"));
        QCOMPARE(node("EnergyBar")->property("value").toDouble(), 100.0);
        // One ship of the batch of four is finished, and a minute and a half is left.
        QCOMPARE(text_of("ShipQueue"), UiKit::text("SHIPYARD_BATCH", {UiKit::text("SHIP_FIGHTER").toLower(), "1", "4", "1:30"}));
        QCOMPARE(text_of("RockMetal"), UiKit::multiplier(1.0));
        QCOMPARE(text_of("RockCrystal"), UiKit::multiplier(1.2));
        // Mail: the tab counts the unseen news and its badge shows.
        const int unseen = _game->unseen_events();
        // Checked first, because with nothing unseen the caption and the badge below would prove
        // nothing.
        QVERIFY(unseen > 0);
        QCOMPARE(text_of("TabSummary"), UiKit::text("SUMMARY_UNREAD", {QString::number(unseen)}));
        QVERIFY(node("NewsDot")->isVisible());
        // Two fleets under way; a player of three bases sees where each came from.
        QVERIFY(!node("MissionEmpty")->isVisible());
        QQuickItem* missions = node("MissionList");
        QCOMPARE(LayoutRows::count(missions), 2);
        QVERIFY(LayoutNodes::find(LayoutRows::at(missions, 0), "Arrow")->isVisible());
        // The dock holds the home base's two damaged fighters.
        show_pane("TabFleet");
        QVERIFY(node("Dock")->isVisible());
        QCOMPARE(LayoutRows::count(node("DockList")), 1);
        QCOMPARE(text_in(LayoutRows::at(node("DockList"), 0), "Count"), QString("×2"));
    }

    void panes_switch_with_their_tabs()
    {
        // Each row names a tab, the pane it opens and the one body that may show, then whether the
        // spacer and the queue lines show with it. The queue belongs to the overview and the
        // buildings only.
        const struct {
            const char* tab;
            int pane;
            const char* body;
            bool spacer;
            bool queue;
        } cases[] = {{"TabBuildings", BaseScreen::BUILDINGS, "ModuleScroll", true, true},
                     {"TabFleet", BaseScreen::FLEET, "FleetScroll", false, false},
                     {"TabSummary", BaseScreen::SUMMARY, "SummaryPane", true, false},
                     {"TabTech", BaseScreen::TECH, "TechPane", false, false},
                     {"TabOverview", BaseScreen::OVERVIEW, "SideScroll", false, true}};
        for (const auto& c : cases) {
            show_pane(c.tab);
            QCOMPARE(_screen->pane(), c.pane);
            // All five bodies are checked for every tab, so a pane left open behind the chosen one
            // is caught too.
            for (const char* body : {"SideScroll", "ModuleScroll", "FleetScroll", "SummaryPane", "TechPane"})
                QCOMPARE(node(body)->isVisible(), qstrcmp(body, c.body) == 0);
            QCOMPARE(node(c.tab)->property("variation").toString(), QString("TabOn"));
            QCOMPARE(node("BodySpacer")->isVisible(), c.spacer);
            QCOMPARE(node("Queue")->isVisible(), c.queue);
        }
        // The same pane can be opened from code, without a press on its tab.
        _screen->open_summary();
        QCOMPARE(_screen->pane(), int(BaseScreen::SUMMARY));
    }

    // Nothing above the panes moves when another tab is chosen: not the header, not the tabs.
    void the_header_and_the_tabs_stay_put_across_panes()
    {
        // The language is chosen before the screen is built again, so its first layout already has
        // the Ukrainian captions, here in the narrower window.
        TextTables::set_locale(QStringLiteral("uk"));
        _engine.reset();
        load(1280, 720);
        const char* const fixed[] = {"BaseHead", "Rock", "ToMap", "TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech"};
        // Writes each element's scene position and size into a text, so that a failed comparison
        // prints the name and the numbers of what moved.
        auto places = [this, &fixed] {
            QStringList out;
            for (const char* name : fixed) {
                const QRectF box = node(name)->mapRectToScene(QRectF(0, 0, node(name)->width(), node(name)->height()));
                out << QStringLiteral("%1 %2,%3 %4×%5").arg(name).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
            }
            return out;
        };
        settle();
        const QStringList first = places();
        for (const char* tab : {"TabBuildings", "TabFleet", "TabSummary", "TabTech", "TabOverview"}) {
            show_pane(tab);
            settle();
            QCOMPARE(places(), first);
        }
    }

    void columns_fit_the_width()
    {
        // In all three cases the room is the window's width less 408: 1920 gives 1512, 1280 gives
        // 872 and 900 gives 492. The list follows that room but stays between 600 and 1040, so
        // 1512 is cut to 1040, 872 is kept and 492 is raised to 600. Only the narrowest case
        // stacks the yard.
        const struct {
            int width;
            double room;
            double list;
            bool stacked;
        } cases[] = {{1920, 1512.0, 1040.0, false}, {1280, 872.0, 872.0, false}, {900, 492.0, 600.0, true}};
        show_pane("TabFleet");
        for (const auto& c : cases) {
            settle();
            _window->resize(c.width, 720);
            QTRY_COMPARE(_screen->width(), double(c.width));
            QCOMPARE(_screen->pane_room(), c.room);
            // Layout.minimumWidth is an attached property. Its name can be resolved only with the
            // item's own QML context, which knows the imports.
            const QQmlProperty min(node("ModuleScroll"), "Layout.minimumWidth", qmlContext(node("ModuleScroll")));
            QCOMPARE(min.read().toDouble(), c.list);
            QCOMPARE(_screen->yard_stacked(), c.stacked);
            QCOMPARE(node("Yard")->property("columns").toInt(), c.stacked ? 1 : 3);
        }
    }

    void the_batch_is_held_to_what_the_stocks_pay_for()
    {
        // 1 000 / 300 / 0 against 200 / 100 / 0 a ship: three ships.
        choose_with("scout", {1000.0, 300.0, 0.0}, {200.0, 100.0, 0.0});
        QCOMPARE(_screen->ship_class(), QString("scout"));
        QCOMPARE(_screen->ship_batch(), 1);
        press("MaxBatch");
        QCOMPARE(_screen->ship_batch(), 3);
        QCOMPARE(text_of("ShipAmount"), QString("3"));
        // The batch is already at its ceiling of three, so this press changes nothing.
        press("Plus");
        QCOMPARE(_screen->ship_batch(), 3);
        press("Minus");
        QCOMPARE(_screen->ship_batch(), 2);
        QVERIFY(node("BuildShips")->isEnabled());
        QCOMPARE(text_of("Verb"), QString("Build"));
        // Two ships at 200 metal each make 400. The third resource costs nothing, so its price is
        // not shown at all.
        QCOMPARE(text_in(node("BuildPrice0"), "Value"), QString("400"));
        QVERIFY(!node("BuildPrice2")->isVisible());
        // The chosen row alone shows pressed.
        QVERIFY(ship_row("scout")->button()->property("checked").toBool());
        QVERIFY(!ship_row("fighter")->button()->property("checked").toBool());

        // The stocks fall to pay for one: the batch of 2 stays and shows the shortfall, and
        // Minus from above the ceiling goes straight to it.
        press("Plus");
        // Plus has just brought the batch back to three, so the new stocks meet a batch of three.
        json::object view = priced_view();
        // 300 metal at 200 a ship pays for one, although 300 crystal at 100 a ship would pay for
        // three. The scarcest resource sets the ceiling.
        base_of(view, 0)["stocks"] = json::array{300.0, 300.0, 0.0};
        json::object& offer = offer_of(ship_offers(view), "scout");
        offer["cost"] = json::array{200.0, 100.0, 0.0};
        offer.erase("needs");
        push(std::move(view));
        // A push leaves the chosen amount alone. The button is disabled and says why, and the
        // player decides what to do.
        QCOMPARE(_screen->ship_batch(), 3);
        QVERIFY(!node("BuildShips")->isEnabled());
        QCOMPARE(text_of("Verb"), UiKit::text("REFUSE_NOT_ENOUGH"));
        QVERIFY(!node("BuildTime")->isVisible());
        press("Minus");
        // Straight from three to one: stopping at two would still be more than the stocks pay for.
        QCOMPARE(_screen->ship_batch(), 1);
    }

    void choosing_a_dearer_class_lowers_the_batch_to_its_ceiling()
    {
        json::object view = priced_view();
        base_of(view, 0)["stocks"] = json::array{1000.0, 1000.0, 1000.0};
        offer_of(ship_offers(view), "scout")["cost"] = json::array{100.0, 0.0, 0.0};
        offer_of(ship_offers(view), "corvette")["cost"] = json::array{400.0, 0.0, 0.0};
        push(std::move(view));
        show_pane("TabFleet");
        press(ship_row("scout")->button());
        press("MaxBatch");
        // 1000 metal at 100 a ship gives ten.
        QCOMPARE(_screen->ship_batch(), 10);
        press(ship_row("corvette")->button());
        QCOMPARE(_screen->ship_class(), QString("corvette"));
        // 1000 at 400 a ship gives two and a half, rounded down to two. Unlike a push, choosing
        // another class does lower the batch.
        QCOMPARE(_screen->ship_batch(), 2);
    }

    void a_batch_nothing_pays_for_stays_at_one_and_cannot_be_built()
    {
        choose_with("fighter", {0.0, 0.0, 0.0}, {200.0, 100.0, 0.0});
        // Nothing can be paid for, yet the amount does not fall to zero: one is the lowest batch,
        // and the disabled button keeps it from being ordered.
        press("MaxBatch");
        QCOMPARE(_screen->ship_batch(), 1);
        QVERIFY(!node("BuildShips")->isEnabled());
        // The chosen row's short price keeps the danger colour on a dark pill over its bright
        // plate, where red on orange would not read.
        QQuickItem* price = LayoutNodes::find(ship_row("fighter"), "Price0");
        QQuickItem* metal = LayoutNodes::find(price, "Value");
        QCOMPARE(metal->property("color").value<QColor>(), UiKit::DANGER);
        QVERIFY(LayoutNodes::find(price, "Backing")->isVisible());
        QCOMPARE(text_of("Verb"), UiKit::text("REFUSE_NOT_ENOUGH"));
    }

    void the_batch_time_and_a_busy_yard()
    {
        choose_with("hauler", {10000.0, 10000.0, 10000.0}, {10.0, 10.0, 0.0}, 90.0);
        for (int i = 0; i < 3; ++i)
            press("Plus");
        QCOMPARE(_screen->ship_batch(), 4);
        // Four haulers at 90 seconds each take 360 seconds, shown as 6:00.
        QCOMPARE(text_of("BuildTime"), UiKit::text("ROW_TIME", {"6:00"}));

        // The same stocks and cost, so the busy yard is the only thing in the way. The reason
        // takes the place of the verb, and the price and the time go.
        choose_with("hauler", {10000.0, 10000.0, 10000.0}, {10.0, 10.0, 0.0}, 90.0, "queue_busy");
        QCOMPARE(text_of("Verb"), UiKit::text("Верфь занята"));
        QVERIFY(!node("BuildShips")->isEnabled());
        QVERIFY(!node("BuildPrice0")->isVisible());
        QVERIFY(!node("BuildTime")->isVisible());
    }

    // Follows three orders to the server and back: a batch that is taken, a repair that is taken
    // and a batch that is refused.
    void a_ship_batch_and_a_repair_go_to_the_server_and_show_its_answer()
    {
        show_pane("TabFleet");
        press(ship_row("scout")->button());
        // The batch starts at one, so a single Plus makes the two expected in the request.
        press("Plus");
        press("BuildShips");
        QVERIFY(pump([this] { return last("build.ships") && _game->net()->waiting() == 0; }));
        const FakeRequest* ships = last("build.ships");
        QCOMPARE(ships->params.at("id").as_string(), "scout");
        QCOMPARE(ships->params.at("amount").to_number<int>(), 2);
        // The base is sent as its place in the player's list, and the first one is selected.
        QCOMPARE(ships->params.at("base").to_number<int>(), 0);
        // The batch of fighters already under way and the new scouts make two entries.
        QTRY_COMPARE(_game->base()->ship_queue.size(), 2);

        QQuickItem* row = LayoutRows::at(node("DockList"), 0);
        // A dock row acts as one button and asks for all the damaged ships of its class, here both
        // fighters.
        press(row);
        QVERIFY(pump([this] { return last("build.repair") && _game->net()->waiting() == 0; }));
        const FakeRequest* repair = last("build.repair");
        QCOMPARE(repair->params.at("id").as_string(), "fighter");
        QCOMPARE(repair->params.at("amount").to_number<int>(), 2);
        // The answered view's repair queue is the dock's line now.
        QCOMPARE(text_of("DockState"), UiKit::text("DOCK_REPAIR_BATCH", {UiKit::text("SHIP_FIGHTER").toLower(), "0", "2", "1:00"}));

        // A refused batch comes back as a refusal for the ships; the screen keeps its state.
        _world->refuse_next("build.ships", "queue_busy");
        // Listening starts before the press, so the refusal cannot arrive unnoticed.
        QSignalSpy refused(_game.get(), &Game::refused);
        press("BuildShips");
        QVERIFY(pump([&refused] { return refused.size() == 1; }));
        // The first argument says which kind of request was refused. The note under the base's
        // name is for renames, so a refusal for ships must leave it hidden.
        QCOMPARE(refused.first().at(0).toString(), QString("ships"));
        QVERIFY(!node("BaseNameNote")->isVisible());
    }

    void a_build_and_a_research_from_their_rows_go_to_the_server()
    {
        show_pane("TabBuildings");
        // The screen's own "Build" is the shipyard's column; each module row has a "Build" of
        // its own, which the screen's lookups never answer with.
        QCOMPARE(node("Build")->parentItem()->objectName(), QString("Yard"));
        QQuickItem* modules = node("ModuleList");
        QVERIFY(LayoutRows::count(modules) > 1);
        QQuickItem* storage = nullptr;
        // The row is found by its module and not by its position, so the order of the list does
        // not matter here.
        for (int i = 0; i < LayoutRows::count(modules); ++i) {
            if (LayoutRows::at(modules, i)->property("module_id").toString() == "storage")
                storage = LayoutRows::at(modules, i);
        }
        QVERIFY(storage);
        QQuickItem* build = LayoutNodes::find(storage, "Build");
        // Bring the row into view: the list scrolls.
        auto* flick = qobject_cast<QQuickItem*>(node("ModuleScroll")->property("contentItem").value<QObject*>());
        if (flick)
            flick->setProperty("contentY", storage->mapToItem(flick, QPointF(0, 0)).y() + flick->property("contentY").toDouble());
        press(build);
        QVERIFY(pump([this] { return last("build.module") && _game->net()->waiting() == 0; }));
        QCOMPARE(last("build.module")->params.at("id").as_string(), "storage");
        QCOMPARE(last("build.module")->params.at("base").to_number<int>(), 0);
        // Two jobs were in the queue before this one.
        QCOMPARE(_game->base()->queue.size(), 3);
        // The new job ends first (in 2 minutes), so the queue line shows it, with two more.
        QCOMPARE(text_of("QueueTitle"), UiKit::text("CHIP_ALSO", {UiKit::text("QUEUE_LEVEL", {UiKit::text(_game->data().module("storage")->display_name), "2"}), "2"}));

        QQuickItem* branches = node("ResearchList");
        QVERIFY(LayoutRows::count(branches) > 0);
        QQuickItem* take = LayoutNodes::find(LayoutRows::at(branches, 0), "Take");
        // The same reckoning as for the module row, less 100, so the button ends up a little below
        // the top edge and not right against it.
        if (flick)
            flick->setProperty("contentY", take->mapToItem(flick, QPointF(0, 0)).y() + flick->property("contentY").toDouble() - 100);
        press(take);
        QVERIFY(pump([this] { return last("build.research") && _game->net()->waiting() == 0; }));
        QCOMPARE(last("build.research")->params.at("id").as_string(), _game->data().research.first()->id.toStdString());
    }

    void fleets_under_way_name_their_losses_and_link_only_to_held_places()
    {
        // The view is pushed as a copy below, so the references into it stay good for the second
        // round of edits.
        json::object view = _world->view();
        json::array& missions = view["missions"].as_array();
        json::object& ambushed = missions[0].as_object();
        ambushed["ambushed"] = true;
        ambushed["destroyed"] = json::object{{"miner", 1}};
        ambushed["damaged"] = json::object{{"hauler", 2}};
        json::object& nowhere = missions[1].as_object();
        nowhere.erase("planet_id");
        nowhere["place"] = json::array{99, 7}; // no body lies there
        push(view);
        QQuickItem* list = node("MissionList");
        const QString cargo = text_in(LayoutRows::at(list, 0), "Cargo");
        // One miner destroyed and two haulers damaged are told as three ships. Only the first
        // twelve characters are compared, since the list of losses that follows is left blank in
        // the expected text.
        QVERIFY2(cargo.startsWith(UiKit::text("MISSION_AMBUSH_LOST", {"3", ""}).left(12)), qPrintable(cargo));
        auto* to = qobject_cast<PlaceLink*>(LayoutNodes::find(LayoutRows::at(list, 1), "To"));
        // The link cannot be followed, but it still shows where the fleet is heading.
        QVERIFY(!to->is_open());
        QVERIFY(!to->address().isEmpty());

        // Losses past the largest int still count, and are told in full.
        ambushed["destroyed"] = json::object{{"miner", std::numeric_limits<int>::max()}};
        ambushed["damaged"] = json::object{{"hauler", 1}};
        push(view);
        // The largest int and one more make 2147483648, which only a wider sum can hold.
        const QString huge = text_in(LayoutRows::at(list, 0), "Cargo");
        // The "@" marks where the list of losses begins in the translated sentence. The comparison
        // takes the text in front of it, with the full number inside.
        const QString told = UiKit::text("MISSION_AMBUSH_LOST", {UiKit::points(2147483648LL), "@"});
        QVERIFY2(huge.startsWith(told.left(told.indexOf('@'))), qPrintable(huge));
    }

    void each_fleet_tells_what_it_carries()
    {
        // A raid carries no ore: its ships, and its loot once it has some; a mining fleet that
        // knows no ore yet flies with an empty hold; one that mines names its ore.
        json::object view = _world->view();
        json::array& missions = view["missions"].as_array();
        json::object& mining = missions[0].as_object();
        json::object& raid = missions[1].as_object();
        push(view);
        QQuickItem* list = node("MissionList");
        QCOMPARE(text_in(LayoutRows::at(list, 1), "Cargo"), UiKit::text("MISSION_SHIPS", {"2"}));
        const QString metal = UiKit::res_name(0).toLower();
        QCOMPARE(text_in(LayoutRows::at(list, 0), "Cargo"), UiKit::text("MISSION_CARGO", {"0", metal, "1"}));

        // A resource of -1 means the fleet knows no ore yet, so no ore's name may appear in its
        // line.
        mining["cargo_res"] = -1;
        raid["loot"] = json::array{120.0, 0.0, 40.0};
        push(view);
        QCOMPARE(text_in(LayoutRows::at(list, 0), "Cargo"), UiKit::text("MISSION_HOLD_EMPTY", {"1"}));
        // The middle resource has an amount of zero and is left out of the list.
        const QString loot = QStringLiteral("120 %1, 40 %2").arg(metal, UiKit::res_name(2).toLower());
        QCOMPARE(text_in(LayoutRows::at(list, 1), "Cargo"), UiKit::text("MISSION_LOOT", {loot, "2"}));
        // Neither line may fall back on the word for something unknown.
        for (int i = 0; i < 2; ++i) {
            const QString line = text_in(LayoutRows::at(list, i), "Cargo");
            QVERIFY2(!line.contains(UiKit::text("неизвестно")), qPrintable(line));
        }
    }

    void a_dock_row_without_an_offer_repairs_nothing()
    {
        json::object view = priced_view();
        // The scout's row is made in this refresh, with no offer to fill it.
        base_of(view, 0)["damaged"] = json::object{{"fighter", 2}, {"scout", 1}};
        // The repair list is rebuilt without the scout's offer and put back into the same view,
        // while the damaged scout itself stays in it.
        json::array& repairs = view["offers"].as_object()["bases"].as_array()[0].as_object()["repair_offers"].as_array();
        json::array kept;
        for (json::value& row : repairs) {
            if (row.as_object()["id"].as_string() != "scout")
                kept.push_back(row);
        }
        repairs = kept;
        push(std::move(view));
        show_pane("TabFleet");
        QQuickItem* list = node("DockList");
        QCOMPARE(LayoutRows::count(list), 2);
        auto* row = qobject_cast<DockRow*>(LayoutRows::at(list, 1));
        // The row is there because of the damage, but without an offer it was never given a ship,
        // and that is what keeps the press from asking for anything.
        QVERIFY(row->ship().isEmpty());
        press(row);
        // A few frames are run before counting, so that a request sent by the press would have
        // reached the server.
        LinkPump::frames(*_game->net(), 5);
        QCOMPARE(count_of("build.repair"), 0);
    }

    void the_dock_hides_without_dock_damage_or_repairs_and_blocked_repairs_say_why()
    {
        json::object view = priced_view();
        // A reference into the view. It is used again after the first push, which is why that push
        // takes a copy.
        json::object& home = base_of(view, 0);
        home["damaged"] = json::object();
        home["repair_queue"] = json::array();
        // Damage, repairs and the dock module all have to be absent for the section to go. Each of
        // the three is removed here.
        home["modules"].as_object().erase("dock");
        show_pane("TabFleet");
        push(view);
        QVERIFY(!node("Dock")->isVisible());

        home["damaged"] = json::object{{"fighter", 1}, {"hauler", 3}};
        home["stocks"] = json::array{0.0, 0.0, 0.0};
        json::array& repairs = view["offers"].as_object()["bases"].as_array()[0].as_object()["repair_offers"].as_array();
        offer_of(repairs, "fighter")["reason"] = "queue_busy";
        push(view);
        // The module is still absent, so damaged ships alone are enough to bring the section back.
        QVERIFY(node("Dock")->isVisible());
        QCOMPARE(text_of("DockState"), UiKit::text("DOCK_HULL", {"1", "10"}));
        QCOMPARE(LayoutRows::count(node("DockList")), 2);
        QQuickItem* blocked = LayoutRows::at(node("DockList"), 0);
        QCOMPARE(text_in(blocked, "Fault"), UiKit::text("док занят"));
        QVERIFY(!LayoutNodes::find(blocked, "Button")->isEnabled());
        QQuickItem* dear = LayoutRows::at(node("DockList"), 1);
        // A busy dock disables the row, but empty stocks do not: this one can still be pressed,
        // and only its price turns to the danger colour.
        QVERIFY(LayoutNodes::find(dear, "Button")->isEnabled());
        QQuickItem* price = LayoutNodes::find(LayoutNodes::find(dear, "Cost/Price0"), "Value");
        QVERIFY(price);
        QCOMPARE(price->property("color").value<QColor>(), UiKit::DANGER);
    }

    void energy_lines()
    {
        // The coverage is told in whole percent, so 0.994 reads as 99, which is still short. A
        // surplus of 1.3 is told as the 30 percent above the need.
        const struct {
            double coverage;
            double surplus;
            QString note;
        } cases[] = {{1.0, 1.0, UiKit::text("покрытие полное")},
                     {0.994, 1.0, UiKit::text("ENERGY_SHORT", {"99"})},
                     {1.0, 1.3, UiKit::text("ENERGY_SURPLUS", {"30"})}};
        for (const auto& c : cases) {
            json::object view = _world->view();
            base_of(view, 0)["energy_coverage"] = c.coverage;
            base_of(view, 0)["energy_surplus"] = c.surplus;
            push(std::move(view));
            QCOMPARE(text_of("EnergyNote"), c.note);
        }
    }

    void the_module_queue_shows_the_soonest_and_the_science_line_the_first()
    {
        json::object view = _world->view();
        const double t0 = FakeWorld::START;
        // Power ends after 100 seconds and is the soonest, although it stands second. The other
        // two are counted as waiting behind it, including the one whose name the game data does
        // not know.
        base_of(view, 0)["queue"] = json::array{
            json::object{{"what", "drill"}, {"started_at", t0}, {"finishes_at", t0 + 500.0}, {"target_level", 3}},
            json::object{{"what", "power"}, {"started_at", t0}, {"finishes_at", t0 + 100.0}, {"target_level", 4}},
            json::object{{"what", "nothing_known"}, {"started_at", t0}, {"finishes_at", t0 + 900.0}, {"target_level", 1}}};
        // Here the line keeps the list's order: recon comes first with 900 seconds left, although
        // industry would end after 60.
        view["research_queue"] = json::array{
            json::object{{"what", "recon"}, {"started_at", t0}, {"finishes_at", t0 + 900.0}, {"target_level", 2}},
            json::object{{"what", "industry"}, {"started_at", t0}, {"finishes_at", t0 + 60.0}, {"target_level", 3}}};
        push(std::move(view));
        const QString power = UiKit::text("QUEUE_LEVEL", {UiKit::text(_game->data().module("power")->display_name), "4"});
        QCOMPARE(text_of("QueueTitle"), UiKit::text("CHIP_ALSO", {power, "2"}));
        QCOMPARE(text_of("ScienceTitle"), UiKit::text("QUEUE_LEVEL", {UiKit::text(_game->data().branch("recon")->display_name), "2"}));
    }

    void renaming_sends_only_a_new_name_and_shows_a_refusal_under_the_field()
    {
        press("BaseNameView");
        QVERIFY(node("BaseNameEdit")->isVisible());
        QVERIFY(!node("BaseNameView")->isVisible());
        QCOMPARE(node("BaseName")->property("maximumLength").toInt(), 24);
        // Only spaces: the field closes and nothing is sent.
        node("BaseName")->setProperty("text", "   ");
        press("BaseNameOk");
        QVERIFY(!node("BaseNameEdit")->isVisible());
        // Some frames are run first, so that the count of zero is not merely read too early.
        LinkPump::frames(*_game->net(), 3);
        QCOMPARE(count_of("base.rename"), 0);

        // A refused name keeps the field open with the refusal's text; typing clears it.
        _world->refuse_next("base.rename", "name_taken");
        press("BaseNameView");
        node("BaseName")->setProperty("text", "  Harbour ");
        press("BaseNameOk");
        QVERIFY(pump([this] { return node("BaseNameNote")->isVisible(); }));
        // The spaces around the typed name are stripped before it is sent.
        QCOMPARE(QString::fromUtf8(last("base.rename")->params.at("name").as_string().c_str()), QString("Harbour"));
        QVERIFY(node("BaseNameEdit")->isVisible());
        const QString shown = text_of("BaseNameNote");
        const QString expected = UiKit::refusal_text("name_taken", QVariantMap(), &_game->data());
        // A reason without a text of its own falls back on the general one.
        QCOMPARE(shown, expected.isEmpty() ? UiKit::text("REFUSE_UNAVAILABLE") : expected);
        // Qt emits textEdited for typing only, not when the text is set from code, so the test
        // emits it by hand to stand for a key press.
        QMetaObject::invokeMethod(node("BaseName"), "textEdited");
        QVERIFY(!node("BaseNameNote")->isVisible());

        // Taken: the field closes.
        press("BaseNameOk");
        QVERIFY(pump([this] { return !node("BaseNameEdit")->isVisible(); }));
        // The refused name and the taken one. The blank name was never sent.
        QCOMPARE(count_of("base.rename"), 2);
    }

    void a_rename_answered_after_the_screen_is_gone_touches_nothing()
    {
        // This handler takes the request and gives no answer, which leaves the rename open for as
        // long as the test needs.
        _server->on("base.rename", [](const FakeRequest&) {}); // held
        press("BaseNameView");
        node("BaseName")->setProperty("text", "Harbour");
        press("BaseNameOk");
        QVERIFY(pump([this] { return count_of("base.rename") == 1; }));
        // The screen is destroyed while its rename is still waiting. The game lives on and
        // receives the answer later.
        _engine.reset();
        _screen = nullptr;
        _server->answer(_server->held().front(), _world->view());
        // Reaching this point is the check: the late answer was handled with no screen left to act
        // on it.
        QVERIFY(pump([this] { return _game->net()->waiting() == 0; }));
    }

    void a_player_without_a_base_sees_the_unseated_notice_and_no_old_base()
    {
        // Signed in by mail to an account without a base, from the fleet pane: nothing of the
        // base shown before stays, and the panes go until a base is held.
        show_pane("TabFleet");
        // The second account is emptied before signing in, so the first state the client gets for
        // it already has no base.
        _world->edit_account([](json::object& state) {
            state["bases"] = json::array();
            state["missions"] = json::array();
        }, FakeWorld::SECOND_TOKEN);
        _game->mail_confirm(FakeWorld::SECOND_EMAIL, QStringLiteral("login"), FakeWorld::MAIL_CODE);
        // The start of the game asked for one state, so a second request shows that the new
        // account's state has been fetched.
        QVERIFY(pump([this] { return _server->methods().count("state.get") >= 2 && _game->net()->waiting() == 0; }));
        QVERIFY(_game->empire().bases.isEmpty());
        QVERIFY(node("Unseated")->isVisible());
        QVERIFY(!node("Panes")->isVisible());
        QVERIFY(!node("BaseHead")->isVisible() && !node("Rock")->isVisible());
        QCOMPARE(text_of("Why"), UiKit::text("UNSEATED_NO_BASE"));
        // The lines are checked although their panes are hidden, since a value left from the
        // earlier base would come back into view with them.
        QCOMPARE(text_of("RockTitle"), UiKit::NONE);
        QCOMPARE(text_of("RockKind"), QString());
        QCOMPARE(text_of("EnergyValue"), UiKit::NONE);
        QCOMPARE(text_of("EnergyNote"), QString());
        QCOMPARE(text_of("QueueTitle"), UiKit::text("Очередь пуста"));
        QCOMPARE(text_of("ScienceTitle"), UiKit::text("Наука не идёт"));
        QCOMPARE(text_of("BaseNameView"), UiKit::NONE);
        QCOMPARE(LayoutRows::count(node("BaseList")), 0);
        QCOMPARE(LayoutRows::count(node("MissionList")), 0);
        save_shot(QStringLiteral("en_1920x1080_unseated"));
        // The notice speaks the new language too.
        TextTables::set_locale(QStringLiteral("ru"));
        QCOMPARE(text_of("Why"), QString("У вас пока нет базы"));
        TextTables::set_locale(QStringLiteral("en"));

        // The server finds no seat: the notice says why; Retry hides it and dials again.
        emit _game->refused(QStringLiteral("hello"), QStringLiteral("belt_full"), QVariantMap());
        QCOMPARE(text_of("Why"), UiKit::refusal_text("belt_full", QVariantMap(), &_game->data()));
        // The count so far is noted before the press, because the start and the sign-in have
        // already used connections.
        const int dials = _server->connections();
        press("Retry");
        QVERIFY(!node("Unseated")->isVisible());
        QVERIFY(pump([this, dials] { return _server->connections() > dials; }));
    }

    void an_unknown_ground_says_so_and_its_sunlight_stays_short()
    {
        json::object view = _world->view();
        // No ground has this number, so the title falls back on the unknown world and the kind
        // line shows the sunlight alone.
        base_of(view, 0)["ground"] = 9999;
        base_of(view, 0)["solar"] = -7.5;
        push(view);
        QCOMPARE(text_of("RockTitle"), UiKit::text("Неизвестный мир"));
        // The sunlight is held between 0 and 999 for display: -7.5 reads as 0 and 1e300 as 999, so
        // an odd value cannot stretch the line.
        QCOMPARE(text_of("RockKind"), UiKit::text("ROCK_SUN", {"0"}));
        base_of(view, 0)["solar"] = 1e300;
        push(view);
        QCOMPARE(text_of("RockKind"), UiKit::text("ROCK_SUN", {"999"}));
        // A known ground names itself and its kind.
        base_of(view, 0)["ground"] = 2;
        base_of(view, 0)["solar"] = 1.25;
        push(view);
        QVERIFY(text_of("RockTitle") != UiKit::text("Неизвестный мир") && !text_of("RockTitle").isEmpty());
        QVERIFY2(text_of("RockKind").endsWith(QStringLiteral("1.25")), qPrintable(text_of("RockKind")));
    }

    void before_the_first_state_the_header_names_no_base()
    {
        // A game whose server never answers: the screen has no state to show.
        _engine.reset();
        // The engine has been reset just above, so no screen is still reading the game that is
        // replaced here.
        _game = std::make_unique<Game>(new NetClient(QStringLiteral("ws://127.0.0.1:9/ws"), {}));
        QVERIFY(_game->start(DataPaths::data_file("game_data.json"), DataPaths::data_file("ships")));
        load(1280, 720);
        QVERIFY(!node("BaseHead")->isVisible());
        QVERIFY(!node("Rock")->isVisible());
        // A header without a state must not make up a base's name either, so the word for a base
        // is looked for in both texts.
        for (const char* name : {"BaseNameView", "RockTitle"})
            QVERIFY2(!text_of(name).contains(QStringLiteral("База")), name);
    }

    void without_a_game_only_the_overview_shows()
    {
        // The screen goes before the game it reads.
        _engine.reset();
        _game.reset();
        // Has to be announced before the screen is loaded. Qt Test also fails the test if the
        // warning never comes, so this line checks the message as well.
        QTest::ignoreMessage(QtWarningMsg, "screens: the base screen has no game to show");
        load(1280, 720);
        QVERIFY(!node("SummaryPane")->isVisible());
        QVERIFY(!node("TechPane")->isVisible());
        QVERIFY(!node("FleetScroll")->isVisible());
        QVERIFY(node("SideScroll")->isVisible());
    }

    void requests_go_out_as_signals()
    {
        QSignalSpy map(_screen, &BaseScreen::map_requested);
        QSignalSpy options(_screen, &BaseScreen::options_requested);
        QSignalSpy standings(_screen, &BaseScreen::standings_requested);
        QSignalSpy alliance(_screen, &BaseScreen::alliance_requested);
        QSignalSpy place(_screen, &BaseScreen::place_requested);
        press("ToMap");
        press("ToOptions");
        press("ToStandings");
        press("ToAlliance");
        // The sum shows that the four presses gave four signals in all, and the next check that
        // the map button gave exactly one of them.
        QCOMPARE(map.size() + options.size() + standings.size() + alliance.size(), 4);
        QCOMPARE(map.size(), 1);
        // A chip's address asks for its planet's cell; another chip selects its base.
        QQuickItem* chip = LayoutRows::at(node("BaseList"), 0);
        auto* address = qobject_cast<PlaceLink*>(LayoutNodes::find(chip, "Address"));
        QVERIFY(address->is_open());
        // The link's own signal is emitted here without a click, so this checks only that the
        // screen passes it on.
        emit address->place_requested(address->cell().x(), address->cell().y());
        QCOMPARE(place.size(), 1);
        // Pressed on its title, clear of the address link.
        QQuickItem* other = LayoutNodes::find(LayoutRows::at(node("BaseList"), 1), "Title");
        settle();
        // A click in the middle could land on the address link, so this one goes eight pixels in
        // from the title's left edge.
        QTest::mouseClick(_window, Qt::LeftButton, {}, other->mapToScene(QPointF(8, other->height() / 2)).toPoint());
        QCOMPARE(_game->selected_base(), 1);
        QCOMPARE(LayoutRows::at(node("BaseList"), 1)->findChild<QQuickItem*>("Chip")->property("variation").toString(), QString("QuietOn"));
        // Rows are reused, not rebuilt, while their number holds.
        QQuickItem* first = LayoutRows::at(node("MissionList"), 0);
        // The same number of missions comes again, so the first row must still be the same object.
        push(_world->view());
        QCOMPARE(LayoutRows::at(node("MissionList"), 0), first);
    }

    void every_element_is_found_in_the_screens_own_layout()
    {
        // Names repeat inside the layouts the screen holds (the research pane's ScienceTitle, the
        // rows' Build): each lookup answers with the screen's own element, never a nested one.
        const char* const names[] = {"BaseStrip", "BaseList", "BodySpacer", "RockTitle", "RockKind", "RockMetal",
            "RockCrystal", "RockIsotope", "BaseNameView", "BaseNameEdit", "BaseName", "BaseNameOk", "BaseNameCancel",
            "BaseNameNote", "Unseated", "Why", "Retry", "ToMap", "ToOptions", "ToStandings", "ToAlliance", "NewsDot",
            "AllianceDot", "ModuleList", "ResearchList", "EnergyValue", "EnergyBar", "EnergyNote", "Queue",
            "QueueTitle", "QueueBar", "QueueTime", "ScienceTitle", "ScienceBar", "ScienceTime", "BattleReport",
            "TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech", "SideScroll", "ModuleScroll",
            "FleetScroll", "SummaryPane", "TechPane", "Yard", "ShipList", "ShipCard", "Build", "Shipyard", "BatchRow",
            "Minus", "Plus", "MaxBatch", "ShipAmount", "BuildShips", "BuildBox", "Verb", "BuildPrice0", "BuildPrice1",
            "BuildPrice2", "BuildTime", "ShipNeeds", "ShipQueue", "ShipQueueBar", "Dock", "DockState", "DockList",
            "MissionEmpty", "MissionList"};
        // Items declared in one QML file share that file's context, so the context of a known
        // element serves as the measure for all the others.
        const QQmlContext* own = qmlContext(node("BaseStrip"));
        QVERIFY(own);
        for (const char* name : names) {
            QQuickItem* found = LayoutNodes::find(_screen, QString::fromLatin1(name));
            QVERIFY2(found, name);
            QVERIFY2(qmlContext(found) == own, name);
            // Also walks up through the parents, as an element could have the right context and
            // still sit inside the research pane or the ship card.
            for (QQuickItem* up = found->parentItem(); up && up != _screen; up = up->parentItem())
                QVERIFY2(!qobject_cast<TechPane*>(up) && !qobject_cast<ShipCard*>(up), name);
        }
        // The pane does have an element of the same name, which shows that the lookup chose
        // between two and did not simply find the only one.
        QQuickItem* pane_science = LayoutNodes::find(node("TechPane"), "ScienceTitle");
        QVERIFY(pane_science && pane_science != node("ScienceTitle"));
        QVERIFY(qobject_cast<SummaryPane*>(node("SummaryPane")));
        QVERIFY(qobject_cast<BattleReport*>(node("BattleReport")));
        QVERIFY(!node("BattleReport")->isVisible());
    }

    void ship_rows_form_one_exclusive_group()
    {
        show_pane("TabFleet");
        press(ship_row("fighter")->button());
        // Pressed again, the chosen row stays the one pressed; another releases it.
        press(ship_row("fighter")->button());
        QCOMPARE(_screen->ship_class(), QString("fighter"));
        QVERIFY(ship_row("fighter")->button()->property("checked").toBool());
        press(ship_row("hauler")->button());
        int checked = 0;
        // Each checked button adds one to the sum, so the total shows both a row left pressed and
        // none pressed at all.
        for (int i = 0; i < LayoutRows::count(node("ShipList")); ++i)
            checked += LayoutRows::at(node("ShipList"), i)->findChild<QQuickItem*>("Button")->property("checked").toBool();
        QCOMPARE(checked, 1);
        QVERIFY(ship_row("hauler")->button()->property("checked").toBool());
        QCOMPARE(_screen->ship_class(), QString("hauler"));
    }

    void the_mail_pane_hidden_behind_another_tab_catches_up_when_shown()
    {
        // News that comes while another pane is shown is in the mail pane when it opens.
        QQuickItem* mail = node("SummaryPane");
        QVERIFY(!mail->isVisible());
        // Added to the world and sent through the server, unlike push(), so the news travels the
        // whole way to the client while the mail pane is hidden.
        _world->add_news(json::object{{"id", 40}, {"at", FakeWorld::START + 10.0}, {"kind", "research"},
                                      {"base", 0}, {"what", "recon"}, {"level", 2}});
        _world->push_state(*_server);
        QVERIFY(pump([this] { return _game->event_by_id(40) != nullptr; }));
        show_pane("TabSummary");
        QQuickItem* list = LayoutNodes::find(mail, "Scroll");
        QVERIFY(list);
        list = list->findChild<QQuickItem*>("List");
        QVERIFY(list);
        QStringList previews;
        for (QQuickItem* row : list->childItems()) {
            // Children of the list without this path are no news rows and are passed over, as are
            // hidden ones.
            if (QQuickItem* where = LayoutNodes::find_optional(row, "H/V/WhereRow/Where"); where && row->isVisible())
                previews << where->property("text").toString();
        }
        QCOMPARE(previews.size(), 4);
        QCOMPARE(previews.at(1), SummaryPane::sentence(*_game->event_by_id(40), &_game->data()));
    }

    void panes_behind_their_tabs_catch_up_when_shown()
    {
        // Each push changes what the panes not in view show; opening a pane shows the last push.
        json::object view = priced_view();
        const double t0 = FakeWorld::START;
        // A single ship with 600 seconds left reads as 10:00, and with the wording for one ship
        // instead of a batch.
        base_of(view, 0)["ship_queue"] = json::array{json::object{{"what", "scout"}, {"started_at", t0},
                                                                  {"finishes_at", t0 + 600.0}, {"amount", 1}}};
        json::array& modules = view["offers"].as_object()["bases"].as_array()[0].as_object()["module_offers"].as_array();
        // The level is changed in the offer, not in the base's modules, and the buildings row is
        // expected to show it.
        offer_of(modules, "command")["level"] = 7;
        push(std::move(view));
        show_pane("TabFleet");
        QCOMPARE(text_of("ShipQueue"), UiKit::text("SHIPYARD_BUILDING", {UiKit::text("SHIP_SCOUT").toLower(), "10:00"}));
        show_pane("TabBuildings");
        QQuickItem* command = nullptr;
        for (int i = 0; i < LayoutRows::count(node("ModuleList")); ++i) {
            if (LayoutRows::at(node("ModuleList"), i)->property("module_id").toString() == "command")
                command = LayoutRows::at(node("ModuleList"), i);
        }
        QVERIFY(command);
        QCOMPARE(text_in(command, "Level"), UiKit::text("ROW_LEVEL", {"7"}));

        // Sent while the buildings pane is open, so both the overview and the fleet pane have to
        // take it in while hidden.
        json::object later = _world->view();
        base_of(later, 0)["energy_gen"] = 150.0;
        base_of(later, 0)["energy_use"] = 90.0;
        base_of(later, 0)["ship_queue"] = json::array();
        push(std::move(later));
        show_pane("TabOverview");
        QCOMPARE(text_of("EnergyValue"), QString("150 / 90"));
        show_pane("TabFleet");
        QCOMPARE(text_of("ShipQueue"), UiKit::text("верфь свободна"));
    }

    void the_battle_card_stays_open_across_the_replay_and_closes_on_leaving()
    {
        // The loop keeps the last event that carries a battle. The -1 that remains when there is
        // none is caught by the check below it.
        int battle = -1;
        for (const auto& event : _game->events()) {
            if (event->battle)
                battle = event->id;
        }
        QVERIFY(battle >= 0);
        auto* card = qobject_cast<BattleReport*>(node("BattleReport"));
        auto* mail = qobject_cast<SummaryPane*>(node("SummaryPane"));
        QVERIFY(card && mail);
        QSignalSpy replay(_screen, &BaseScreen::replay_requested);
        QSignalSpy report(_screen, &BaseScreen::report_requested);
        // The mail pane's signals are emitted directly, so the test needs no row for the battle on
        // screen.
        emit mail->battle_requested(battle);
        QVERIFY(card->is_open());
        emit mail->report_requested(30);
        QCOMPARE(report.size(), 1);
        // The card hands over to the replay: the hiding that follows keeps it, and the player
        // comes back to it.
        emit card->replay_requested(battle);
        QCOMPARE(replay.size(), 1);
        QCOMPARE(replay.first().first().toInt(), battle);
        // This stands for the replay taking over the view. Asking for the replay earned the card
        // this one hiding.
        _screen->setVisible(false);
        _screen->setVisible(true);
        QVERIFY(card->is_open());
        // Leaving for anywhere else closes it.
        _screen->setVisible(false);
        _screen->setVisible(true);
        QVERIFY(!card->is_open());
    }

    void a_language_switch_redraws_every_text()
    {
        show_pane("TabFleet");
        TextTables::set_locale(QStringLiteral("ru"));
        // Lets redraws that wait in the event queue run before the texts are read.
        QCoreApplication::processEvents();
        QCOMPARE(text_of("ShipQueue"), UiKit::text("SHIPYARD_BATCH", {UiKit::text("SHIP_FIGHTER").toLower(), "1", "4", "1:30"}));
        // Compared with fixed words as well, because both sides of the check above come from the
        // same text table and would agree even if the language had not changed.
        QVERIFY(text_of("ShipQueue").startsWith(QString::fromUtf8("Строится истребитель 1/4")));
        QCOMPARE(text_of("TabSummary"), TextTables::text("SUMMARY_UNREAD", {QString::number(_game->unseen_events())}));
        QCOMPARE(text_of("TabFleet"), QString("Флот"));
        // The planet header, which no push moves, is written again in the new words.
        QVERIFY2(text_of("RockKind").endsWith(QString::fromUtf8(" · солнце ×1.1")), qPrintable(text_of("RockKind")));
        // Every caption of the ship card speaks the language shown, and each changes with it.
        auto* card = qobject_cast<ShipCard*>(node("ShipCard"));
        // Collects the captions of both columns in order, so the two languages can be compared
        // entry by entry.
        auto captions = [card] {
            QStringList out;
            for (const char* column : {"StatsLeft", "StatsRight"}) {
                QQuickItem* list = LayoutNodes::find(card, column);
                for (int i = 0; i < LayoutRows::count(list); ++i)
                    out << text_in(LayoutRows::at(list, i), "Caption");
            }
            return out;
        };
        const QStringList russian = captions();
        QVERIFY(russian.size() >= 4);
        QCOMPARE(russian.first(), QString("Корпус"));
        // Matches a caption made up of Cyrillic letters, spaces and simple punctuation from start
        // to end. One Latin letter or digit is enough to fail it.
        static const QRegularExpression cyrillic(QStringLiteral("^[\\x{0400}-\\x{04FF} .,:()-]+$"));
        for (const QString& caption : russian)
            QVERIFY2(cyrillic.match(caption).hasMatch(), qPrintable(caption));
        // Kept across the switch, so the check after it shows that this very row took the new
        // caption.
        QQuickItem* first_stat = LayoutRows::at(LayoutNodes::find(card, "StatsLeft"), 0);
        TextTables::set_locale(QStringLiteral("en"));
        QCoreApplication::processEvents();
        QCOMPARE(text_in(first_stat, "Caption"), QString("Hull"));
        const QStringList english = captions();
        QCOMPARE(english.size(), russian.size());
        for (int i = 0; i < english.size(); ++i)
            QVERIFY2(english.at(i) != russian.at(i) && !cyrillic.match(english.at(i)).hasMatch(), qPrintable(english.at(i)));
        QCOMPARE(text_of("TabFleet"), QString("Fleet"));
        QVERIFY2(text_of("RockKind").endsWith(" · sunlight ×1.1"), qPrintable(text_of("RockKind")));
    }

    void screenshots_of_every_pane()
    {
        // Offers that follow the account's state, as a real server sends them, so that every
        // row shows the level it holds and what stands in its way.
        _world->set_live_offers(true);
        // The raised price version makes the client ask for the offers again, which is why the
        // wait is for a second state.offers.
        _world->set_price_version(_world->price_version() + 1);
        _world->push_state(*_server);
        QVERIFY(pump([this] { return count_of("state.offers") >= 2 && _game->net()->waiting() == 0; }));
        for (const char* lang : {"en", "ru", "uk"}) {
            TextTables::set_locale(QString::fromLatin1(lang));
            for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
                _window->resize(size);
                QTRY_COMPARE(_screen->width(), double(size.width()));
                for (const char* tab : {"TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech"}) {
                    show_pane(tab);
                    // Some panes settle over a few frames (the research pane scrolls one frame
                    // after it unfolds), so a label is judged once its pane has come to rest.
                    QStringList over;
                    // Stops at the first frame without an overflow and gives a pane at most twenty
                    // to get there. What remains after that is reported with the language, the
                    // size and the tab.
                    for (int frame = 0; frame < 20; ++frame) {
                        over.clear();
                        overflowing(_screen, over);
                        if (over.isEmpty())
                            break;
                        settle();
                    }
                    QVERIFY2(over.isEmpty(), qPrintable(QStringLiteral("%1 %2×%3 %4: %5").arg(lang).arg(size.width()).arg(size.height()).arg(tab, over.join("; "))));
                    if (qstrcmp(lang, "uk") == 0)
                        continue; // Ukrainian is checked for overflow below, not photographed.
                    save_shot(QStringLiteral("%1_%2x%3_%4").arg(lang).arg(size.width()).arg(size.height()).arg(tab));
                }
            }
        }
        TextTables::set_locale(QStringLiteral("en"));
        // The check itself sees a label squeezed below its text.
        show_pane("TabFleet");
        QQuickItem* amount = node("ShipAmount");
        // Nine digits in a label four pixels wide. If overflowing() missed this one, the empty
        // lists above would prove nothing.
        amount->setProperty("text", "123456789");
        amount->setWidth(4);
        QStringList over;
        overflowing(_screen, over);
        QVERIFY(!over.isEmpty());
    }
};

// Supplies main() with a GUI application. The moc output follows because the class is declared in
// this source file.
QTEST_MAIN(TestGuiBaseScreen)
#include "test_gui_base_screen.moc"
