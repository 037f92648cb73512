// What a belt load costs the main thread: the longest single step the main thread takes while a
// 200,000-row belt is walked from the fake server's belt, and while its "belt.dat" is read on a
// reconnect, and while a later walk brings every row again over a held copy whose every mine has
// a live amount. The copy is built, and the file read and written, on workers; the main thread
// only takes pages, carries the live amounts a slice per turn and adopts the result. The pages come through the link itself on a scripted
// socket, packed as the server packs them, with the link polled once per turn of the event loop
// as the frame driver polls it, so the link's own reading of a page counts in the steps; the
// link's parse of a page alone is timed apart. A quarter of a 60 Hz frame is 4.17 ms.

#include "core/data_paths.h"
#include "net/belt_cache.h"
#include "core/empire_state.h"
#include "net/server_profile.h"
#include "net/world_copy.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "served_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QCoro/QCoroTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

namespace json = boost::json;

namespace {
constexpr int PLANETS = 20000;
constexpr int MINES = 180000;
// Rows per section; a page of planets and mines together stays, once inflated, under the
// link's 2 MiB cap.
constexpr int PAGE_ROWS = 6000;

// Times every event the main thread handles: in wall time, in the thread's own CPU time, and
// without the time the thread stood runnable waiting for a core. On a machine whose cores are
// all busy the wall time of a step holds the scheduler's slices given to other programs; the
// wall time less that wait still holds every lock, page fault or sleep the step itself took.
class TimedApplication : public QCoreApplication {
public:
    TimedApplication(int& argc, char** argv)
        : QCoreApplication(argc, argv)
        , _schedstat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
    }
    ~TimedApplication() override
    {
        if (_schedstat >= 0)
            ::close(_schedstat);
    }
    double longest_ms = 0.0;
    double longest_cpu_ms = 0.0; // the longest step in the main thread's own CPU time
    double longest_unqueued_ms = 0.0; // the longest step's wall time less its wait for a core
    // Starts again from a first step timed outside the event loop.
    void reset(double first_ms, double first_cpu_ms, double first_queued_ms)
    {
        longest_ms = first_ms;
        longest_cpu_ms = first_cpu_ms;
        longest_unqueued_ms = first_ms - first_queued_ms;
    }
    bool notify(QObject* receiver, QEvent* event) override
    {
        const double queued_before = queued_ms();
        const double cpu_before = thread_cpu_ms();
        QElapsedTimer step;
        step.start();
        const bool taken = QCoreApplication::notify(receiver, event);
        const double wall = double(step.nsecsElapsed()) / 1e6;
        longest_cpu_ms = std::max(longest_cpu_ms, thread_cpu_ms() - cpu_before);
        longest_ms = std::max(longest_ms, wall);
        longest_unqueued_ms = std::max(longest_unqueued_ms, wall - (queued_ms() - queued_before));
        return taken;
    }
    static double thread_cpu_ms()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    // The main thread's time spent runnable on a run queue, from the kernel's scheduler
    // statistics (on the CPU, waiting, slices); 0 where the kernel keeps none.
    double queued_ms() const
    {
        char text[96];
        const ssize_t size = _schedstat >= 0 ? ::pread(_schedstat, text, sizeof text - 1, 0) : -1;
        if (size <= 0)
            return 0.0;
        text[size] = 0;
        unsigned long long on_cpu = 0;
        unsigned long long waiting = 0;
        return std::sscanf(text, "%llu %llu", &on_cpu, &waiting) == 2 ? double(waiting) / 1e6 : 0.0;
    }

private:
    int _schedstat = -1;
};

TimedApplication* application = nullptr;

// The fake belt on a board of 20,000 columns, ten bodies a column, as a large belt lies.
void widen(FakeBelt& belt)
{
    const int columns = (PLANETS + MINES) / 10;
    belt.board = FakeBelt::board_of(columns, FakeBelt::SECTOR_SIZE);
    auto place = [&](json::array& rows, int offset) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            json::object& row = rows[i].as_object();
            const int cx = int((i + std::size_t(offset)) % std::size_t(columns));
            row["cx"] = cx;
            row["x"] = cx * FakeBelt::SECTOR_SIZE + 2.5;
        }
    };
    place(belt.rocks, 0);
    place(belt.mines, 7);
}

