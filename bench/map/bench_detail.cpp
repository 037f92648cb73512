// The near-planet detail's two halves: the build a worker runs for one planet (generator and
// packing, at both refinements), and the main thread's collection of that landed body (its
// nodes, materials and geometry made under the node "Detail"). The collection should cost at most
// a tenth of the build. Run under Xvfb like the other map benches:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/map/bench_detail
#include "net/layer.h"
#include "planetgen/planet_presets.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/belt_camera.h"
#include "ui/map/belt_detail.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

boost::json::object profile_of(bool near)
{
    const PresetDoc preset = PlanetPresets::planet(PlanetPresets::planet_ids().front());
    return PlanetLook::belt_profile(*preset, near);
}

// One planet on the view's middle column, a camera over it, and the detail node in a scene.
struct Stage {
    BeltCamera camera;
    std::shared_ptr<Layer> layer = std::make_shared<Layer>();
    QVector<double> here;
    QVector<double> gone {qQNaN()};
    QQuick3DObject* scene = ShaderMaterials::node("Node");

    explicit Stage(double pixels)
    {
        camera.set_frame_size({1280, 720});
        camera.set_focus({0.0, 500.0});
        camera.apply();
        layer->planet_radii = {20.0, 40.0};
        auto planet = std::make_shared<Planet>();
        planet->id = 1;
        planet->seed = 7;
        planet->ground = PlanetPresets::planet_ids().front();
        planet->clouds = 1;
        const Vec3d eye = camera.pose().position;
        const double d = 30.0 * 360.0 / std::tan(BeltCamera::FOV * M_PI / 360.0) / pixels;
        planet->x = eye.x;
        planet->y = eye.z - std::sqrt(d * d - eye.y * eye.y);
        layer->planets = {planet};
        here = {planet->x};
    }
    ~Stage() { delete scene; }
};

void detail_build(benchmark::State& state)
{
    const bool near = state.range(0) != 0;
    const boost::json::object profile = profile_of(near);
    for (auto _ : state)
        benchmark::DoNotOptimize(BeltDetail::build(profile, 7));
    state.SetLabel(near ? "near" : "mid");
}

void detail_collect(benchmark::State& state)
{
    const bool near = state.range(0) != 0;
    // The worker's result made once; every round lands a copy of it and the main thread collects it.
    const BeltDetail::Meshes landed = BeltDetail::build(profile_of(near), 7);
    Stage stage(near ? 200.0 : 120.0);
    BeltDetail detail(&stage.camera, stage.scene);
    detail.set_builder([landed](const boost::json::object&, int) { return landed; });
    for (auto _ : state) {
        state.PauseTiming();
        detail.refresh(stage.layer.get(), stage.here, 0.0); // ordered
        QThreadPool::globalInstance()->waitForDone();       // landed in the inbox
        state.ResumeTiming();
        detail.refresh(stage.layer.get(), stage.here, 0.0); // collected and placed
        state.PauseTiming();
        if (!detail.draws(1))
            state.SkipWithError("the landed body was not collected");
        detail.refresh(stage.layer.get(), stage.gone, 0.0); // dropped again
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(near ? "near" : "mid");
}

BENCHMARK(detail_build)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(detail_collect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    PlanetLook::set_engine(&engine);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
