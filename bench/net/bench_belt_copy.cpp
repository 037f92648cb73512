#include "core/data_paths.h"
#include "core/empire_state.h"
#include "net/belt_cache.h"
#include "net/server_profile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <memory>

namespace json = boost::json;

namespace {
constexpr double SECTOR = 10.0;
constexpr int BODIES_PER_COLUMN = 10; // so a window holds as much on a long belt as on a short one
constexpr int WINDOW = 120;

json::object board_for(int columns)
{
    return json::object {
        { "width", columns * SECTOR }, { "height", 80.0 }, { "sectors_x", columns }, { "sectors_y", 8 },
        { "sector_size", SECTOR }, { "planet_radii", json::array { 2.0, 3.0 } }, { "mine_radii", json::array { 1.0 } },
    };
}

json::object planet_row(int i, int columns)
{
    const int cx = i % columns;
    return json::object { { "id", i + 1 }, { "name", "P-" + std::to_string(i + 1) }, { "cx", cx }, { "cy", i % 8 },
        { "x", cx * SECTOR + 5.0 }, { "y", (i % 8) * SECTOR + 5.0 }, { "type", i % 3 }, { "size", i % 2 },
        { "ground", i % 5 }, { "halo", 1 }, { "clouds", 2 }, { "water", 3 }, { "seed", 7919 * i }, { "spin", 600.5 } };
}

json::object mine_row(int i, int columns)
{
    const int cx = (i * 7) % columns;
    return json::object { { "id", 1000000 + i }, { "slot_id", i }, { "x", cx * SECTOR + 2.5 }, { "y", (i % 8) * SECTOR + 7.5 },
        { "cx", cx }, { "cy", i % 8 }, { "level", i % 2 }, { "spin", 30.25 }, { "lean", 12.5 }, { "yaw", 45.75 },
        { "shape", i % 4 } };
}

// A belt of `rows` rows, one planet in ten.
void fill(BeltCache& belt, int rows)
{
    const int columns = rows / BODIES_PER_COLUMN;
    belt.board = board_for(columns);
    belt.board_version = 1;
    belt.planets_version = 1;
    belt.mines_version = 1;
    belt.rocks.clear();
    belt.mine_rows.clear();
    for (int i = 0; i < rows / 10; ++i)
        belt.rocks.push_back(planet_row(i, columns));
    for (int i = 0; i < rows - rows / 10; ++i)
        belt.mine_rows.push_back(mine_row(i, columns));
}

void BM_layer_rebuild(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BeltCache belt;
    fill(belt, rows);
    belt.build();
    EmpireState empire;
    auto base = std::make_shared<BaseState>();
    base->planet_id = rows / 20; // somewhere outside the window
    empire.bases << base;
    const int columns = rows / BODIES_PER_COLUMN;
    int centre = 0;
    belt.watch(centre, WINDOW);
    belt.layer_of(empire); // the column buckets are made once per build
    std::size_t drawn = 0;
    for (auto _ : state) {
        // Each step moves past a quarter of the window, across x = 0 now and then.
        centre = (centre + WINDOW / 4 + 1) % 400 - 200;
        belt.watch((centre + columns) % columns, WINDOW);
        auto layer = belt.layer_of(empire);
        drawn = std::size_t(layer->planets.size() + layer->mines.size());
        benchmark::DoNotOptimize(layer);
    }
    state.counters["drawn"] = double(drawn);
}
BENCHMARK(BM_layer_rebuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

constexpr int FILE_ROWS = 200000;
constexpr int PAGE_ROWS = 15700;

struct FileFixture {
    QTemporaryDir home;
    std::vector<std::string> pages;

    FileFixture()
    {
        DataPaths::set_user_dir(home.path());
        ServerProfile::reset();
        BeltCache belt;
        fill(belt, FILE_ROWS);
        belt.save();
        // The same rows as the walk's pages bring them, planets first.
        std::vector<const json::value*> rows;
        for (const json::value& row : belt.rocks)
            rows.push_back(&row);
        for (const json::value& row : belt.mine_rows)
            rows.push_back(&row);
        const std::size_t planets = belt.rocks.size();
        for (std::size_t start = 0; start < rows.size(); start += PAGE_ROWS) {
            json::array rocks;
            json::array mines;
            for (std::size_t i = start; i < std::min(rows.size(), start + PAGE_ROWS); ++i)
                (i < planets ? rocks : mines).push_back(*rows[i]);
            json::object page {
                { "planets", json::object { { "v", 1 }, { "rocks", rocks }, { "next", 1 } } },
                { "mines", json::object { { "v", 1 }, { "mines", mines }, { "next", 1 } } },
            };
            pages.push_back(json::serialize(page));
        }
    }
};

FileFixture& fixture()
{
    static FileFixture made;
    return made;
}

void BM_belt_file_read(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        BeltCache belt;
        if (!belt.read())
            state.SkipWithError("the belt file did not read back");
        benchmark::DoNotOptimize(belt.mine_rows.size());
    }
    state.counters["rows"] = FILE_ROWS;
}
BENCHMARK(BM_belt_file_read)->Unit(benchmark::kMillisecond);

// What the walk does with the same rows: parse each page and keep its rows.
void BM_belt_pages_parse(benchmark::State& state)
{
    const auto& pages = fixture().pages;
    for (auto _ : state) {
        json::array rocks;
        json::array mines;
        for (const std::string& text : pages) {
            json::monotonic_resource storage;
            const json::value page = json::parse(text, &storage);
            for (const json::value& row : page.at("planets").at("rocks").as_array())
                rocks.push_back(row);
            for (const json::value& row : page.at("mines").at("mines").as_array())
                mines.push_back(row);
        }
        benchmark::DoNotOptimize(mines.size());
    }
    state.counters["rows"] = FILE_ROWS;
}
BENCHMARK(BM_belt_pages_parse)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
