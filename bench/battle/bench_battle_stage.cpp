// Staging a battle and drawing one moment of its field on the main thread, against a 60 Hz
// frame. The field's cost must grow no faster than the ships on it: "draw_6" against "draw_24".
#include "core/battle.h"
#include "core/battle_side.h"
#include "core/ship_def.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_stage.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <QGuiApplication>

namespace {
constexpr double FRAME_MS = 1000.0 / 60.0;

BattleStage::Defs defs()
{
    BattleStage::Defs out;
    const char* ids[] = {"cruiser", "corvette", "fighter"};
    for (int i = 0; i < 3; ++i) {
        auto def = std::make_shared<ShipDef>();
        def->id = QString::fromLatin1(ids[i]);
        def->hull_length = 3.0 - i;
        def->gun_slots = {QVector3D(0.4f, 0.2f, 0.1f), QVector3D(0.4f, 0.2f, -0.1f)};
        out.append(def);
    }
    return out;
}

// n ships a side of three classes, about half of each side lost, over 12 rounds.
std::shared_ptr<Battle> battle_of(int n)
{
    auto b = std::make_shared<Battle>();
    b->seed = 20261231;
    b->rounds = 12;
    for (int s = 0; s < 2; ++s) {
        auto side = std::make_shared<BattleSide>();
        const int each = n / 3;
        side->start.insert(QStringLiteral("cruiser"), each);
        side->start.insert(QStringLiteral("corvette"), each);
        side->start.insert(QStringLiteral("fighter"), n - 2 * each);
        side->survivors.insert(QStringLiteral("cruiser"), each / 2);
        side->survivors.insert(QStringLiteral("fighter"), (n - 2 * each) / 2);
        b->sides.append(side);
    }
    return b;
}

using Clock = std::chrono::steady_clock;

// The mean wall time of one run as a share of a 60 Hz frame.
void report(benchmark::State& state, Clock::duration spent)
{
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frame_share"] = ms / FRAME_MS;
}

void BM_stage(benchmark::State& state)
{
    const int ships = int(state.range(0));
    BattleLook::shared()->squad_max = 24;
    BattleStage stage;
    stage.set_defs(defs());
    const auto fight = battle_of(ships);
    const Clock::time_point began = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage.stage(fight, 0));
    }
    report(state, Clock::now() - began);
    state.counters["shots"] = double(stage.shots().size());
    state.counters["hulls"] = double(stage.hulls().size());
}

void BM_draw(benchmark::State& state)
{
    const int ships = int(state.range(0));
    BattleLook::shared()->squad_max = 24;
    QObject camera;
    BattleStage stage;
    stage.set_defs(defs());
    stage.bind(&camera);
    stage.set_view_size(QSizeF(1280, 720));
    stage.play(battle_of(ships), 0);
    // A moment of a middle round: bolts in flight, bursts and ticks of the round before, wrecks.
    const BattleLook* look = BattleLook::shared();
    const double t = look->lead_in + 6.0 * look->round_seconds + look->volley_to * look->round_seconds + 0.05;
    const Clock::time_point began = Clock::now();
    for (auto _ : state)
        stage.seek(t);
    report(state, Clock::now() - began);
    size_t corners = 0;
    for (const BattleMesh::Surface& surface : stage.effects().surfaces)
        corners += surface.corners.size();
    state.counters["corners"] = double(corners);
}

}

BENCHMARK(BM_stage)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_draw)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
