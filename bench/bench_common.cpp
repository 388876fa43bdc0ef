// Throughput of the number text and Shift-JIS helpers that every table, CSV and DXF export
// calls per cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Text.h"

namespace {

// Gives 1024 fixed values from x = 1.618·x + 13.7, pulled back by 1e7 whenever it passes 1e7, so
// each run formats the same numbers. Odd indices store -x/7, mixing negative and smaller values
// with large positive ones. For example, i = 0 stores 14.299 and i = 1 stores about -5.262.
std::vector<double> SampleValues() {
    std::vector<double> values;
    values.reserve(1024);
    double x = 0.37;
    for (int i = 0; i < 1024; ++i) {
        x = x * 1.618 + 13.7;
        if (x > 1e7) {
            x -= 1e7;
        }
        values.push_back(i % 2 == 0 ? x : -x / 7.0);
    }
    return values;
}

void FormatVolume(benchmark::State& state) {
    const auto values = SampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        // Because 1024 is a power of two, i & 1023 cycles through all the samples without a
        // modulo.
        benchmark::DoNotOptimize(kavelto::FormatNumber("%.0n", values[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatVolume);

void FormatLength(benchmark::State& state) {
    const auto values = SampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kavelto::FormatNumber("%.3n", values[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatLength);

void FormatInteger(benchmark::State& state) {
    int32_t v = 0;
    for (auto _ : state) {
        // The counter gives each iteration a new integer, so no single value gets repeated.
        benchmark::DoNotOptimize(kavelto::FormatNumber("%6d", v++));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatInteger);

void ParseRealCell(benchmark::State& state) {
    std::vector<std::string> cells;
    for (double v : SampleValues()) {
        // Turns the samples into fixed-width "%10.3f" cells once, outside the timed loop, so only
        // the parse is measured.
        cells.push_back(kavelto::FormatNumber("%10.3f", v));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kavelto::ParseRealTrimmed(cells[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseRealCell);

void RecordTextRoundTrip(benchmark::State& state) {
    // Mixes kanji, full-width brackets, a Roman numeral, a circled digit and a wave dash with
    // ordinary text.
    const std::string name = "軟岩Ⅰ（風化部）① 〜 砂質土";
    for (auto _ : state) {
        // Converts the name to record text and back on every iteration, so the figure covers both
        // directions.
        const std::string sjis = kavelto::MakeRecordText(name);
        benchmark::DoNotOptimize(kavelto::SjisToUtf8(sjis));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RecordTextRoundTrip);

} // namespace
