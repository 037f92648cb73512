// The mail pane opening a folder of 50 and of 500 news entries, with and without laying the rows
// out (the cost should grow with the rows, no faster), and reopening it after a state that adds one entry, which should make only
// that row. Run under Xvfb.

#include "core/text_tables.h"
#include "singletons/game.h"
#include "support/fake_world.h"
#include "ui/screens/summary_pane.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <memory>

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

// Five of the seven kinds of the sized view belong to the fleet folder.
int news_for_fleet(int entries)
{
    return entries * 7 / 5;
}

struct Stage {
    Game game;
    QQmlApplicationEngine engine;
    SummaryPane* pane = nullptr;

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
    void open_fleet() const { QMetaObject::invokeMethod(list()->childItems().at(2), "clicked"); }
    void back() const { QMetaObject::invokeMethod(pane->findChild<QQuickItem*>(QStringLiteral("Back")), "clicked"); }
    // Lays the listed rows out now, as the next frame would before drawing them: every layout
    // of a row, the inner ones (the sentence column, the place line) before the row's own, as
    // the frame's polish takes them. Polishing only the outer one leaves the inner ones still
    // asking; the window then lays them out after Back has parked the row at no width, inside
    // the outer layout's own pass, and reports a polish loop for each such row.
    void lay_out() const
    {
        for (QQuickItem* row : list()->childItems()) {
            const QList<QQuickItem*> inside = row->findChildren<QQuickItem*>();
            for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
                if ((*it)->inherits("QQuickLayout"))
                    (*it)->ensurePolished();
            }
        }
        list()->ensurePolished();
    }
};

void open_folder(benchmark::State& state)
{
    const int entries = int(state.range(0));
    Stage stage(FakeWorld::sized_view(1, news_for_fleet(entries), 0));
    if (!stage.pane) {
        state.SkipWithError("the pane did not load");
        return;
    }
    // Rows are made once; every later opening hands the rows out again and fills them.
    stage.open_fleet();
    stage.back();
    for (auto _ : state) {
        stage.open_fleet();
        state.PauseTiming();
        if (stage.list()->childItems().size() != entries)
            state.SkipWithError("the folder does not list its entries");
        stage.back();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(entries);
}

// Opening a folder and laying its rows out, as the frame after the press does.
void open_folder_laid_out(benchmark::State& state)
{
    const int entries = int(state.range(0));
    Stage stage(FakeWorld::sized_view(1, news_for_fleet(entries), 0));
    if (!stage.pane) {
        state.SkipWithError("the pane did not load");
        return;
    }
    stage.open_fleet();
    stage.lay_out();
    stage.back();
    for (auto _ : state) {
        stage.open_fleet();
        stage.lay_out();
        state.PauseTiming();
        stage.back();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(entries);
}

// The first opening of a new pane, which makes every row it lists.
void first_opening(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const json::object view = FakeWorld::sized_view(1, news_for_fleet(entries), 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>(view);
        if (!stage->pane) {
            state.SkipWithError("the pane did not load");
            return;
        }
        state.ResumeTiming();
        stage->open_fleet();
        state.PauseTiming();
        stage.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(entries);
}

void reopen_after_one_more(benchmark::State& state)
{
    json::object view = FakeWorld::sized_view(1, news_for_fleet(500), 0);
    Stage stage(view);
    if (!stage.pane) {
        state.SkipWithError("the pane did not load");
        return;
    }
    stage.open_fleet();
    stage.back();
    // Each round the state gains one more fleet entry than the last, as a push would bring it.
    int next_id = 100000;
    double made_total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view["events"].as_array().emplace_back(json::object{
            {"id", next_id++}, {"at", FakeWorld::START}, {"kind", "landed"}, {"base", 0}, {"res", 1}, {"value", 5.0}});
        stage.game.take_push(std::make_shared<json::object>(view));
        const int made = stage.pane->rows_made();
        state.ResumeTiming();
        stage.open_fleet();
        state.PauseTiming();
        made_total += stage.pane->rows_made() - made;
        stage.back();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_made_per_reopen"] = made_total / double(state.iterations());
    // The folder's rows, counted while it is open (after Back the list holds the index's).
    stage.open_fleet();
    state.counters["rows"] = double(stage.list()->childItems().size());
}
}

BENCHMARK(open_folder)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(open_folder_laid_out)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(first_opening)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(reopen_after_one_more)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TextTables::set_locale(QStringLiteral("ru"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
