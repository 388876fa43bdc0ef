// Survey data: the three large inputs of a drone or design survey, each read and sampled at
// a million mesh points, beside a plain read of the same file's bytes in the same run.
//   10 M scattered points (LAS 1.2): read, Delaunay triangulation, sampling at 1000 × 1000
//     mesh points; counters: triangulation points/s, sampling seconds, peak resident memory
//     (MB).
//   1 M-triangle LandXML: parsed and sampled at 1 M mesh points.
//   10,000 × 10,000 GeoTIFF (Float32, tiled): sampled at 1 M mesh points, read window by
//     window, never whole.
// The files are made once under /tmp/kavelto-bench-survey/ (about 1 GB) and kept for later
// runs. Each benchmark reports its own peak of resident memory ("peak_MB"), from the start of
// its measurement.

#include "BenchMemory.h"
#include "core/common/Progress.h"
#include "core/survey/DemRaster.h"
#include "core/survey/PointTin.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurfaceSample.h"
#include "core/survey/SurveyReaders.h"

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kavelto::survey;
using kavelto::bench::ResetPeak;
using kavelto::bench::StatusMB;

const std::filesystem::path kDir = "/tmp/kavelto-bench-survey";

double Ground(double e, double n) {
    return 50 + 5 * std::sin(e / 80) + 3 * std::cos(n / 60) + 0.01 * e;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(std::string& b, std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// 10 M points over 1000 × 1000 m, in centimetres.
const std::string& LasFile() {
    static const std::string path = [] {
        const std::string p = (kDir / "points10m.las").string();
        if (std::filesystem::exists(p))
            return p;
        std::filesystem::create_directories(kDir);
        constexpr std::uint32_t n = 10'000'000;
        std::string h(227, '\0');
        std::memcpy(h.data(), "LASF", 4);
        h[24] = 1;
        h[25] = 2;
        Put(h, 94, 227, 2);
        Put(h, 96, 227, 4);
        h[104] = 1;
        Put(h, 105, 28, 2);
        Put(h, 107, n, 4);
        const double scale = 0.01;
        for (int k = 0; k < 3; ++k) {
            std::uint64_t u = 0;
            std::memcpy(&u, &scale, 8);
            Put(h, 131 + 8 * std::size_t(k), u, 8);
        }
        std::ofstream out(p, std::ios::binary);
        out.write(h.data(), std::streamsize(h.size()));
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> d(0, 1000);
        std::string r(28, '\0');
        for (std::uint32_t i = 0; i < n; ++i) {
            const double e = d(rng), nn = d(rng);
            Put(r, 0, std::uint32_t(std::int32_t(std::lround(e * 100))), 4);
            Put(r, 4, std::uint32_t(std::int32_t(std::lround(nn * 100))), 4);
            Put(r, 8, std::uint32_t(std::int32_t(std::lround(Ground(e, nn) * 100))), 4);
            out.write(r.data(), 28);
        }
        return p;
    }();
    return path;
}

// A 708 × 708 grid of points, two triangles a square: 999,698 triangles over 1000 × 1000 m.
const std::string& LandXmlFile() {
    static const std::string path = [] {
        const std::string p = (kDir / "tin1m.xml").string();
        if (std::filesystem::exists(p))
            return p;
        std::filesystem::create_directories(kDir);
        constexpr int m = 708;
        const double step = 1000.0 / (m - 1);
        std::ofstream out(p, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\"><Surfaces><Surface name=\"design\">"
               "<Definition surfType=\"TIN\"><Pnts>\n";
        char line[128];
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                const double e = c * step, n = r * step;
                std::snprintf(line, sizeof line, "<P id=\"%d\">%.3f %.3f %.3f</P>\n", r * m + c + 1, n, e,
                              Ground(e, n));
                out << line;
            }
        out << "</Pnts><Faces>\n";
        for (int r = 0; r + 1 < m; ++r)
            for (int c = 0; c + 1 < m; ++c) {
                const int a = r * m + c + 1;
                out << "<F>" << a << ' ' << a + 1 << ' ' << a + m + 1 << "</F>\n<F>" << a << ' ' << a + m + 1
                    << ' ' << a + m << "</F>\n";
            }
        out << "</Faces></Definition></Surface></Surfaces></LandXML>\n";
        return p;
    }();
    return path;
}

// 10,000 × 10,000 pixels of 0.1 m over 1000 × 1000 m, Float32, tiled 256 × 256.
const std::string& GeoTiffFile() {
    static const std::string path = [] {
        const std::string p = (kDir / "dem10k.tif").string();
        if (std::filesystem::exists(p))
            return p;
        std::filesystem::create_directories(kDir);
        GDALAllRegister();
        constexpr int size = 10'000;
        char tiled[] = "TILED=YES";
        char* options[] = {tiled, nullptr};
        GDALDatasetH ds =
            GDALCreate(GDALGetDriverByName("GTiff"), p.c_str(), size, size, 1, GDT_Float32, options);
        double gt[6] = {0, 0.1, 0, 1000, 0, -0.1};
        GDALSetGeoTransform(ds, gt);
        GDALRasterBandH band = GDALGetRasterBand(ds, 1);
        std::vector<float> row(size);
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c)
                row[std::size_t(c)] = float(Ground((c + 0.5) * 0.1, 1000 - (r + 0.5) * 0.1));
            if (GDALRasterIO(band, GF_Write, 0, r, size, 1, row.data(), size, 1, GDT_Float32, 0, 0) !=
                CE_None)
                std::abort();
        }
        GDALClose(ds);
        return p;
    }();
    return path;
}

