// The whole client against a hostile server and hostile files, for a few seeds: the real game
// object, the main scene with every screen and the map, a fake server that damages every answer
// and push (never the greeting), and a damaged "belt.dat" and "settings.cfg" at start. Every
// screen is opened and every tab pressed, pushes and a reconnect come meanwhile; the client must
// stay up, keep or regain its link, take or refuse the damaged file with the line that says why,
// keep every binding of its layouts working, and never render the markup that the server slips
// into its texts.

#include "core/data_paths.h"
#include "core/settings.h"
#include "net/belt_cache.h"
#include "net/belt_file.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "singletons/game.h"
#include "singletons/sfx.h"
#include "support/crafted_file.h"
#include "support/fake_belt.h"
#include "support/fake_mutator.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/screens/screen_stage.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/theme.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)

namespace json = boost::json;

namespace {
const QString FIXTURES = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/singletons/fixtures");

// Every warning and error line of the run, in order, still printed as usual.
struct Log {
    QStringList lines;
    QtMessageHandler previous = nullptr;
};
Log& log()
{
    static Log held;
    return held;
}
void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        log().lines << text;
    if (log().previous)
        log().previous(type, context, text);
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

class TestGuiHostileSweep : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _home;
    std::unique_ptr<FakeBelt> _belt;
    std::unique_ptr<FakeWorld> _world;
    std::unique_ptr<FakeServer> _server;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Game> _game;
    std::unique_ptr<FrameDriver> _frames;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow* _window = nullptr;
    AppRoot* _root = nullptr;
    double _t = FakeWorld::START;
    int _markup_seen = 0; // texts holding the server's markup, over every seed

    bool _make_game()
    {
        _game = std::make_unique<Game>(new NetClient(_server->url(), {}));
        _game->clock().set_unix_seconds([this] { return _t; });
        return _game->start(FIXTURES + "/game_data.json", FIXTURES);
    }
    bool _pump(const std::function<bool()>& done) { return LinkPump::until(*_game->net(), done, 0.05, 20000); }
    // Each opening ends with the live amounts, and then nothing is left waiting.
    bool _openings(int count) const
    {
        return _server->methods().count(QStringLiteral("world.mining")) >= count && _game->net()->waiting() == 0;
    }
    void _settle() { LinkPump::frames(*_game->net(), 12, 0.05); }

    // Texts that hold markup and would render it: every text item of the scene that shows one
    // of the server's tags must show it as plain text.
    void _find_rendered_markup(QQuickItem* item, QStringList* rendered)
    {
        if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
            const QString text = item->property("text").toString();
            bool marked = false;
            for (const QString& tag : FakeMutator::markup())
                marked = marked || text.contains(tag);
            if (marked) {
                ++_markup_seen;
                if (item->property("textFormat").toInt() != Qt::PlainText) {
                    QString path = item->objectName();
                    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
                        if (!up->objectName().isEmpty())
                            path = up->objectName() + "/" + path;
                    }
                    *rendered << QStringLiteral("%1 (%2): %3").arg(path, item->metaObject()->className(), text.left(80));
                }
            }
        }
        for (QQuickItem* child : item->childItems())
            _find_rendered_markup(child, rendered);
    }
    QStringList _rendered_markup()
    {
        QStringList rendered;
        _find_rendered_markup(_window->contentItem(), &rendered);
        return rendered;
    }
    // Every tab of the screen shown, each pressed as a player would.
    QList<QQuickItem*> _tabs(QQuickItem* screen) const
    {
        QList<QQuickItem*> tabs;
        for (QQuickItem* item : screen->findChildren<QQuickItem*>()) {
            if ((item->objectName().startsWith(QLatin1String("Tab")) && item->objectName() != QLatin1String("Tabs"))
                || item->inherits("TechTab"))
                tabs << item;
        }
        return tabs;
    }
    void _stop_scene()
    {
        if (_window) {
            _window->hide();
            QCoreApplication::processEvents();
        }
        _engine.reset();
        _window = nullptr;
        _root = nullptr;
        _frames.reset();
        AppRoot::set_game_access({});
    }

