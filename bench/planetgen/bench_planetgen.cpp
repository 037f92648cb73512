// Costs of body generation at the mesh sizes the belt map and the battle replay ask for, how
// builds scale over the worker pool, and what the builder adds to the noise its field needs.
#include "planetgen/gradient_noise.h"
#include "planetgen/planet_builder.h"
#include "planetgen/planet_field.h"
#include "planetgen/planet_icosphere.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "planetgen/seeded_random.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>

namespace bj = boost::json;

namespace {
bj::object ground(int subdivisions, bool near)
{
    bj::object p = PlanetProfile::at_size(PlanetProfile::defaults(), 1.0);
    p["props"].as_object()["enabled"] = false;
    p["shape"].as_object()["subdivisions"] = subdivisions;
    if (near) {
        p["mesher"] = "coast";
        p["shape"].as_object()["refine_levels"] = 2;
    }
    return p;
}

bj::object rock(int subdivisions)
{
    PlanetPresets::set_data_dir(QStringLiteral(QUIVERN_TEST_DATA_DIR));
    bj::object p = *PlanetPresets::asteroid_for_res(PlanetPresets::NO_RES);
    if (p.empty())
        p = PlanetPresets::template_of("asteroid");
    p = PlanetProfile::merged(PlanetProfile::defaults(), p);
    p["shape"].as_object()["subdivisions"] = subdivisions;
    return p;
}

// Each iteration builds the same few bodies, so every iteration does the same work and the
// figures stay comparable from run to run (a running seed changes the coast, the cut and the
// triangle counts). Times are for all of them together.
constexpr std::int64_t BENCH_SEEDS[] = {1, 2, 3, 4};

void build(benchmark::State& state, const bj::object& profile)
{
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const std::int64_t seed : BENCH_SEEDS) {
            const PlanetBuilder body = PlanetBuilder::build(profile, seed);
            triangles += body.surface ? body.surface->triangle_count() : 0;
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["bodies"] = static_cast<double>(std::size(BENCH_SEEDS));
    state.counters["land_triangles"] = static_cast<double>(triangles);
}

void BM_far_planet_level2(benchmark::State& state) { build(state, ground(2, false)); }
void BM_far_asteroid_level2(benchmark::State& state) { build(state, rock(2)); }
void BM_near_asteroid_level5(benchmark::State& state) { build(state, rock(5)); }
void BM_near_planet_level4_coast(benchmark::State& state) { build(state, ground(4, true)); }
void BM_labs_planet_level6(benchmark::State& state) { build(state, ground(6, false)); }

constexpr int SCALING_BODIES = 8;

std::int64_t scaling_seed(int body) { return 31 * body + 5; }

// Wall time of building the scaling bodies first .. first + bodies - 1 on the pool.
double wall_seconds(QThreadPool& pool, const bj::object& profile, int first, int bodies)
{
    const auto start = std::chrono::steady_clock::now();
    QList<QFuture<int>> runs;
    for (int i = first; i < first + bodies; ++i)
        runs.append(QtConcurrent::run(&pool, [&profile, i] { return PlanetBuilder::build(profile, scaling_seed(i)).face_count(); }));
    pool.waitForDone();
    for (auto& run : runs)
        benchmark::DoNotOptimize(run.result());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Eight different bodies on eight workers against one body on one worker: the pool scales
// when the ratio stays near 1 (the target is at most 1.3 on a quiet machine with 8 cores).
// Each of the same eight bodies is also built alone, so the two sides do the same work: the
// eight together can finish no sooner than the longest of them alone, and `ratio` is measured
// against that one; `ratio_to_mean` also counts how unevenly the eight bodies weigh.
void BM_scaling_eight_on_eight(benchmark::State& state)
{
    const bj::object profile = ground(4, true);
    QThreadPool one, eight;
    one.setMaxThreadCount(1);
    eight.setMaxThreadCount(SCALING_BODIES);
    std::array<double, SCALING_BODIES> alone {};
    double many = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < SCALING_BODIES; ++i)
            alone[static_cast<std::size_t>(i)] += wall_seconds(one, profile, i, 1);
        many += wall_seconds(eight, profile, 0, SCALING_BODIES);
    }
    // Per body the mean over the iterations first: the longest of single noisy runs would
    // pick the slowest outlier and flatter the ratio.
    const auto n = static_cast<double>(state.iterations());
    const double longest = *std::max_element(alone.begin(), alone.end());
    double mean = 0.0;
    for (const double a : alone)
        mean += a / SCALING_BODIES;
    state.counters["one_on_one_ms"] = 1000.0 * longest / n;
    state.counters["one_on_one_mean_ms"] = 1000.0 * mean / n;
    state.counters["eight_on_eight_ms"] = 1000.0 * many / n;
    state.counters["ratio"] = many / longest;
    state.counters["ratio_to_mean"] = many / mean;
}

