// Haul planning on sites of realistic size.
//
//   Routes: 30 cut × 30 fill blocks (900 routes) with 0, 5 and 20 impassable areas, half of
//   them concave; the time per route is the "per_route" counter.
//   Assignment: 20 × 20, 60 × 60 and 150 × 150 cut × fill blocks, route lengths round 5 areas
//   as costs, and generated sites of 12 × 12, 20 × 20 and 24 × 24 blocks with four impassable
//   areas (HaulSite.h): the improvement search and the exact plan of each instance in the same
//   run. "moves" counts the search's tentative moves, "ratio" is search time / exact time,
//   "gap_pct" how far the search's plan stays above the least work (first_gap_pct: its first
//   plan), "estimate_s" the estimate the program makes before the search and
//   "estimate_vs_search" that estimate over the time the search took.
//   Sites of 12 × 12 to 30 × 30 blocks also beside a plain reference (see BM_SiteAssignment).
//   Traced areas: routes round areas of 1,000 to 16,000 corners.
//   Large site: 40 × 40 blocks, the whole assignment with the exact plan, and the search
//   cancelled after 3 s; the longest wait between two turns of the window is how long a press
//   on Cancel can go unanswered.
//   Exact haul memory: 60 × 60 blocks, routes and the exact plan as kavelto-cli haul --exact
//   makes them, the peak resident memory beside what the site takes.
//
// Run: build/bench/bench_haul --benchmark_min_time=1 (the large site alone takes a few
// minutes: --benchmark_filter=-LargeSite leaves it out)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include <unistd.h>

#include "BenchMemory.h"
#include "HaulSite.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/haul/ExactHaul.h"
#include "core/haul/HaulSolver.h"
#include "core/haul/RouteGeometry.h"
#include "core/haul/RouteSearch.h"

