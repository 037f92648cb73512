// The belt map's layers on the main thread: the minimap's bake of a 200,000-row belt (the dust
// goes to a worker; only the main thread's own time is counted) and the map's frame step with 50
// fleets in flight, as opened and closed in with the near detail drawn. Needs a display for the
// map's nodes; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/map/bench_layers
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
#include "ui/map/belt_camera.h"
#include "ui/map/belt_detail.h"
#include "ui/map/map_hud.h"
#include "ui/map/map_screen.h"
#include "ui/map/minimap.h"
#include "ui/map/minimap_look.h"
#include "ui/map/plate_pool.h"
#include "ui/shell/layout_nodes.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

namespace {
constexpr double QUARTER_FRAME_MS = 1000.0 / 60.0 / 4.0;

double thread_ms()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The game over the fake server with the project's ship classes, and the map in a window.
struct World {
    std::unique_ptr<QTemporaryDir> home = UserHome::fresh();
    std::unique_ptr<FakeBelt> belt;
    FakeWorld world;
    FakeServer server;
    std::unique_ptr<Game> game;
    QQuickView window;
    MapScreen* map = nullptr;

    // With `stored_rows`, the player's belt copy is a stored file of that many rows (one planet in
    // ten) at the fake belt's own versions, so the walk keeps it and the map draws a long belt.
    bool open(int stored_rows = 0, int planets = 250)
    {
        belt = std::make_unique<FakeBelt>(planets);
        if (stored_rows > 0 && !store(stored_rows))
            return false;
        world.set_belt(belt.get());
        server.set_handler(&world);
        if (!server.listen())
            return false;
        game = std::make_unique<Game>(new NetClient(server.url(), {}));
        if (!game->start(QStringLiteral(QUIVERN_BENCH_SOURCE_DIR "/data/game_data.json"),
                QStringLiteral(QUIVERN_BENCH_SOURCE_DIR "/data/ships")))
            return false;
        if (!LinkPump::until(*game->net(), [&] {
                return server.methods().count(QStringLiteral("world.mining")) == 1 && game->net()->waiting() == 0;
            }, 0.0, 120000)) {
            std::fprintf(stderr, "bench: the belt walk did not finish (%lld rows, %d pages)\n",
                (long long)(game->belt_planets().size() + game->belt_mines().size()), int(server.methods().count(QStringLiteral("world.sync"))));
            return false;
        }
        window.engine()->addImportPath(QStringLiteral("qrc:/"));
        window.setResizeMode(QQuickView::SizeRootObjectToView);
        window.resize(1280, 720);
        window.setSource(QUrl(QStringLiteral("qrc:/Quivern/Map/map/MapScreen.qml")));
        map = qobject_cast<MapScreen*>(window.rootObject());
        if (!map)
            return false;
        window.show();
        map->frame_step(0.0);
        return true;
    }

    bool store(int rows) const
    {
        BeltCache copy;
        const int columns = FakeBelt::SECTORS_X;
        const double sector = FakeBelt::SECTOR_SIZE;
        copy.set_board(json::object {{"width", columns * sector}, {"height", FakeBelt::SECTORS_Y * sector},
            {"sectors_x", columns}, {"sectors_y", FakeBelt::SECTORS_Y}, {"sector_size", sector},
            {"planet_radii", json::array {2.0, 3.0}}, {"mine_radii", json::array {0.5, 1.0}}});
        copy.board_version = belt->board_version;
        copy.planets_version = belt->planets_version;
        copy.mines_version = belt->mines_version;
        for (int i = 0; i < rows / 10; ++i) {
            const int cx = i % columns;
            const int cy = (i / columns) % FakeBelt::SECTORS_Y;
            copy.rocks.push_back(json::object {{"id", i + 1}, {"cx", cx}, {"cy", cy}, {"x", cx * sector + 5.0},
                {"y", cy * sector + 5.0}, {"type", i % 3}, {"size", i % 2}, {"ground", 1 + i % 5}, {"halo", 1},
                {"seed", 7919 * i}});
        }
        for (int i = 0; i < rows - rows / 10; ++i) {
            const int cx = (i * 7) % columns;
            copy.mine_rows.push_back(json::object {{"id", FakeBelt::FIRST_MINE_ID + i}, {"x", cx * sector + (i % 10)},
                {"y", (i % 80) + 0.5}, {"cx", cx}, {"cy", (i % 80) / 10}, {"level", i % 2}, {"spin", 30.0},
                {"shape", i % 4}});
        }
        copy.build();
        return copy.save();
    }

