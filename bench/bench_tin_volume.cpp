// The TIN volume check on a million mesh cells (1001 × 1001 points, 10 m meshes, the rolling
// ground of BenchSites.h with its volumes computed) between two surfaces of about a million
// triangles each: the ground on jittered points, the plan on a grid turned against the mesh, so
// that neither triangulation lines up with the cells. The target is 30 s for the whole pass.
//
//   build/bench/bench_tin_volume --benchmark_min_time=1
//
// Counters: cells_per_s, the cells computed per second of processor time (index building and
// the mesh method's side included); cells, the cells computed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchSites.h"
#include "core/document/DataUnit.h"
#include "core/survey/TinVolume.h"

namespace {

using kavelto::TInputData;
using kavelto::survey::TTinSurface;

constexpr int kSide = kavelto::bench::kMillionSide + 1; // points: a million cells between them
constexpr double kSpan = 10;

double GroundZ(double x, double y) {
    return 50 + 4 * std::sin(x / 370.0) + 3 * std::cos(y / 530.0) + 0.3 * std::sin(x / 23.0 + y / 31.0);
}

double PlanZ(double x, double y) {
    return 49 + 0.0002 * (x - 5000) - 0.0001 * (y - 5000);
}

// n × n squares of two triangles over the site and a margin, the points moved off their grid by
// up to a fifth of a square (ground) or the grid turned by 7° (plan).
TTinSurface Surface(int n, bool jitter, double (*z)(double, double)) {
    TTinSurface s;
    const double extent = (kSide - 1) * kSpan;
    const double margin = extent * 0.08;
    const double step = (extent + 2 * margin) / n;
    const double th = jitter ? 0 : 7 * 3.14159265358979 / 180;
    const double c = std::cos(th), sn = std::sin(th), mid = extent / 2;
    s.Points.reserve(std::size_t(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            double u = -margin + i * step, v = -margin + j * step;
            if (jitter && i > 0 && j > 0 && i < n && j < n) {
                u += step * 0.2 * std::sin(i * 12.9898 + j * 78.233);
                v += step * 0.2 * std::cos(i * 39.346 + j * 11.135);
            }
            const double x = mid + (u - mid) * c - (v - mid) * sn;
            const double y = mid + (u - mid) * sn + (v - mid) * c;
            s.Points.push_back({x, y, z(x, y)});
        }
    s.Faces.reserve(std::size_t(n) * n * 2);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = std::uint32_t(j * (n + 1) + i), b = a + 1;
            const auto d = std::uint32_t(a + n + 1), e = d + 1;
            s.Faces.push_back({a, b, e});
            s.Faces.push_back({a, e, d});
        }
    return s;
}

struct TSite {
    std::unique_ptr<TInputData> Doc = std::make_unique<TInputData>();
    // 708² × 2 ≈ 1.0 M triangles each; the turned plan needs a larger grid to cover the site.
    TTinSurface Ground = Surface(708, true, GroundZ);
    TTinSurface Plan = Surface(708, false, PlanZ);
    TSite() {
        Doc->SetMeshSpan(kSpan);
        Doc->SetCalcType(1);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                kavelto::TGridData d;
                d.X = x;
                d.Y = y;
                d.GH = GroundZ(x * kSpan, y * kSpan);
                d.FH = PlanZ(x * kSpan, y * kSpan);
                Doc->SetMeshData(d);
            }
        Doc->Calcrate();
    }
};

TSite& Site() {
    static TSite site;
    return site;
}

void BM_TinVolumeMillionCells(benchmark::State& state) {
    TSite& site = Site();
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto r = kavelto::survey::CalcTinVolume(*site.Doc, site.Ground, site.Plan, {}, nullptr);
        cells = r.Cells.size();
        if (r.UncoveredCells != 0)
            state.SkipWithError("cells left uncovered");
        benchmark::DoNotOptimize(r.Cut);
    }
    state.counters["cells"] = double(cells);
    state.counters["cells_per_s"] =
        benchmark::Counter(double(cells) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TinVolumeMillionCells)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
