// The printed mesh volume list of a site of 10,000 meshes (100 × 100 points, point method,
// three layers and topsoil): about two hundred A4 pages. Each stage of printing it on its own:
// building the table, breaking it into pages, writing the PDF file, and filling the preview
// (which draws every page once, as the preview window does when it opens).
//
//   build/bench/bench_report --benchmark_min_time=1
//
// Counter pages: the number of pages of the report.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/VolumeReports.h"
#include "ui/app/AppSetup.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportPdf.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/ReportText.h"

namespace {

using namespace kavelto;
using namespace kavelto::ui;

constexpr int kSide = 100;

struct TSite {
    TInputData Doc;
    TSite() {
        Doc.SetMeshSpan(10);
        Doc.SetLayer(3);
        Doc.SetHyoudo(true);
        Doc.SetCalcType(0);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                TGridData d;
                d.X = x;
                d.Y = y;
                d.GH = 50 + 4 * std::sin(x / 7.0) + 3 * std::cos(y / 9.0);
                d.FH = 50 + 0.02 * (x - 50);
                d.LAYER = {0.3, 0.8, 1.2, 0, 0};
                Doc.SetMeshData(d);
            }
        }
        Doc.Calcrate();
    }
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
