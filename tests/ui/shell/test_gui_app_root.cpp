/*
 * Loads the interface's root in a real window and checks how it moves between screens, what its
 * overlays say and how it fits itself to the window size. Apart from the table test of the base
 * size, each test starts from a QML scene in a new engine, sends a screen's request by name or a
 * game signal by hand, and reads the result from the root and from properties the screens expose.
 * The game is a bare object with two signals, joined by callbacks for the news count, a planet's
 * cell and the closing of the window. These callbacks, the settings and the user folder belong to
 * the whole process, so they are put in place before a scene is loaded and taken back after it is
 * gone.
 */
#include "core/data_paths.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "singletons/sfx.h"
#include "ui/shell/app_root.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <memory>

// The QML modules are linked in as static plugins. The import makes the linker keep each plugin
// and registers it; without it the engine would find no such module when a scene imports it.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
#if defined(QUIVERN_HAS_SCREENS) || defined(QUIVERN_HAS_MAP)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
#endif
#ifdef QUIVERN_HAS_SCREENS
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
#endif
// The main scene holds the map screen; its module joins the suite as the program's does.
#ifdef QUIVERN_HAS_MAP
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
#endif
#ifdef QUIVERN_HAS_BATTLE
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
#endif

class FakeGame : public QObject {
    Q_OBJECT
signals:
    // The root cannot know this class, which is defined here, so it can reach these signals
    // through the meta-object alone. Their names and argument types therefore have to stay as the
    // root expects them. The tests emit this one to play the arrival of a game state.
    void command_applied();
    // Carries what was refused and why. The test of failed saves sends one pair the root must tell
    // the player about and one it must pass over.
    void refused(const QString& what, const QString& reason, const QVariantMap& args);
};

