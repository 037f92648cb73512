// The mail pane opening a folder of 50, 500 and 5,000 news entries, the first time (every row
// made) and again (rows handed out from the spares), and taking pushes with a folder of 500 open.
// An opening is a chain of main-thread steps: the press, which shows the first screenful, then a
// share of the rest on each following frame; every step is timed with the layout of the rows it
// brought in, as the frame after it lays them out. Each case reports its longest step after the
// first ("later_step_ms", at most a quarter of a 60 Hz frame), its first step and the whole
// opening; the program then prints the whole of 500 against the whole of 50 (at most 12 times).
// Steps are timed in the main thread's own CPU time, so that a loaded machine that takes the
// thread off its core between steps does not count against them. Run under Xvfb.

#include "core/text_tables.h"
#include "singletons/game.h"
#include "support/fake_world.h"
#include "ui/screens/summary_pane.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QHash>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

namespace {
const QByteArray SCENE = R"(
import QtQuick
import QtQuick.Window
import Quivern.Screens
Window {
    width: 1280
    height: 720
    visible: true
    SummaryPane { objectName: "Mail"; anchors.fill: parent }
}
)";

constexpr double QUARTER_FRAME_MS = 1000.0 / 60.0 / 4.0;

// Five of the seven kinds of the sized view belong to the fleet folder.
int news_for_fleet(int entries)
{
    return entries * 7 / 5;
}

// The steps of one opening, in milliseconds.
struct Steps {
    double first = 0.0;
    double later = 0.0; // the longest after the first
    double whole = 0.0;
    int count = 0;
    void add(double ms)
    {
        first = count == 0 ? ms : first;
        later = count > 0 ? std::max(later, ms) : later;
        whole += ms;
        ++count;
    }
};

struct Stage {
    Game game;
    QQmlApplicationEngine engine;
    SummaryPane* pane = nullptr;
    // The layouts inside each row, innermost first, found once per row.
    QHash<QQuickItem*, QList<QQuickItem*>> layouts;

    explicit Stage(const json::object& view)
    {
        game.take_push(std::make_shared<json::object>(view));
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(SCENE);
        if (engine.rootObjects().isEmpty())
            return;
        pane = engine.rootObjects().first()->findChild<SummaryPane*>(QStringLiteral("Mail"));
    }
    QQuickItem* list() const { return pane->findChild<QQuickItem*>(QStringLiteral("List")); }
    void press_fleet() const { QMetaObject::invokeMethod(list()->childItems().at(2), "clicked"); }
    void back() const { QMetaObject::invokeMethod(pane->findChild<QQuickItem*>(QStringLiteral("Back")), "clicked"); }
    // Lays the listed rows out now, as the next frame would before drawing them: every layout
    // of a row, the inner ones (the sentence column, the place line) before the row's own, as
    // the frame's polish takes them, then the list that places the rows.
    void lay_out()
    {
        for (QQuickItem* row : list()->childItems()) {
            auto found = layouts.find(row);
            if (found == layouts.end()) {
                QList<QQuickItem*> inner;
                const QList<QQuickItem*> inside = row->findChildren<QQuickItem*>();
                for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
                    if ((*it)->inherits("QQuickLayout"))
                        inner << *it;
                }
                found = layouts.insert(row, inner);
            }
            for (QQuickItem* layout : std::as_const(*found))
                layout->ensurePolished();
        }
        list()->ensurePolished();
    }
    // Times the step `act` and then the frames that follow it until no row waits.
    Steps steps(const std::function<void()>& act)
    {
        Steps taken;
        double started = thread_ms();
        act();
        lay_out();
        taken.add(thread_ms() - started);
        while (pane->rows_pending()) {
            started = thread_ms();
            pane->step_rows();
            lay_out();
            taken.add(thread_ms() - started);
        }
        return taken;
    }
    static double thread_ms()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    // Back to the index, with the rows it gave back settled, untimed.
    void close_folder()
    {
        back();
        lay_out();
        QCoreApplication::processEvents();
    }
};

void report(benchmark::State& state, const Steps& worst, double whole_ms, int rows)
{
    state.counters["first_step_ms"] = worst.first;
    state.counters["later_step_ms"] = worst.later;
    state.counters["whole_ms"] = whole_ms / double(std::max<int64_t>(1, state.iterations()));
    state.counters["steps"] = worst.count;
    state.counters["rows"] = rows;
}

