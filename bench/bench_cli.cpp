// The batch tool on a site of one million mesh points (1000 × 1000, five layers, topsoil and both
// settlements), run as a separate process the way a script runs it: `calc` alone, `calc --json`
// and `info --json`. Each reports its wall-clock time and the peak resident memory of the
// process, so that the cost of the JSON stands beside the calculation it reports.
//
//   build/bench/bench_cli
//
// Counters: peak_rss_MB is the child's maximum resident set, cpu_s its processor time (user and
// system; on a busy machine steadier than the wall-clock time, which waits for the disk too), both
// from the child's resource usage; json_MB is the size of the JSON written. The project file is made once in
// a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSites.h"
#include "core/document/DataUnit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSide = kavelto::bench::kMillionSide;

// The rolling ground of bench_volumes, not yet computed.
void FillSite(kavelto::TInputData& doc) {
    kavelto::bench::RollingGroundSettings(doc);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            kavelto::TGridData d = kavelto::bench::RollingGroundPoint(x, y);
            doc.SetMeshData(d);
        }
    }
    doc.SetPhase(0, true);
}

// The temporary folder with the project; removed when the program ends.
struct TSiteFile {
    fs::path Dir = fs::temp_directory_path() / ("kavelto_bench_cli_" + std::to_string(getpid()));
    fs::path Project = Dir / "site.msh";

    TSiteFile() {
        fs::create_directories(Dir);
        kavelto::TInputData doc;
        FillSite(doc);
        if (!doc.FileSave(Project.string()))
            throw std::runtime_error("cannot save " + Project.string());
    }
    ~TSiteFile() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

const TSiteFile& Site() {
    static TSiteFile site;
    return site;
}

struct TRun {
    double Seconds = 0;
    double CpuSeconds = 0;
    double PeakRssMB = 0;
};

double Seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

// Runs kavelto-cli with the arguments, its standard output going nowhere.
TRun RunCli(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = KAVELTO_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("kavelto-cli failed");
    return {std::chrono::duration<double>(end - start).count(),
            Seconds(usage.ru_utime) + Seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

void Cli(benchmark::State& state, const std::vector<std::string>& args, const std::string& json) {
    const TSiteFile& site = Site();
    std::vector<std::string> full = args;
    full.insert(full.begin() + 1, site.Project.string());
    const fs::path jsonPath = site.Dir / "out.json";
    if (!json.empty()) {
        full.push_back(json);
        full.push_back(jsonPath.string());
    }
    double peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const TRun run = RunCli(full);
        state.SetIterationTime(run.Seconds);
        peak = std::max(peak, run.PeakRssMB);
        cpu += run.CpuSeconds;
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["cpu_s"] = cpu / double(state.iterations());
    if (!json.empty()) {
        state.counters["json_MB"] = double(fs::file_size(jsonPath)) / 1e6;
        fs::remove(jsonPath);
    }
}

void CliCalc(benchmark::State& state) {
    Cli(state, {"calc"}, "");
}
BENCHMARK(CliCalc)->Unit(benchmark::kMillisecond)->UseManualTime();

void CliCalcJson(benchmark::State& state) {
    Cli(state, {"calc"}, "--json");
}
BENCHMARK(CliCalcJson)->Unit(benchmark::kMillisecond)->UseManualTime();

void CliInfoJson(benchmark::State& state) {
    Cli(state, {"info"}, "--json");
}
BENCHMARK(CliInfoJson)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
