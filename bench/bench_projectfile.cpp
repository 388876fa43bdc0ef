// The project file with a million mesh points and their results: saving and
// loading against a plain write and read of the same number of bytes
// (target: each at most 3 times the plain one).
//
//   build/bench/bench_projectfile --benchmark_min_time=2
//
// "ratio" is the time of the project file operation over the plain one, both
// measured in the same iteration on the same folder. The save is compared
// with a plain write that also reaches the disk (fsync), since FileSave does;
// "ratio_no_sync" compares it with a write left in the page cache.

#include "BenchSites.h"
#include "core/document/DataUnit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using kavelto::TGridData;
using kavelto::TInputData;
using kavelto::bench::BenchFolder;
using Clock = std::chrono::steady_clock;

constexpr int kSide = kavelto::bench::kMillionSide;

// A site of a million points on five layers with topsoil and both
// settlements, computed: every mesh has results and belongs to a block.
TInputData& Project() {
    static std::unique_ptr<TInputData> doc = [] {
        auto d = std::make_unique<TInputData>();
        d->SetMeshSpan(10.0);
        d->SetHyoudo(true);
        d->SetFumikomi(true);
        d->SetAtumitu(true);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                TGridData p = kavelto::bench::SlopePoint(x, y);
                p.CSink = 0.05;
                p.BSink = 0.1;
                d->SetMeshData(p);
            }
        d->Calcrate();
        return d;
    }();
    return *doc;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void PlainWrite(const std::string& path, const std::vector<std::uint8_t>& bytes, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t k = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (k <= 0)
            std::abort();
        done += std::size_t(k);
    }
    if (sync)
        ::fsync(fd);
    ::close(fd);
}

std::vector<std::uint8_t> PlainRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::uint8_t> bytes(std::size_t(::lseek(fd, 0, SEEK_END)));
    ::lseek(fd, 0, SEEK_SET);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t k = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (k <= 0)
            std::abort();
        done += std::size_t(k);
    }
    ::close(fd);
    return bytes;
}

void BM_SaveMillionPoints(benchmark::State& state) {
    TInputData& doc = Project();
    const std::string path = BenchFolder() + "/site.msh";
    const std::string plainPath = BenchFolder() + "/plain.bin";
    std::vector<std::uint8_t> bytes;
    doc.SaveToBytes(bytes);

    double save = 0, plain = 0, plainNoSync = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        doc.FileSave(path);
        const auto t1 = Clock::now();
        PlainWrite(plainPath, bytes, true);
        const auto t2 = Clock::now();
        PlainWrite(plainPath, bytes, false);
        const auto t3 = Clock::now();
        save += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
        plainNoSync += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["ratio"] = save / plain;
    state.counters["ratio_no_sync"] = save / plainNoSync;
}
BENCHMARK(BM_SaveMillionPoints)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadMillionPoints(benchmark::State& state) {
    const std::string path = BenchFolder() + "/load.msh";
    Project().FileSave(path);
    const auto size = std::filesystem::file_size(path);

    double load = 0, plain = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<TInputData>();
        const auto t0 = Clock::now();
        doc->FileLoad(path);
        benchmark::DoNotOptimize(doc->MeshCount());
        const auto t1 = Clock::now();
        doc.reset(); // freeing the document belongs to neither side
        const std::vector<std::uint8_t> bytes = PlainRead(path);
        benchmark::DoNotOptimize(bytes.data());
        const auto t2 = Clock::now();
        load += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
    state.counters["MB"] = double(size) / 1e6;
    state.counters["ratio"] = load / plain;
}
BENCHMARK(BM_LoadMillionPoints)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
