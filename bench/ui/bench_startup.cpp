// Process start to first frame: the client showing its base screen against an empty Qt Quick
// window, each a fresh process on the same display. Run under Xvfb.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* EMPTY_WINDOW = "--empty-window";
double g_empty_ms = 0;
double g_client_ms = 0;

// The reference: the least a Qt Quick program does to show a window.
int run_empty_window(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 720);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

// Runs one child to its first frame; the wall time in milliseconds, or a negative value.
double time_child(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

void run(benchmark::State& state, const QString& program, const QStringList& arguments, QProcessEnvironment env,
         double* mean_ms)
{
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("QT_QUICK_CONTROLS_STYLE", "Basic");
    double total = 0;
    for (auto _ : state) {
        const double ms = time_child(program, arguments, env);
        if (ms < 0) {
            state.SkipWithError("the child did not reach its first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    *mean_ms = total / double(state.iterations());
}

void BM_EmptyQuickWindow(benchmark::State& state)
{
    run(state, QCoreApplication::applicationFilePath(), {EMPTY_WINDOW}, QProcessEnvironment::systemEnvironment(),
        &g_empty_ms);
}

void BM_ClientBaseScreen(benchmark::State& state)
{
    QTemporaryDir user;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUIVERN_USER_DIR", user.path());
    env.insert("QUIVERN_QUIT_AFTER_FIRST_FRAME", "1");
    run(state, QStringLiteral(QUIVERN_CLIENT_PATH), {"--offline"}, env, &g_client_ms);
}
}

BENCHMARK(BM_EmptyQuickWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientBaseScreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], EMPTY_WINDOW) == 0)
            return run_empty_window(argc, argv);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_empty_ms > 0 && g_client_ms > 0)
        std::printf("start-up: client %.1f ms, empty window %.1f ms, ratio %.2f (at most 3)\n", g_client_ms, g_empty_ms,
                    g_client_ms / g_empty_ms);
    return 0;
}
