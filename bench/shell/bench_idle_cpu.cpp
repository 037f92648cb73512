// What an idle client costs: the share of one core that the client uses over ten seconds while
// it shows its base screen with nothing moving (the frame-rate overlay on, as by default, and
// the news seen, so the news dot does not pulse), against an empty Qt Quick window measured the
// same way in the same run. Each is a child process on the same display; the client talks to a
// fake game server that runs in this process. Target: the client at most 10% of one core.
// Run under Xvfb.

#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/json/object.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* EMPTY_WINDOW = "--empty-window";
// Long enough for the client to greet, walk the belt, lay out its base screen and finish the
// start-up frames; the count starts after it.
constexpr int SETTLE_MS = 8000;
constexpr int MEASURE_MS = 10000;

double g_empty_share = -1;
double g_client_share = -1;

// The reference: the least a Qt Quick program does to show a window, left open.
int run_empty_window(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    return app.exec();
}

// User and system CPU seconds a process has used so far; negative when it cannot be read.
double cpu_seconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces; the fields after its closing parenthesis are fixed.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // utime and stime are fields 14 and 15 of the file, 12 and 13 after the name.
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Keeps the event loop (and the fake server in it) running for a while, asleep between events.
void run_loop_for(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Starts a child, lets it settle and gives the share of one core it used over the measured span;
// negative when it ended or could not be read.
double idle_share(const QString& program, const QStringList& arguments, QProcessEnvironment env)
{
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("QT_QUICK_CONTROLS_STYLE", "Basic");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(program, arguments);
    if (!child.waitForStarted(10000))
        return -1;
    run_loop_for(SETTLE_MS);
    const double before = cpu_seconds(child.processId());
    QElapsedTimer wall;
    wall.start();
    run_loop_for(MEASURE_MS);
    const double after = cpu_seconds(child.processId());
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const bool alive = child.state() == QProcess::Running;
    child.terminate();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished(5000);
    }
    if (!alive || before < 0 || after < 0)
        return -1;
    return (after - before) / seconds;
}

void report(benchmark::State& state, double share, double* kept)
{
    if (share < 0) {
        state.SkipWithError("the child ended or its use could not be read");
        return;
    }
    state.counters["core_share_percent"] = share * 100.0;
    *kept = share;
}

void BM_EmptyQuickWindow(benchmark::State& state)
{
    double share = -1;
    for (auto _ : state)
        share = idle_share(QCoreApplication::applicationFilePath(), {EMPTY_WINDOW}, QProcessEnvironment::systemEnvironment());
    report(state, share, &g_empty_share);
}

void BM_IdleClientBaseScreen(benchmark::State& state)
{
    // The fake world as the program's fake server runs it, with every piece of news seen.
    FakeBelt belt(240, 1200, 400);
    FakeWorld world;
    world.set_belt(&belt);
    world.edit_account([&world](boost::json::object& account) { account["seen_at"] = world.now() + 1e6; });
    FakeServer server;
    server.set_handler(&world);
    if (!server.listen()) {
        state.SkipWithError("the fake server cannot listen");
        return;
    }
    double share = -1;
    for (auto _ : state) {
        QTemporaryDir user;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUIVERN_USER_DIR", user.path());
        share = idle_share(QStringLiteral(QUIVERN_CLIENT_PATH), {QStringLiteral("--server=") + server.url()}, env);
    }
    report(state, share, &g_client_share);
}
}

BENCHMARK(BM_EmptyQuickWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleClientBaseScreen)->Iterations(1)->Unit(benchmark::kSecond);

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
    if (g_empty_share >= 0 && g_client_share >= 0)
        std::printf("idle: client %.1f %% of a core, empty window %.1f %% (client at most 10 %%)\n", g_client_share * 100.0,
                    g_empty_share * 100.0);
    return 0;
}