namespace kavelto {
namespace {

using bench::ResetPeak;
using bench::StatusMB;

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

// Seconds of processor time of this thread: the figures stay fair while others share the
// machine.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The improvement search and the exact plan of the same instance in the same run: their
// times, their ratio and how far the search's plan (and its first plan) stays above the
// least work.
void SearchBesideExact(benchmark::State& state, const THaulProblem& p) {
    THaulSolution s;
    THaulExact e;
    double searchSeconds = 0;
    double exactSeconds = 0;
    for (auto _ : state) {
        TNullProgress progress;
        const double t0 = ThreadSeconds();
        s = SolveHaulPlan(p, progress);
        const double t1 = ThreadSeconds();
        e = SolveHaulExact(p);
        const double t2 = ThreadSeconds();
        searchSeconds += t1 - t0;
        exactSeconds += t2 - t1;
        benchmark::DoNotOptimize(s.Plan.data());
        benchmark::DoNotOptimize(e.Plan.data());
    }
    const double runs = double(state.iterations());
    const double least = double(e.WorkMm);
    state.counters["cuts"] = double(p.Supply.size());
    state.counters["fills"] = double(p.Demand.size());
    state.counters["moves"] = double(s.Moves);
    state.counters["ns_per_move"] = searchSeconds / runs / double(std::max<std::int64_t>(s.Moves, 1)) * 1e9;
    state.counters["search_ms"] = searchSeconds / runs * 1e3;
    state.counters["exact_ms"] = exactSeconds / runs * 1e3;
    state.counters["ratio"] = searchSeconds / std::max(exactSeconds, 1e-9);
    state.counters["gap_pct"] = (double(*PlanWorkMm(p, s.Plan)) - least) / least * 100;
    state.counters["first_gap_pct"] = (s.InitialWork * 1000 - least) / least * 100;
    state.counters["estimate_s"] = EstimateHaulSearchSeconds(p.Supply.size(), p.Demand.size());
    state.counters["estimate_vs_search"] =
        state.counters["estimate_s"] / std::max(searchSeconds / runs, 1e-9);
    state.counters["exact_work_mm"] = least;
}

void BM_Assignment(benchmark::State& state) {
    SearchBesideExact(state, MakeProblem(int(state.range(0))));
}
BENCHMARK(BM_Assignment)->Arg(20)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(1);

// A generated site of n × n blocks with its routes computed, as the haul driver leaves it.
void MakeSite(TInputData& doc, int blocks) {
    bench::BuildHaulSite(doc, blocks);
    doc.CalcCarry();
}

// The site as the plain reference (bench/haul_lp_reference.py) reads it: volumes, centroids
// and impassable areas.
void WriteReferenceSite(const TInputData& doc, const std::string& path) {
    std::ofstream out(path);
    out.precision(17);
    const std::int32_t cuts = doc.CutBlockCount();
    const std::int32_t fills = doc.BankBlockCount();
    out << cuts << ' ' << fills << ' ' << doc.NotPassageAreas().size() << '\n';
    for (std::int32_t i = 0; i < cuts; ++i) {
        out << std::max(doc.GetCarryCutData(i)->CV[0], 0) << ' ';
    }
    out << '\n';
    for (std::int32_t j = 0; j < fills; ++j) {
        out << std::max(doc.GetCarryBankData(j)->BV, 0) << ' ';
    }
    out << '\n';
    for (std::int32_t i = 0; i < cuts; ++i) {
        out << doc.GetCarryCutData(i)->Cx << ' ' << doc.GetCarryCutData(i)->Cy << '\n';
    }
    for (std::int32_t j = 0; j < fills; ++j) {
        out << doc.GetCarryBankData(j)->Bx << ' ' << doc.GetCarryBankData(j)->By << '\n';
    }
    for (const TNotPassageArea& area : doc.NotPassageAreas()) {
        out << area.Points.size();
        for (const TDoublePoint& p : area.Points) {
            out << ' ' << p.X << ' ' << p.Y;
        }
        out << '\n';
    }
}

struct TReference {
    bool Ran = false;
    double RouteSeconds = 0;
    double LpSeconds = 0;
    double Work = 0; // m³·m
};

// Runs the plain reference on the site; nothing when Debian's Python or SciPy is missing
// (scripts/deps.sh scripts/packages-bench.txt installs them).
TReference RunReference(const TInputData& doc, int blocks) {
    const std::string site =
        "/tmp/kavelto-bench-haul-site-" + std::to_string(::getpid()) + "-" + std::to_string(blocks) + ".txt";
    WriteReferenceSite(doc, site);
    const std::string command = "/usr/bin/python3 " KAVELTO_SOURCE_DIR "/bench/haul_lp_reference.py " + site;
    TReference r;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        r.Ran = std::fscanf(pipe, "%lf %lf %lf", &r.RouteSeconds, &r.LpSeconds, &r.Work) == 3;
        r.Ran = ::pclose(pipe) == 0 && r.Ran;
    }
    if (r.Ran) {
        std::remove(site.c_str());
    } else {
        std::fprintf(stderr, "bench_haul: the reference did not run on %s\n", site.c_str());
    }
    return r;
}

// The whole haul calculation as kavelto-cli haul makes it — routes, then the improvement
// search — beside the plain reference on the same site: its shortest routes over a visibility
// graph in Python and the least-work linear program in SciPy. "vs_reference" is the ratio of
// the two totals, "search_vs_lp" that of the assignments alone.
void BM_SiteAssignment(benchmark::State& state) {
    TInputData doc;
    bench::BuildHaulSite(doc, int(state.range(0)));
    const double t0 = ThreadSeconds();
    doc.CalcCarry();
    const double routeSeconds = ThreadSeconds() - t0;
    SearchBesideExact(state, doc.HaulProblem());
    const double searchSeconds = state.counters["search_ms"] / 1e3;
    state.counters["routes_ms"] = routeSeconds * 1e3;
    const TReference ref = RunReference(doc, int(state.range(0)));
    if (ref.Ran) {
        state.counters["ref_routes_ms"] = ref.RouteSeconds * 1e3;
        state.counters["ref_lp_ms"] = ref.LpSeconds * 1e3;
        state.counters["vs_reference"] = (routeSeconds + searchSeconds) / (ref.RouteSeconds + ref.LpSeconds);
        state.counters["search_vs_lp"] = searchSeconds / ref.LpSeconds;
        state.counters["ref_work_vs_exact_pct"] =
            (ref.Work * 1000 / state.counters["exact_work_mm"] - 1) * 100;
    }
}
BENCHMARK(BM_SiteAssignment)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(24)
    ->Arg(28)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The window's side of a long assignment: how long the user waits at most between two turns
// of the window (when a press on Cancel is seen), and from Cancel to the end of the operation.
class TTimingProgress final : public TProgressBase {
public:
    explicit TTimingProgress(double cancelAfterSeconds) : cancelAfter_(cancelAfterSeconds) {}

