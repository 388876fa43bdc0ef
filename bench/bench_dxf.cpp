// The plan of a million mesh points written as DXF and as SVG, each while it
// is drawn, beside the plain writing of as many bytes and the saving of the
// same project as a .msh file; and a plan whose mesh area one far point has
// stretched.
//
//   build/bench/bench_dxf
//
// Counters: "parts" in the drawing, "MB" written, "project_MB" the resident
// size with the project loaded, "above_project_MB" the
// largest resident size during the export less the resident size with the
// project loaded before it (the drawing is never held: only the buffers of
// its layers), "x_writing" the export's time over the time of writing its
// bytes to a file (BM_WriteSameBytes, run after the exports).

#include "BenchMemory.h"
#include "BenchSites.h"
#include "core/display/PlanKind.h"
#include "core/display/PlanView.h"
#include "core/display/SvgCanvas.h"
#include "core/document/DataUnit.h"
#include "core/document/ReplaceFile.h"
#include "core/output/DxfWriter.h"
#include "core/output/PlanVector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using kavelto::TInputData;
using kavelto::bench::BenchFolder;
using kavelto::bench::ResetPeak;
using kavelto::bench::SlopePoint;
using kavelto::bench::StatusMB;

constexpr int kSide = kavelto::bench::kMillionSide;

void AddPoint(TInputData& d, int x, int y) {
    kavelto::TGridData p = SlopePoint(x, y);
    d.SetMeshData(p);
}

// A site of a million points with topsoil, computed, showing the point marks
// and the display's default value lines.
TInputData& Project() {
    static std::unique_ptr<TInputData> doc = [] {
        auto d = std::make_unique<TInputData>();
        d->SetMeshSpan(10.0);
        d->SetHyoudo(true);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                AddPoint(*d, x, y);
        d->SetViewBool(kavelto::VB_MeshPointPloted, true);
        d->Calcrate();
        return d;
    }();
    return *doc;
}

// Each export's bytes and seconds per run, for the comparison with plain writing.
struct TExportRun {
    std::uintmax_t Bytes = 0;
    double Seconds = 0;
};
std::map<std::string, TExportRun>& Runs() {
    static std::map<std::string, TExportRun> runs;
    return runs;
}

void Measure(benchmark::State& state, const std::string& name, const std::string& path,
             const std::function<void()>& exportOnce) {
    const double before = StatusMB("VmRSS");
    ResetPeak();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        exportOnce();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const std::uintmax_t bytes = std::filesystem::file_size(path);
    Runs()[name] = {bytes, seconds / double(state.iterations())};
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["project_MB"] = before;
    state.counters["above_project_MB"] = StatusMB("VmHWM") - before;
    std::filesystem::remove(path);
}

void ExportDxf(benchmark::State& state, TInputData& doc, std::int32_t pattern, const std::string& name) {
    const std::string path = BenchFolder() + "/" + name;
    std::size_t parts = 0;
    Measure(state, name, path,
            [&] { parts = kavelto::SaveDxfPlan(doc, path, pattern, 1000.0 / 500, -1, false).Parts; });
    state.counters["parts"] = double(parts);
}

void BM_DxfMeshDataPlan(benchmark::State& state) {
    TInputData& doc = Project();
    ExportDxf(state, doc, 0, "plan-0.dxf");
}
BENCHMARK(BM_DxfMeshDataPlan)->Unit(benchmark::kSecond)->Iterations(2);

void BM_DxfBlockPlan(benchmark::State& state) {
    TInputData& doc = Project();
    ExportDxf(state, doc, 3, "plan-3.dxf");
}
BENCHMARK(BM_DxfBlockPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The mesh-data page as the batch tool draws it: the whole site fitted into 1200 × 900.
void BM_SvgMeshDataPage(benchmark::State& state) {
    TInputData& doc = Project();
    const std::string path = BenchFolder() + "/page-0.svg";
    Measure(state, "page-0.svg", path, [&] {
        kavelto::TPlanViewState view;
        view.SetMeshArea(doc.GetMeshArea());
        view.FitAll(doc, 1200, 900);
        kavelto::TSvgCanvas svg(1200, 900);
        kavelto::DrawPlanKind(doc, svg, kavelto::TPlanKind::MeshInput, view.Scale(), view.BasePoint(), true,
                              -1);
        svg.SaveToFile(path);
    });
}
BENCHMARK(BM_SvgMeshDataPage)->Unit(benchmark::kSecond)->Iterations(2);

// The reference: as many bytes as each export above wrote, in chunks of a megabyte, through
// the same safe replace.
void BM_WriteSameBytes(benchmark::State& state) {
    const std::string path = BenchFolder() + "/bytes.bin";
    const std::vector<std::uint8_t> chunk(std::size_t(1) << 20, 'x');
    for (auto _ : state) {
        for (const auto& [name, run] : Runs()) {
            const auto t0 = std::chrono::steady_clock::now();
            kavelto::ReplaceFile(path, [&](const kavelto::TByteWriter::TFlush& sink) {
                for (std::uintmax_t left = run.Bytes; left > 0;) {
                    const std::size_t n = std::size_t(std::min<std::uintmax_t>(left, chunk.size()));
                    sink(std::span<const std::uint8_t>(chunk.data(), n));
                    left -= n;
                }
            });
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.counters[name + "_write_s"] = seconds;
            state.counters[name + "_x_writing"] = seconds > 0 ? run.Seconds / seconds : 0;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kSecond)->Iterations(1);

// The same project saved as a project file, for comparison.
void BM_SaveProjectFile(benchmark::State& state) {
    TInputData& doc = Project();
    const std::string path = BenchFolder() + "/project.msh";
    for (auto _ : state)
        doc.FileSave(path);
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kSecond)->Iterations(2);

// Three points of a small site and one mistyped 30,000,000 meshes away: the
// plan draws the grid around the points, not over the empty area between.
void BM_DxfFarPoint(benchmark::State& state) {
    static TInputData doc;
    if (doc.MeshCount() == 0) {
        doc.SetMeshSpan(10.0);
        for (int x = 0; x < 3; ++x)
            AddPoint(doc, x, 0);
        AddPoint(doc, 30000000, 30000000);
    }
    ExportDxf(state, doc, 0, "far.dxf");
}
BENCHMARK(BM_DxfFarPoint)->Unit(benchmark::kMillisecond);

} // namespace