// The pages of one walk of a fresh copy, as the fake belt serves them.
std::vector<std::string> walk_pages(FakeBelt& belt)
{
    std::vector<std::string> pages;
    qint64 planets_from = 0;
    qint64 mines_from = 0;
    int board = 0;
    while (planets_from != -1 || mines_from != -1) {
        const json::object params {
            { "have", json::object { { "board", board }, { "planets", 0 }, { "mines", 0 } } },
            { "from", json::object { { "planets", planets_from }, { "mines", mines_from } } },
        };
        const json::value page = belt.reply(QStringLiteral("world.sync"), params);
        pages.push_back(json::serialize(page));
        board = belt.board_version;
        planets_from = WorldWalk::carry_on(WorldWalk::section(page.as_object(), "planets"), planets_from);
        mines_from = WorldWalk::carry_on(WorldWalk::section(page.as_object(), "mines"), mines_from);
    }
    return pages;
}

// The answers to the walk's requests in the order it asks, each packed as one frame: the i-th
// answers request i + 1, and the last page is repeated for a few requests more.
std::vector<QByteArray> packed_answers(const std::vector<std::string>& pages)
{
    std::vector<QByteArray> frames;
    for (std::size_t i = 0; i < pages.size() + 3; ++i) {
        const std::string& page = pages[std::min(i, pages.size() - 1)];
        const QByteArray text = QByteArray("{\"id\":") + QByteArray::number(qulonglong(i + 1)) + ",\"result\":"
            + QByteArray(page.data(), qsizetype(page.size())) + "}";
        frames.push_back(FakeServer::deflate(text));
    }
    return frames;
}

struct Steps {
    double longest_ms = 0.0;
    double longest_cpu_ms = 0.0;
    double longest_unqueued_ms = 0.0;
    double total_ms = 0.0;

    void keep_worst(const Steps& run)
    {
        longest_ms = std::max(longest_ms, run.longest_ms);
        longest_cpu_ms = std::max(longest_cpu_ms, run.longest_cpu_ms);
        longest_unqueued_ms = std::max(longest_unqueued_ms, run.longest_unqueued_ms);
        total_ms = std::max(total_ms, run.total_ms);
    }
    void report(benchmark::State& state, const char* whole) const
    {
        state.counters["longest_step_ms"] = longest_ms;
        state.counters["longest_step_cpu_ms"] = longest_cpu_ms;
        state.counters["longest_step_unqueued_ms"] = longest_unqueued_ms;
        state.counters[whole] = total_ms;
    }
};

// Runs a sync to its end, timing the call and each turn of the event loop it takes.
Steps run_sync(WorldCopy& copy, WorldWalk::Ask ask)
{
    Steps steps;
    QElapsedTimer whole;
    whole.start();
    const double queued_before = application->queued_ms();
    const double cpu_before = TimedApplication::thread_cpu_ms();
    QElapsedTimer step;
    step.start();
    auto task = copy.sync(std::move(ask));
    const double first_ms = double(step.nsecsElapsed()) / 1e6;
    application->reset(first_ms, TimedApplication::thread_cpu_ms() - cpu_before, application->queued_ms() - queued_before);
    while (!task.isReady() || copy.saving())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    steps.longest_ms = application->longest_ms;
    steps.longest_cpu_ms = application->longest_cpu_ms;
    steps.longest_unqueued_ms = application->longest_unqueued_ms;
    steps.total_ms = double(whole.nsecsElapsed()) / 1e6;
    return steps;
}

struct Fixture {
    QTemporaryDir home;
    FakeBelt belt { PLANETS, MINES, PAGE_ROWS };
    std::vector<std::string> pages;
    std::vector<QByteArray> frames;
    EmpireState empire;