    void Init() override {
        TProgressBase::Init();
        start_ = last_ = ThreadSeconds();
    }
    void ProcessEvents() override {
        const double now = ThreadSeconds();
        longestGap_ = std::max(longestGap_, now - last_);
        last_ = now;
        if (!Cancel() && now - start_ > cancelAfter_) {
            SetCancel();
            cancelledAt_ = now;
        }
    }
    double LongestGap() const { return longestGap_; }
    double CancelledAt() const { return cancelledAt_; }

private:
    double cancelAfter_;
    double start_ = 0;
    double last_ = 0;
    double longestGap_ = 0;
    double cancelledAt_ = -1;
};

// The impassable areas of a generated site traced finely, as from a survey: every edge cut into
// pieces with their corners a few centimetres off the line, so that the areas hold `corners`
// corners in all.
std::vector<TNotPassageArea> TracedAreas(const std::vector<TNotPassageArea>& areas, std::size_t corners) {
    std::size_t edges = 0;
    for (const auto& a : areas) {
        edges += a.Points.size();
    }
    const std::size_t pieces = std::max<std::size_t>(1, corners / std::max<std::size_t>(edges, 1));
    std::mt19937 gen(5);
    std::vector<TNotPassageArea> traced;
    for (const auto& a : areas) {
        TNotPassageArea t{a.Reserved, {}};
        const std::size_t n = a.Points.size();
        for (std::size_t k = 0; k < n; ++k) {
            const TDoublePoint p = a.Points[k];
            const TDoublePoint q = a.Points[(k + 1) % n];
            for (std::size_t m = 0; m < pieces; ++m) {
                const double f = double(m) / double(pieces);
                const double off = m == 0 ? 0 : Uniform(gen, -0.05, 0.05);
                t.Points.push_back({p.X + (q.X - p.X) * f + off, p.Y + (q.Y - p.Y) * f - off});
            }
        }
        traced.push_back(std::move(t));
    }
    return traced;
}

// Routes of a 12 × 12-block site whose areas are traced with 1,000 to 16,000 corners: the time
// per route (which grows with the corners, but less than with their square) and the longest
// wait between two turns of the window, which bounds how long Cancel goes unanswered.
void BM_RoutesTracedAreas(benchmark::State& state) {
    TInputData doc;
    bench::BuildHaulSite(doc, 12);
    doc.SetNotPassageAreas(TracedAreas(doc.NotPassageAreas(), std::size_t(state.range(0))));
    std::size_t corners = 0;
    for (const auto& a : doc.NotPassageAreas()) {
        corners += a.Points.size();
    }
    double seconds = 0;
    double longestTurn = 0;
    for (auto _ : state) {
        TTimingProgress progress(1e9);
        doc.SetProgress(&progress);
        progress.Init();
        const double t0 = ThreadSeconds();
        doc.CalcCarry();
        seconds = ThreadSeconds() - t0;
        longestTurn = progress.LongestGap();
        doc.SetProgress(nullptr);
    }
    const double routes = double(doc.CutBlockCount()) * double(doc.BankBlockCount());
    state.counters["corners"] = double(corners);
    state.counters["routes"] = routes;
    state.counters["per_route_ms"] = seconds / std::max(routes, 1.0) * 1e3;
    state.counters["routes_s"] = seconds;
    state.counters["longest_turn_s"] = longestTurn;
}
BENCHMARK(BM_RoutesTracedAreas)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A site of 40 × 40 blocks: the whole assignment with the exact plan, and with the search
// that the user cancels after 3 s.
void BM_LargeSite(benchmark::State& state) {
    TInputData doc;
    MakeSite(doc, int(state.range(0)));
    double exactSeconds = 0;
    double exactGap = 0;
    double searchGap = 0;
    double cancelToEnd = 0;
    for (auto _ : state) {
        TTimingProgress exact(1e9);
        doc.SetProgress(&exact);
        double t0 = ThreadSeconds();
        doc.CalcEfficiency(THaulPlanChoice::Exact);
        exactSeconds = ThreadSeconds() - t0;
        exactGap = exact.LongestGap();

        TTimingProgress search(3.0);
        doc.SetProgress(&search);
        doc.CalcEfficiency(THaulPlanChoice::NeverAsk);
        cancelToEnd = ThreadSeconds() - search.CancelledAt();
        searchGap = search.LongestGap();
        doc.SetProgress(nullptr);
    }
    state.counters["cuts"] = double(doc.CutBlockCount());
    state.counters["fills"] = double(doc.BankBlockCount());
    state.counters["estimate_s"] = doc.HaulSearchSeconds();
    state.counters["exact_plan_s"] = exactSeconds;
    state.counters["exact_longest_turn_s"] = exactGap;
    state.counters["search_longest_turn_s"] = searchGap;
    state.counters["cancel_to_end_s"] = cancelToEnd;
    state.counters["gap_after_cancel_pct"] = doc.HaulLeastWork().GapPercent();
}
BENCHMARK(BM_LargeSite)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);

