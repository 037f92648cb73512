// Opening the belt map from the base screen and going back, as the player does in the client's
// main scene on the fake server's belt, against showing an empty View3D over a 2D screen and
// hiding it again. The empty view is set as the map's is (its clear colour and four samples a
// pixel) and draws every frame as the map does (its light turns), so that going back waits for
// a frame under way in both. Each is timed from the switch to the first frame presented with it,
// in a fresh process of its own: the first opening (which makes the map's sky and shapes and the
// 3D renderer's first state) and the mean of later ones. Target: the map's opening and its going
// back each at most twice the empty view's. Run under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/shell/bench_map_open

#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/theme.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)

namespace {
constexpr const char* MAP_CHILD = "--map-open";
constexpr const char* EMPTY_CHILD = "--empty-view";
// Later openings, after the first, whose times are averaged.
constexpr int AGAIN = 4;

// What one child measured, in milliseconds: to the first frame with the change, and of that the
// main thread's switch itself, for the first trip.
struct Trip {
    double open_first = -1;
    double back_first = -1;
    double open_again = -1;
    double back_again = -1;
    double open_switch = -1;
    double back_switch = -1;
    // A frame of the first state drawn again with nothing changed.
    double redraw = -1;
};

// Milliseconds from `change` to the first frame presented that was synchronised after it;
// negative when none comes. The render thread reads the flag while the main thread waits on the
// synchronisation, so a frame already under way does not count.
double until_drawn(QQuickWindow& window, const std::function<void()>& change, double* switch_ms = nullptr)
{
    auto armed = std::make_shared<std::atomic<bool>>(false);
    auto carries = std::make_shared<std::atomic<bool>>(false);
    QEventLoop loop;
    const auto synced = QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [armed, carries] {
        if (*armed)
            *carries = true;
    }, Qt::DirectConnection);
    const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [carries, &loop] {
        if (*carries)
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
    QElapsedTimer clock;
    clock.start();
    change();
    if (switch_ms)
        *switch_ms = double(clock.nsecsElapsed()) / 1e6;
    *armed = true;
    window.update();
    const int failed = loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(synced);
    QObject::disconnect(swapped);
    return failed ? -1 : ms;
}

// The first trip, then AGAIN more, between two states of a window.
Trip trips(QQuickWindow& window, const std::function<void()>& open, const std::function<void()>& back)
{
    Trip trip;
    trip.redraw = until_drawn(window, [] {});
    trip.open_first = until_drawn(window, open, &trip.open_switch);
    trip.back_first = until_drawn(window, back, &trip.back_switch);
    double open_sum = 0;
    double back_sum = 0;
    for (int i = 0; i < AGAIN; ++i) {
        const double o = until_drawn(window, open);
        const double b = until_drawn(window, back);
        if (o < 0 || b < 0)
            return {};
        open_sum += o;
        back_sum += b;
    }
    trip.open_again = open_sum / AGAIN;
    trip.back_again = back_sum / AGAIN;
    return trip;
}

int report_trip(const Trip& trip)
{
    if (trip.open_first < 0 || trip.back_first < 0 || trip.open_again < 0)
        return 1;
    std::printf("%f %f %f %f %f %f %f\n", trip.open_first, trip.back_first, trip.open_again, trip.back_again,
                trip.open_switch, trip.back_switch, trip.redraw);
    return 0;
}

// Lets the window draw what it has until it has presented a frame with nothing changed.
bool settled(QQuickWindow& window)
{
    return until_drawn(window, [] {}) >= 0;
}

// The child that opens the map: the client's game on a fake server in this process, the main
// scene, its base screen drawn with its bases.
int run_map_child(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Theme::instance()->load_fonts();
    const auto home = UserHome::fresh();
    FakeBelt belt(240, 1200, 400);
    FakeWorld world;
    world.set_belt(&belt);
    FakeServer server;
    server.set_handler(&world);
    if (!server.listen())
        return 1;
    Game game(new NetClient(server.url(), {}));
    if (!game.start())
        return 1;
    if (!LinkPump::until(*game.net(), [&game] { return game.base() && game.net()->waiting() == 0; }, 0.0, 30000))
        return 1;
    FrameDriver frames;
    frames.add(FrameDriver::LINK, &game, [&game](double delta) { game.tick(delta); });
    AppRoot::GameAccess access;
    access.game = &game;
    AppRoot::set_game_access(access);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Quivern/main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    AppRoot* root = window ? window->findChild<AppRoot*>(QStringLiteral("AppRoot")) : nullptr;
    if (!root)
        return 1;
    frames.attach(window);
    if (!settled(*window))
        return 1;
    const int code = report_trip(trips(*window, [root] { root->show_map(); }, [root] { root->show_base(); }));
    window->hide();
    QCoreApplication::processEvents();
    AppRoot::set_game_access({});
    return code;
}

// The child that shows an empty View3D over a 2D screen of the same window size.
int run_empty_child(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick3D\n"
                      "Window { width: 1280; height: 720; visible: true; color: \"#101418\"\n"
                      "  Rectangle { objectName: \"Flat\"; anchors.fill: parent; color: \"#202830\" }\n"
                      "  View3D { id: view; objectName: \"View\"; anchors.fill: parent; visible: false\n"
                      "    environment: SceneEnvironment { backgroundMode: SceneEnvironment.Color; clearColor: \"#05070b\"\n"
                      "      antialiasingMode: SceneEnvironment.MSAA; antialiasingQuality: SceneEnvironment.High }\n"
                      "    PerspectiveCamera { z: 300 }\n"
                      "    DirectionalLight { NumberAnimation on eulerRotation.y { from: 0; to: 360; duration: 4000;\n"
                      "      loops: Animation.Infinite; running: view.visible } }\n"
                      "  }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    auto* view = window ? window->findChild<QQuickItem*>(QStringLiteral("View")) : nullptr;
    if (!view || !settled(*window))
        return 1;
    const int code = report_trip(trips(*window, [view] { view->setVisible(true); }, [view] { view->setVisible(false); }));
    window->hide();
    QCoreApplication::processEvents();
    return code;
}

// Runs this program as a child in one of its modes and reads what it measured.
Trip run_child(const char* mode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("QT_QUICK_CONTROLS_STYLE", "Basic");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!child.waitForFinished(180000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (fields.size() != 7)
        return {};
    return {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(),
            fields[4].toDouble(), fields[5].toDouble(), fields[6].toDouble()};
}

Trip g_map;
Trip g_empty;

void measure(benchmark::State& state, const char* mode, Trip* kept)
{
    Trip sum {0, 0, 0, 0, 0, 0, 0};
    int runs = 0;
    for (auto _ : state) {
        const Trip trip = run_child(mode);
        if (trip.open_first < 0) {
            state.SkipWithError("the child did not finish its trips");
            return;
        }
        sum.open_first += trip.open_first;
        sum.back_first += trip.back_first;
        sum.open_again += trip.open_again;
        sum.back_again += trip.back_again;
        sum.open_switch += trip.open_switch;
        sum.back_switch += trip.back_switch;
        sum.redraw += trip.redraw;
        ++runs;
    }
    *kept = {sum.open_first / runs, sum.back_first / runs, sum.open_again / runs, sum.back_again / runs,
             sum.open_switch / runs, sum.back_switch / runs, sum.redraw / runs};
    state.counters["open_first_ms"] = kept->open_first;
    state.counters["back_first_ms"] = kept->back_first;
    state.counters["open_again_ms"] = kept->open_again;
    state.counters["back_again_ms"] = kept->back_again;
    state.counters["open_switch_ms"] = kept->open_switch;
    state.counters["back_switch_ms"] = kept->back_switch;
    state.counters["redraw_ms"] = kept->redraw;
}

void BM_EmptyView3D(benchmark::State& state)
{
    measure(state, EMPTY_CHILD, &g_empty);
}

void BM_MapFromBaseScreen(benchmark::State& state)
{
    measure(state, MAP_CHILD, &g_map);
}
}

BENCHMARK(BM_EmptyView3D)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_MapFromBaseScreen)->Iterations(3)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], MAP_CHILD) == 0)
            return run_map_child(argc, argv);
        if (std::strcmp(argv[i], EMPTY_CHILD) == 0)
            return run_empty_child(argc, argv);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_map.open_first > 0 && g_empty.open_first > 0 && g_empty.back_first > 0) {
        std::printf("map open: first %.1f ms (empty view %.1f ms, ratio %.2f), back %.1f ms (%.1f ms, ratio %.2f)\n",
                    g_map.open_first, g_empty.open_first, g_map.open_first / g_empty.open_first, g_map.back_first,
                    g_empty.back_first, g_map.back_first / g_empty.back_first);
        std::printf("map open: again %.1f ms (empty view %.1f ms, ratio %.2f), back %.1f ms (%.1f ms, ratio %.2f); "
                    "each at most 2\n",
                    g_map.open_again, g_empty.open_again, g_map.open_again / g_empty.open_again, g_map.back_again,
                    g_empty.back_again, g_map.back_again / g_empty.back_again);
    }
    return 0;
}
