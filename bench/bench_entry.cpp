// Data entry: reading a survey CSV of 200,000 mesh points into a project, as
// the CSV import does it (decode, split, import), and writing the points back
// out as the mesh editor's CSV export.

#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/entry/CsvImport.h"
#include "core/entry/MeshEntry.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kavelto;

constexpr int kCols = 500;
constexpr int kRows = 400; // 500 x 400 = 200,000 points

// Three layers with topsoil: X, Y, 計画高, 地盤高, １層厚, ２層厚, 表土厚.
void SetUpProject(TInputData& doc) {
    doc.SetLayer(3);
    doc.SetHyoudo(true);
}

// The file as a surveyor's program writes it: Shift-JIS, CR LF, a comment header.
const std::string& SurveyFile() {
    static const std::string bytes = [] {
        std::string text = "# 測量データ\r\n";
        text.reserve(std::size_t(kCols) * kRows * 48);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kCols; ++x) {
                text += std::to_string(x) + "," + std::to_string(y) + ",50.000," +
                        std::to_string(48 + (x % 7)) + ".125,0.85,1.50,0.30\r\n";
            }
        return Utf8ToSjis(text);
    }();
    return bytes;
}

void BM_ReadCsv200k(benchmark::State& state) {
    TInputData doc;
    SetUpProject(doc);
    const TCsvLayout layout = MakeCsvLayout(doc);
    for (auto _ : state) {
        const auto rows = ReadCsvRows(DecodeCsvText(SurveyFile()), std::size_t(layout.ColCount));
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_ReadCsv200k)->Unit(benchmark::kMillisecond);

// The whole import into a new project: decode, split and 200,000 new points.
void BM_ImportCsv200kNewPoints(benchmark::State& state) {
    for (auto _ : state) {
        TInputData doc;
        SetUpProject(doc);
        int notifications = 0;
        doc.OnDataChange = [&](TInputData&, TChangeDataType) { ++notifications; };
        const TCsvLayout layout = MakeCsvLayout(doc);
        const auto rows = ReadCsvRows(DecodeCsvText(SurveyFile()), std::size_t(layout.ColCount));
        const TCsvImportResult r = ImportGridData(doc, layout, rows);
        benchmark::DoNotOptimize(r.Imported);
        if (notifications != 1 || doc.GetInputMeshCount() != kCols * kRows)
            state.SkipWithError("import incomplete");
    }
    state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_ImportCsv200kNewPoints)->Unit(benchmark::kMillisecond);

// The same file again over a project that already holds every point.
void BM_ImportCsv200kUpdates(benchmark::State& state) {
    TInputData doc;
    SetUpProject(doc);
    const TCsvLayout layout = MakeCsvLayout(doc);
    const auto rows = ReadCsvRows(DecodeCsvText(SurveyFile()), std::size_t(layout.ColCount));
    ImportGridData(doc, layout, rows);
    for (auto _ : state) {
        const TCsvImportResult r = ImportGridData(doc, layout, rows);
        benchmark::DoNotOptimize(r.Imported);
    }
    if (doc.MeshCount() != kCols * kRows)
        state.SkipWithError("points were appended instead of updated");
    state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_ImportCsv200kUpdates)->Unit(benchmark::kMillisecond);

void BM_ExportCsv200k(benchmark::State& state) {
    TInputData doc;
    SetUpProject(doc);
    const TCsvLayout layout = MakeCsvLayout(doc);
    ImportGridData(doc, layout, ReadCsvRows(DecodeCsvText(SurveyFile()), std::size_t(layout.ColCount)));
    for (auto _ : state) {
        const std::string text = MeshDataCsvText(doc);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_ExportCsv200k)->Unit(benchmark::kMillisecond);

} // namespace
