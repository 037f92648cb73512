// What the base screen's refresh costs after a state push that changes only numbers (stocks,
// times, bars), against what the game object spends applying that same view.
//
// BM_game_apply takes the pushes with no screen; BM_apply_and_refresh/<pane>/1 takes them with
// the base screen shown and that pane in view (0 overview, 1 buildings, 2 fleet, 3 mail,
// 4 research), each followed by the frame it asks for: its layout is the frame's polish, done on
// the main thread, while the drawing runs on the render thread. Times are the main thread's own
// CPU time, so the render thread and a loaded machine do not count. The screen's share is the
// difference, and must stay at most twice the game's own apply for every pane; .../0 leaves the
// frame out, to tell the refresh from its layout. "objects_made" counts the objects the screen
// made over the run, which must be 0 (rows are reused while the set of rows holds).

#include "core/data_paths.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "singletons/game.h"
#include "support/fake_world.h"
#include "support/scripted_dialer.h"
#include "ui/screens/base_screen.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

namespace {
const char* const FIXTURE = QUIVERN_TEST_DATA_DIR "/../tests/ui/screens/fixtures/base.qml";

struct Bench {
    ScriptedDialer dialer;
    std::unique_ptr<Game> game;
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Two views of the main account that differ only in numbers.
    std::shared_ptr<const json::object> views[2];
    std::map<std::string, double> medians;

    Bench()
    {
        ProgramArguments::set_override(QStringList{QStringLiteral("--offline")});
        dialer.next.state = LinkTransport::State::OPEN;
        game = std::make_unique<Game>(new NetClient(QStringLiteral("wss://127.0.0.1:8443/ws"), dialer.factory()));
        game->clock().set_unix_seconds([] { return FakeWorld::START + 30.0; });
        game->start(DataPaths::data_file(QStringLiteral("game_data.json")), DataPaths::data_file(QStringLiteral("ships")));
        FakeWorld world;
        world.set_offers_in_view(true);
        for (int v = 0; v < 2; ++v) {
            json::object view = world.view();
            json::array& bases = view["bases"].as_array();
            for (json::value& base : bases) {
                json::array& stocks = base.as_object()["stocks"].as_array();
                for (json::value& stock : stocks)
                    stock = stock.to_number<double>() + 17.0 * (v + 1);
                base.as_object()["energy_gen"] = 120.0 + v;
            }
            view["now"] = FakeWorld::START + 5.0 * v;
            views[v] = std::make_shared<const json::object>(std::move(view));
        }
        game->take_push(views[0]);
    }
    void show_screen()
    {
        if (engine)
            return;
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->load(QUrl::fromLocalFile(QString::fromUtf8(FIXTURE)));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    int objects() const
    {
        if (!engine || engine->rootObjects().isEmpty())
            return 0;
        return int(engine->rootObjects().first()->findChildren<QObject*>().size());
    }
};

Bench* bench = nullptr;

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_game_apply(benchmark::State& state)
{
    int v = 0;
    for (auto _ : state) {
        const double started = thread_seconds();
        bench->game->take_push(bench->views[v]);
        state.SetIterationTime(thread_seconds() - started);
        v = 1 - v;
        benchmark::DoNotOptimize(bench->game->empire().bases.size());
    }
}
BENCHMARK(BM_game_apply)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Spins the event loop until the window has drawn the frame asked for; false when none came.
bool next_frame(QQuickWindow* window)
{
    QEventLoop loop;
    bool drawn = false;
    const QMetaObject::Connection done = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    }, Qt::QueuedConnection);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
    QObject::disconnect(done);
    return drawn;
}

const char* const TABS[BaseScreen::PANE_COUNT] = {"TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech"};

void BM_apply_and_refresh(benchmark::State& state)
{
    const int pane = int(state.range(0));
    const bool laid_out = state.range(1) != 0;
    bench->show_screen();
    auto* window = qobject_cast<QQuickWindow*>(bench->engine->rootObjects().value(0));
    auto* screen = window ? qobject_cast<BaseScreen*>(window->contentItem()->childItems().value(0)) : nullptr;
    if (!screen || !screen->isVisible()) {
        state.SkipWithError("the base screen is not shown");
        return;
    }
    QObject* tab = screen->findChild<QObject*>(QLatin1String(TABS[pane]));
    if (!tab || !QMetaObject::invokeMethod(tab, "clicked") || screen->pane() != pane) {
        state.SkipWithError("the pane's tab did not show it");
        return;
    }
    // A first round makes whatever rows the views need and draws them; after it the set of rows
    // holds.
    bench->game->take_push(bench->views[1]);
    bench->game->take_push(bench->views[0]);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    next_frame(window);
    const int before = bench->objects();
    int v = 1;
    for (auto _ : state) {
        const double started = thread_seconds();
        bench->game->take_push(bench->views[v]);
        v = 1 - v;
        if (laid_out && !next_frame(window)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(thread_seconds() - started);
    }
    QCoreApplication::processEvents();
    state.counters["objects_made"] = double(bench->objects() - before);
}
// The second argument 1 lays the screen out after each push (the figure that counts), 0 leaves
// the layout out, to tell the two apart.
BENCHMARK(BM_apply_and_refresh)->ArgsProduct({benchmark::CreateDenseRange(0, BaseScreen::PANE_COUNT - 1, 1), {1, 0}})->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame asked for with nothing changed, the mail pane in view: what drawing costs the main
// thread by itself, to set beside the figures above.
void BM_unchanged_frame(benchmark::State& state)
{
    bench->show_screen();
    auto* window = qobject_cast<QQuickWindow*>(bench->engine->rootObjects().value(0));
    if (!window) {
        state.SkipWithError("the base screen is not shown");
        return;
    }
    next_frame(window);
    for (auto _ : state) {
        const double started = thread_seconds();
        if (!next_frame(window)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(thread_seconds() - started);
    }
}
BENCHMARK(BM_unchanged_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        // With repetitions the medians speak for their runs; without, the one run does.
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            const std::string median = "_median";
            const bool is_median = name.size() > median.size() && name.compare(name.size() - median.size(), median.size(), median) == 0;
            if (is_median)
                name.resize(name.size() - median.size());
            if (is_median || run.run_type == Run::RT_Iteration)
                bench->medians[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }
};
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir home;
    DataPaths::set_user_dir(home.path());
    Bench state;
    bench = &state;
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double apply = state.medians["BM_game_apply/manual_time"];
    const double frame = state.medians["BM_unchanged_frame/manual_time"];
    if (frame > 0.0)
        std::printf("a frame with nothing changed: %.1f us of the main thread\n", frame);
    const char* const names[BaseScreen::PANE_COUNT] = {"overview", "buildings", "fleet", "mail", "research"};
    for (int pane = 0; pane < BaseScreen::PANE_COUNT; ++pane) {
        const double both = state.medians["BM_apply_and_refresh/" + std::to_string(pane) + "/1/manual_time"];
        if (apply > 0.0 && both > 0.0)
            std::printf("%s in view: screen refresh %.1f us against the game's apply %.1f us (main thread CPU): %.2f times (at most 2)\n",
                names[pane], both - apply, apply, (both - apply) / apply);
    }
    bench = nullptr;
    state.engine.reset();
    benchmark::Shutdown();
    return 0;
}
