// What a large state view costs the game object: parsing it alone, against taking it as a push
// (the link's parse plus the game's apply), and one extrapolation tick over many bases.
//
// The view: 20 bases with full queues, 500 news entries and 200 missions. Applying must cost at
// most twice the parse, that is the push at most three times the parse alone; the tick over 50
// bases must stay under 1% of a 16 ms frame (160 us).

#include "core/data_paths.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_world.h"
#include "support/scripted_dialer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

namespace json = boost::json;

namespace {

QByteArray push_frame(int bases, int news, int missions)
{
    const json::object frame{{"method", "state.push"}, {"params", FakeWorld::sized_view(bases, news, missions)}};
    return QByteArray::fromStdString(json::serialize(frame));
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
    void push(const QByteArray& frame)
    {
        dialer.last().push_text(frame);
        game->net()->poll(0.0);
    }
};

void BM_parse_view(benchmark::State& state)
{
    const QByteArray frame = push_frame(20, 500, 200);
    for (auto _ : state) {
        json::monotonic_resource storage;
        json::value parsed = json::parse(json::string_view(frame.constData(), std::size_t(frame.size())), &storage);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["bytes"] = double(frame.size());
}
BENCHMARK(BM_parse_view)->Unit(benchmark::kMillisecond);

void BM_push_view(benchmark::State& state)
{
    const QByteArray frame = push_frame(20, 500, 200);
    OpenGame open;
    for (auto _ : state) {
        open.push(frame);
        benchmark::DoNotOptimize(open.game->empire().bases.size());
    }
    if (open.game->empire().bases.size() != 20 || open.game->events().size() != 500
        || open.game->empire().missions.size() != 200)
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The greeting reads the player's settings; keep the real user folder out of it.
    QTemporaryDir home;
    DataPaths::set_user_dir(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
