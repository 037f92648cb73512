#include "core/data_paths.h"
#include "core/empire_state.h"
#include "net/belt_cache.h"
#include "net/server_profile.h"
#include "net/world_copy.h"
#include "served_link.h"
#include "support/fake_server.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <memory>

namespace json = boost::json;

namespace {
constexpr double SECTOR = 10.0;
constexpr int BODIES_PER_COLUMN = 10; // so a window holds as much on a long belt as on a short one
constexpr int WINDOW = 120;
constexpr int PAGE_ROWS = 15700;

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

// A belt of `rows` rows, one planet in ten, waiting to be built.
void fill(BeltCache& belt, int rows)
{
    const int columns = rows / BODIES_PER_COLUMN;
    belt.set_board(board_for(columns));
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

// The resident memory of the process as it stands.
double resident_now()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The resident memory of the process, after handing freed memory back.
double resident_bytes()
{
    malloc_trim(0);
    return resident_now();
}

// The most the process has held resident since the mark was last reset.
void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peak_resident()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes * 1024.0;
        }
    }
    return 0.0;
}

// What a held row costs once the copy is built, its first layer cut and a cell looked up: the
// resident memory it adds, measured. The rows come one page at a time, as a walk brings them,
// and each page is dropped once built.
void BM_resident_bytes_per_row(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int columns = rows / BODIES_PER_COLUMN;
    double per_row = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = resident_bytes();
        auto belt = std::make_unique<BeltCache>();
        belt->set_board(board_for(columns));
        auto built = std::make_shared<BeltRecords>();
        for (int start = 0; start < rows; start += PAGE_ROWS) {
            json::monotonic_resource page;
            for (int i = start; i < std::min(rows, start + PAGE_ROWS); ++i) {
                json::value row(&page);
                if (i % 10 == 0) {
                    row = planet_row(i / 10, columns);
                    built->add_planet(row.as_object());
                } else {
                    row = mine_row(i - i / 10 - 1, columns);
                    built->add_mine(row.as_object());
                }
            }
        }
        built->finish(BeltRecords::Grid::of(belt->board()));
        belt->adopt(std::move(built));
        belt->watch(0, WINDOW);
        benchmark::DoNotOptimize(belt->layer_of(EmpireState {}));
        benchmark::DoNotOptimize(belt->object_at(3, 3));
        per_row = (resident_bytes() - before) / rows;
        belt.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = per_row;
}
BENCHMARK(BM_resident_bytes_per_row)->Arg(10000)->Arg(200000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first cut after a load against a later one, over a million rows: the column index is
// built with the copy, so the first cut costs no more than the others.
void BM_first_cut_after_load(benchmark::State& state)
{
    constexpr int ROWS = 1000000;
    BeltCache belt;
    fill(belt, ROWS);
    const BeltRecords::Rows planets { { &belt.rocks }, {} };
    const BeltRecords::Rows mines { { &belt.mine_rows }, {} };
    const auto records = BeltCache::build_records(&planets, &mines, nullptr, BeltRecords::Grid::of(belt.board()));
    double first_ms = 0.0;
    double later_ms = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        BeltCache loaded;
        loaded.set_board(belt.board());
        auto copy = std::make_shared<BeltRecords>(*records);
        loaded.adopt(std::move(copy));
        state.ResumeTiming();
        auto time_cut = [&](int centre) {
            loaded.watch(centre, WINDOW);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(loaded.layer_of(EmpireState {}));
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        first_ms = time_cut(0);
        later_ms = 0.0;
        for (int cut = 1; cut <= 8; ++cut)
            later_ms += time_cut(cut * 997) / 8.0;
    }
    state.counters["first_cut_ms"] = first_ms;
    state.counters["later_cut_ms"] = later_ms;
    state.counters["first_over_later"] = first_ms / later_ms;
}
BENCHMARK(BM_first_cut_after_load)->Iterations(3)->Unit(benchmark::kMillisecond);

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

// Rows that all carry one id fold into one body: the fold is one pass over the sorted ids, so
// the time per row stays flat as the rows grow.
void BM_fold_repeated_ids(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int columns = std::max(1, rows / BODIES_PER_COLUMN);
    json::array mines;
    for (int i = 0; i < rows; ++i) {
        json::object row = mine_row(i, columns);
        row["id"] = 7;
        mines.push_back(std::move(row));
    }
    const BeltRecords::Rows pages { { &mines }, {} };
    for (auto _ : state) {
        const auto built = BeltCache::build_records(nullptr, &pages, nullptr, BeltRecords::Grid::of(board_for(columns)));
        benchmark::DoNotOptimize(built->mines->size());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_fold_repeated_ids)->Arg(20000)->Arg(80000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The answers to a walk of `rows` rows (one planet in ten) as the server packs them: the rows
// of each kind spread evenly over `pages` pages, page i answering request i + 1, and the last
// page repeated for a few requests more. Only the packed frames are kept; none when a page
// would not fit the link's 2 MiB cap.
std::vector<QByteArray> walk_frames_in(int rows, int pages)
{
    const int columns = rows / BODIES_PER_COLUMN;
    const int planets = rows / 10;
    const int mines = rows - planets;
    const int planets_per_page = (planets + pages - 1) / pages;
    const int mines_per_page = (mines + pages - 1) / pages;
    std::vector<QByteArray> frames;
    for (int page = 0; page < pages; ++page) {
        auto section = [&](const char* name, int count, int per_page, auto&& row_of) {
            const int from = page * per_page;
            json::array list;
            for (int i = from; i < std::min(count, from + per_page); ++i) {
                // Whole numbers where the rows hold reals, as a server that rounds its places
                // sends them: the text is shorter, the records the same.
                json::object row = row_of(i, columns);
                for (json::key_value_pair& member : row) {
                    if (member.value().is_double())
                        member.value() = std::llround(member.value().get_double());
                }
                list.push_back(std::move(row));
            }
            const int next = from + per_page < count ? from + per_page : -1;
            return json::object { { "v", 1 }, { name, std::move(list) }, { "next", next } };
        };
        json::object result {
            { "planets", section("rocks", planets, planets_per_page, planet_row) },
            { "mines", section("mines", mines, mines_per_page, mine_row) },
        };
        if (page == 0)
            result["board"] = json::object { { "v", 1 }, { "board", board_for(columns) } };
        const std::string text = json::serialize(json::object { { "id", page + 1 }, { "result", std::move(result) } });
        if (text.size() > std::size_t(NetClient::INBOUND_BUFFER))
            return {};
        frames.push_back(FakeServer::deflate(QByteArray(text.data(), qsizetype(text.size()))));
    }
    for (int extra = 0; extra < 3; ++extra)
        frames.push_back(frames.back());
    return frames;
}

// As few pages as fit, up to the 65 a walk may take.
std::vector<QByteArray> walk_frames(int rows)
{
    for (int pages = std::max(1, rows / 16000); pages <= WorldWalk::PAGES_MAX + 1; ++pages) {
        std::vector<QByteArray> frames = walk_frames_in(rows, pages);
        if (!frames.empty())
            return frames;
    }
    return {};
}

// What the process holds resident after a walk of the whole belt through the link, as the
// client does it: pages packed as the server packs them, read by the link, built on workers,
// adopted and saved to "belt.dat". Nothing is trimmed: the figures are what the system sees.
// Steady is what stays once the walk and its save are done, peak the most held meanwhile, both
// over what the process held before, per row.
void BM_resident_after_walk(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir home;
    DataPaths::set_user_dir(home.path());
    ServerProfile::reset();
    ServerProfile::path(QString());
    const std::vector<QByteArray> frames = walk_frames(rows);
    if (frames.empty()) {
        state.SkipWithError("a page does not fit the link's cap");
        return;
    }
    EmpireState empire;
    double steady = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        QThreadPool::globalInstance()->waitForDone();
        const double before = resident_now();
        reset_peak();
        auto copy = std::make_unique<WorldCopy>([] { return 1000.0; }, [&empire]() -> const EmpireState& { return empire; });
        {
            ServedLink served(frames);
            auto task = copy->sync(served.ask());
            while (!task.isReady() || copy->saving())
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (served.overrun() || copy->belt().planet_count() != rows / 10 || copy->belt_mines().size() != rows - rows / 10) {
                state.SkipWithError("the walk did not fill the copy");
                break;
            }
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        steady = (resident_now() - before) / rows;
        peak = (peak_resident() - before) / rows;
        benchmark::DoNotOptimize(copy->belt().records());
    }
    state.counters["steady_bytes_per_row"] = steady;
    state.counters["peak_bytes_per_row"] = peak;
    state.counters["pages"] = double(frames.size() - 3);
}
BENCHMARK(BM_resident_after_walk)->Arg(200000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int FILE_ROWS = 200000;

struct FileFixture {
    QTemporaryDir home;
    std::vector<std::string> pages;

    FileFixture()
    {
        DataPaths::set_user_dir(home.path());
        ServerProfile::reset();
        BeltCache belt;
        fill(belt, FILE_ROWS);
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
        belt.build();
        belt.save();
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
        benchmark::DoNotOptimize(belt.mines().size());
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