// Qt Test runs the private slots as tests, with init() and cleanup() around each of them and
// around each row of a table-driven one. Helpers therefore stay out of that section, or they would
// be run as tests too.
class TestGuiAppRoot : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _user;
    // Owns the loaded scene. The window and root pointers below point into it and dangle once it
    // is reset, which is why cleanup() clears them together.
    std::unique_ptr<QQmlApplicationEngine> _engine;
    FakeGame _game;
    // Lives for the whole run, unlike the scene. Tests use its signal and its bus volume, and
    // whoever changes the volume has to put it back for the next test.
    std::unique_ptr<Sfx> _sfx;
    // Read through a callback at the moment the root asks, so a test can change the news count
    // after the scene is loaded.
    int _unseen = 0;
    int _closings = 0;
    int _text_changes = 0;
    QQuickWindow* _window = nullptr;
    AppRoot* _root = nullptr;

    // Replaces any earlier scene and waits for the new window. It answers false if the load left
    // no single root object, if that object is not a Quick window, if no AppRoot carries the
    // object name "AppRoot", or if the window was not exposed in time.
    bool _load(const QUrl& url)
    {
        _engine = std::make_unique<QQmlApplicationEngine>();
        // The compiled-in modules lie under the resource root, so the engine has to look there to
        // resolve their imports.
        _engine->addImportPath(QStringLiteral("qrc:/"));
        _engine->load(url);
        if (_engine->rootObjects().size() != 1)
            return false;
        _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
        _root = _window ? _window->findChild<AppRoot*>("AppRoot") : nullptr;
        // A window that is not exposed need not draw, and the picture grabs and frame counts below
        // depend on drawing.
        return _root && QTest::qWaitForWindowExposed(_window);
    }
    // The fixture's screens note what the root does to them in plain properties such as
    // "processing", "opened" or "asks", which the tests read back.
    bool _load_fixture()
    {
        return _load(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/shell/fixtures/screens.qml")));
    }
    QQuickItem* _screen(int s) const { return _root->screen(s); }
    // Fires a screen's signal by name, as the screen itself would. A failing QVERIFY here leaves
    // this helper and marks the test failed, but the calling test runs on to its next line.
    static void _emit(QObject* screen, const char* request) { QVERIFY(QMetaObject::invokeMethod(screen, request)); }
    static void _emit(QObject* screen, const char* request, int a)
    {
        QVERIFY(QMetaObject::invokeMethod(screen, request, Q_ARG(int, a)));
    }
    // A separate overload, since the invocation matches argument types by name: a signal that
    // takes a bool is not found with an int. Passing true picks this one, passing 7 the int one.
    static void _emit(QObject* screen, const char* request, bool on)
    {
        QVERIFY(QMetaObject::invokeMethod(screen, request, Q_ARG(bool, on)));
    }
    static void _emit(QObject* screen, const char* request, int a, int b)
    {
        QVERIFY(QMetaObject::invokeMethod(screen, request, Q_ARG(int, a), Q_ARG(int, b)));
    }
    // The screen shown, checked against what is visible: exactly one screen shows.
    int _shown() const
    {
        // Adds one for each visible screen and nothing for a missing one. With two screens showing
        // the sum is 2, with none it is 0, and both give -1, which equals no screen number because
        // those start at 0.
        int visible = 0;
        for (int s = 0; s < AppRoot::SCREEN_COUNT; ++s)
            visible += _screen(s) && _screen(s)->isVisible();
        return visible == 1 ? _root->current_screen() : -1;
    }

public slots:
    // A named slot, because the text item's class is private to Qt and its textChanged can be
    // connected here only by signature strings, which cannot take a lambda. It sits among the
    // public slots so that Qt Test does not run it as a test.
    void _noted() { ++_text_changes; }

private slots:
    void initTestCase()
    {
        // Closing a test's window would otherwise ask the application to quit and disturb the
        // event loops that later tests wait in.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        _sfx = std::make_unique<Sfx>(SfxSet(), Sfx::Output::NONE);
    }
    void cleanupTestCase() { _sfx.reset(); }
    // Gives each test an empty user folder and the game callbacks before any scene exists.
    void init()
    {
        _user = std::make_unique<QTemporaryDir>();
        DataPaths::set_user_dir(_user->path());
        // Comes after the change of folder, so that the next read of the settings looks into the
        // new one. The tests count on this when they expect the "no ... yet" message during their
        // load.
        Settings::forget();
        _unseen = 0;
        _closings = 0;
        AppRoot::GameAccess access;
        access.game = &_game;
        access.unseen_events = [this] { return _unseen; };
        // One planet is known: 7 lies at (12, -3). Any other number, such as the 99 used below,
        // has no cell.
        access.cell_of_planet = [](int planet_id) -> std::optional<QPoint> {
            if (planet_id == 7)
                return QPoint(12, -3);
            return std::nullopt;
        };
        access.window_closing = [this] { ++_closings; };
        // The engine creates the root while it loads the QML, so there is no constructor call to
        // hand the callbacks to. They have to be in place before _load() runs.
        AppRoot::set_game_access(access);
    }
    void cleanup()
    {
        // The scene goes first, while the callbacks, settings and folder it may still use are in
        // place. Closing or destroying it later could call into what the next lines remove.
        _engine.reset();
        _window = nullptr;
        _root = nullptr;
        AppRoot::set_game_access({});
        // A test's clock refers to a variable on that test's stack. Dropping it here covers a test
        // that a failed check left before its own last line.
        AppRoot::set_fps_clock({});
        Settings::forget();
        DataPaths::set_user_dir({});
    }

    // Runs the program's own scene instead of the fixture. Which screens exist depends on the
    // modules in the build, so each macro decides between "there but hidden" and "absent".
    void the_main_scene_starts_on_the_base_screen()
    {
        // An expected message has to be announced before the call that logs it. Qt Test also fails
        // the test if it does not come, so this checks that the start really found no settings
        // file.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet, using the defaults$"));
#ifdef QUIVERN_HAS_SCREENS
        QTest::ignoreMessage(QtWarningMsg, "screens: the base screen has no game to show");
#endif
        QVERIFY(_load(QUrl(QStringLiteral("qrc:/Quivern/main.qml"))));
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        QVERIFY(_screen(AppRoot::BASE)->isVisible());
        QCOMPARE(_root->trail_depth(), 0);
#ifdef QUIVERN_HAS_MAP
        // The map waits hidden, taking no input.
        QVERIFY(_screen(AppRoot::MAP) && !_screen(AppRoot::MAP)->isVisible() && !_screen(AppRoot::MAP)->isEnabled());
#else
        QVERIFY(!_screen(AppRoot::MAP));
#endif
#ifdef QUIVERN_HAS_BATTLE
        QVERIFY(_screen(AppRoot::BATTLE) && !_screen(AppRoot::BATTLE)->isVisible());
#else
        QVERIFY(!_screen(AppRoot::BATTLE)); // the root runs without a screen the build lacks
#endif
#ifdef QUIVERN_HAS_SCREENS
        QVERIFY(_screen(AppRoot::STANDINGS) && !_screen(AppRoot::STANDINGS)->isVisible());
        QVERIFY(_screen(AppRoot::ALLIANCE) && !_screen(AppRoot::ALLIANCE)->isVisible());
        QVERIFY(_screen(AppRoot::OPTIONS) && !_screen(AppRoot::OPTIONS)->isVisible());
        QVERIFY(_screen(AppRoot::REPORT) && !_screen(AppRoot::REPORT)->isVisible());
#else
        QVERIFY(!_screen(AppRoot::OPTIONS));
#endif
#ifndef QUIVERN_HAS_BATTLE
        QTest::ignoreMessage(QtInfoMsg, "shell: no Battle screen in this build");
#endif
        // Without a game there is no event to replay: the shell comes straight back.
        _root->show_replay(7);
        // The request for event 7 must leave no trace: neither a change of screen nor an entry on
        // the trail that a later "back" would run into.
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        QCOMPARE(_root->trail_depth(), 0);
        QVERIFY(!_root->can_scout()); // no game here: no base can be asked to spy

        auto* fps = _root->findChild<QQuickItem*>("Fps");
        QVERIFY(fps && fps->isVisible());
        // The rate depends on the machine, so the pattern takes any number but demands the exact
        // size. The check is polled, since the text is filled in while the event loop runs.
        QTRY_VERIFY(QRegularExpression("^\\d+ fps · 1280×720$").match(fps->property("text").toString()).hasMatch());
        QVERIFY(!_root->findChild<QQuickItem*>("SfxName")->isVisible());

        const QImage shot = _window->grabWindow();
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + "/main_scene.png"));
        // A point near the corner, clear of any text, proves that the theme's background reached
        // the picture.
        QCOMPARE(shot.pixelColor(2, 2), Theme::instance()->color("background"));
        // The frame-rate line sits whole in the bottom-right corner, in the muted ink, and its
        // pixels show on the picture.
        const QRectF window_box(0, 0, _window->width(), _window->height());
        // The root may be scaled to the window, so the line's own width and height are mapped to
        // scene coordinates before they are compared with the window or used to pick pixels.
        const QRectF fps_box = fps->mapRectToScene(QRectF(0, 0, fps->width(), fps->height()));
        QVERIFY(window_box.contains(fps_box));
        QVERIFY(fps_box.right() > window_box.width() - 40 && fps_box.bottom() > window_box.height() - 20);
        QCOMPARE(fps->property("color").value<QColor>(), UiKit::TEXT_MUTED);
        // Counts the pixels in the line's box that differ from the background. An item that is
        // visible but draws nothing would count 0. Scene coordinates serve directly as picture
        // coordinates, which holds at a device pixel ratio of 1.
        int inked = 0;
        for (int y = int(fps_box.top()); y < int(fps_box.bottom()); ++y) {
            for (int x = int(fps_box.left()); x < int(fps_box.right()); ++x)
                inked += shot.pixelColor(x, y) != Theme::instance()->color("background");
        }
        QVERIFY2(inked > 50, qPrintable(QString::number(inked)));
