// A deflated state push of about 2 MiB taken by the link (inflate and parse on a worker, hand
// over on the next poll) against zlib's inflate plus Boost.JSON's parse of the same bytes on
// their own; the link's path should cost at most 1.3 times the bare one. Both the wall time and
// the processor time of the whole process are told: the link's work is on another thread, and
// on a busy machine the wall time follows the others' load far more than the processor time.

#include "net/net_client.h"
#include "support/scripted_dialer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <zlib.h>

namespace json = boost::json;

namespace {

// Mean wall and processor milliseconds of a push by each path, for the closing lines.
struct Spent {
    double wall_ms = 0;
    double cpu_ms = 0;
};
Spent g_alone;
Spent g_link;

double process_cpu_ms()
{
    timespec spent {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) * 1e3 + double(spent.tv_nsec) / 1e6;
}

class Meter {
public:
    explicit Meter(benchmark::State& state) : _state(state) {}
    Spent per_push() const
    {
        const double n = _state.iterations() > 0 ? double(_state.iterations()) : 1.0;
        const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - _wall;
        const Spent spent {wall.count() / n, (process_cpu_ms() - _cpu) / n};
        _state.counters["process_cpu_ms"] = spent.cpu_ms;
        return spent;
    }

private:
    benchmark::State& _state;
    std::chrono::steady_clock::time_point _wall = std::chrono::steady_clock::now();
    double _cpu = process_cpu_ms();
};

// A state push shaped like the server's: bases with stocks, queues and ships, just under 2 MiB.
std::string state_push_text()
{
    json::array bases;
    std::string text;
    for (int i = 0;; ++i) {
        json::object base {
            { "id", i },
            { "name", "Base " + std::to_string(i) },
            { "stocks", json::array { 1200.5 + i, 830.25, 17.0 } },
            { "rates", json::array { 0.75, 0.5, 0.125 } },
            { "caps", json::array { 50000, 50000, 20000 } },
            { "modules", json::object { { "drill", 7 }, { "power", 5 }, { "storage", 4 }, { "shipyard", 3 } } },
            { "queue", json::array { json::object { { "what", "drill" }, { "level", 8 }, { "start", 1.7e9 + i }, { "duration", 3600.0 } } } },
            { "ships", json::object { { "scout", i % 7 }, { "miner", 12 }, { "frigate", 3 } } },
        };
        bases.push_back(std::move(base));
        if (i % 256 == 0) {
            text = json::serialize(json::object { { "method", "state.push" }, { "params", json::object { { "bases", bases } } } });
            if (text.size() > 2'000'000)
                return text;
        }
    }
}

QByteArray deflated(const std::string& text)
{
    uLongf size = compressBound(uLong(text.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(qsizetype(size));
    return packed;
}

const std::string& plain()
{
    static const std::string text = state_push_text();
    return text;
}

const QByteArray& packed()
{
    static const QByteArray bytes = deflated(plain());
    return bytes;
}

void BM_zlib_inflate_and_parse_alone(benchmark::State& state)
{
    std::string out(plain().size(), '\0');
    unsigned char scratch[4096];
    const Meter meter(state);
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed().constData()), uLong(packed().size()));
        json::monotonic_resource memory(scratch, sizeof scratch);
        json::value parsed = json::parse(json::string_view(out.data(), size), &memory);
        benchmark::DoNotOptimize(parsed);
    }
    g_alone = meter.per_push();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain().size()));
}

void BM_link_takes_packed_state_push(benchmark::State& state)
{
    ScriptedDialer dialer;
    dialer.next.state = LinkTransport::State::OPEN;
    NetClient link(QStringLiteral("wss://127.0.0.1:8443/ws"), dialer.factory());
    std::size_t bases = 0;
    int64_t delivered = 0;
    QObject::connect(&link, &NetClient::event, [&](const QString&, const json::object& params) {
        bases = params.at("bases").as_array().size();
        ++delivered;
    });
    link.open();
    link.poll(0.0);
    link.poll(0.0);
    // A packed frame this large is read on a worker: the link is polled, as the frame loop
    // would, until the push has been handed over.
    const Meter meter(state);
    for (auto _ : state) {
        const int64_t before = delivered;
        dialer.last().push_binary(packed());
        const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Between polls the thread sleeps a little, so that the wait takes neither the worker's
        // core nor the processor time counted.
        while (delivered == before && std::chrono::steady_clock::now() < given_up) {
            link.poll(0.0);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        if (delivered == before) {
            state.SkipWithError("the push did not arrive");
            break;
        }
        benchmark::DoNotOptimize(bases);
    }
    g_link = meter.per_push();
    if (bases == 0 && !state.error_occurred())
        state.SkipWithError("the push did not arrive");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain().size()));
}

}

BENCHMARK(BM_zlib_inflate_and_parse_alone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_link_takes_packed_state_push)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_alone.wall_ms > 0 && g_link.wall_ms > 0 && g_alone.cpu_ms > 0) {
        std::printf("packed push: the link %.2f ms, inflate and parse alone %.2f ms, ratio %.2f (at most 1.3)\n",
                    g_link.wall_ms, g_alone.wall_ms, g_link.wall_ms / g_alone.wall_ms);
        std::printf("packed push, processor time: the link %.2f ms, alone %.2f ms, ratio %.2f\n", g_link.cpu_ms,
                    g_alone.cpu_ms, g_link.cpu_ms / g_alone.cpu_ms);
    }
    return 0;
}
