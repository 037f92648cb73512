#include "core/empire_state.h"
#include "net/belt_cache.h"
#include "net/layer.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/looks/belt_shapes.h"
#include "ui/map/map_screen.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <chrono>
#include <ctime>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

namespace {
constexpr double SECTOR = 10.0;

double thread_ms()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
// As dense on a long belt as on a short one, so the same window holds as many bodies.
constexpr int ROWS_PER_COLUMN = 10;

json::object board_for(int columns)
{
    return json::object {{"width", columns * SECTOR}, {"height", 80.0}, {"sectors_x", columns}, {"sectors_y", 8},
        {"sector_size", SECTOR}, {"planet_radii", json::array {2.0, 3.0}}, {"mine_radii", json::array {0.5, 1.0}}};
}

// One planet in ten rows, the rest asteroids, spread evenly along the belt.
void fill(BeltCache& belt, int rows)
{
    const int columns = rows / ROWS_PER_COLUMN;
    belt.set_board(board_for(columns));
    belt.board_version = belt.planets_version = belt.mines_version = 1;
    for (int i = 0; i < rows / 10; ++i) {
        const int cx = i % columns;
        belt.rocks.push_back(json::object {{"id", i + 1}, {"cx", cx}, {"cy", i % 8}, {"x", cx * SECTOR + 5.0},
            {"y", (i % 8) * SECTOR + 5.0}, {"type", i % 3}, {"size", i % 2}, {"ground", 1 + i % 5}, {"halo", 1},
            {"seed", 7919 * i}});
    }
    for (int i = 0; i < rows - rows / 10; ++i) {
        const int cx = (i * 7) % columns;
        belt.mine_rows.push_back(json::object {{"id", 1000000 + i}, {"x", cx * SECTOR + 2.5}, {"y", (i % 8) * SECTOR + 7.5},
            {"cx", cx}, {"cy", i % 8}, {"level", i % 2}, {"spin", 30.0}, {"shape", i % 4}});
    }
    belt.build();
}

struct Screen {
    std::unique_ptr<QTemporaryDir> home = UserHome::fresh();
    // Never started: the map reads its empire (empty) and clock only.
    Game game {new NetClient(QStringLiteral("wss://127.0.0.1:9"), {})};
    QQuickView window;
    MapScreen* map = nullptr;

    Screen()
    {
        window.engine()->addImportPath(QStringLiteral("qrc:/"));
        window.setResizeMode(QQuickView::SizeRootObjectToView);
        window.resize(1280, 720);
        window.setSource(QUrl(QStringLiteral("qrc:/Quivern/Map/map/MapScreen.qml")));
        map = qobject_cast<MapScreen*>(window.rootObject());
    }
};

// The same watched window on a belt of `rows` rows: each step moves it past a quarter of its
// width, so the layer is cut again and the map rebuilds its instance tables.
void BM_map_rebuild(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BeltCache belt;
    fill(belt, rows);
    EmpireState empire;
    std::shared_ptr<const Layer> layer;
    Screen screen;
    if (!screen.map) {
        state.SkipWithError("the map's layout did not load");
        return;
    }
    int centre = 0;
    const int columns = rows / ROWS_PER_COLUMN;
    const int window = MapScreen::SLICE_MIN_SECTORS;
    belt.watch(centre, window);
    layer = belt.layer_of(empire);
    screen.map->set_belt([&layer] { return layer; }, [](int, int) {});
    std::size_t drawn = 0;
    for (auto _ : state) {
        centre = (centre + window / 4 + 1) % 400;
        belt.watch((centre + columns) % columns, window);
        layer = belt.layer_of(empire);
        screen.map->rebuild();
        // The instance tables written by the rebuild reach their models with the next frame.
        screen.map->frame_step(0.0);
        drawn = std::size_t(layer->planets.size() + layer->mines.size());
    }
    state.counters["drawn"] = double(drawn);
    screen.map->planet_shapes()->finish();
    screen.map->rock_shapes()->finish();
}
BENCHMARK(BM_map_rebuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A pan over the whole fake belt at the fastest fling, kept up every frame; the game cuts the
// layer as the window moves. Each frame step is timed on its own (no drawing).
void BM_map_pan_frame_steps(benchmark::State& state)
{
    FakeBelt belt;
    FakeWorld world;
    world.set_belt(&belt);
    FakeServer server;
    server.set_handler(&world);
    if (!server.listen()) {
        state.SkipWithError("the fake server did not listen");
        return;
    }
    auto home = UserHome::fresh();
    Game game(new NetClient(server.url(), {}));
    const QString fixtures = QStringLiteral(QUIVERN_BENCH_SOURCE_DIR "/tests/singletons/fixtures");
    if (!game.start(fixtures + "/game_data.json", fixtures)
        || !LinkPump::until(*game.net(), [&] { return server.methods().count(QStringLiteral("world.mining")) == 1 && game.net()->waiting() == 0; })) {
        state.SkipWithError("the game did not open");
        return;
    }
    QQuickView window;
    window.engine()->addImportPath(QStringLiteral("qrc:/"));
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(1280, 720);
    window.setSource(QUrl(QStringLiteral("qrc:/Quivern/Map/map/MapScreen.qml")));
    auto* map = qobject_cast<MapScreen*>(window.rootObject());
    if (!map) {
        state.SkipWithError("the map's layout did not load");
        return;
    }
    // The shape caches finish their first builds before the pan, as they do while the player
    // looks at the home planet; their hand-over is timed on its own.
    map->planet_shapes()->finish();
    map->rock_shapes()->finish();
    const auto landing = std::chrono::steady_clock::now();
    map->frame_step(1.0 / 60.0);
    const double hand_over = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - landing).count();
    double slowest = 0.0;
    double total = 0.0;
    int steps = 0;
    int rebuilds = map->rebuilds();
    double slowest_rebuild = 0.0;
    double slowest_cpu = 0.0;
    for (auto _ : state) {
        map->focus_on(0.0, 40.0);
        double travelled = 0.0;
        double last = map->camera().focus().x();
        while (travelled < 1000.0) {
            map->camera().set_drift({-1e6, 0.0}); // capped at the fastest fling
            const auto start = std::chrono::steady_clock::now();
            const double cpu_start = thread_ms();
            map->frame_step(1.0 / 60.0);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest_cpu = std::max(slowest_cpu, thread_ms() - cpu_start);
            if (map->rebuilds() != rebuilds) {
                rebuilds = map->rebuilds();
                slowest_rebuild = std::max(slowest_rebuild, ms);
            } else {
                slowest = std::max(slowest, ms);
            }
            total += ms;
            ++steps;
            const double x = map->camera().focus().x();
            travelled += std::abs(map->camera().layer()->delta_x(last, x));
            last = x;
        }
    }
    state.counters["steps"] = steps;
    state.counters["slowest_ms"] = std::max(slowest, slowest_rebuild);
    state.counters["slowest_plain_ms"] = slowest;
    state.counters["slowest_rebuild_ms"] = slowest_rebuild;
    state.counters["shapes_landing_ms"] = hand_over;
    // The main thread's own time: on a shared machine the wall clock also counts preemption.
    state.counters["slowest_cpu_ms"] = slowest_cpu;
    state.counters["mean_ms"] = total / std::max(steps, 1);
    state.counters["budget_ms"] = 1000.0 / 60.0 / 4.0;
    map->planet_shapes()->finish();
    map->rock_shapes()->finish();
}
BENCHMARK(BM_map_pan_frame_steps)->Iterations(3)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