#ifdef QUIVERN_HAS_SCREENS
        // The base screen holds the window on its overview; without a game it names no base,
        // offers no name form and shows no notice.
        QQuickItem* base = _screen(AppRoot::BASE);
        // Asked by class name, because the screens' headers are not included and the module may be
        // absent from the build.
        QVERIFY(base->inherits("BaseScreen"));
        QCOMPARE(base->width(), window_box.width());
        auto* tab = _window->findChild<QQuickItem*>("TabOverview");
        QVERIFY(tab && tab->isVisible() && tab->width() > 0);
        QVERIFY(window_box.contains(tab->mapRectToScene(QRectF(0, 0, tab->width(), tab->height()))));
        QCOMPARE(tab->property("variation").toString(), QStringLiteral("TabOn"));
        for (const char* hidden : {"BaseHead", "Rock", "Unseated", "SummaryPane", "TechPane", "ModuleScroll", "FleetScroll"})
            QVERIFY2(!base->findChild<QQuickItem*>(QLatin1String(hidden))->isVisible(), hidden);
#endif

        _window->close();
        // Checked while the scene still lives, so the count comes from close() and not from the
        // destruction in cleanup().
        QCOMPARE(_closings, 1);
    }

    // The file has to be there before the load, since the root applies the settings as it starts.
    // No "no ... yet" message is announced here, because this time a file is found.
    void start_applies_the_saved_language_and_volume()
    {
        QFile file(Settings::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ui]\nlanguage = \"uk\"\n[audio]\nsfx_volume = 0.5\n");
        file.close();
        const QString before = TextTables::locale();
        QVERIFY(_load_fixture());
        QCOMPARE(TextTables::locale(), QString("uk"));
        // A volume of 0.5 is a share of amplitude: 20 × log10(0.5) = -6.0206 dB.
        QVERIFY(qAbs(_sfx->bus()->volume_db() - (-6.0206)) < 1e-3);
        // The language and the bus outlive this test, so both go back to what the others start
        // from.
        TextTables::set_locale(before);
        _sfx->bus()->set_volume_db(0.0);
    }

    // Follows the trail, the list of screens to come back to. The screen shown is not on it: after
    // base and then map it reads {BASE}.
    void requests_move_between_screens_and_back_along_the_trail()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        QCOMPARE(_shown(), int(AppRoot::BASE));
        QObject* base = _screen(AppRoot::BASE);
        QObject* map = _screen(AppRoot::MAP);
        QObject* report = _screen(AppRoot::REPORT);
        QVERIFY(!_screen(AppRoot::MAP)->isEnabled()); // a hidden map takes no input
        // The list grows by one entry each time the root switches the map's processing. A single
        // false means it was switched off once at the start and not touched again.
        QCOMPARE(map->property("processing").toList(), QVariantList({false}));
        // Kept as a baseline, because hiding the map at the start may already have counted as a
        // stop.
        const int stops_at_start = map->property("stops").toInt();

        _emit(base, "map_requested");
        QCOMPARE(_shown(), int(AppRoot::MAP));
        QVERIFY(_screen(AppRoot::MAP)->isEnabled());
        QCOMPARE(map->property("processing").toList(), QVariantList({false, true}));
        QCOMPARE(_root->trail(), QList<int>({AppRoot::BASE}));
        _emit(map, "report_requested", 7);
        QCOMPARE(_shown(), int(AppRoot::REPORT));
        QCOMPARE(report->property("opened").toInt(), 7);
        QCOMPARE(map->property("processing").toList(), QVariantList({false, true, false}));
        QCOMPARE(map->property("stops").toInt(), stops_at_start + 1); // hiding the map stops its motion
        QCOMPARE(_root->trail(), QList<int>({AppRoot::BASE, AppRoot::MAP}));
        _emit(report, "map_requested", 7);
        QCOMPARE(_shown(), int(AppRoot::MAP));
        QCOMPARE(map->property("focused").toList(), QVariantList({12, -3}));
        // The map was on the trail {BASE, MAP} already, so asking for it again cuts the trail back
        // to what lay before it. Pushing the report instead would make "back" circle between the
        // two.
        QCOMPARE(_root->trail(), QList<int>({AppRoot::BASE}));
        _emit(map, "closed");
        QCOMPARE(_shown(), int(AppRoot::BASE));
        QCOMPARE(_root->trail_depth(), 0);

        _emit(base, "standings_requested");
        QCOMPARE(_screen(AppRoot::STANDINGS)->property("opens").toInt(), 1);
        _emit(_screen(AppRoot::STANDINGS), "place_requested", 4, 5);
        QCOMPARE(_shown(), int(AppRoot::MAP));
        // Here the map is not on the trail, so the standings are added and closing the map returns
        // to them, not to the base.
        QCOMPARE(_root->trail(), QList<int>({AppRoot::BASE, AppRoot::STANDINGS}));
        _emit(map, "closed");
        QCOMPARE(_shown(), int(AppRoot::STANDINGS));
        _emit(_screen(AppRoot::STANDINGS), "closed");
        QCOMPARE(_shown(), int(AppRoot::BASE));
        _emit(base, "options_requested");
        _emit(_screen(AppRoot::OPTIONS), "closed");
        QCOMPARE(_screen(AppRoot::OPTIONS)->property("refreshes").toInt(), 1);
        QCOMPARE(_shown(), int(AppRoot::BASE));
        _emit(base, "map_requested");
        // The base is the first entry of the trail, so going there by request empties the trail
        // just as closing would.
        _emit(map, "base_requested");
        QCOMPARE(_shown(), int(AppRoot::BASE));
        QCOMPARE(_root->trail_depth(), 0);
    }

    // Two requests that cannot be met: a planet without a cell, and a battle the screen declines
    // to stage. Both must leave the screen and the trail as they were.
    void unknown_planets_and_unstaged_replays_change_nothing()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        QObject* base = _screen(AppRoot::BASE);
        QObject* battle = _screen(AppRoot::BATTLE);
        _emit(base, "report_requested", 99);
        _emit(_screen(AppRoot::REPORT), "map_requested", 99); // not in the belt copy
        // The report itself opens for 99, since it needs no cell. Its request for the map is
        // dropped, so the report stays with {BASE} beneath it.
        QCOMPARE(_shown(), int(AppRoot::REPORT));
        QCOMPARE(_root->trail(), QList<int>({AppRoot::BASE}));
        _emit(_screen(AppRoot::REPORT), "closed");

        _emit(base, "replay_requested", 31);
        // The battle screen is asked first and its answer decides. The number arrives although the
        // screen is not shown.
        QCOMPARE(battle->property("asked").toInt(), 31);
        QCOMPARE(_shown(), int(AppRoot::BASE)); // no battle to stage: straight back
        QCOMPARE(_root->trail_depth(), 0);
        // The fixture's answer to the next replay. With it the same request now leads to the
        // battle.
        battle->setProperty("stage", true);
        _emit(base, "replay_requested", 32);
        QCOMPARE(_shown(), int(AppRoot::BATTLE));
        _emit(battle, "closed");
        QCOMPARE(_shown(), int(AppRoot::BASE));

        _emit(base, "report_requested", 7);
        _emit(_screen(AppRoot::REPORT), "scout_requested", 7);
        QCOMPARE(_shown(), int(AppRoot::MAP));
        // Scouting from the report leads to the map and asks it once to spy; the list would show a
        // second or a different request.
        QCOMPARE(_screen(AppRoot::MAP)->property("asks").toList(), QVariantList({AppRoot::ASK_SPY}));
    }

    void the_report_offers_scouting_only_while_the_map_could_spy()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        QObject* report = _screen(AppRoot::REPORT);
        auto scout_shown = [report] {
            QVariant shown;
            // A QML function hands back a QVariant. A call that fails counts as "not shown" too,
            // so the check for true further down is what proves the function is really there.
            return QMetaObject::invokeMethod(report, "scout_shown", Q_RETURN_ARG(QVariant, shown)) && shown.toBool();
        };
        QVERIFY(!scout_shown());
        _screen(AppRoot::MAP)->setProperty("can_spy", true);
        QVERIFY(scout_shown()); // asked afresh at each refresh, not fixed at start
        _screen(AppRoot::MAP)->setProperty("can_spy", false);
        QVERIFY(!scout_shown());
    }

    // The counts say how often the base was told to open its summary: right when the first state
    // arrives, and after the standings are closed. With the standings open the news waits, so the
    // first is 0 and the second 1.
    void the_first_state_opens_the_mail_pane_once_data()
    {
        QTest::addColumn<int>("unseen");
        QTest::addColumn<bool>("from_standings");
        QTest::addColumn<int>("summaries_at_once");
        QTest::addColumn<int>("summaries_after_close");
        QTest::addColumn<int>("shown_after_close");
        QTest::newRow("news, base shown") << 2 << false << 1 << 1 << int(AppRoot::BASE);
        QTest::newRow("news, standings open") << 2 << true << 0 << 1 << int(AppRoot::BASE);
        QTest::newRow("no news") << 0 << true << 0 << 0 << int(AppRoot::BASE);
    }
    void the_first_state_opens_the_mail_pane_once()
    {
        QFETCH(int, unseen);
        QFETCH(bool, from_standings);
        QFETCH(int, summaries_at_once);
        QFETCH(int, summaries_after_close);
        QFETCH(int, shown_after_close);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        QObject* base = _screen(AppRoot::BASE);
        // Each row leaves the base first, so that arriving there later is a change the news caused
        // and not the screen the scene began with.
        _emit(base, "map_requested");
        if (from_standings)
            _root->show_standings();
        // Set ahead of the signal, because the root asks for the count while it handles the state.
        _unseen = unseen;
        emit _game.command_applied();
        QCOMPARE(base->property("summaries").toInt(), summaries_at_once);
        if (!from_standings)
            QCOMPARE(_shown(), int(AppRoot::BASE));
        _unseen = 5;
        // Five unseen reports arrive with the second state and still open nothing. In the row
        // without news this also shows that a first state with a count of 0 uses up the chance.
        emit _game.command_applied(); // only the first state counts
        QCOMPARE(base->property("summaries").toInt(), summaries_at_once);
        if (from_standings) {
            _emit(_screen(AppRoot::STANDINGS), "closed");
            QCOMPARE(base->property("summaries").toInt(), summaries_after_close);
            // Beneath the standings the trail is {BASE, MAP}. Without news, closing them goes one
            // step back to the map; with news that waited, it goes to the base.
            QCOMPARE(_shown(), summaries_after_close ? shown_after_close : int(AppRoot::MAP));
        }
    }

    // The two overlays learn of a change by different ways: the sound name from the options'
    // signal, at once, and the frame rate from the settings, read again when the options close.
    void overlays_follow_their_flags()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        auto* fps = _root->findChild<QQuickItem*>("Fps");
        auto* sfx_name = _root->findChild<QQuickItem*>("SfxName");
        QObject* options = _screen(AppRoot::OPTIONS);
        _root->show_options();
        Settings::set_flag(Settings::FPS_COUNTER, false);
        Settings::set_flag(Settings::SFX_DEBUG, true);
        _emit(options, "sfx_debug_changed", true);
        QVERIFY(sfx_name->isVisible()); // at once
        QVERIFY(fps->isVisible());      // only when the options close
        _emit(options, "closed");
        QVERIFY(!fps->isVisible());
        QVERIFY(sfx_name->isVisible());

        // A take's name is shown as it is, never as markup.
        emit _sfx->played(QStringLiteral("<b>click_1</b>"), 0.25);
        QCOMPARE(sfx_name->property("text").toString(), QString("<b>click_1</b> · 0.25 s"));
        QCOMPARE(sfx_name->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // Sizes are scaled from the base size and rounded to whole pixels: 18 × 1.3 = 23.4 gives 23,
    // and 26 × 1.3 = 33.8 gives 34.
    void the_font_scale_reaches_every_font()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        // The families have to be loaded before the scene sets the application's font, or the
        // system would put another family in its place.
        QVERIFY(Theme::instance()->load_fonts());
        QVERIFY(_load_fixture());
        QCOMPARE(QGuiApplication::font().family(), QString("Liberation Sans"));
        QCOMPARE(QGuiApplication::font().pixelSize(), 18);
        const int revision = Theme::instance()->revision();
        Settings::set_font_scale(1.3);
        QCOMPARE(QGuiApplication::font().pixelSize(), 23); // controls without a variation too
        QCOMPARE(Theme::instance()->font("Title").pixelSize(), 34);
        QVERIFY(Theme::instance()->revision() > revision); // bound layouts re-read the theme
        // The application's font belongs to the process, so the scale returns to 1. The checks
        // also show that scaling starts from the base size and not from the last result.
        Settings::set_font_scale(1.0);
        QCOMPARE(QGuiApplication::font().pixelSize(), 18);
        QCOMPARE(Theme::instance()->font("Title").pixelSize(), 26);
    }

    void the_frame_rate_overlay_counts_presented_frames_and_asks_for_none()
    {
        // Each reading of the overlay's clock is one second on from the last, so a shown rate
        // is the number of frames presented since the reading before.
        qint64 now = 0;
        // Steps by 1000 ms at each reading, however long the real tick took. The lambda holds a
        // reference to a local variable, so the clock must be removed before this function ends.
        AppRoot::set_fps_clock([&now] { return now += 1000; });
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        auto* fps = _root->findChild<QQuickItem*>("Fps");
        auto* tick = _root->findChild<QTimer*>("FpsTick");
        QVERIFY(fps && fps->isVisible() && tick);
        static const QRegularExpression format("^(\\d+) fps · 1280×720$");
        // Gives the number shown, or -1 while the text does not have the expected form. An empty
        // or odd text is thus not mistaken for a rate of 0.
        const auto shown = [&] {
            const auto match = format.match(fps->property("text").toString());
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };

        // Nothing moves: once the overlay has counted the start-up frames (and drawn its own
        // last change of text), it reads 0, keeps no timer, and the window presents no frame.
        const auto settles = [&] {
            // The change of text to 0 is itself drawn, so a frame may still come after the overlay
            // reads 0. Such a frame costs one attempt; a stretch of 1.5 s without one means the
            // window is still.
            for (int attempt = 0; attempt < 5; ++attempt) {
                if (!QTest::qWaitFor([&] { return shown() == 0 && !tick->isActive(); }, 20000))
                    return false;
                QSignalSpy swaps(_window, &QQuickWindow::frameSwapped);
                if (!swaps.wait(1500))
                    return true;
            }
            return false;
        };
        // Waits until the overlay has begun to count, so that the stillness checked next is one it
        // came to after the first frames.
        QTRY_VERIFY_WITH_TIMEOUT(tick->isActive(), 20000);
        QVERIFY(settles());

        // The news dot pulses: it alone keeps the window drawing, and the overlay shows the
        // frames presented in each second, its text changing once a tick, not once a frame.
        QQmlComponent dot(qmlEngine(_root));
        dot.setData("import Quivern\nNewsDotItem { x: 600; y: 300; width: 14; height: 14 }", QUrl());
        std::unique_ptr<QQuickItem> spinning(qobject_cast<QQuickItem*>(dot.create(qmlContext(_root))));
        QVERIFY2(spinning, qPrintable(dot.errorString()));
        int presented = 0;
        QList<std::pair<int, int>> readings; // (shown, frames the test saw since the tick before)
        // Connected after the overlay's own: each swap is counted here after it is there, and
        // each tick is read here after the overlay has shown it.
        const auto counting = connect(_window, &QQuickWindow::frameSwapped, this, [&] { ++presented; }, Qt::QueuedConnection);
        const auto reading = connect(tick, &QTimer::timeout, this, [&] {
            readings << std::pair {shown(), presented};
            presented = 0;
        });
        _text_changes = 0;
        QVERIFY(connect(fps, SIGNAL(textChanged(QString)), this, SLOT(_noted())));
        QElapsedTimer running;
        running.start();
        // Until it has a parent in the window the dot is not drawn. The timing starts just before
        // this line, so it covers the whole run of the pulse.
        spinning->setParentItem(_root);
        QTRY_VERIFY_WITH_TIMEOUT(readings.size() >= 4, 20000);
        const qint64 spent = running.elapsed();
        // The connections end before the grab and the second wait for stillness, whose frames and
        // texts must not enter the counts. The lambdas also refer to locals of this function.
        disconnect(fps, SIGNAL(textChanged(QString)), this, SLOT(_noted()));
        disconnect(counting);
        disconnect(reading);
        // One change a second plus one for a tick at the edge: 4200 ms allow up to 5 changes. A
        // text that changed with each frame would pass that within the first second.
        QVERIFY2(_text_changes <= spent / 1000 + 1, qPrintable(QStringLiteral("%1 changes in %2 ms").arg(_text_changes).arg(spent)));
        // The first reading mixes the idle wait with the first frames; later ones are whole seconds.
        for (qsizetype i = 1; i < readings.size(); ++i) {
            QVERIFY(readings[i].first > 0);
            // A frame presented close to the tick may be counted before it on one side and after
            // it on the other, so a difference of one is allowed.
            QVERIFY2(std::abs(readings[i].first - readings[i].second) <= 1,
                     qPrintable(QStringLiteral("shown %1, presented %2").arg(readings[i].first).arg(readings[i].second)));
        }
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(_window->grabWindow().save(folder + "/fps_overlay.png"));

        QVERIFY(spinning->property("pulsing").toBool());
        // Still again: the count falls back to 0 and the frames stop.
        spinning.reset();
        QVERIFY(settles());
        AppRoot::set_fps_clock({});
    }

    // A window's swap interval is fixed when its surface is made. The setting can therefore change
    // the default format for later windows, but not the one already shown.
    void a_vsync_change_waits_for_the_next_start()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        QVERIFY(_load_fixture());
        QVERIFY(Settings::get_flag(Settings::VSYNC));
        // The interval is remembered and not assumed, so the check below holds whatever value the
        // window was made with.
        const int made_with = _window->requestedFormat().swapInterval();
        QCOMPARE(Settings::vsync_note() == QStringLiteral("VSYNC_NEXT_START"), false);
        Settings::set_flag(Settings::VSYNC, false);
        // The shown window keeps its interval; windows made from now on, as at the next start,
        // take the new one, and the note says so.
        QCOMPARE(_window->requestedFormat().swapInterval(), made_with);
        QCOMPARE(QSurfaceFormat::defaultFormat().swapInterval(), 0);
        QVERIFY(Settings::vsync_waits_for_restart());
        QCOMPARE(Settings::vsync_note(), QStringLiteral("VSYNC_NEXT_START"));
        const QString before = TextTables::locale();
        TextTables::set_locale(QStringLiteral("en"));
        QCOMPARE(TextTables::text(Settings::vsync_note()), QStringLiteral("The vsync change takes effect at the next start"));
        TextTables::set_locale(before);
        Settings::set_flag(Settings::VSYNC, true);
        // Back at the value the program started with, nothing waits for a restart any more. This
        // also returns the default format to an interval of 1 for the windows of later tests.
        QVERIFY(!Settings::vsync_waits_for_restart());
        QCOMPARE(QSurfaceFormat::defaultFormat().swapInterval(), 1);
    }

    // Two saves can fail on their own account, the settings and the token. The status line has to
    // carry either or both, each in the language in use.
    void a_failed_save_is_told_on_the_screen_shown()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
