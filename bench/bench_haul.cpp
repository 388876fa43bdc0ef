// Haul planning on sites of realistic size.
//
//   Routes: 30 cut × 30 fill blocks (900 routes) with 0, 5 and 20 impassable areas, half of
//   them concave; the time per route is the "per_route" counter.
//   Assignment: 20 × 20, 60 × 60 and 150 × 150 cut × fill blocks, route lengths round 5 areas
//   as costs; "moves" counts the tentative moves of the improvement search.
//
// Run: build/bench/bench_haul --benchmark_min_time=1

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "HaulSite.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulSolver.h"
#include "core/haul/RouteGeometry.h"
#include "core/haul/RouteSearch.h"

namespace kavelto {
namespace {

constexpr double kSite = 1200; // metres across

double Uniform(std::mt19937& gen, double lo, double hi) {
    return lo + (hi - lo) * (double(gen()) / 4294967296.0);
}

// Areas on a coarse grid so that they do not overlap: convex ones round, concave ones stars.
std::vector<TNotPassageArea> MakeAreas(std::mt19937& gen, int count) {
    std::vector<TNotPassageArea> areas;
    const int cells = 6;
    std::vector<int> slots(cells * cells);
    for (int i = 0; i < cells * cells; ++i) {
        slots[std::size_t(i)] = i;
    }
    std::shuffle(slots.begin(), slots.end(), gen);
    const double cell = kSite / cells;
    for (int a = 0; a < count; ++a) {
        const int slot = slots[std::size_t(a)];
        const TDoublePoint centre{cell * (slot % cells + 0.5), cell * (slot / cells + 0.5)};
        const bool concave = a % 2 == 1;
        const int n = concave ? 10 : 8;
        std::vector<TDoublePoint> pts;
        for (int k = 0; k < n; ++k) {
            const double angle = 2 * M_PI * (k + Uniform(gen, 0.2, 0.8)) / n;
            const double radius = (concave && k % 2 == 1) ? Uniform(gen, 25, 40) : Uniform(gen, 60, 85);
            pts.push_back({centre.X + radius * std::cos(angle), centre.Y + radius * std::sin(angle)});
        }
        areas.push_back({0, pts});
    }
    return areas;
}

std::vector<TDoublePoint> MakeCentroids(std::mt19937& gen, const std::vector<TNotPassageArea>& areas,
                                        int count) {
    std::vector<TDoublePoint> points;
    while (int(points.size()) < count) {
        const TDoublePoint p{Uniform(gen, 0, kSite), Uniform(gen, 0, kSite)};
        bool free = true;
        for (const auto& a : areas) {
            free = free && WindingNumber(a.Points, p.X, p.Y) == 0;
        }
        if (free) {
            points.push_back(p);
        }
    }
    return points;
}

void BM_Routes(benchmark::State& state) {
    std::mt19937 gen(42);
    const auto areas = MakeAreas(gen, int(state.range(0)));
    const auto cuts = MakeCentroids(gen, areas, 30);
    const auto fills = MakeCentroids(gen, areas, 30);
    std::size_t capped = 0;
    std::size_t peak = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        capped = 0;
        corners = 0;
        for (const auto& c : cuts) {
            for (const auto& f : fills) {
                const TRouteFound r = FindRoute(areas, c, f);
                capped += r.LimitReached ? 1 : 0;
                peak = std::max(peak, r.Candidates);
                corners += r.Detour.size();
                benchmark::DoNotOptimize(r.Detour.data());
            }
        }
    }
    const double routes = double(cuts.size() * fills.size());
    state.counters["per_route"] = benchmark::Counter(
        routes * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["capped"] = double(capped);
    state.counters["peak_candidates"] = double(peak);
    state.counters["corners_per_route"] = double(corners) / routes;
}
BENCHMARK(BM_Routes)->Arg(0)->Arg(5)->Arg(20)->Arg(36)->Unit(benchmark::kMillisecond);

THaulProblem MakeProblem(int n) {
    std::mt19937 gen(std::uint32_t(7 + n));
    const auto areas = MakeAreas(gen, 5);
    const auto cuts = MakeCentroids(gen, areas, n);
    const auto fills = MakeCentroids(gen, areas, n);
    THaulProblem p;
    std::int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        p.Supply.push_back(100 + std::int32_t(gen() % 4900));
        total += p.Supply.back();
    }
    // Demands that add up to the same total.
    for (int j = 0; j < n; ++j) {
        const std::int64_t share = total / (n - j);
        const std::int32_t d =
            std::int32_t(j == n - 1 ? total : std::max<std::int64_t>(1, share / 2 + gen() % share));
        p.Demand.push_back(d);
        total -= d;
    }
    for (const auto& c : cuts) {
        for (const auto& f : fills) {
            const TRouteFound r = FindRoute(areas, c, f);
            p.Cost.push_back(PolylineLength(r.Detour, c, f));
        }
    }
    return p;
}

void BM_Assignment(benchmark::State& state) {
    const THaulProblem p = MakeProblem(int(state.range(0)));
    THaulSolution s;
    for (auto _ : state) {
        TNullProgress progress;
        s = SolveHaulPlan(p, progress);
        benchmark::DoNotOptimize(s.Plan.data());
    }
    state.counters["moves"] = double(s.Moves);
    state.counters["ns_per_move"] =
        benchmark::Counter(double(s.Moves) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["improvements"] = double(s.Improvements);
    state.counters["work_first_plan"] = s.InitialWork;
    state.counters["work"] = s.Work;
}
BENCHMARK(BM_Assignment)->Arg(20)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond);

// The assignment of a generated site of n × n blocks, routes round its impassable areas: the
// problem as the haul driver leaves it.
THaulProblem SiteProblem(int blocks) {
    TInputData doc;
    bench::BuildHaulSite(doc, blocks);
    if (!doc.CalcCarry()) {
        return {};
    }
    THaulProblem p;
    for (std::int32_t i = 0; const TCarryCutData* c = doc.GetCarryCutData(i); ++i) {
        p.Supply.push_back(c->CV[0]);
    }
    for (std::int32_t j = 0; const TCarryBankData* f = doc.GetCarryBankData(j); ++j) {
        p.Demand.push_back(f->BV);
    }
    for (std::int32_t i = 0; const TCarryCutData* c = doc.GetCarryCutData(i); ++i) {
        for (std::int32_t j = 0; const TCarryBankData* f = doc.GetCarryBankData(j); ++j) {
            p.Cost.push_back(doc.GetCarryLength(c->Num, f->Num));
        }
    }
    return p;
}

void BM_SiteAssignment(benchmark::State& state) {
    const THaulProblem p = SiteProblem(int(state.range(0)));
    THaulSolution s;
    for (auto _ : state) {
        TNullProgress progress;
        s = SolveHaulPlan(p, progress);
        benchmark::DoNotOptimize(s.Plan.data());
    }
    state.counters["cuts"] = double(p.Supply.size());
    state.counters["fills"] = double(p.Demand.size());
    state.counters["moves"] = double(s.Moves);
    state.counters["ns_per_move"] =
        benchmark::Counter(double(s.Moves) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["work"] = s.Work;
}
BENCHMARK(BM_SiteAssignment)->Arg(12)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kavelto
