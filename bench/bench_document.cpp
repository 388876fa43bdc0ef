// Mesh point store: inserting a million points and finding each by (X, Y),
// as the CSV import and the mesh editor do row by row.

#include "core/document/DataUnit.h"

#include <benchmark/benchmark.h>

namespace {

using kavelto::TGridData;
using kavelto::TInputData;

constexpr int kSide = 1000; // 1000 x 1000 = one million points

void FillSquare(TInputData& doc)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            TGridData d;
            d.X = x;
            d.Y = y;
            d.GH = 10;
            d.FH = 9;
            doc.SetMeshData(d);
        }
}

void BM_InsertMillionPoints(benchmark::State& state)
{
    // Builds a fresh document on each iteration, so every point goes into an empty store. The
    // document's destruction at the end of the loop body is timed too.
    for (auto _ : state) {
        TInputData doc;
        FillSquare(doc);
        benchmark::DoNotOptimize(doc.MeshCount());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    // Counts a million points per iteration as a rate and inverts it into the time per point. For
    // example, 2 iterations in 0.5 s give 4e6 points/s, which is 250 ns per insert.
    state.counters["ns_per_insert"] =
        benchmark::Counter(double(state.iterations()) * kSide * kSide,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertMillionPoints)->Unit(benchmark::kMillisecond);

void BM_LookupMillionPoints(benchmark::State& state)
{
    // Fills the document once, outside the loop, so only the lookups are timed.
    TInputData doc;
    FillSquare(doc);
    for (auto _ : state) {
        // Sums each found point's Index and passes it to DoNotOptimize, so the lookups cannot be
        // optimized away.
        std::int64_t sum = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                sum += doc.GetXYToData(x, y).Index;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["ns_per_lookup"] =
        benchmark::Counter(double(state.iterations()) * kSide * kSide,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LookupMillionPoints)->Unit(benchmark::kMillisecond);

} // namespace
