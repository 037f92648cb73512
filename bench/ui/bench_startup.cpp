// Process start to first frame: the client showing its base screen against an empty Qt Quick
// window, each a fresh process on the same display. The client is timed twice: offline to its
// first frame (target: at most 3 times the empty window), and on a fake game server that runs in
// this process to the first frame that shows the base screen with its bases (target: at most 3.5
// times). Run under Xvfb.

#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* EMPTY_WINDOW = "--empty-window";
double g_empty_ms = 0;
double g_client_ms = 0;
double g_served_ms = 0;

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

// Runs one child to its first frame; the wall time in milliseconds, or a negative value. The
// event loop runs meanwhile, so a fake server in this process answers the child.
double time_child(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5000);
        return -1;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    return ms;
}

// Processor milliseconds of every child waited for so far, its renderer's threads included.
double children_cpu_ms()
{
    rusage used {};
    getrusage(RUSAGE_CHILDREN, &used);
    return (double(used.ru_utime.tv_sec) + double(used.ru_stime.tv_sec)) * 1e3
        + (double(used.ru_utime.tv_usec) + double(used.ru_stime.tv_usec)) / 1e3;
}

// On a shared machine the wall time follows the others' load; the processor time a start
// takes far less, so it is reported beside it.
void run(benchmark::State& state, const QString& program, const QStringList& arguments, QProcessEnvironment env,
         double* mean_ms)
{
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("QT_QUICK_CONTROLS_STYLE", "Basic");
    double total = 0;
    const double cpu_before = children_cpu_ms();
    for (auto _ : state) {
        // Each run is a first start: nothing kept from the one before.
        QTemporaryDir user;
        env.insert("QUIVERN_USER_DIR", user.path());
        const double ms = time_child(program, arguments, env);
        if (ms < 0) {
            state.SkipWithError("the child did not reach its first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    *mean_ms = total / double(state.iterations());
    state.counters["cpu_ms"] = (children_cpu_ms() - cpu_before) / double(state.iterations());
}

void BM_EmptyQuickWindow(benchmark::State& state)
{
    run(state, QCoreApplication::applicationFilePath(), {EMPTY_WINDOW}, QProcessEnvironment::systemEnvironment(),
        &g_empty_ms);
}

void BM_ClientBaseScreen(benchmark::State& state)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUIVERN_QUIT_AFTER_FIRST_FRAME", "1");
    run(state, QStringLiteral(QUIVERN_CLIENT_PATH), {"--offline"}, env, &g_client_ms);
}

// A fresh player each run: the greeting, the belt's walk and the first state, to the frame that
// shows the base screen with its bases.
void BM_ClientServedBaseScreen(benchmark::State& state)
{
    FakeBelt belt(240, 1200, 400);
    FakeWorld world;
    world.set_belt(&belt);
    FakeServer server;
    server.set_handler(&world);
    if (!server.listen()) {
        state.SkipWithError("the fake server cannot listen");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUIVERN_QUIT_AFTER_FIRST_FRAME", "base");
    run(state, QStringLiteral(QUIVERN_CLIENT_PATH), {QStringLiteral("--server=") + server.url()}, env, &g_served_ms);
}
}

BENCHMARK(BM_EmptyQuickWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientBaseScreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientServedBaseScreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        std::printf("start-up: client's first frame %.1f ms, empty window %.1f ms, ratio %.2f (at most 3)\n", g_client_ms,
                    g_empty_ms, g_client_ms / g_empty_ms);
    if (g_empty_ms > 0 && g_served_ms > 0)
        std::printf("start-up: base screen drawn on the fake server %.1f ms, ratio %.2f (at most 3.5)\n", g_served_ms,
                    g_served_ms / g_empty_ms);
    return 0;
}
