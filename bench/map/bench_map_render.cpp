// The belt map as the player sees it: frames per second of the map window over the belt the
// hand-run fake server shows (scattered, 240 planets, 1,200 asteroids) at three zooms, held
// still and during a fling, against an empty View3D of the same size (a camera and one light)
// measured in the same run. The breakdown switches one part of the map off at a time at the
// middle zoom. Needs a display; run under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/map/bench_map_render
//
// Every frame is asked for by the work that draws it (the map's own step under the frame
// driver, the empty view's swap), and the frames presented in a fixed time are counted.

#include "core/text_tables.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/looks/belt_shapes.h"
#include "ui/map/belt_detail.h"
#include "ui/map/belt_rings.h"
#include "ui/map/map_screen.h"
#include "ui/shell/frame_driver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace {
constexpr double MEASURE_SECONDS = 2.0;
constexpr double WARM_SECONDS = 0.5;
constexpr double FLING_PIXELS_PER_SECOND = 900.0;

// MSAA_2X and MSAA_4X take two and four samples a pixel, whatever the map's own choice, to
// show what the count costs (Mesa's software renderer draws two as four); FXAA smooths edges in
// one pass over a frame drawn without samples; the sky and the samples off together show what
// the samples cost the bodies alone. DETAIL_OFF hides the nearest planets drawn from meshes of
// their own (the instanced copies stay as the map left them); ALL_OFF hides every part named here.
enum Part { NONE_OFF, MSAA_OFF, HALOS_OFF, SKY_OFF, BODIES_OFF, ALL_OFF, MSAA_2X, MSAA_4X, FXAA, SKY_MSAA_OFF, DETAIL_OFF };
const char* const PART_NAMES[] = {"", "msaa_off", "halos_off", "sky_dome_off", "bodies_and_halos_off", "all_off",
    "msaa_2x", "msaa_4x", "fxaa", "sky_and_msaa_off", "detail_off"};

