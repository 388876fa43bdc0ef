// Plan drawing: one page of the plan onto a canvas of the plan view's size,
// for a dense site and for the sparse case of a few points with one mistyped
// far away (the grid then spans millions of mesh numbers). The cost must follow
// the view and the points, not the spread of the mesh numbers.
//
// With the UI built, the plan view itself paints a site of 1,000 × 1,000 points
// (10 m meshes) into a 1600 × 1000 image, at fit-all and at 1:1, with and
// without the cut/fill map; each paint should stay under 50 ms so that panning
// is smooth. The map is worked out once per change of the points, not per
// paint: BM_DepthMapBuild is that once.
//   build/bench/bench_plan --benchmark_min_time=0.5

#include "core/display/PlanView.h"
#include "core/display/RecordingCanvas.h"
#include "core/display/SvgCanvas.h"
#include "core/document/DataUnit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#ifdef KAVELTO_BENCH_PLAN_VIEW
#include "core/display/DepthMap.h"
#include "ui/app/AppSetup.h"
#include "ui/display/DepthMapUnit.h"
#include "ui/display/ViewUnit.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdlib>
#include <memory>
#endif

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

// A site of 1,000 × 1,000 points, 10 m meshes: rolling ground under level
// platforms, cut and fill in every class.
TInputData& LargeSite() {
    static TInputData* doc = [] {
        auto* d = new TInputData;
        d->SetMeshSpan(10);
        const int side = 1000;
        for (std::int32_t y = 0; y < side; ++y)
            for (std::int32_t x = 0; x < side; ++x) {
                const double u = double(x) / side;
                const double v = double(y) / side;
                TGridData g;
                g.X = x;
                g.Y = y;
                g.GH =
                    40 + 6 * std::sin(7.2 * u + 0.4) * std::cos(5.3 * v) + 3 * std::sin(16 * (u + 0.6 * v));
                g.FH = 43 - 1.5 * std::min(int(u * 4), 3);
                d->SetMeshData(g);
            }
        return d;
    }();
    return *doc;
}

void BM_DepthMapBuild(benchmark::State& state) {
    TInputData& doc = LargeSite();
    std::size_t cells = 0;
    for (auto _ : state) {
        const kavelto::TDepthMap map(doc);
        cells = map.Cells().size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_DepthMapBuild)->Unit(benchmark::kMillisecond);

#ifdef KAVELTO_BENCH_PLAN_VIEW

constexpr int kImageWidth = 1600;
constexpr int kImageHeight = 1000;

// The plan view of the large site, in an offscreen application; the map's
// on/off choice goes to a scratch settings file.
kavelto::ui::TViewForm& LargeSiteView() {
    static kavelto::ui::TViewForm* form = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench_plan";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        kavelto::ui::SetupApplication(app);
        kavelto::ui::SetPlanViewSettingsFile(QDir::temp().filePath(QStringLiteral("bench_plan_view.ini")));
        auto* f = new kavelto::ui::TViewForm(nullptr);
        f->SetInputData(&LargeSite());
        return f;
    }();
    return *form;
}

// state.range(0): 0 fit-all, else that many view pixels to an image pixel,
// centred on the site: 1 (10 pixels a mesh: the grid alone), 5 (50 pixels a
// mesh: marks and values back, 600 of the million points in view);
// state.range(1): 1 with the cut/fill map.
void BM_PlanViewLargeSite(benchmark::State& state) {
    kavelto::ui::TViewForm& form = LargeSiteView();
    TInputData& doc = LargeSite();
    if (state.range(0) == 0) {
        TPlanViewState view;
        view.SetMeshArea(doc.GetMeshArea());
        view.FitAll(doc, kImageWidth, kImageHeight);
        form.SetScale(view.Scale());
        form.SetBasePoint(view.BasePoint());
    } else {
        doc.UpdateAxisAngles();
        const TDoublePoint r = doc.MeshToRasterPos(5000, 5000);
        form.SetScale(double(state.range(0)));
        form.SetBasePoint({r.X - kImageWidth / 2.0, r.Y - kImageHeight / 2.0});
    }
    form.SetDepthMapView(state.range(1) != 0);
    form.RenderPlan(QSize(kImageWidth, kImageHeight)); // the map is worked out here, once
    for (auto _ : state) {
        const QImage image = form.RenderPlan(QSize(kImageWidth, kImageHeight));
        benchmark::DoNotOptimize(image.constBits());
    }
    form.SetDepthMapView(false);
    state.SetLabel((state.range(0) == 0 ? std::string("fit-all") : "1:" + std::to_string(state.range(0))) +
                   (state.range(1) != 0 ? ", 切盛図" : ""));
}
BENCHMARK(BM_PlanViewLargeSite)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond);

#endif

} // namespace
