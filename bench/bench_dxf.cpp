// DXF plans of a million mesh points: drawing the mesh-data plan into the
// vector drawing and writing it, beside saving the same project as a .msh
// file; and a plan whose mesh area one far point has stretched.
//
//   build/bench/bench_dxf
//
// Counters: "parts" in the drawing, "MB" written, "peak_MB" the process's
// largest resident size so far (the drawing is held in memory; the file is
// streamed to disk and never held as a whole).

#include "BenchSites.h"
#include "core/document/DataUnit.h"
#include "core/output/DxfWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <sys/resource.h>

namespace {

using kavelto::TDXFToImage;
using kavelto::TInputData;
using kavelto::bench::BenchFolder;
using kavelto::bench::SlopePoint;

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

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;
}

void Export(benchmark::State& state, TInputData& doc, std::int32_t pattern, const std::string& name) {
    const std::string path = BenchFolder() + "/" + name;
    std::size_t parts = 0;
    for (auto _ : state) {
        TDXFToImage drawing;
        drawing.SetPaperSize(kavelto::pptA1);
        doc.MeshInputVector(drawing, pattern, 1000.0 / 500, -1, false);
        drawing.LineScale = 0.3;
        drawing.SaveToDXF(path);
        parts = drawing.PartsCount();
    }
    state.counters["parts"] = double(parts);
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_MB"] = PeakMB();
    std::filesystem::remove(path);
}

void BM_DxfMeshDataPlan(benchmark::State& state) {
    Export(state, Project(), 0, "plan-0.dxf");
}
BENCHMARK(BM_DxfMeshDataPlan)->Unit(benchmark::kSecond)->Iterations(2);

void BM_DxfBlockPlan(benchmark::State& state) {
    Export(state, Project(), 3, "plan-3.dxf");
}
BENCHMARK(BM_DxfBlockPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two halves of the plan above: drawing it, and writing it to no file.
void BM_DxfMeshDataPlanDrawOnly(benchmark::State& state) {
    TInputData& doc = Project();
    for (auto _ : state) {
        TDXFToImage drawing;
        doc.MeshInputVector(drawing, 0, 1000.0 / 500, -1, false);
        benchmark::DoNotOptimize(drawing.PartsCount());
    }
}
BENCHMARK(BM_DxfMeshDataPlanDrawOnly)->Unit(benchmark::kSecond)->Iterations(2);

void BM_DxfMeshDataPlanWriteOnly(benchmark::State& state) {
    TDXFToImage drawing;
    Project().MeshInputVector(drawing, 0, 1000.0 / 500, -1, false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        drawing.WriteDXF([&](std::span<const std::uint8_t> chunk) { bytes += chunk.size(); });
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_DxfMeshDataPlanWriteOnly)->Unit(benchmark::kSecond)->Iterations(2);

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
    Export(state, doc, 0, "far.dxf");
}
BENCHMARK(BM_DxfFarPoint)->Unit(benchmark::kMillisecond);

} // namespace
