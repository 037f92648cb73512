// Costs of body generation at the mesh sizes the belt map and the battle replay ask for, how
// builds scale over the worker pool, and what the builder adds to the noise its field needs.
#include "planetgen/gradient_noise.h"
#include "planetgen/planet_builder.h"
#include "planetgen/planet_field.h"
#include "planetgen/planet_icosphere.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent>

#include <chrono>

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

void build(benchmark::State& state, const bj::object& profile)
{
    std::int64_t seed = 1;
    std::size_t triangles = 0;
    for (auto _ : state) {
        const PlanetBuilder body = PlanetBuilder::build(profile, seed++);
        triangles = body.surface ? body.surface->triangle_count() : 0;
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["land_triangles"] = static_cast<double>(triangles);
}

void BM_far_planet_level2(benchmark::State& state) { build(state, ground(2, false)); }
void BM_far_asteroid_level2(benchmark::State& state) { build(state, rock(2)); }
void BM_near_asteroid_level5(benchmark::State& state) { build(state, rock(5)); }
void BM_near_planet_level4_coast(benchmark::State& state) { build(state, ground(4, true)); }
void BM_labs_planet_level6(benchmark::State& state) { build(state, ground(6, false)); }

double wall_seconds(QThreadPool& pool, const bj::object& profile, int bodies)
{
    const auto start = std::chrono::steady_clock::now();
    QList<QFuture<int>> runs;
    for (int i = 0; i < bodies; ++i)
        runs.append(QtConcurrent::run(&pool, [profile, i] { return PlanetBuilder::build(profile, 31 * i + 5).face_count(); }));
    pool.waitForDone();
    for (auto& run : runs)
        benchmark::DoNotOptimize(run.result());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Eight different bodies on eight workers against one body on one worker: the pool scales
// when the ratio stays near 1 (the target is at most 1.3 on a quiet machine with 8 cores).
void BM_scaling_eight_on_eight(benchmark::State& state)
{
    const bj::object profile = ground(4, true);
    QThreadPool one, eight;
    one.setMaxThreadCount(1);
    eight.setMaxThreadCount(8);
    double single = 0.0, many = 0.0;
    for (auto _ : state) {
        single += wall_seconds(one, profile, 1);
        many += wall_seconds(eight, profile, 8);
    }
    state.counters["one_on_one_ms"] = 1000.0 * single / static_cast<double>(state.iterations());
    state.counters["eight_on_eight_ms"] = 1000.0 * many / static_cast<double>(state.iterations());
    state.counters["ratio"] = many / single;
}

// The noise that a level-4 field needs at its vertices (warp, continent, mountain, cap), bare.
void BM_bare_field_noise_level4(benchmark::State& state)
{
    const bj::object profile = ground(4, false);
    const auto& shape = ProfileRead::section(profile, "shape");
    const PlanetIcosphere sphere = PlanetIcosphere::build(4);
    std::int64_t seed = 1;
    for (auto _ : state) {
        const GradientNoise continent = PlanetField::make_noise(seed, ProfileRead::real(shape, "continent_frequency", 1.35), 4, false);
        const GradientNoise warp = PlanetField::make_noise(seed + 101, ProfileRead::real(shape, "warp_frequency", 1.1), 2, false);
        const GradientNoise mountain = PlanetField::make_noise(seed + 202, ProfileRead::real(shape, "mountain_frequency", 3.4), 5, true);
        const GradientNoise cap = PlanetField::make_noise(seed + 303, 4.0, 3, false);
        double sum = 0.0;
        for (const Vec3& p : sphere.vertices) {
            const double wx = warp.sample(p.x, p.y, p.z);
            const double wy = warp.sample(p.x + 37.1, p.y + 11.7, p.z + 5.3);
            const double wz = warp.sample(p.x + 91.4, p.y + 63.2, p.z + 27.8);
            sum += continent.sample(p.x + wx * 0.45, p.y + wy * 0.45, p.z + wz * 0.45);
            sum += mountain.sample(p.x, p.y, p.z) + cap.sample(p.x, p.y, p.z);
        }
        benchmark::DoNotOptimize(sum);
        ++seed;
    }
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
