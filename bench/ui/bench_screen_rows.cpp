// What the buildings list (a module row per module, a research row per branch) and the research
// pane cost to refresh after a state push that moves only numbers (stocks and times), against
// what the game spends applying that push; and that such refreshes make no new objects. After
// the table the program prints the refresh against the apply, and the objects under the window
// before and after. Run under Xvfb, or with QT_QPA_PLATFORM=offscreen.

#include "core/data_paths.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_world.h"
#include "support/scripted_dialer.h"
#include "ui/screens/module_row.h"
#include "ui/screens/research_row.h"
#include "ui/screens/screen_layouts.h"
#include "ui/screens/tech_pane.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

namespace {
const char* SCENE = R"(
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Quivern
import Quivern.Screens
Window {
    width: 1920; height: 1080; visible: true
    RowLayout {
        anchors.fill: parent
        ColumnLayout { objectName: "List"; Layout.preferredWidth: 1040; Layout.alignment: Qt.AlignTop }
        TechPane { objectName: "Tech"; Layout.fillWidth: true; Layout.fillHeight: true }
    }
}
)";

struct Scene {
    ScriptedDialer dialer;
    std::unique_ptr<Game> game;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    TechPane* pane = nullptr;
    QList<ModuleRow*> modules;
    QList<ResearchRow*> research;
    // Two views of one world that differ only in their numbers: the stocks and the clock.
    std::shared_ptr<const json::object> views[2];

    Scene()
    {
        dialer.next.state = LinkTransport::State::OPEN;
        game = std::make_unique<Game>(new NetClient(QStringLiteral("wss://127.0.0.1:8443/ws"), dialer.factory()));
        game->clock().set_unix_seconds([] { return FakeWorld::START; });
        const QString data = QStringLiteral(QUIVERN_TEST_DATA_DIR);
        game->start(data + QStringLiteral("/game_data.json"), data + QStringLiteral("/ships"));
        FakeWorld world;
        world.set_offers_in_view(true);
        world.set_live_offers(true);
        json::object first = world.view();
        json::object second = first;
        second["now"] = FakeWorld::START + 1.0;
        second["bases"].as_array()[0].as_object()["stocks"] = json::array{520.0, 310.0, 105.0};
        views[0] = std::make_shared<const json::object>(std::move(first));
        views[1] = std::make_shared<const json::object>(std::move(second));
        game->take_push(views[0]);

        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(SCENE);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        auto* list = window ? window->findChild<QQuickItem*>(QStringLiteral("List")) : nullptr;
        pane = window ? window->findChild<TechPane*>(QStringLiteral("Tech")) : nullptr;
        if (!list || !pane)
            return;
        for (const auto& def : game->data().modules) {
            if (auto* row = ScreenLayouts::make_as<ModuleRow>(QStringLiteral("ModuleRow.qml"), list)) {
                row->setup(def);
                modules << row;
            }
        }
        for (const auto& def : game->data().research) {
            if (auto* row = ScreenLayouts::make_as<ResearchRow>(QStringLiteral("ResearchRow.qml"), list)) {
                row->setup(def);
                research << row;
            }
        }
    }
    bool ready() const { return pane && !modules.isEmpty() && !research.isEmpty(); }
    // What the base screen does for the rows at each refresh; the pane refreshes by itself on
    // the game's state_advanced, so the push alone refreshes it.
    void refresh_rows()
    {
        for (ModuleRow* row : modules)
            row->refresh();
        for (ResearchRow* row : research)
            row->refresh();
    }
    int objects() const { return int(window->findChildren<QObject*>().size()); }
};

Scene* g_scene = nullptr;
double g_apply_ns = 0;
double g_refresh_ns = 0;

// The game's apply alone: the pane is hidden, so that it does not refresh on the push.
void BM_apply_push(benchmark::State& state)
{
    g_scene->pane->setVisible(false);
    std::size_t i = 0;
    for (auto _ : state)
        g_scene->game->take_push(g_scene->views[++i & 1]);
    g_scene->pane->setVisible(true);
}

void BM_apply_push_and_refresh(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        g_scene->game->take_push(g_scene->views[++i & 1]);
        g_scene->refresh_rows();
    }
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    Scene scene;
    if (!scene.ready()) {
        std::fprintf(stderr, "the rows' scene could not be made\n");
        return 1;
    }
    g_scene = &scene;
    const int before = scene.objects();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_apply_push", BM_apply_push);
    benchmark::RegisterBenchmark("BM_apply_push_and_refresh", BM_apply_push_and_refresh);

    struct Keep : benchmark::ConsoleReporter {
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const Run& run : runs) {
                const double ns = run.GetAdjustedRealTime();
                if (run.benchmark_name() == "BM_apply_push")
                    g_apply_ns = ns;
                else if (run.benchmark_name() == "BM_apply_push_and_refresh")
                    g_refresh_ns = ns;
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const int after = scene.objects();
    const double refresh_ns = g_refresh_ns - g_apply_ns;
    std::printf("refresh of %lld module rows, %lld research rows and the research pane: %.1f us; apply: %.1f us; "
                "refresh / apply = %.2f (at most 2)\n",
        static_cast<long long>(scene.modules.size()), static_cast<long long>(scene.research.size()), refresh_ns / 1000.0,
        g_apply_ns / 1000.0, g_apply_ns > 0 ? refresh_ns / g_apply_ns : 0.0);
    std::printf("objects under the window: %d before, %d after (a refresh makes none)\n", before, after);
    return after == before ? 0 : 1;
}
