#include "core/survey/TinVolumeStore.h"

#include <bit>
#include <cstring>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportStyle.h"
#include "core/survey/TinVolume.h"

namespace kavelto::survey {

namespace {

constexpr std::uint8_t kVersion = 1;

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

class TReader {
public:
    explicit TReader(const std::vector<std::uint8_t>& b) : B(b) {}
    bool U64(std::uint64_t& v) {
        if (B.size() - P < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(B[P + std::size_t(i)]) << (8 * i);
        P += 8;
        return true;
    }
    bool Real(double& v) {
        std::uint64_t u;
        if (!U64(u))
            return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    bool Int(std::int64_t& v) {
        std::uint64_t u;
        if (!U64(u))
            return false;
        v = std::int64_t(u);
        return true;
    }
    bool Text(std::string& s) {
        std::uint64_t n;
        if (!U64(n) || B.size() - P < n)
            return false;
        s.assign(reinterpret_cast<const char*>(B.data() + P), std::size_t(n));
        P += std::size_t(n);
        return true;
    }
    const std::vector<std::uint8_t>& B;
    std::size_t P = 1;
};

} // namespace

TTinVolumeRecord RecordOf(const TTinVolumeResult& r, const std::string& ground, const std::string& plan) {
    TTinVolumeRecord t;
    t.Ground = ground;
    t.Plan = plan;
    t.Cut = r.Cut;
    t.Fill = r.Fill;
    t.MeshCellCut = r.MeshCellCut;
    t.MeshCellFill = r.MeshCellFill;
    t.Cells = std::int64_t(r.Cells.size());
    t.UncoveredCells = r.UncoveredCells;
    t.MeshCut = r.MeshCut;
    t.MeshFill = r.MeshFill;
    t.CalcType = r.CalcType;
    return t;
}

std::vector<std::uint8_t> EncodeTinVolume(const TTinVolumeRecord& r) {
    std::vector<std::uint8_t> out{kVersion};
    for (const std::string* s : {&r.Ground, &r.Plan}) {
        PutU64(out, s->size());
        out.insert(out.end(), s->begin(), s->end());
    }
    for (double v : {r.Cut, r.Fill, r.MeshCellCut, r.MeshCellFill})
        PutU64(out, std::bit_cast<std::uint64_t>(v));
    for (std::int64_t v : {r.Cells, r.UncoveredCells, r.MeshCut, r.MeshFill, std::int64_t(r.CalcType)})
        PutU64(out, std::uint64_t(v));
    return out;
}

std::optional<TTinVolumeRecord> DecodeTinVolume(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes[0] != kVersion)
        return std::nullopt;
    TReader in(bytes);
    TTinVolumeRecord r;
    std::int64_t calcType = 0;
    if (!(in.Text(r.Ground) && in.Text(r.Plan) && in.Real(r.Cut) && in.Real(r.Fill) &&
          in.Real(r.MeshCellCut) && in.Real(r.MeshCellFill) && in.Int(r.Cells) && in.Int(r.UncoveredCells) &&
          in.Int(r.MeshCut) && in.Int(r.MeshFill) && in.Int(calcType)))
        return std::nullopt;
    r.CalcType = std::int32_t(calcType);
    return r;
}

std::optional<TTinVolumeRecord> StoredTinVolume(const TInputData& doc) {
    const std::vector<std::uint8_t>* bytes = doc.ExtraSection(kTinVolumeTag);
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
        RightCell(t, 5, y, VolumeText(total));
    };
    row(1, " 切　 土　 量", r.Cut, r.MeshCellCut, r.MeshCut);
    row(2, " 盛　 土　 量", r.Fill, r.MeshCellFill, r.MeshFill);
    const char* labels[4] = {" 地盤面", " 計画面", " セル数", " 面外のセル"};
    const std::string values[4] = {r.Ground, r.Plan, FormatNumber("%.0n", r.Cells),
                                   FormatNumber("%.0n", r.UncoveredCells)};
    for (std::int32_t i = 0; i < 4; ++i) {
        t.SetText(0, 3 + i, labels[i]);
        t.SetText(1, 3 + i, values[i]);
        t.JointCells(1, 3 + i, cols - 1, 3 + i);
    }
    RuleTable(t);
}

} // namespace kavelto::survey
