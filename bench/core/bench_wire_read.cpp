// Parsing alone against parsing and reading into records, for the two largest things the
// server sends: a belt page of mine rows and a full state view.

#include "core/game_event.h"
#include "core/view_unpack.h"
#include "core/wire_read.h"
#include "net/mine.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <cmath>
#include <memory>
#include <pcg_random.hpp>
#include <string>
#include <vector>

namespace json = boost::json;

namespace {

// Draws a real from low up to but not including high, and uses up exactly one value of the
// generator.
double real_in(pcg32& random, double low, double high)
{
    // A draw is a 32-bit whole number, so dividing by 2^32 gives a share from 0 to just under 1: a
    // draw of 2147483648 over 0 to 9000 becomes 4500.
    return low + (high - low) * (random() / 4294967296.0);
}

// Positions and angles as the server writes them, to the hundredth.
double hundredths(double value)
{
    // 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35; halves round away from
    // zero. Without this the text would carry long fractions and the page would grow.
    return std::round(value * 100.0) / 100.0;
}

std::string mine_page(int rows)
{
    // The fixed seed gives the same page on every run, so timings of separate runs compare.
    pcg32 random(42);
    json::array mines;
    for (int i = 0; i < rows; ++i) {
        // Draws inside the braces run left to right, so a new random field shifts the values after
        // it. The remainder is taken while the draw is unsigned: cy gets 0 to 23, less 12, so -12
        // to 11.
        mines.push_back(json::object{
            {"id", 100000 + i}, {"slot_id", 500000 + i},
            {"x", hundredths(real_in(random, 0, 9000))}, {"y", hundredths(real_in(random, -120, 120))},
            {"cx", int(random() % 900)}, {"cy", int(random() % 24) - 12},
            {"level", int(random() % 6)}, {"spin", hundredths(real_in(random, 20, 200))},
            {"lean", hundredths(real_in(random, -30, 30))}, {"yaw", hundredths(real_in(random, 0, 360))},
            {"shape", int(random() % 8)}});
    }
    // The row list sits under "mines" inside an outer "mines" object; read_mines steps through
    // both names.
    return json::serialize(json::object{{"mines", json::object{{"v", 7}, {"mines", mines}, {"next", 0}}}});
}

// Takes the generator by reference so that successive queues continue its sequence instead of
// repeating the same times. A row uses two draws.
json::array queue_rows(pcg32& random, int count, const char* what)
{
    json::array rows;
    for (int i = 0; i < count; ++i) {
        // Kept in a local because the finish time is built on it, 60 to 9000 later, so a row
        // cannot finish before it starts.
        const double start = real_in(random, 1e9, 1.1e9);
        rows.push_back(json::object{{"what", what}, {"target_level", i + 2}, {"amount", i + 1}, {"done", 0},
                                    {"started_at", start}, {"finishes_at", start + real_in(random, 60, 9000)}});
    }
    return rows;
}

// bases must be at least 1: the missions below, and the events if there are some, take a remainder
// by it.
std::string state_view(int bases, int events)
{
    pcg32 random(7);
    json::array base_rows;
    for (int i = 0; i < bases; ++i) {
        base_rows.push_back(json::object{
            {"planet_id", 1000 + i}, {"solar", real_in(random, 0.5, 1.5)}, {"ground", i % 12},
            {"drills", json::array{1.0, 1.2, 0.8}},
            {"stocks", json::array{real_in(random, 0, 1e6), real_in(random, 0, 1e6), real_in(random, 0, 1e6)}},
            {"rates", json::array{1.5, 0.75, 0.25}}, {"caps", json::array{1e6, 1e6, 5e5}},
            {"energy_gen", 120.0}, {"energy_use", 95.5}, {"energy_coverage", 1.0}, {"energy_surplus", 24.5},
            {"dock_capacity", 10}, {"dock_used", 3},
            {"modules", json::object{{"command", 5}, {"drill", 7}, {"power", 6}, {"storage", 4}, {"shipyard", 3},
                                     {"lab", 2}, {"radar", 1}, {"dock", 2}, {"factory", 1}}},
            {"ships", json::object{{"scout", 4}, {"colony", 1}, {"fighter", 20}, {"corvette", 5}, {"hauler", 8}, {"miner", 6}}},
            {"damaged", json::object{{"fighter", 2}}},
            {"queue", queue_rows(random, 3, "drill")},
            {"ship_queue", queue_rows(random, 2, "fighter")},
            {"repair_queue", queue_rows(random, 1, "fighter")}});
    }
    json::array event_rows;
    for (int i = 0; i < events; ++i) {
        json::object row{{"id", i + 1}, {"star", i % 17 == 0}, {"at", real_in(random, 1e9, 1.1e9)},
                         {"kind", i % 5 == 0 ? "raid" : "landed"}, {"base", i % bases}, {"planet", 2000 + i},
                         {"place", json::array{int(random() % 900), int(random() % 24)}},
                         {"what", "fighter"}, {"level", 0}, {"amount", 3}, {"res", i % 3},
                         {"value", real_in(random, 0, 5000)}, {"lost", 1}, {"hurt", 2},
                         {"loot", json::array{10.5, 20.25, 0.0}}, {"won", 1}};
        // The same test as for "kind", so raids alone carry a battle: 100 of 500 events. The other
        // rows lack the key altogether.
        if (i % 5 == 0) {
            row["battle"] = json::object{
                {"seed", 123456789 + i}, {"rounds", 4}, {"winner", 0},
                {"sides", json::array{json::object{{"tag", "raiders"}, {"start", {{"fighter", 10}, {"corvette", 2}}},
                                                   {"survivors", {{"fighter", 8}, {"corvette", 2}}}},
                                      json::object{{"tag", "garrison"}, {"start", {{"fighter", 6}}}, {"survivors", json::object{}}}}}};
        }
        // The row is not used again, so it is moved rather than copied with its nested battle.
        event_rows.push_back(std::move(row));
    }
    json::array missions;
    for (int i = 0; i < 20; ++i) {
        missions.push_back(json::object{{"id", i + 1}, {"base_index", i % bases}, {"mine_id", 100000 + i},
                                        {"place", json::array{i, 3}}, {"ships", {{"miner", 3}}},
                                        {"departed_at", 1e9}, {"arrive_at", 1e9 + 300}, {"mine_until", -1},
                                        {"recall_until", -1}, {"cargo_res", 1}, {"cargo_rate", 1.5}});
    }
    // "now" lies in the middle of the 1e9 to 1.1e9 range the start times are drawn from, so they
    // fall on both sides of it.
    return json::serialize(json::object{{"now", 1.05e9}, {"research", {{"industry", 4}, {"logistics", 2}, {"recon", 3}, {"warfare", 1}}},
                                        {"research_queue", queue_rows(random, 2, "recon")},
                                        {"bases", base_rows}, {"events", event_rows}, {"missions", missions},
                                        {"threats", json::array{}}, {"offers_v", 6}});
}

// The returned value keeps its memory in the arena without owning it, so the arena must outlive
// the value. Malformed text throws.
json::value parse(const std::string& text, json::monotonic_resource& arena)
{
    return json::parse(text, &arena);
}

// The mine rows as the belt walk takes them, through the belt's own row reader.
std::vector<std::shared_ptr<Mine>> read_mines(const json::value& page)
{
    std::vector<std::shared_ptr<Mine>> rows;
    const json::value* mines = WireRead::at(WireRead::at(&page, "mines"), "mines");
    // Sizing the vector up front keeps its regrowth out of the measured time; with no list found,
    // only this step is skipped.
    if (const json::array* list = WireRead::list_of(mines))
        rows.reserve(list->size());
    WireRead::each_row(mines, [&](const json::object& row) { rows.push_back(Mine::from_row(row)); });
    return rows;
}

// Built on the first call and kept, so both mine benchmarks read identical bytes and repeated
// calls cost nothing more.
const std::string& the_mine_page()
{
    static const std::string text = mine_page(15000);
    return text;
}

const std::string& the_state_view()
{
    // 20 bases also means the 20 missions start from a different base each.
    static const std::string text = state_view(20, 500);
    return text;
}

void BM_mine_page_parse(benchmark::State& state)
{
    // Fetched before the loop, so building the text is not timed.
    const std::string& text = the_mine_page();
    for (auto _ : state) {
        // A monotonic arena gives memory back only when it is released or destroyed, so one shared
        // by the iterations would keep growing. Its teardown is part of the measured time.
        json::monotonic_resource arena;
        benchmark::DoNotOptimize(parse(text, arena));
    }
    // Iterations times text size gives the total bytes, from which the library reports a rate.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}

// The time above that of BM_mine_page_parse is the cost of making the records, including freeing
// them again.
void BM_mine_page_parse_and_read(benchmark::State& state)
{
    const std::string& text = the_mine_page();
    for (auto _ : state) {
        json::monotonic_resource arena;
        // Declared after the arena and so destroyed before it, as parse requires.
        const json::value page = parse(text, arena);
        benchmark::DoNotOptimize(read_mines(page));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_state_view_parse(benchmark::State& state)
{
    const std::string& text = the_state_view();
    for (auto _ : state) {
        json::monotonic_resource arena;
        benchmark::DoNotOptimize(parse(text, arena));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}

void BM_state_view_parse_and_read(benchmark::State& state)
{
    const std::string& text = the_state_view();
    for (auto _ : state) {
        json::monotonic_resource arena;
        const json::value view = parse(text, arena);
        // The time passed here equals the view's own "now".
        auto empire = ViewUnpack::empire(view, 1.05e9);
        std::vector<std::shared_ptr<GameEvent>> events;
        events.reserve(ViewUnpack::list(WireRead::at(&view, "events")).size());
        // Events are read apart from the empire, in a second walk over the same parsed view.
        WireRead::each_row(WireRead::at(&view, "events"),
                           [&](const json::object& row) { events.push_back(GameEvent::from_view(row)); });
        benchmark::DoNotOptimize(empire);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

} // namespace

// Each parse benchmark is registered just before its reading partner, so the two results to
// compare stand together.
BENCHMARK(BM_mine_page_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mine_page_parse_and_read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_state_view_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_state_view_parse_and_read)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