// The memory of kavelto-cli haul --exact on a site of n × n blocks: the site as loading leaves
// it ("site_MB", what the process holds then), the routes of every cut × fill pair
// ("routes_MB", resident after them) and the peak of the whole calculation with the exact plan
// ("peak_MB"; "above_site_MB" is the part beyond the site). The target at 60 × 60 blocks is a
// peak of at most 300 MB. Afterwards, outside the peak, the same problem is solved by the
// simplex over every pair at once: "all_pairs_s" is its time and "same_least_work" 1 when both
// find the same least work to the m³·mm.
void BM_ExactHaulMemory(benchmark::State& state) {
    ResetPeak();
    double site = 0;
    double routes = 0;
    double peak = 0;
    double routeSeconds = 0;
    double exactSeconds = 0;
    std::int32_t cuts = 0;
    std::int32_t fills = 0;
    for (auto _ : state) {
        TInputData doc;
        bench::BuildHaulSite(doc, int(state.range(0)));
        site = StatusMB("VmRSS");
        double t0 = ThreadSeconds();
        doc.CalcCarry();
        routeSeconds = ThreadSeconds() - t0;
        routes = StatusMB("VmRSS");
        t0 = ThreadSeconds();
        doc.CalcEfficiency(THaulPlanChoice::Exact);
        exactSeconds = ThreadSeconds() - t0;
        peak = StatusMB("VmHWM");
        cuts = doc.CutBlockCount();
        fills = doc.BankBlockCount();

        const THaulProblem problem = doc.HaulProblem();
        const THaulExact priced = SolveHaulExact(problem);
        t0 = ThreadSeconds();
        const THaulExact all = SolveHaulExact(problem, std::numeric_limits<std::size_t>::max());
        state.counters["all_pairs_s"] = ThreadSeconds() - t0;
        state.counters["same_least_work"] = priced.Solved && all.Solved && priced.WorkMm == all.WorkMm;
    }
    state.counters["cuts"] = double(cuts);
    state.counters["fills"] = double(fills);
    state.counters["site_MB"] = site;
    state.counters["routes_MB"] = routes;
    state.counters["peak_MB"] = peak;
    state.counters["above_site_MB"] = peak - site;
    state.counters["routes_s"] = routeSeconds;
    state.counters["exact_plan_s"] = exactSeconds;
}
BENCHMARK(BM_ExactHaulMemory)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kavelto
