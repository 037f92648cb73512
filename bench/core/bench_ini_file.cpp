#include "core/ini_file.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {
// A settings file grown by hand or by a fault: `sections` sections of four keys each, about
// 125 bytes a section.
QByteArray grown_file(int sections)
{
    QByteArray text = "[video]\nvsync = true\nfps_counter = false\n";
    for (int n = 0; n < sections; ++n) {
        text += "[section_" + QByteArray::number(n) + "]\nname = \"a section of a large file\"\ncount = "
            + QByteArray::number(n) + "\nshare = 0.25\nflag = true\n";
    }
    return text;
}

// Reading the file and the lookups the start makes: the time per section stays flat as the
// file grows.
void BM_ini_parse_and_look_up(benchmark::State& state)
{
    const QByteArray text = grown_file(int(state.range(0)));
    for (auto _ : state) {
        IniFile ini;
        if (!ini.parse(text))
            state.SkipWithError("the file did not parse");
        benchmark::DoNotOptimize(ini.flag("video", "vsync"));
        benchmark::DoNotOptimize(ini.text("ui", "language"));
    }
    state.counters["file_bytes"] = double(text.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ini_parse_and_look_up)->Arg(800)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
