// What a large state view costs the game object: parsing it alone, applying an already parsed
// view alone, taking it as a push (the link's parse plus the game's apply), and one extrapolation
// tick over many bases.
//
// The view: 20 bases with full queues, 500 news entries and 200 missions. Applying must cost at
// most twice the parse, that is the push at most three times the parse alone; the tick over 50
// bases must stay under 1% of a 16 ms frame (160 us). After the table the program prints the
// apply and the push against the parse, each a median over the runs made.

#include "core/data_paths.h"
#include "core/wire_read.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_world.h"
#include "support/scripted_dialer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace json = boost::json;

namespace {

QByteArray push_frame(int bases, int news, int missions)
{
    const json::object frame{{"method", "state.push"}, {"params", FakeWorld::sized_view(bases, news, missions)}};
    return QByteArray::fromStdString(json::serialize(frame));
}

// A push's params as the link hands them over: parsed into one arena that the pointer keeps
// alive.
std::shared_ptr<const json::object> parsed_params(const QByteArray& frame)
{
    json::error_code error;
    auto parsed = std::make_shared<json::value>(json::parse(json::string_view(frame.constData(), std::size_t(frame.size())),
                                                            error, json::make_shared_resource<json::monotonic_resource>()));
    const json::object* params = error ? nullptr : WireRead::object_of(WireRead::at(parsed.get(), "params"));
    return params ? std::shared_ptr<const json::object>(parsed, params) : nullptr;
}

// The benchmark's view at a scale: 20 bases, 500 news entries and 200 missions at 1x.
QByteArray scaled_frame(int scale)
{
    return push_frame(20 * scale, 500 * scale, 200 * scale);
}

bool holds_large_view(const Game& game, int scale = 1)
{
    return game.empire().bases.size() == 20 * scale && game.events().size() == 500 * scale
        && game.empire().missions.size() == 200 * scale;
}

// A game on a scripted socket that is open, so that pushed frames reach it on the next poll.
struct OpenGame {
    ScriptedDialer dialer;
    std::unique_ptr<Game> game;

    OpenGame()
    {
        dialer.next.state = LinkTransport::State::OPEN;
        game = std::make_unique<Game>(new NetClient(QStringLiteral("wss://127.0.0.1:8443/ws"), dialer.factory()));
        game->clock().set_unix_seconds([] { return FakeWorld::START + 30.0; });
        game->net()->open();
        game->net()->poll(0.01);
        game->net()->poll(0.01);
    }
    // A large push is read on a worker; the frames until it is applied count with it.
    void push(const QByteArray& frame)
    {
        const int before = game->pushes();
        dialer.last().push_text(frame);
        while (game->pushes() == before)
            game->net()->poll(0.0);
    }
};

void BM_parse_view(benchmark::State& state)
{
    const QByteArray frame = scaled_frame(int(state.range(0)));
    for (auto _ : state) {
        json::monotonic_resource storage;
        json::value parsed = json::parse(json::string_view(frame.constData(), std::size_t(frame.size())), &storage);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["bytes"] = double(frame.size());
}
BENCHMARK(BM_parse_view)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The apply step alone, on a view the link has already parsed.
void BM_apply_view(benchmark::State& state)
{
    const int scale = int(state.range(0));
    const std::shared_ptr<const json::object> view = parsed_params(scaled_frame(scale));
    OpenGame open;
    for (auto _ : state) {
        open.game->take_push(view);
        benchmark::DoNotOptimize(open.game->empire().bases.size());
    }
    if (!holds_large_view(*open.game, scale))
        state.SkipWithError("the view was not applied");
}
BENCHMARK(BM_apply_view)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_push_view(benchmark::State& state)
{
    const QByteArray frame = push_frame(20, 500, 200);
    OpenGame open;
    for (auto _ : state) {
        open.push(frame);
        benchmark::DoNotOptimize(open.game->empire().bases.size());
    }
    if (!holds_large_view(*open.game))
        state.SkipWithError("the view was not applied");
}
BENCHMARK(BM_push_view)->Unit(benchmark::kMillisecond);

void BM_extrapolation_tick(benchmark::State& state)
{
    const int bases = int(state.range(0));
    OpenGame open;
    open.push(push_frame(bases, 0, 0));
    double elapsed = 30.0;
    open.game->clock().set_unix_seconds([&elapsed] { return FakeWorld::START + elapsed; });
    for (auto _ : state) {
        elapsed += Game::TICK;
        open.game->tick(Game::TICK);
        benchmark::DoNotOptimize(open.game->empire().bases.front()->stocks);
    }
}
BENCHMARK(BM_extrapolation_tick)->Arg(50)->Unit(benchmark::kMicrosecond);

// The usual table, then each step against the parse, from the median time of its runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            // With repetitions only the aggregates may be reported; their median stands for all.
            const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.run_type == Run::RT_Iteration)
                _times[name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                _medians[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The apply at each size of the view, against the parse of the same view.
        for (const char* scale : {"1", "2", "4", "8"}) {
            const double parse = median(std::string("BM_parse_view/") + scale);
            const double apply = median(std::string("BM_apply_view/") + scale);
            if (parse > 0.0 && apply > 0.0)
                std::printf("BM_apply_view / BM_parse_view at %sx = %.2f\n", scale, apply / parse);
        }
        const double parse = median("BM_parse_view/1");
        const double push = median("BM_push_view");
        if (parse > 0.0 && push > 0.0)
            std::printf("BM_push_view / BM_parse_view at 1x = %.2f\n", push / parse);
        std::printf("(limit: apply at most 2.00 at every size, push at most 3.00)\n");
    }

private:
    double median(const std::string& name)
    {
        if (const auto found = _medians.find(name); found != _medians.end())
            return found->second;
        std::vector<double>& times = _times[name];
        if (times.empty())
            return 0.0;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
    std::map<std::string, std::vector<double>> _times;
    std::map<std::string, double> _medians;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The greeting reads the player's settings; keep the real user folder out of it.
    QTemporaryDir home;
    DataPaths::set_user_dir(home.path());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
