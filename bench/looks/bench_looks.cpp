// Two costs of the 3D looks that land on the main thread.
//
// The cloud map bake (512 x 512 fractal OpenSimplex2S, tileable with a 0.1 skirt, normalised
// and packed into bytes) against the bare noise evaluations that image needs: one per pixel,
// two inside an edge skirt, four in the corner where both skirts meet. Target: at most 1.3x.
//
// The landing of the shape cache on the main thread, against the worker time of building and
// packing those meshes (the map's asteroid cache: every look, four variants, level 2): one pump
// that moves every finished mesh out of the inbox, and the drawable made from each mesh (a model
// node with its geometry uploaded from the packed vertices), as the map makes them when shapes
// land. Target: the landing costs at most 10% of that worker time.

#include "planetgen/planet_presets.h"
#include "planetgen/simplex_noise.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/belt_sky.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

double g_bake_ns = 0;
double g_bare_ns = 0;
double g_pump_ns = 0;
double g_work_ns = 0;

// The sky look's defaults.
constexpr int SEED = 7;
constexpr double FEATURES = 2.5;
constexpr int OCTAVES = 6;
constexpr double GAIN = 0.55;
constexpr double LACUNARITY = 2.0;

struct Point {
    double x;
    double y;
};

// Every point the tileable image samples: the pixel, and its copies one image earlier where a
// skirt blends them in.
std::vector<Point> bake_points()
{
    const int n = BeltSky::CLOUD_MAP_SIZE;
    const double start = n - BeltSky::CLOUD_MAP_SKIRT * n;
    std::vector<Point> points;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool wx = x >= start;
            const bool wy = y >= start;
            points.push_back({double(x), double(y)});
            if (wx)
                points.push_back({double(x - n), double(y)});
            if (wy)
                points.push_back({double(x), double(y - n)});
            if (wx && wy)
                points.push_back({double(x - n), double(y - n)});
        }
    }
    return points;
}

double mean_ns(const benchmark::State& state, double total)
{
    return state.iterations() > 0 ? total / double(state.iterations()) : 0.0;
}

void bm_cloud_bake(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        QByteArray bytes = BeltSky::cloud_bytes(BeltSky::cloud_values(SEED, FEATURES, OCTAVES, GAIN, LACUNARITY));
        benchmark::DoNotOptimize(bytes.data());
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(ns * 1e-9);
        total += ns;
    }
    g_bake_ns = mean_ns(state, total);
}

void bm_cloud_bare_noise(benchmark::State& state)
{
    NoiseSettings settings;
    settings.seed = SEED;
    settings.frequency = FEATURES / BeltSky::CLOUD_MAP_SIZE;
    settings.octaves = OCTAVES;
    settings.gain = GAIN;
    settings.lacunarity = LACUNARITY;
    const SimplexNoise noise(settings);
    const std::vector<Point> points = bake_points();
    state.counters["evaluations"] = double(points.size());
    double total = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        double sum = 0;
        for (const Point& p : points)
            sum += noise.sample(p.x, p.y);
        benchmark::DoNotOptimize(sum);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(ns * 1e-9);
        total += ns;
    }
    g_bare_ns = mean_ns(state, total);
}

// The worker side measured on this thread: build and pack every mesh the cache would land.
void bm_shapes_worker_time(benchmark::State& state)
{
    const auto probe = BeltShapes::for_asteroids();
    std::vector<int> ids = PlanetPresets::asteroid_ids();
    double total = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (const int id : ids) {
            const PresetDoc preset = PlanetPresets::asteroid(id);
            const boost::json::object profile = BeltShapes::belt_profile(*preset, probe->subdivisions);
            for (int v = 0; v < probe->variants; ++v)
                benchmark::DoNotOptimize(BeltShapes::build(profile, BeltShapes::variant_seed(*preset, v)));
        }
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(ns * 1e-9);
        total += ns;
    }
    state.counters["meshes"] = double(ids.size() * std::size_t(probe->variants));
    g_work_ns = mean_ns(state, total);
}

// The main thread's share: one pump that lands every mesh at once (the worst frame), and the
// drawables made from what landed.
void bm_shapes_pump(benchmark::State& state)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ShaderMaterials::set_engine(&engine);
    const std::vector<int> ids = PlanetPresets::asteroid_ids();
    double total = 0;
    int drawables = 0;
    for (auto _ : state) {
        const auto shapes = BeltShapes::for_asteroids();
        shapes->want_all();
        shapes->finish();
        std::vector<std::unique_ptr<QQuick3DObject>> made;
        const auto begin = std::chrono::steady_clock::now();
        const bool landed = shapes->pump();
        for (const int id : ids) {
            for (int v = 0; v < shapes->variants; ++v) {
                if (const BeltShapes::Mesh mesh = shapes->mesh_for(shapes->key_of(id, v)))
                    made.emplace_back(PlanetLook::model_of(*mesh, nullptr));
            }
        }
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(landed);
        if (!landed || made.empty() || !made.front()) {
            state.SkipWithError("no drawable was made from the landed meshes");
            break;
        }
        drawables = int(made.size());
        state.SetIterationTime(ns * 1e-9);
        total += ns;
    }
    state.counters["drawables"] = double(drawables);
    g_pump_ns = mean_ns(state, total);
    ShaderMaterials::set_engine(nullptr);
}

} // namespace

BENCHMARK(bm_cloud_bake)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(bm_cloud_bare_noise)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(bm_shapes_worker_time)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(bm_shapes_pump)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

int main(int argc, char** argv)
{
    // The drawables are scene objects and need the application, not a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PlanetPresets::set_data_dir(QStringLiteral(QUIVERN_TEST_DATA_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_bare_ns > 0)
        std::printf("cloud bake / bare noise: %.3f (target at most 1.3)\n", g_bake_ns / g_bare_ns);
    if (g_work_ns > 0)
        std::printf("landing (pump and drawables) / worker time: %.5f (target at most 0.1)\n", g_pump_ns / g_work_ns);
    return 0;
}