// 1000 × 1000 mesh points of 1 m over the 1000 × 1000 m site.
const TGeoreference kGeo{0, 0, 1.0, 0, 0};
const TMeshWindow kWindow{0, 0, 999, 999};

// Read, triangulated and sampled as the import does it: the triangulation is sampled where it
// stands (its triangles are never copied out). Time is wall clock; CPU counts both threads (the
// triangulation sorts on a second one).
void BM_Las10MTriangulatedAndSampled(benchmark::State& state) {
    const std::string& path = LasFile();
    ResetPeak(); // the peak of this benchmark alone, not of making its file
    double triangulationSeconds = 0;
    double samplingSeconds = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<TSurfacePoint> points =
            ReadLasPoints(in, std::filesystem::file_size(path), path, nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        const TPointTin tin(std::move(points), path, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(tin.Sample(kGeo, kWindow, nullptr));
        triangulationSeconds += std::chrono::duration<double>(t1 - t0).count();
        samplingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    state.counters["triangulated_points_per_s"] = double(state.iterations()) * 1e7 / triangulationSeconds;
    state.counters["sampling_s"] = samplingSeconds / double(state.iterations());
    state.counters["peak_MB"] = StatusMB("VmHWM");
}
BENCHMARK(BM_Las10MTriangulatedAndSampled)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_Las10MReadBytesOnly(benchmark::State& state) {
    const std::string& path = LasFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBytes(path).size());
}
BENCHMARK(BM_Las10MReadBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LandXml1MParsedAndSampled(benchmark::State& state) {
    const std::string& path = LandXmlFile();
    ResetPeak(); // the peak of this benchmark alone, not of making its file
    for (auto _ : state) {
        const TTinSurface tin = LoadTinSurface({path, ""}, nullptr);
        benchmark::DoNotOptimize(SampleTin(tin, kGeo, kWindow, nullptr));
    }
    state.counters["peak_MB"] = StatusMB("VmHWM");
}
BENCHMARK(BM_LandXml1MParsedAndSampled)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LandXml1MReadBytesOnly(benchmark::State& state) {
    const std::string& path = LandXmlFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBytes(path).size());
}
BENCHMARK(BM_LandXml1MReadBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeoTiff10kSampled(benchmark::State& state) {
    const std::string& path = GeoTiffFile();
    ResetPeak(); // the peak of this benchmark alone, not of making its file
    for (auto _ : state) {
        const TDemRaster raster(path);
        benchmark::DoNotOptimize(SampleRaster(raster, kGeo, kWindow, nullptr));
    }
    state.counters["peak_MB"] = StatusMB("VmHWM");
}
BENCHMARK(BM_GeoTiff10kSampled)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeoTiff10kReadBytesOnly(benchmark::State& state) {
    const std::string& path = GeoTiffFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBytes(path).size());
}
BENCHMARK(BM_GeoTiff10kReadBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