// The first opening of a new pane, which makes every row it lists.
void first_opening(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const json::object view = FakeWorld::sized_view(1, news_for_fleet(entries), 0);
    Steps worst;
    double whole = 0.0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>(view);
        if (!stage->pane) {
            state.SkipWithError("the pane did not load");
            return;
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const Steps taken = stage->steps([&] { stage->press_fleet(); });
        state.PauseTiming();
        whole += taken.whole;
        worst.first = std::max(worst.first, taken.first);
        worst.later = std::max(worst.later, taken.later);
        worst.count = taken.count;
        rows = int(stage->list()->childItems().size());
        stage.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows == 0)
        state.SkipWithError("the folder shows no rows");
    report(state, worst, whole, rows);
}

// Opening the folder again: rows come from the spares and are filled anew.
void reopening(benchmark::State& state)
{
    const int entries = int(state.range(0));
    Stage stage(FakeWorld::sized_view(1, news_for_fleet(entries), 0));
    if (!stage.pane) {
        state.SkipWithError("the pane did not load");
        return;
    }
    stage.steps([&] { stage.press_fleet(); });
    stage.close_folder();
    Steps worst;
    double whole = 0.0;
    int rows = 0;
    for (auto _ : state) {
        const Steps taken = stage.steps([&] { stage.press_fleet(); });
        state.PauseTiming();
        whole += taken.whole;
        worst.first = std::max(worst.first, taken.first);
        worst.later = std::max(worst.later, taken.later);
        worst.count = taken.count;
        rows = int(stage.list()->childItems().size());
        stage.close_folder();
        state.ResumeTiming();
    }
    if (rows == 0)
        state.SkipWithError("the folder shows no rows");
    report(state, worst, whole, rows);
}

// Pushes with a folder of 500 open: one that changes no entry (only the clock and the stocks
// move), and one that brings one more entry. Neither makes more than its own row.
void push_with_folder_open(benchmark::State& state)
{
    const bool one_more = state.range(0) != 0;
    json::object view = FakeWorld::sized_view(1, news_for_fleet(500), 0);
    Stage stage(view);
    if (!stage.pane) {
        state.SkipWithError("the pane did not load");
        return;
    }
    stage.steps([&] { stage.press_fleet(); });
    int next_id = 100000;
    double made = 0;
    Steps worst;
    double whole = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (one_more) {
            view["events"].as_array().emplace_back(json::object{
                {"id", next_id++}, {"at", FakeWorld::START}, {"kind", "landed"}, {"base", 0}, {"res", 1}, {"value", 5.0}});
        } else {
            json::array& stocks = view["bases"].as_array()[0].as_object()["stocks"].as_array();
            stocks[0] = stocks[0].to_number<double>() + 1.0;
        }
        const auto push = std::make_shared<json::object>(view);
        const int before = stage.pane->rows_made();
        state.ResumeTiming();
        const Steps taken = stage.steps([&] { stage.game.take_push(push); });
        state.PauseTiming();
        made += stage.pane->rows_made() - before;
        whole += taken.whole;
        worst.first = std::max(worst.first, taken.first);
        worst.later = std::max(worst.later, taken.later);
        worst.count = taken.count;
        state.ResumeTiming();
    }
    report(state, worst, whole, int(stage.list()->childItems().size()));
    state.counters["rows_made_per_push"] = made / double(std::max<int64_t>(1, state.iterations()));
}

std::map<std::string, double> g_whole;

class WholeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const auto whole = run.counters.find("whole_ms");
            const auto later = run.counters.find("later_step_ms");
            if (whole != run.counters.end())
                g_whole[run.benchmark_name()] = whole->second.value;
            if (later != run.counters.end() && later->second.value > QUARTER_FRAME_MS)
                std::printf("%s: a step after the first took %.2f ms, over a quarter frame (%.2f ms)\n",
                    run.benchmark_name().c_str(), later->second.value, QUARTER_FRAME_MS);
        }
        ConsoleReporter::ReportRuns(reports);
    }
};
}

BENCHMARK(first_opening)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(reopening)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(push_with_folder_open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TextTables::set_locale(QStringLiteral("ru"));
    benchmark::Initialize(&argc, argv);
    WholeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"first_opening", "reopening"}) {
        const double fifty = g_whole[std::string(name) + "/50"];
        const double five_hundred = g_whole[std::string(name) + "/500"];
        if (fifty > 0.0 && five_hundred > 0.0)
            std::printf("%s: 500 entries %.1f ms against 50 entries %.2f ms: %.1f times (at most 12)\n", name, five_hundred, fifty,
                five_hundred / fifty);
    }
    benchmark::Shutdown();
    return 0;
}