    ~World()
    {
        if (map) {
            map->planet_shapes()->finish();
            map->rock_shapes()->finish();
        }
    }
};

void BM_minimap_bake_200k(benchmark::State& state)
{
    World w;
    if (!w.open(200000)) {
        state.SkipWithError("the fake world did not open");
        return;
    }
    QQuickItem* hud = LayoutNodes::find(w.map, QStringLiteral("HUD"));
    auto* mini = qobject_cast<Minimap*>(LayoutNodes::find(hud, QStringLiteral("Minimap")));
    if (!mini) {
        state.SkipWithError("no minimap in the overlay");
        return;
    }
    mini->bake_now();
    double slowest_full = 0.0;
    int worker = 0;
    double slowest_marks = 0.0;
    for (auto _ : state) {
        // A new look drops the dust: the whole belt is baked again, its dust on a worker.
        emit MinimapLook::shared()->changed();
        double start = thread_ms();
        mini->request_bake();
        slowest_full = std::max(slowest_full, thread_ms() - start);
        worker += mini->baking() ? 1 : 0;
        // The wait is not the main thread's work (a waiting thread may run the task itself).
        mini->finish_bake();
        // A state change keeps the dust: territory and marks only, on the main thread.
        emit w.game->command_applied();
        start = thread_ms();
        mini->bake_now();
        slowest_marks = std::max(slowest_marks, thread_ms() - start);
    }
    state.counters["rows"] = double(w.game->belt_planets().size() + w.game->belt_mines().size());
    state.counters["main_full_ms"] = slowest_full;
    state.counters["on_worker"] = worker;
    state.counters["main_marks_ms"] = slowest_marks;
    state.counters["budget_ms"] = QUARTER_FRAME_MS;
}
BENCHMARK(BM_minimap_bake_200k)->Iterations(5)->Unit(benchmark::kMillisecond);

// 50 fleets under way, of the world's own kinds, flying from the first `bases` bases in turn.
void fifty_fleets(json::object& s, int bases)
{
    json::array& missions = s["missions"].as_array();
    const json::array kinds = missions;
    missions.clear();
    for (int i = 0; i < 50; ++i) {
        json::object m = kinds[std::size_t(i % kinds.size())].as_object();
        m["id"] = 1000 + i;
        if (bases > 1)
            m["base_index"] = i % bases;
        m["departed_at"] = FakeWorld::START - 5.0 * i;
        m["ships"] = json::object {{"fighter", 1 + i % 9}, {"hauler", i % 3}, {"scout", 1}};
        missions.emplace_back(std::move(m));
    }
    s["max_fleets"] = 60;
}

void BM_map_frame_50_fleets(benchmark::State& state)
{
    World w;
    if (!w.open()) {
        state.SkipWithError("the fake world did not open");
        return;
    }
    w.world.edit_account([](json::object& s) { fifty_fleets(s, 1); });
    w.world.push_state(w.server);
    if (!LinkPump::until(*w.game->net(), [&] { return w.game->empire().missions.size() == 50; })) {
        state.SkipWithError("the fleets did not arrive");
        return;
    }
    w.map->planet_shapes()->finish();
    w.map->rock_shapes()->finish();
    const auto home = w.game->home_planet();
    w.map->focus_on(home->x, home->y);
    w.map->frame_step(1.0 / 60.0);
    if (state.range(0) != 0) {
        // Closed in on the home planet, with every near body built and drawn before the count.
        BeltCamera& camera = w.map->camera();
        camera.apply_zoom(BeltCamera::ZOOM_MIN / camera.zoom());
        w.map->apply_camera();
        QDeadlineTimer deadline(120000);
        int quiet = 0;
        while (quiet < 2 && !deadline.hasExpired()) {
            w.map->frame_step(1.0 / 60.0);
            quiet = w.map->detail()->in_flight() == 0 ? quiet + 1 : 0;
            QThread::msleep(5);
        }
        if (!w.map->detail()->draws(home->id)) {
            state.SkipWithError("the near detail did not land");
            return;
        }
    }
    int drawn = 0;
    for (const auto& p : w.game->layer_ptr()->planets)
        drawn += p && w.map->detail()->draws(p->id) ? 1 : 0;
    double slowest = 0.0;
    double total = 0.0;
    int steps = 0;
    for (auto _ : state) {
        const double start = thread_ms();
        w.map->frame_step(1.0 / 60.0);
        const double ms = thread_ms() - start;
        slowest = std::max(slowest, ms);
        total += ms;
        ++steps;
    }
    state.counters["mean_cpu_ms"] = total / std::max(steps, 1);
    state.counters["slowest_cpu_ms"] = slowest;
    state.counters["budget_ms"] = QUARTER_FRAME_MS;
    state.counters["detail_bodies"] = drawn;
    state.SetLabel(state.range(0) != 0 ? "near detail" : "as opened");
}
BENCHMARK(BM_map_frame_50_fleets)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

// The overlay's frame against the map's own step, with 50 own bases, 200 named planets and 50
// fleets under way, the card standing: the overlay should cost at most a quarter of the map's
// step, and make no item once its pools have grown in the first frame; still and panning.
void BM_hud_frame_50_bases_200_names_50_fleets(benchmark::State& state)
{
    World w;
    // Planets enough that the drawn stretch holds 200 beside the bases.
    if (!w.open(0, 500)) {
        state.SkipWithError("the fake world did not open");
        return;
    }
    w.world.edit_account([](json::object& s) {
        json::array& bases = s["bases"].as_array();
        const json::object first = bases[0].as_object();
        bases.clear();
        for (int i = 0; i < 50; ++i) {
            json::object b = first;
            b["planet_id"] = 1 + 5 * i;
            b["name"] = i % 2 ? json::value("") : json::value("Base " + std::to_string(i));
            bases.emplace_back(std::move(b));
        }
        fifty_fleets(s, 50);
        s["max_bases"] = 60;
    });
    w.world.push_state(w.server);
    if (!LinkPump::until(*w.game->net(), [&] {
            return w.game->empire().missions.size() == 50 && w.game->empire().bases.size() == 50;
        })) {
        state.SkipWithError("the bases and fleets did not arrive");
        return;
    }
    auto* hud = qobject_cast<MapHud*>(LayoutNodes::find(w.map, QStringLiteral("HUD")));
    if (!hud) {
        state.SkipWithError("no overlay");
        return;
    }
    w.map->planet_shapes()->finish();
    w.map->rock_shapes()->finish();
    // The 200 planets nearest the focus that are no base, as the near-planet detail names them.
    const auto home = w.game->home_planet();
    QSet<int> based;
    for (const auto& base : w.game->empire().bases)
        based.insert(base->planet_id);
    QVector<std::shared_ptr<Planet>> named;
    for (const auto& planet : w.game->layer().planets) {
        if (planet && !based.contains(planet->id))
            named.append(planet);
    }
    const Layer& layer = w.game->layer();
    std::sort(named.begin(), named.end(), [&](const auto& a, const auto& b) {
        return layer.distance(home->x, home->y, a->x, a->y) < layer.distance(home->x, home->y, b->x, b->y);
    });
    named.resize(std::min<qsizetype>(named.size(), 200));
    w.map->set_named_planets(named);
    w.map->select(w.game->layer().planet(home->id));
    w.map->focus_on(home->x, home->y);
    w.map->frame_step(1.0 / 60.0);
    hud->frame_step(1.0 / 60.0);
    const int made = hud->plates_made();
    double map_ms = 0.0;
    double hud_ms = 0.0;
    int steps = 0;
    // With the argument 1 the camera pans a little every frame, so every plate moves.
    const bool panning = state.range(0) != 0;
    for (auto _ : state) {
        if (panning)
            w.map->focus_on(home->x + 0.05 * (steps % 200), home->y);
        double start = thread_ms();
        w.map->frame_step(1.0 / 60.0);
        map_ms += thread_ms() - start;
        start = thread_ms();
        hud->frame_step(1.0 / 60.0);
        hud_ms += thread_ms() - start;
        ++steps;
    }
    steps = std::max(steps, 1);
    state.counters["named"] = double(named.size());
    state.counters["map_mean_ms"] = map_ms / steps;
    state.counters["hud_mean_ms"] = hud_ms / steps;
    state.counters["hud_over_map"] = map_ms > 0.0 ? hud_ms / map_ms : 0.0;
    state.counters["plates_made_after_first"] = double(hud->plates_made() - made);
    int shown = 0;
    for (PlatePool* pool : {hud->badges(), hud->base_plates(), hud->name_plates(), hud->held_plates()}) {
        for (int i = 0; i < pool->size(); ++i)
            shown += pool->shown(i) ? 1 : 0;
    }
    state.counters["plates_shown"] = double(shown);
}
BENCHMARK(BM_hud_frame_50_bases_200_names_50_fleets)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
