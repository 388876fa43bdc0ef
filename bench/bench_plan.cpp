// Plan drawing: one page of the plan onto a canvas of the plan view's size,
// for a dense site and for the sparse case of a few points with one mistyped
// far away (the grid then spans millions of mesh numbers). The cost must follow
// the view and the points, not the spread of the mesh numbers.
//   build/bench/bench_plan --benchmark_min_time=0.5

#include "core/display/PlanView.h"
#include "core/display/RecordingCanvas.h"
#include "core/display/SvgCanvas.h"
#include "core/document/DataUnit.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using kavelto::TCanvas;
using kavelto::TDoublePoint;
using kavelto::TGridData;
using kavelto::TInputData;
using kavelto::TPlanViewState;
using kavelto::TRecordingCanvas;
using kavelto::TSvgCanvas;

constexpr std::int32_t kWidth = 1200;
constexpr std::int32_t kHeight = 900;

void AddPoint(TInputData& doc, std::int32_t x, std::int32_t y) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = 10;
    d.FH = 9.5;
    doc.SetMeshData(d);
}

// A dense site of side × side points.
void DenseSite(TInputData& doc, std::int32_t side) {
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
            AddPoint(doc, x, y);
}

// Three points and one at (far, far): one CSV row with too many digits.
void FarPointSite(TInputData& doc, std::int32_t far) {
    AddPoint(doc, 0, 0);
    AddPoint(doc, 1, 0);
    AddPoint(doc, 0, 1);
    AddPoint(doc, far, far);
}

// The view: fitted to the whole area, or centred on mesh metres (x, y) at a scale.
struct TView {
    double Scale;
    TDoublePoint Base;
};

TView FitAll(TInputData& doc) {
    TPlanViewState view;
    view.SetMeshArea(doc.GetMeshArea());
    view.FitAll(doc, kWidth, kHeight);
    return {view.Scale(), view.BasePoint()};
}

TView CentreOn(TInputData& doc, double x, double y, double scale) {
    doc.UpdateAxisAngles();
    const TDoublePoint r = doc.MeshToRasterPos(x, y);
    return {scale, {r.X - kWidth / 2 / scale, r.Y - kHeight / 2 / scale}};
}

void DrawInputPage(benchmark::State& state, TInputData& doc, const TView& view) {
    std::size_t records = 0;
    for (auto _ : state) {
        TRecordingCanvas canvas;
        canvas.SetClipRect({0, 0, kWidth, kHeight});
        doc.MeshInputDraw(canvas, 0, view.Scale, view.Base, true);
        records = canvas.Records.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["primitives"] = double(records);
}

void BM_PlanDense300Fit(benchmark::State& state) {
    TInputData doc;
    DenseSite(doc, 300);
    DrawInputPage(state, doc, FitAll(doc));
}
BENCHMARK(BM_PlanDense300Fit)->Unit(benchmark::kMillisecond);

void BM_PlanDense300Zoomed(benchmark::State& state) {
    TInputData doc;
    DenseSite(doc, 300);
    DrawInputPage(state, doc, CentreOn(doc, 150 * doc.MeshSpan(), 150 * doc.MeshSpan(), 4));
}
BENCHMARK(BM_PlanDense300Zoomed)->Unit(benchmark::kMillisecond);

// The sparse far-point case at fit-all, on the site and on the far point:
// state.range(0) is where the far point lies (mesh numbers along X and Y).
void BM_PlanFarPointFit(benchmark::State& state) {
    TInputData doc;
    FarPointSite(doc, std::int32_t(state.range(0)));
    DrawInputPage(state, doc, FitAll(doc));
}
BENCHMARK(BM_PlanFarPointFit)->Arg(1000000)->Arg(30000000)->Unit(benchmark::kMillisecond);

void BM_PlanFarPointZoomedOnSite(benchmark::State& state) {
    TInputData doc;
    FarPointSite(doc, std::int32_t(state.range(0)));
    DrawInputPage(state, doc, CentreOn(doc, 0, 0, 4));
}
BENCHMARK(BM_PlanFarPointZoomedOnSite)->Arg(1000000)->Arg(30000000)->Unit(benchmark::kMillisecond);

void BM_PlanFarPointZoomedOnFarPoint(benchmark::State& state) {
    TInputData doc;
    const auto far = std::int32_t(state.range(0));
    FarPointSite(doc, far);
    DrawInputPage(state, doc, CentreOn(doc, far * doc.MeshSpan(), far * doc.MeshSpan(), 4));
}
BENCHMARK(BM_PlanFarPointZoomedOnFarPoint)->Arg(1000000)->Arg(30000000)->Unit(benchmark::kMillisecond);

// The batch tool's path: the block page as SVG text, fitted.
void BM_PlanFarPointSvg(benchmark::State& state) {
    TInputData doc;
    FarPointSite(doc, std::int32_t(state.range(0)));
    const TView view = FitAll(doc);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TSvgCanvas svg(kWidth, kHeight);
        doc.BlockCalcOutDraw(svg, 0, view.Scale, view.Base, true, true, true, -1);
        bytes = svg.Document().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["svg_bytes"] = double(bytes);
}
BENCHMARK(BM_PlanFarPointSvg)->Arg(1000000)->Arg(30000000)->Unit(benchmark::kMillisecond);

} // namespace
