// The alliance territory's claim and paint as the seats grow: the claim visits a reach-wide disc
// per seat and the paint every sector once, so ten times the seats must cost at most twelve times
// as much. Headless:  build/bench/map/bench_borders
#include "net/alliance_borders.h"

#include <benchmark/benchmark.h>
#include <pcg_random.hpp>

namespace {
constexpr int COLUMNS = 1000;
constexpr int ROWS = 100;
constexpr int REACH = 4;

QVector<AllianceBorders::Seat> seats_of(int count)
{
    pcg32 random(0x5eed, 23);
    QVector<AllianceBorders::Seat> seats;
    seats.reserve(count);
    for (int i = 0; i < count; ++i)
        seats.append(AllianceBorders::Seat({int(random(COLUMNS)), int(random(ROWS))}, 1 + int(random(40))));
    return seats;
}

void claim_and_paint(benchmark::State& state)
{
    const QVector<AllianceBorders::Seat> seats = seats_of(int(state.range(0)));
    const auto colour_of = [](qint64 side) {
        return AllianceBorders::Colour {side % 2 ? 0.2 : 0.6, 0.7, 0.5, 1.0};
    };
    for (auto _ : state) {
        const AllianceBorders::Owners owners = AllianceBorders::claim(seats, COLUMNS, ROWS, REACH);
        const QByteArray image = AllianceBorders::paint(owners, COLUMNS, ROWS, colour_of, 0.12, 0.45);
        benchmark::DoNotOptimize(image.constData());
    }
}
}

BENCHMARK(claim_and_paint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
