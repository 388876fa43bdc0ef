/*
 * Turns a TIN volume result into a record that is kept in the project as a versioned byte section,
 * and prints that record as a report table. RecordOf copies the result's totals alongside the two
 * surface strings. EncodeTinVolume and DecodeTinVolume must write and read the fields in the same
 * order. StoredTinVolume and StoreTinVolume tie those bytes to the project's section under
 * kTinVolumeTag, and AddTinVolumeReport reads the record back for the page.
 */
#include "core/survey/TinVolumeStore.h"

#include <cstring>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/document/SectionBytes.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportStyle.h"
#include "core/survey/TinVolume.h"

namespace kavelto::survey {

namespace {

// Written as the first byte; the decoder refuses any other value, so a changed layout needs a new
// value here.
constexpr std::uint8_t kVersion = 1;

} // namespace

TTinVolumeRecord RecordOf(const TTinVolumeResult& r, const std::string& ground, const std::string& plan) {
    TTinVolumeRecord t;
    t.Ground = ground;
    t.Plan = plan;
    t.Cut = r.Cut;
    t.Fill = r.Fill;
    t.MeshCellCut = r.MeshCellCut;
    t.MeshCellFill = r.MeshCellFill;
    // Only the number of cells is kept, not the cells themselves.
    t.Cells = std::int64_t(r.Cells.size());
    t.UncoveredCells = r.UncoveredCells;
    t.MeshCut = r.MeshCut;
    t.MeshFill = r.MeshFill;
    t.CalcType = r.CalcType;
    return t;
}

std::vector<std::uint8_t> EncodeTinVolume(const TTinVolumeRecord& r) {
    return SectionBytes([&r](TByteWriter& w) {
        w.Byte(kVersion);
        // Each string is written as a 64-bit length followed by its bytes, with no terminator; for
        // example "a.xml" gives 8 bytes holding 5, then 5 bytes.
        for (const std::string* s : {&r.Ground, &r.Plan}) {
            const std::uint64_t n = s->size();
            w.Bytes(&n, sizeof n);
            w.Bytes(s->data(), s->size());
        }
        for (double v : {r.Cut, r.Fill, r.MeshCellCut, r.MeshCellFill})
            w.Double(v);
        // CalcType is widened so that all five integers take 8 bytes each; the decoder narrows it
        // back to 32 bits.
        for (std::int64_t v : {r.Cells, r.UncoveredCells, r.MeshCut, r.MeshFill, std::int64_t(r.CalcType)})
            w.Bytes(&v, sizeof v);
    });
}

std::optional<TTinVolumeRecord> DecodeTinVolume(const std::vector<std::uint8_t>& bytes) {
    TTinVolumeRecord r;
    bool known = false;
    // whole reports whether ReadSection got through the bytes; known separates a section of
    // another version from that case.
    const bool whole = ReadSection(bytes, [&r, &known](TByteReader& in) {
        known = in.Byte() == kVersion;
        if (!known)
            return;
        for (std::string* s : {&r.Ground, &r.Plan}) {
            std::uint64_t n = 0;
            in.Bytes(&n, sizeof n);
            in.Need(n);
            s->resize(std::size_t(n));
            in.Bytes(s->data(), s->size());
        }
        for (double* v : {&r.Cut, &r.Fill, &r.MeshCellCut, &r.MeshCellFill})
            *v = in.Double();
        std::int64_t calcType = 0;
        for (std::int64_t* v : {&r.Cells, &r.UncoveredCells, &r.MeshCut, &r.MeshFill, &calcType})
            in.Bytes(v, sizeof *v);
        // The stored value is narrowed back to the 32-bit field that RecordOf filled it from.
        r.CalcType = std::int32_t(calcType);
    });
    // Returns nothing rather than a partly filled record.
    if (!whole || !known)
        return std::nullopt;
    return r;
}

std::optional<TTinVolumeRecord> StoredTinVolume(const TInputData& doc) {
    const std::vector<std::uint8_t>* bytes = doc.ExtraSection(kTinVolumeTag);
    // A project without the section has no stored check.
    return bytes == nullptr ? std::nullopt : DecodeTinVolume(*bytes);
}

void StoreTinVolume(TInputData& doc, const TTinVolumeRecord& record) {
    doc.SetExtraSection(kTinVolumeTag, EncodeTinVolume(record));
}

void AddTinVolumeReport(TListDocument& list, const TInputData& doc) {
    const std::optional<TTinVolumeRecord> stored = StoredTinVolume(doc);
    if (!stored) {
        TReportTable& t = list.AddTable(1, 1);
        t.Title = "TIN法による土量比較";
        t.SetColWidth(0, 1500);
        t.SetText(0, 0, "TIN法による土量比較はまだ行われていません。");
        return;
    }
    const TTinVolumeRecord& r = *stored;
    // Row 0 holds the headers, rows 1 and 2 hold cut and fill, and rows 3 to 6 hold the two
    // surfaces and the two cell counts.
    const std::int32_t rows = 7, cols = 6;
    TReportTable& t = list.AddTable(cols, rows);
    t.Title = "TIN法による土量比較";
    t.FixedRow = rows;
    const std::int32_t widths[cols] = {320, 380, 380, 340, 240, 380};
    for (std::int32_t c = 0; c < cols; ++c)
        t.SetColWidth(c, widths[c]);
    for (std::int32_t y = 0; y < rows; ++y) {
        t.SetRowHeight(y, -80);
        for (std::int32_t c = 0; c < cols; ++c)
            t.SetFontHeight(c, y, 40);
    }
    HeaderCell(t, 0, 0, "");
    HeaderCell(t, 1, 0, "TIN法 (m%u3%b)");
    HeaderCell(t, 2, 0,
               "メッシュ法 (m%u3%b)"
               "\r\n"
               "同じセル");
    HeaderCell(t, 3, 0, "差 (m%u3%b)");
    HeaderCell(t, 4, 0, "差率");
    HeaderCell(t, 5, 0,
               "メッシュ法 (m%u3%b)"
               "\r\n"
               "集計表");
    // The difference is over the same cells; the summary's totals may also hold the partial
    // cells at the mesh's edge.
    auto row = [&](std::int32_t y, const char* label, double tin, double mesh, std::int64_t total) {
        t.SetText(0, y, label);
        RightCell(t, 1, y, FormatNumber("%.3n", tin));
        RightCell(t, 2, y, FormatNumber("%.3n", mesh));
        RightCell(t, 3, y, FormatNumber("%.3n", tin - mesh));
        RightCell(t, 4, y, FormatNumber("%.2f", DifferencePercent(tin, mesh)) + "%");
        // The last column shows the integer summary totals, which may differ from the same-cell
        // figure in column 2.
        RightCell(t, 5, y, VolumeText(total));
    };
    // Compares the TIN cut with the mesh method's cut over the same cells; column 3 is their
    // difference, TIN minus mesh.
    row(1, " 切　 土　 量", r.Cut, r.MeshCellCut, r.MeshCut);
    row(2, " 盛　 土　 量", r.Fill, r.MeshCellFill, r.MeshFill);
    const char* labels[4] = {" 地盤面", " 計画面", " セル数", " 面外のセル"};
    const std::string values[4] = {r.Ground, r.Plan, FormatNumber("%.0n", r.Cells),
                                   FormatNumber("%.0n", r.UncoveredCells)};
    for (std::int32_t i = 0; i < 4; ++i) {
        t.SetText(0, 3 + i, labels[i]);
        t.SetText(1, 3 + i, values[i]);
        // Merges columns 1 to 5 of the row, so the surface text or count spans the numeric
        // columns.
        t.JointCells(1, 3 + i, cols - 1, 3 + i);
    }
    RuleTable(t);
}

} // namespace kavelto::survey