    Fixture()
    {
        DataPaths::set_user_dir(home.path());
        ServerProfile::reset();
        ServerProfile::path(QString());
        widen(belt);
        pages = walk_pages(belt);
        frames = packed_answers(pages);
    }
    std::unique_ptr<WorldCopy> copy()
    {
        return std::make_unique<WorldCopy>([] { return FakeBelt::NOW; }, [this]() -> const EmpireState& { return empire; });
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void BM_walk_main_thread_steps(benchmark::State& state)
{
    Fixture& made = fixture();
    Steps worst;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(BeltCache::path());
        auto copy = made.copy();
        ServedLink served(made.frames);
        state.ResumeTiming();
        const Steps steps = run_sync(*copy, served.ask());
        if (served.overrun() || copy->belt_mines().size() != MINES) {
            state.SkipWithError("the walk did not fill the copy");
            break;
        }
        worst.keep_worst(steps);
    }
    worst.report(state, "whole_walk_ms");
    state.counters["pages"] = double(made.pages.size());
    std::size_t largest = 0;
    for (const std::string& page : made.pages)
        largest = std::max(largest, page.size());
    state.counters["largest_page_bytes"] = double(largest);
}
BENCHMARK(BM_walk_main_thread_steps)->Iterations(5)->Unit(benchmark::kMillisecond);

// A later walk that brings every row again over a held copy whose every mine has a live
// amount: the worst case of the adoption, which carries the amounts and lets the held build go.
void BM_rewalk_main_thread_steps(benchmark::State& state)
{
    Fixture& made = fixture();
    Steps worst;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = made.copy();
        {
            ServedLink served(made.frames);
            run_sync(*copy, served.ask());
        }
        copy->belt().each_mine([](Mine& mine) { mine.take_stock(100.0, FakeBelt::NOW, 0.5); });
        ServedLink served(made.frames);
        state.ResumeTiming();
        const Steps steps = run_sync(*copy, served.ask());
        bool carried = copy->belt_mines().size() == MINES;
        copy->belt().each_mine([&carried](const Mine& mine) { carried = carried && mine.drain == 0.5; });
        if (served.overrun() || !carried) {
            state.SkipWithError("the walk did not carry the live amounts");
            break;
        }
        worst.keep_worst(steps);
    }
    worst.report(state, "whole_walk_ms");
}
BENCHMARK(BM_rewalk_main_thread_steps)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_reconnect_load_main_thread_steps(benchmark::State& state)
{
    Fixture& made = fixture();
    {
        auto first = made.copy();
        ServedLink served(made.frames);
        run_sync(*first, served.ask());
    }
    // The server holds what the file holds: its pages bring no rows.
    const std::vector<QByteArray> empty = packed_answers({ json::serialize(json::object {
        { "planets", json::object { { "v", made.belt.planets_version } } },
        { "mines", json::object { { "v", made.belt.mines_version } } },
    }) });
    Steps worst;
    for (auto _ : state) {
        auto copy = made.copy();
        ServedLink served(empty);
        const Steps steps = run_sync(*copy, served.ask());
        if (copy->belt_mines().size() != MINES) {
            state.SkipWithError("the file did not fill the copy");
            break;
        }
        worst.keep_worst(steps);
    }
    worst.report(state, "whole_load_ms");
}
BENCHMARK(BM_reconnect_load_main_thread_steps)->Iterations(5)->Unit(benchmark::kMillisecond);

// The link's parse of one page of the walk, on the main thread before the walk sees it.
void BM_link_parse_of_one_page(benchmark::State& state)
{
    const std::string& page = fixture().pages[1];
    for (auto _ : state) {
        json::monotonic_resource arena;
        benchmark::DoNotOptimize(json::parse(page, &arena));
    }
    state.counters["page_bytes"] = double(page.size());
}
BENCHMARK(BM_link_parse_of_one_page)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    application = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