void wait(double seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(seconds * 1000.0))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The processor time of the whole process (every renderer thread), in seconds.
double process_cpu_seconds()
{
    timespec spent {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

struct Pace {
    double fps = 0.0;
    // Processor milliseconds a presented frame took: on a shared machine the frame rate follows
    // the others' load, this far less, so variants are compared by it.
    double cpu_ms_per_frame = 0.0;
};

// Frames the window presented in the measured time, after a warm-up.
Pace frames_per_second(QQuickWindow& window)
{
    wait(WARM_SECONDS);
    int frames = 0;
    const QMetaObject::Connection counting = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QElapsedTimer timer;
    timer.start();
    const double cpu_start = process_cpu_seconds();
    wait(MEASURE_SECONDS);
    const double cpu = process_cpu_seconds() - cpu_start;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(counting);
    return {double(frames) / seconds, frames > 0 ? cpu * 1000.0 / frames : 0.0};
}

// An empty View3D with a camera and a light, drawing as fast as it can: the light turns, so
// every frame has something to draw.
Pace empty_view_fps(QSize size)
{
    static std::map<std::pair<int, int>, Pace> measured;
    const auto key = std::make_pair(size.width(), size.height());
    if (const auto it = measured.find(key); it != measured.end())
        return it->second;
    QQuickView window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(size);
    QTemporaryDir dir;
    QFile scene(dir.filePath(QStringLiteral("empty.qml")));
    if (!scene.open(QIODevice::WriteOnly))
        return {};
    scene.write("import QtQuick\nimport QtQuick3D\n"
                "View3D { environment: SceneEnvironment { backgroundMode: SceneEnvironment.Color; clearColor: \"#05070b\" }\n"
                "  PerspectiveCamera { z: 300 }\n"
                "  DirectionalLight { NumberAnimation on eulerRotation.y { from: 0; to: 360; duration: 4000; loops: Animation.Infinite } }\n}\n");
    scene.close();
    window.setSource(QUrl::fromLocalFile(scene.fileName()));
    if (!window.rootObject())
        return {};
    window.show();
    const Pace fps = frames_per_second(window);
    window.hide();
    measured[key] = fps;
    return fps;
}

// The map over the fake server's belt in a window, its shapes built, driven by the frame
// driver as in the client.
struct MapWindow {
    std::unique_ptr<QTemporaryDir> home = UserHome::fresh();
    FakeBelt belt {240, 1200, 400};
    FakeWorld world;
    FakeServer server;
    std::unique_ptr<Game> game;
    std::unique_ptr<QQuickView> window;
    std::unique_ptr<FrameDriver> driver;
    MapScreen* map = nullptr;
    double now = FakeWorld::START;

    bool open(QSize size)
    {
        belt.scatter(FakeBelt::SCATTER_SEED);
        world.set_belt(&belt);
        server.set_handler(&world);
        if (!server.listen())
            return false;
        game = std::make_unique<Game>(new NetClient(server.url(), {}));
        game->clock().set_unix_seconds([this] { return now; });
        const QString fixtures = QStringLiteral(QUIVERN_BENCH_SOURCE_DIR "/tests/singletons/fixtures");
        if (!game->start(fixtures + "/game_data.json", fixtures))
            return false;
        if (!LinkPump::until(*game->net(), [this] {
                return server.methods().count(QStringLiteral("world.mining")) == 1 && game->net()->waiting() == 0;
            }))
            return false;
        window = std::make_unique<QQuickView>();
        window->engine()->addImportPath(QStringLiteral("qrc:/"));
        window->setResizeMode(QQuickView::SizeRootObjectToView);
        window->resize(size);
        window->setSource(QUrl(QStringLiteral("qrc:/Quivern/Map/map/MapScreen.qml")));
        map = qobject_cast<MapScreen*>(window->rootObject());
        if (!map)
            return false;
        window->show();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 120000) {
            map->frame_step(1.0 / 60.0);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (map->planet_shapes()->started() > 0 && map->planet_shapes()->pending() == 0
                && map->rock_shapes()->started() > 0 && map->rock_shapes()->pending() == 0)
                break;
        }
        driver = std::make_unique<FrameDriver>();
        driver->attach(window.get());
        map->set_processing(true);
        return true;
    }

    ~MapWindow()
    {
        if (map) {
            map->set_processing(false);
            map->planet_shapes()->finish();
            map->rock_shapes()->finish();
        }
        if (window)
            window->hide();
        QCoreApplication::processEvents();
    }

    QObject* environment() const { return map->view()->findChild<QObject*>(QStringLiteral("Environment")); }

    void set_msaa(bool on, const char* quality)
    {
        QObject* env = environment();
        const QMetaProperty mode = env->metaObject()->property(env->metaObject()->indexOfProperty("antialiasingMode"));
        const QMetaProperty samples = env->metaObject()->property(env->metaObject()->indexOfProperty("antialiasingQuality"));
        env->setProperty("antialiasingMode", mode.enumerator().keyToValue(on ? "MSAA" : "NoAA"));
        env->setProperty("antialiasingQuality", samples.enumerator().keyToValue(quality));
    }

    void set_fxaa(bool on) { environment()->setProperty("fxaaEnabled", on); }

    void set_sky(bool on)
    {
        // The dome is the sphere model the sky look put under the scene.
        auto* scene = qobject_cast<QQuick3DObject*>(map->view()->property("scene").value<QObject*>());
        for (QQuick3DObject* node : scene ? scene->childItems() : QList<QQuick3DObject*>()) {
            if (node->property("source").toUrl() == QUrl(QStringLiteral("#Sphere")))
                node->setProperty("visible", on);
        }
    }

    void switch_off(Part part)
    {
        // The map's own multisampling stays unless the part is the multisampling.
        if (part == MSAA_OFF || part == ALL_OFF || part == FXAA || part == SKY_MSAA_OFF)
            set_msaa(false, "Medium");
        else if (part == MSAA_2X || part == MSAA_4X)
            set_msaa(true, part == MSAA_2X ? "Medium" : "High");
        if (part == FXAA)
            set_fxaa(true);
        set_sky(part != SKY_OFF && part != ALL_OFF && part != SKY_MSAA_OFF);
        const bool halos = part != HALOS_OFF && part != BODIES_OFF && part != ALL_OFF;
        map->halos()->set_shown(halos);
        map->grounds()->set_shown(part != BODIES_OFF && part != ALL_OFF);
        map->rocks()->set_shown(part != BODIES_OFF && part != ALL_OFF);
        if (QQuick3DObject* detail = map->detail()->node())
            detail->setProperty("visible", part != DETAIL_OFF && part != ALL_OFF);
    }

    // How many planets are drawn from meshes of their own.
    int detailed() const
    {
        int drawn = 0;
        for (const auto& planet : map->detail()->labelled())
            drawn += map->detail()->draws(planet->id) ? 1 : 0;
        return drawn;
    }
};

void BM_map_render(benchmark::State& state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const double zoom = double(state.range(2));
    const bool fling = state.range(3) != 0;
    const Part part = Part(state.range(4));
    // Measured before the map's window opens: two windows drawing at once share the renderer.
    const Pace empty = empty_view_fps(size);
    MapWindow shown;
    if (!shown.open(size)) {
        state.SkipWithError("the map over the fake server did not open");
        return;
    }
    MapScreen* map = shown.map;
    const auto home = shown.game->home_planet();
    map->focus_on(home->x, home->y);
    map->camera().apply_zoom(zoom / map->camera().zoom());
    map->apply_camera();
    shown.switch_off(part);
    // A fling kept at one speed: the drift is set again before every map step.
    if (fling) {
        shown.driver->add(FrameDriver::LINK, map, [map](double) {
            map->camera().set_drift({FLING_PIXELS_PER_SECOND, 0.0});
        });
    }
    Pace pace;
    for (auto _ : state) {
        pace = frames_per_second(*shown.window);
        state.SetIterationTime(MEASURE_SECONDS);
    }
    // With QUIVERN_BENCH_SHOTS set to a folder, each case leaves its last frame there, to
    // compare what a variant looks like with what it costs.
    if (const QString shots = qEnvironmentVariable("QUIVERN_BENCH_SHOTS"); !shots.isEmpty()) {
        const QString name = QStringLiteral("map_render_%1x%2_%3%4%5.png").arg(size.width()).arg(size.height())
            .arg(int(zoom)).arg(fling ? "_fling" : "").arg(part == NONE_OFF ? QString() : "_" + QString::fromLatin1(PART_NAMES[part]));
        shown.window->grabWindow().save(QDir(shots).filePath(name));
    }
    state.counters["fps"] = pace.fps;
    state.counters["empty_view_fps"] = empty.fps;
    state.counters["ratio"] = empty.fps > 0.0 ? pace.fps / empty.fps : 0.0;
    state.counters["cpu_ms"] = pace.cpu_ms_per_frame;
    state.counters["empty_cpu_ms"] = empty.cpu_ms_per_frame;
    state.counters["handed"] = map->grounds()->handed() + map->halos()->handed() + map->rocks()->handed();
    state.counters["detailed"] = shown.detailed();
    state.SetLabel(PART_NAMES[part]);
}

void views(benchmark::internal::Benchmark* b)
{
    for (const auto& [w, h] : {std::pair {1280, 720}, std::pair {1920, 1080}}) {
        for (const int zoom : {1650, 420, 60}) {
            for (const int fling : {0, 1})
                b->Args({w, h, zoom, fling, NONE_OFF});
        }
    }
    for (int part = MSAA_OFF; part <= DETAIL_OFF; ++part)
        b->Args({1280, 720, 420, 0, part});
    b->ArgNames({"w", "h", "zoom", "fling", "part"});
}
BENCHMARK(BM_map_render)->Apply(views)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // As the client does before any layout loads: the layouts' own texts go through the tables.
    TextTables::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
