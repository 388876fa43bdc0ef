// The volume calculation on a site of one million mesh points (1000 × 1000, five layers,
// topsoil, trampling and consolidation settlement all entered), once per method, blocks
// included. Each run also reports its time against one plain pass that copies the mesh point
// array: the memory-speed floor of any calculation that reads every point.
//
//   build/bench/bench_volumes --benchmark_min_time=2
//
// Counters (processor time): ns_per_point is the time of one calculation per mesh point;
// vs_copy is that time divided by the time of the copy pass, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "BenchSites.h"
#include "core/document/DataUnit.h"

namespace {

using kavelto::TGridData;
using kavelto::TInputData;

constexpr int kSide = kavelto::bench::kMillionSide;
constexpr double kPoints = double(kSide) * kSide;

std::vector<TGridData> SitePoints() {
    std::vector<TGridData> points;
    points.reserve(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            points.push_back(kavelto::bench::RollingGroundPoint(x, y));
        }
    }
    return points;
}

struct TSite {
    std::vector<TGridData> Points = SitePoints();
    TInputData Doc;

    TSite() {
        kavelto::bench::RollingGroundSettings(Doc);
        for (TGridData d : Points)
            Doc.SetMeshData(d);
    }
};

// Never destroyed: the site lives until the process ends, and tearing a document down during
// exit would run after the text converters it resets its names with are gone.
TSite& Site() {
    static TSite* site = new TSite;
    return *site;
}

// Processor time of this process: the figures stay comparable on a machine that is busy with
// other work, where wall-clock time mostly measures the neighbours.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Mean time of one copy of the mesh point array into memory that is already mapped.
double CopySeconds(const std::vector<TGridData>& points) {
    std::vector<TGridData> target(points.size());
    std::copy(points.begin(), points.end(), target.begin()); // warm
    constexpr int kRuns = 10;
    const double start = CpuSeconds();
    for (int i = 0; i < kRuns; ++i) {
        std::copy(points.begin(), points.end(), target.begin());
        benchmark::ClobberMemory();
    }
    return (CpuSeconds() - start) / kRuns;
}

void CopyMeshPoints(benchmark::State& state) {
    const auto& points = Site().Points;
    std::vector<TGridData> target(points.size());
    double total = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        std::copy(points.begin(), points.end(), target.begin());
        benchmark::ClobberMemory();
        total += CpuSeconds() - start;
    }
    state.counters["ns_per_point"] = total / double(state.iterations()) / kPoints * 1e9;
}
BENCHMARK(CopyMeshPoints)->Unit(benchmark::kMillisecond);

void Calcrate(benchmark::State& state) {
    TSite& site = Site();
    site.Doc.SetCalcType(std::int32_t(state.range(0)));
    const double copy = CopySeconds(site.Points);
    site.Doc.Calcrate(); // the first run sizes the result lists

    double total = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        benchmark::DoNotOptimize(site.Doc.Calcrate());
        total += CpuSeconds() - start;
    }
    const double perRun = total / double(state.iterations());
    state.counters["ns_per_point"] = perRun / kPoints * 1e9;
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["vs_copy"] = perRun / copy;
    state.counters["meshes"] = site.Doc.CalcMeshCount();
    state.counters["blocks"] = site.Doc.CalcBlocCount();
}
BENCHMARK(Calcrate)->ArgName("method")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