// The builder against the bare noise its height field needs, on the same bodies (BENCH_SEEDS).
// Exactly the noise a level-4 field evaluates at each vertex, with its seeds, octaves and
// switches: the warp's three samples, the continent, the mountains and the cap edge. Craters
// and the rest of the shaping are plain arithmetic, and the sea's ripple is no part of the
// field, so they count as the builder's own work.
double field_noise(const bj::object& profile, std::int64_t seed, const std::vector<Vec3>& vertices)
{
    const auto& shape = ProfileRead::section(profile, "shape");
    const auto& caps = ProfileRead::section(profile, "caps");
    const double warp_strength = ProfileRead::real(shape, "warp_strength", 0.45);
    const bool mountains = ProfileRead::real(shape, "mountain_amplitude", 0.55) > 0.0;
    const bool cap_edge = ProfileRead::flag(caps, "enabled", false) && ProfileRead::real(caps, "jitter", 0.1) > 0.0;
    const GradientNoise continent = PlanetField::make_noise(seed, ProfileRead::real(shape, "continent_frequency", 1.35),
                                                            ProfileRead::integer(shape, "continent_octaves", 4), false);
    const GradientNoise warp = PlanetField::make_noise(SeededRandom::offset(seed, PlanetField::SEED_WARP),
                                                       ProfileRead::real(shape, "warp_frequency", 1.1), 2, false);
    const GradientNoise mountain = PlanetField::make_noise(SeededRandom::offset(seed, PlanetField::SEED_MOUNTAIN),
                                                           ProfileRead::real(shape, "mountain_frequency", 3.4),
                                                           ProfileRead::integer(shape, "mountain_octaves", 5),
                                                           ProfileRead::flag(shape, "mountain_ridged", true));
    const GradientNoise cap = PlanetField::make_noise(SeededRandom::offset(seed, PlanetField::SEED_CAP),
                                                      ProfileRead::real(caps, "frequency", 4.0), 3, false);
    double sum = 0.0;
    for (const Vec3& p : vertices) {
        double x = p.x, y = p.y, z = p.z;
        if (warp_strength > 0.0) {
            const double wx = warp.sample(x, y, z);
            const double wy = warp.sample(x + 37.1, y + 11.7, z + 5.3);
            const double wz = warp.sample(x + 91.4, y + 63.2, z + 27.8);
            x += wx * warp_strength;
            y += wy * warp_strength;
            z += wz * warp_strength;
        }
        sum += continent.sample(x, y, z);
        if (mountains)
            sum += mountain.sample(p.x, p.y, p.z);
        if (cap_edge)
            sum += cap.sample(p.x, p.y, p.z);
    }
    return sum;
}

void BM_bare_field_noise_level4(benchmark::State& state)
{
    const bj::object profile = ground(4, false);
    const PlanetIcosphere sphere = PlanetIcosphere::build(PlanetField::CALIBRATION_SUBDIVISIONS);
    for (auto _ : state) {
        for (const std::int64_t seed : BENCH_SEEDS)
            benchmark::DoNotOptimize(field_noise(profile, seed, sphere.vertices));
    }
    state.counters["bodies"] = static_cast<double>(std::size(BENCH_SEEDS));
}

void BM_builder_level4(benchmark::State& state) { build(state, ground(4, false)); }
}

BENCHMARK(BM_far_planet_level2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_far_asteroid_level2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_near_asteroid_level5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_near_planet_level4_coast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_labs_planet_level6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_field_noise_level4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_builder_level4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scaling_eight_on_eight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
