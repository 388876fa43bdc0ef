// The printed mesh volume list of a site of 10,000 meshes (100 × 100 points, point method,
// three layers and topsoil): about two hundred A4 pages. Each stage of printing it on its own:
// building the table, breaking it into pages, writing the PDF file, and opening the preview
// (which lays the pages out and draws the first one).
//
// BM_LargeSiteReportsMemory prints every report of a 250,000-point site (500 × 500, computed) to
// PDF (/0), and every report and every figure (/1, as `kavelto --export-pdf` without lists does),
// and measures the peak resident memory of that above the memory of the loaded project. Target:
// at most 400 MB (counter above_load_MB); the pages are made, drawn and written one at a time.
// Measured here (2 cores shared): /0 19 MB above the load for 6,901 pages; /1 411 MB, all of it
// while the single page of the 250,000-point mesh figure (every point's values) is written: Qt's
// PDF writer holds a page's drawing until the page ends.
//
//   build/bench/bench_report --benchmark_min_time=1
//   build/bench/bench_report --benchmark_filter=LargeSite
//
// Counter pages: the number of pages of the report.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "BenchMemory.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/VolumeReports.h"
#include "ui/app/AppSetup.h"
#include "ui/report/ReportExport.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportPdf.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/ReportText.h"

namespace {

using namespace kavelto;
using namespace kavelto::ui;
using kavelto::bench::ResetPeak;
using kavelto::bench::StatusMB;

constexpr int kSide = 100;

// side × side points of 10 m, point method, three layers and topsoil, computed.
void MakeSite(TInputData& doc, int side) {
    doc.SetMeshSpan(10);
    doc.SetLayer(3);
    doc.SetHyoudo(true);
    doc.SetCalcType(0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            TGridData d;
            d.X = x;
            d.Y = y;
            d.GH = 50 + 4 * std::sin(x / 7.0) + 3 * std::cos(y / 9.0);
            d.FH = 50 + 0.02 * (x - side / 2);
            d.LAYER = {0.3, 0.8, 1.2, 0, 0};
            doc.SetMeshData(d);
        }
    }
    doc.Calcrate();
}

struct TSite {
    TInputData Doc;
    TSite() { MakeSite(Doc, kSide); }
};

TSite& Site() {
    static TSite site;
    return site;
}

std::shared_ptr<TListDocument> MeshList() {
    auto list = std::make_shared<TListDocument>();
    AddMeshVolumeReport(*list, Site().Doc);
    return list;
}

TReportJob Job() {
    TReportJob job;
    job.ProjectTitle = "ベンチマーク造成工事";
    job.FileName = "bench.msh";
    job.Add(MeshList());
    return job;
}

void BM_BuildMeshList(benchmark::State& state) {
    Site();
    for (auto _ : state)
        benchmark::DoNotOptimize(MeshList());
    state.counters["meshes"] = Site().Doc.CalcMeshCount();
}
BENCHMARK(BM_BuildMeshList)->Unit(benchmark::kMillisecond);

void BM_LayoutMeshList(benchmark::State& state) {
    const auto list = MeshList();
    const TReportText text;
    const TPageGeometry a4;
    std::size_t pages = 0;
    for (auto _ : state)
        pages = LayoutList(*list, a4.ContentWidth(), a4.ContentHeight(), text).size();
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LayoutMeshList)->Unit(benchmark::kMillisecond);

void BM_WriteMeshListPdf(benchmark::State& state) {
    TReportJob job = Job();
    const QString path = QDir::temp().filePath(QStringLiteral("kavelto-bench-report.pdf"));
    int pages = 0;
    for (auto _ : state)
        pages = WriteReportPdf(job, path, DefaultReportPageLayout());
    QFile::remove(path);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WriteMeshListPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewMeshList(benchmark::State& state) {
    TReportJob job = Job();
    const QString settings = QDir::temp().filePath(QStringLiteral("kavelto-bench-preview.ini"));
    SetReportSettingsFile(settings);
    int pages = 0;
    for (auto _ : state) {
        TReportPreviewForm form;
        form.SetJob(job);
        pages = form.PageCount();
    }
    QFile::remove(settings);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewMeshList)->Unit(benchmark::kMillisecond);

void BM_LargeSiteReportsMemory(benchmark::State& state) {
    constexpr int kLargeSide = 500;
    TInputData doc;
    MakeSite(doc, kLargeSide);
    const double loaded = StatusMB("VmRSS");
    const QString path = QDir::temp().filePath(QStringLiteral("kavelto-bench-large.pdf"));
    int pages = 0;
    double above = 0;
    for (auto _ : state) {
        ResetPeak();
        TReportJob job = MakeReportJob(doc, "large.msh");
        std::vector<TPrintoutId> reports;
        std::vector<TPrintoutId> figures;
        for (const TPrintout& p : Printouts())
            if (doc.GetPhase(p.Phase))
                (IsFigure(p) ? figures : reports).push_back(p.Id);
        job.Add(MakeReportDocument(doc, reports));
        if (state.range(0) != 0) {
            TFigureOptions options;
            options.NPArea = true;
            job.Add(MakeFigureDocument(doc, figures, options, job.DocumentName));
            job.FigurePaper = DefaultPlanPageLayout();
        }
        pages = WriteReportPdf(job, path, DefaultReportPageLayout());
        above = std::max(above, StatusMB("VmHWM") - loaded);
    }
    QFile::remove(path);
    state.counters["pages"] = pages;
    state.counters["loaded_MB"] = loaded;
    state.counters["above_load_MB"] = above;
}
BENCHMARK(BM_LargeSiteReportsMemory)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetupApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