#ifdef QUIVERN_HAS_SCREENS
        QTest::ignoreMessage(QtWarningMsg, "screens: the base screen has no game to show");
#endif
        QVERIFY(_load(QUrl(QStringLiteral("qrc:/Quivern/main.qml"))));
        auto* status = _root->findChild<QQuickItem*>("Status");
        auto* line = _root->findChild<QQuickItem*>("StatusText");
        QVERIFY(status && line && !status->isVisible());
        QCOMPARE(line->property("textFormat").toInt(), int(Qt::PlainText));

        // A file where the user folder should be: settings.cfg cannot be written.
        QFile block(_user->filePath("blocked"));
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        // Redirects the folder under the running scene without forgetting the settings, so the
        // next change works on the values already held and fails at the write.
        DataPaths::set_user_dir(_user->filePath("blocked"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^settings: could not write to "));
        Settings::set_flag(Settings::VSYNC, false);
        // The next start would read the old value, so the vsync note must not promise it.
        QCOMPARE(Settings::vsync_note(), QStringLiteral("VSYNC_NOT_SAVED"));
        QVERIFY(status->isVisible());
        // The greeting's token could not be stored either: told on the base screen shown.
        emit _game.refused(QStringLiteral("account"), QStringLiteral("token_not_saved"), {});
        // The same signal with another subject and reason. The exact texts compared below would
        // show it if it had added a line.
        emit _game.refused(QStringLiteral("state"), QStringLiteral("offline"), {}); // not a save: not told here
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));

        const QString before = TextTables::locale();
        QSet<QString> told;
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        for (const QString& code : Settings::LANGUAGES) {
            TextTables::set_locale(code);
            const QString expected = TextTables::text("STATUS_TOKEN_NOT_SAVED") + "\n" + TextTables::text("STATUS_SETTINGS_NOT_SAVED");
            // Read straight after the change of language: the line has to translate itself while
            // shown. The token's text comes first, whichever failure happened first.
            QCOMPARE(line->property("text").toString(), expected);
            told.insert(expected);
            // The whole line sits inside the window, clear of its bottom edge.
            const QRectF box = status->mapRectToScene(QRectF(0, 0, status->width(), status->height()));
            QVERIFY2(box.left() >= 0 && box.right() <= _window->width() && box.bottom() < _window->height(),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
            // Two messages need two rows, so the item has to be at least twice the font's pixel
            // size high. One that was cut to a single row would fall short.
            QVERIFY(line->height() >= 2 * line->property("font").value<QFont>().pixelSize());
            _window->update();
            QVERIFY(_window->grabWindow().save(folder + QStringLiteral("/status_line_%1.png").arg(code)));
        }
        // The set keeps equal texts once, so 3 means that each of the three languages has a
        // wording of its own. A new language has to raise this number.
        QCOMPARE(told.size(), 3);
        TextTables::set_locale(before);

        // Once the file can be written again the settings' line goes; the token's stays.
        DataPaths::set_user_dir(_user->path());
        Settings::set_flag(Settings::VSYNC, true);
        QCOMPARE(line->property("text").toString(), TextTables::text("STATUS_TOKEN_NOT_SAVED"));
        QVERIFY(status->isVisible());
    }

    // The scale is the smaller of the two ratios of window to base. For 1000×600 on 1280×720 these
    // are 0.78125 and 0.8333; for 1920×1200 on 1600×900 they are 1.2 and 1.3333.
    void fits_the_base_size_to_the_window_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("base");
        QTest::addColumn<double>("scale");
        QTest::newRow("small window") << "" << QSize(1000, 600) << QSize(1280, 720) << 1000.0 / 1280.0;
        QTest::newRow("large window") << "" << QSize(1920, 1200) << QSize(1920, 1200) << 1.0;
        QTest::newRow("fixed base") << "1600x900" << QSize(1920, 1200) << QSize(1600, 900) << 1.2;
    }
    void fits_the_base_size_to_the_window()
    {
        QFETCH(QString, choice);
        QFETCH(QSize, window);
        QFETCH(QSize, base);
        QFETCH(double, scale);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet"));
        // Chosen before the load, so the root finds it when it first fits itself.
        Settings::set_base_size(choice);
        QVERIFY(_load_fixture());
        _window->resize(window);
        // The window system reports the new size later; the root refits when it does.
        QTRY_VERIFY(qAbs(_root->width() * _root->scale() - window.width()) < 0.5);
        QCOMPARE(_root->base_size(), base);
        QVERIFY(qAbs(_root->scale() - scale) < 1e-9);
        // The interface fills the window: laid out at the base widened to the window's aspect.
        QVERIFY(qAbs(_root->width() * _root->scale() - window.width()) < 0.5);
        QVERIFY(qAbs(_root->height() * _root->scale() - window.height()) < 0.5);
        QVERIFY(_root->width() >= base.width() - 0.5 && _root->height() >= base.height() - 0.5);
    }

    // On a desktop each side is the window's own but at least 1280×720, taken side by side:
    // 2560×700 gives 2560×720. On a phone the window does not count; the configured size does, or
    // 1280×720 if there is none.
    void auto_base_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QSize>("configured");
        QTest::addColumn<QSize>("base");
        QTest::newRow("desktop small") << QSize(1000, 600) << false << QSize() << QSize(1280, 720);
        QTest::newRow("desktop wide") << QSize(2560, 700) << false << QSize() << QSize(2560, 720);
        QTest::newRow("desktop large") << QSize(1920, 1200) << false << QSize() << QSize(1920, 1200);
        QTest::newRow("phone unconfigured") << QSize(2400, 1080) << true << QSize() << QSize(1280, 720);
        QTest::newRow("phone configured") << QSize(2400, 1080) << true << QSize(1920, 1080) << QSize(1920, 1080);
    }
    // A static function of its arguments, so the table needs no scene and can play a phone on any
    // machine.
    void auto_base()
    {
        QFETCH(QSize, window);
        QFETCH(bool, mobile);
        QFETCH(QSize, configured);
        QFETCH(QSize, base);
        QCOMPARE(AppRoot::auto_base(window, mobile, configured), base);
    }
};

// The classes with Q_OBJECT are defined in this source file, so their generated meta-object code
// is included after them. Without it the link would fail.
QTEST_MAIN(TestGuiAppRoot)
#include "test_gui_app_root.moc"