private slots:
    void initTestCase()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        Theme::instance()->load_fonts();
        _sfx = std::make_unique<Sfx>(SfxSet(), Sfx::Output::NONE);
        log().previous = qInstallMessageHandler(capture);
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(log().previous);
        _sfx.reset();
        qInfo("sweep: %d texts showed the server's markup, all as plain text", _markup_seen);
        // Over the seeds the server's markup reached the screens: the checks looked at it.
        QVERIFY2(_markup_seen > 0, "no screen ever showed a text with the server's markup");
    }
    void cleanup()
    {
        _stop_scene();
        if (_server)
            _server->set_mutator(nullptr);
        _game.reset();
        _server.reset();
        _world.reset();
        _belt.reset();
        ProgramArguments::set_override(std::nullopt);
        Settings::forget();
        DataPaths::set_user_dir({});
    }

    void the_client_stands_a_hostile_server_and_files_data()
    {
        QTest::addColumn<quint64>("seed");
        // Five seeds keep the suite near a minute under the sanitizers; QUIVERN_SWEEP_SEEDS asks
        // for more, for a longer hunt by hand.
        const int asked = qEnvironmentVariableIntValue("QUIVERN_SWEEP_SEEDS");
        const quint64 seeds = asked > 0 ? quint64(asked) : 5;
        for (quint64 seed = 1; seed <= seeds; ++seed) {
            QTest::addRow("seed %llu: belt.dat %s, settings.cfg %s", seed, qPrintable(CraftedFile::belt_kind(seed)),
                          qPrintable(CraftedFile::settings_kind(seed)))
                << seed;
        }
    }
    void the_client_stands_a_hostile_server_and_files()
    {
        QFETCH(quint64, seed);
        QElapsedTimer took;
        took.start();
        // A first run on a sound server writes the belt.dat that the damaged one is made from.
        _home = UserHome::fresh();
        Settings::forget();
        _belt = std::make_unique<FakeBelt>(120, 60, 50);
        _world = std::make_unique<FakeWorld>();
        _world->set_belt(_belt.get());
        _server = std::make_unique<FakeServer>();
        _server->set_handler(_world.get());
        QVERIFY(_server->listen());
        QVERIFY(_make_game());
        QVERIFY(_pump([this] { return _openings(1); }));
        const QByteArray good = read_file(BeltCache::path());
        QVERIFY(!good.isEmpty());
        _game.reset();

        const QByteArray crafted = CraftedFile::belt(good, seed);
        QVERIFY(write_file(BeltCache::path(), crafted));
        QVERIFY(write_file(Settings::path(), CraftedFile::settings(seed)));
        Settings::forget();
        FakeMutator mutator(seed);
        _server->set_mutator(&mutator);
        log().lines.clear();

        // The program's own start: the game, its frame driver, the main scene.
        QVERIFY(_make_game());
        _frames = std::make_unique<FrameDriver>();
        Game* game = _game.get();
        _frames->add(FrameDriver::LINK, game, [game](double delta) { game->tick(delta); });
        AppRoot::GameAccess access;
        access.game = game;
        access.unseen_events = [game] { return game->unseen_events(); };
        access.cell_of_planet = [game](int planet_id) -> std::optional<QPoint> {
            const auto planet = game->rock(planet_id);
            return planet ? std::optional<QPoint>(QPoint(planet->cx, planet->cy)) : std::nullopt;
        };
        AppRoot::set_game_access(access);
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(QStringLiteral("qrc:/"));
        _engine->load(QUrl(QStringLiteral("qrc:/Quivern/main.qml")));
        QCOMPARE(_engine->rootObjects().size(), 1);
        _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
        QVERIFY(_window && QTest::qWaitForWindowExposed(_window));
        _root = _window->findChild<AppRoot*>(QStringLiteral("AppRoot"));
        QVERIFY(_root);
        _frames->attach(_window);
        QVERIFY(_pump([this] { return _openings(2); }));
        QVERIFY(_game->online());
        QStringList rendered = _rendered_markup();
        QVERIFY2(rendered.isEmpty(), qPrintable(rendered.join('\n')));

        // Everything the player can open, with the server pushing damaged news meanwhile.
        const auto push_all = [this] {
            _world->push_state(*_server);
            _world->push_alliance_changed(*_server);
            _belt->push(*_server, json::object{{"renamed", json::array{json::object{{"id", 3}, {"name", "<b>Renamed</b>"}}}},
                                               {"now", FakeBelt::NOW}});
        };
        const auto planets = _game->belt_planets();
        const int planet_id = planets.isEmpty() ? 3 : planets.first()->id;
        int battle_event = -1;
        for (const auto& event : _game->events()) {
            if (event && event->battle)
                battle_event = event->id;
        }
        const QList<std::pair<QString, std::function<void()>>> steps{
            {"base", [this] { _root->show_base(); }},
            {"map", [this] { _root->show_map(); }},
            {"mail", [this] { _root->show_summary(); }},
            {"standings", [this] { _root->show_standings(); }},
            {"alliance", [this] { _root->show_alliance(); }},
            {"options", [this] { _root->show_options(); }},
            {"report", [this, planet_id] { _root->show_report(planet_id); }},
            {"replay", [this, battle_event] { _root->show_replay(battle_event); }},
            {"map at a planet", [this, planet_id] { _root->show_map_at_rock(planet_id); }},
        };
        for (const auto& [name, open] : steps) {
            open();
            push_all();
            _settle();
            rendered = _rendered_markup();
            QVERIFY2(rendered.isEmpty(), qPrintable(name + ":\n" + rendered.join('\n')));
            if (QQuickItem* screen = _root->screen(_root->current_screen())) {
                for (QQuickItem* tab : _tabs(screen)) {
                    if (!ScreenStage::click(tab))
                        continue;
                    _settle();
                    rendered = _rendered_markup();
                    QVERIFY2(rendered.isEmpty(), qPrintable(name + "/" + tab->objectName() + ":\n" + rendered.join('\n')));
                }
            }
        }

        // The player reconnects: the link comes back and a whole opening runs on it.
        const int openings = int(_server->methods().count(QStringLiteral("world.mining")));
        _root->show_base();
        _game->reconnect();
        QVERIFY(_pump([this, openings] { return _openings(openings + 1) && _game->online(); }));
        rendered = _rendered_markup();
        QVERIFY2(rendered.isEmpty(), qPrintable(rendered.join('\n')));

        // Still up and still linked.
        QVERIFY(_window->isExposed());
        QVERIFY(_game->online());
        QVERIFY(mutator.damaged() > 0);
        // The damaged belt.dat was either taken, as its reader reads it, or refused with the line
        // that says why; the first page asked of the server tells which.
        const BeltFile::Read read = BeltFile::read_bytes(crafted);
        const FakeRequest* first_page = nullptr;
        for (const FakeRequest& request : _server->requests()) {
            if (request.client == 2 && request.method == QLatin1String("world.sync")) {
                first_page = &request;
                break;
            }
        }
        QVERIFY(first_page);
        const json::object* have = first_page->params.if_contains("have") ? first_page->params.at("have").if_object() : nullptr;
        QVERIFY(have);
        const QStringList ignored = log().lines.filter(QStringLiteral("belt: ignored the cache file"));
        if (read.copy) {
            QVERIFY2(ignored.isEmpty(), qPrintable(ignored.join('\n')));
            QCOMPARE(have->at("planets").to_number<qint64>(), qint64(read.copy->planets_version));
            QCOMPARE(have->at("board").to_number<qint64>(), qint64(read.copy->board_version));
        } else {
            // Said at each read: a walk that brought no planets reads the file again.
            QVERIFY2(!ignored.isEmpty(), qPrintable(read.why));
            for (const QString& line : ignored)
                QVERIFY2(line.endsWith(": " + read.why), qPrintable(read.why + " / " + line));
            QCOMPARE(have->at("planets").to_number<qint64>(), 0);
        }
        // The client's lines are tagged by their writer. Of Qt's own, none may say that a layout
        // met a value it could not bind; the rest (a layout that took more than two passes to
        // settle) are told in the output, for the screens' owners.
        static const QRegularExpression tagged(QStringLiteral("^[a-z][a-z ]*: "));
        static const QRegularExpression unbound(QStringLiteral("TypeError|ReferenceError|Unable to assign|Cannot read property|is not a function"));
        QStringList broken;
        for (const QString& line : log().lines) {
            if (tagged.match(line).hasMatch())
                continue;
            if (unbound.match(line).hasMatch())
                broken << line;
            else
                qInfo("sweep: Qt said: %s", qPrintable(line));
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
        qInfo("sweep: seed %llu took %lld ms, %d values damaged, %lld log lines", seed, took.elapsed(),
              mutator.damaged(), qint64(log().lines.size()));
    }
};

QTEST_MAIN(TestGuiHostileSweep)
#include "test_gui_hostile_sweep.moc"
