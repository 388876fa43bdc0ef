/*
 * Builds the cells of the two volume result tables and the CSV lines exported from them.
 * BuildSummaryTable turns a totals record into rows of four cells, and SummaryCsvLines writes
 * those rows back out with each cell quoted. DetailColumns picks the per-mesh columns from the
 * project's settings. DetailCell, DetailTotals and DetailCsvLines all read volumes through the
 * same column-to-field mapping, so the on-screen cells, the totals row and the CSV agree.
 * DetailTotals and DetailCsvLines walk every mesh result in the document by index.
 */
#include "core/output/ResultTables.h"

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <cstdlib>

namespace kavelto {

namespace {

// One volume format, shared by the summary, the per-mesh cells, the totals and the CSV, so all of
// them print volumes alike.
constexpr std::string_view kVolumeFormat = "%.0n";

// A layer count outside 0..5 is clamped: a count of 7 gives five layer rows and columns, and -1
// gives none.
int LayersOf(const TInputData& doc) {
    return std::clamp<std::int32_t>(doc.Layer(), 0, 5);
}

TTableCell Label(std::string text, bool bold = false) {
    return {std::move(text), TCellAlign::Left, bold, std::nullopt};
}

TTableCell Header(std::string text) {
    return {std::move(text), TCellAlign::Center, false, std::nullopt};
}

// Takes 64 bits so that the summary's balance, a difference of two 32-bit totals, can be passed in
// unchanged.
TTableCell Volume(std::int64_t v, bool bold = false) {
    return {FormatNumber(kVolumeFormat, v), TCellAlign::Right, bold, kCellWhite};
}

// Three decimals, so a rate of 1.2 reads "1.200".
TTableCell Rate(double r) {
    return {FormatNumber("%.3f", r), TCellAlign::Right, false, kCellWhite};
}

// No background, so the cell keeps the grid's grey.
TTableCell Empty() {
    return {"", TCellAlign::Right, false, std::nullopt};
}

// A CSV field in double quotes; a quote inside (a soil name may hold one) is
// doubled so that the field still ends where it should.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // A name such as 砂"土 comes out as "砂""土".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// A header field of the mesh list: bare as the list has always been written,
// quoted only when a soil name would otherwise split or break the line.
std::string HeaderField(std::string_view text) {
    // "盛土量" stays bare, while a title such as A,B becomes "A,B" with its quotes.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    return Quoted(text);
}

std::string MeshPair(std::int32_t a) {
    // Mesh 12 reads "12,13". The upper number is computed in 64 bits so that INT32_MAX does not
    // overflow.
    return FormatNumber("%d", a) + "," + FormatNumber("%d", std::int64_t(a) + 1);
}

// BV[1] and CV[1][...] are the values the summary shows under "補正土量". A LayerCut column's layer is
// clamped to 1..5. Mesh, X and Y columns read 0.
std::int32_t VolumeOf(const TDetailColumn& column, const TGridCalcData& m) {
    switch (column.Kind) {
    case TDetailColumnKind::Topsoil:
        return m.HV;
    case TDetailColumnKind::Fill:
        return m.BV[1];
    case TDetailColumnKind::Cut:
        return m.CV[1][0];
    case TDetailColumnKind::LayerCut:
        return m.CV[1][std::size_t(std::clamp(column.Layer, 1, 5))];
    default:
        return 0;
    }
}

// Only Mesh, XNo and YNo are not volumes. This decides which columns get summed, get a unit in
// their heading and go through VolumeOf in the CSV.
bool IsVolume(TDetailColumnKind kind) {
    return kind != TDetailColumnKind::Mesh && kind != TDetailColumnKind::XNo &&
           kind != TDetailColumnKind::YNo;
}

TColor VolumeColour(TDetailColumnKind kind) {
    switch (kind) {
    case TDetailColumnKind::Topsoil:
        return kCellAqua;
    case TDetailColumnKind::Fill:
        return kCellFill;
    case TDetailColumnKind::Cut:
        return kCellCut;
    default:
        // LayerCut, the only other volume kind, falls through to the layer colour.
        return kCellLayer;
    }
}

} // namespace

TSummaryTable BuildSummaryTable(const TInputData& doc, const TGridCalcData& v) {
    const int n = LayersOf(doc);
    const bool fillRate = doc.RateType() == 1;
    TSummaryTable t;
    // The rows are the header, fill, cut, n layers, the balance and, optionally, topsoil, which is
    // at most n + 5.
    t.Rows.reserve(std::size_t(n) + 5);

    t.Rows.push_back({Label(""), Header("土　　量"), Header("変化率"), Header("補正土量")});
    // With RateType 1 the fill row carries the rate and the layer rows stay empty; with any other
    // RateType it is the other way round.
    t.Rows.push_back({Label("盛　土　量", true), Volume(v.BV[0], true),
                      fillRate ? Rate(doc.GetLayerRate(0, 0)) : Empty(), Volume(v.BV[1], true)});
    t.Rows.push_back(
        {Label("切　土　量", true), Volume(v.CV[0][0], true), Empty(), Volume(v.CV[1][0], true)});
    for (int k = 1; k <= n; ++k) {
        const auto i = std::size_t(k);
        // The leading ideographic space indents each layer's name under the cut row.
        t.Rows.push_back({Label("\u3000" + doc.GetLayerName(k)), Volume(v.CV[0][i]),
                          fillRate ? Empty() : Rate(doc.GetLayerRate(k, 0)), Volume(v.CV[1][i])});
    }
    // The difference of two 32-bit totals need not fit in 32 bits.
    const std::int64_t balance = std::int64_t(v.CV[1][0]) - std::int64_t(v.BV[1]);
    // The comparison is strict. With cut 1200 and fill 1000, the balance is 200 and the row reads
    // 残土量 200. With cut 900 and fill 1000, llabs turns -100 into 100 under 不足土量. Equal totals read
    // 不足土量 with 0.
    t.Rows.push_back({Label(v.BV[1] < v.CV[1][0] ? "残土量" : "不足土量", true), Empty(), Empty(),
                      Volume(std::llabs(balance), true)});
    if (doc.Hyoudo())
        t.Rows.push_back({Label("表　土　量"), Empty(), Empty(), Volume(v.HV)});
    return t;
}

std::vector<std::string> SummaryCsvLines(const TSummaryTable& table) {
    // The title and a blank line come first; the reserve counts them.
    std::vector<std::string> lines{"土量計算集計表", ""};
    lines.reserve(table.Rows.size() + 2);
    for (const auto& row : table.Rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += ',';
            // Every cell is quoted, including empty ones, which become "".
            line += Quoted(row[c].Text);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<TDetailColumn> DetailColumns(const TInputData& doc) {
    constexpr int kVolumeWidth = 80;
    std::vector<TDetailColumn> cols{
        {TDetailColumnKind::Mesh, 0, "メッシュ", 55},
        {TDetailColumnKind::XNo, 0, "Ｘ番号", 50},
        {TDetailColumnKind::YNo, 0, "Ｙ番号", 50},
    };
    if (doc.Hyoudo())
        cols.push_back({TDetailColumnKind::Topsoil, 0, "表土量", kVolumeWidth});
    cols.push_back({TDetailColumnKind::Fill, 0, "盛土量", kVolumeWidth});
    cols.push_back({TDetailColumnKind::Cut, 0, "切土量", kVolumeWidth});
    // With a single layer its column would repeat the cut.
    const int n = LayersOf(doc);
    if (n > 1)
        for (int k = 1; k <= n; ++k)
            cols.push_back({TDetailColumnKind::LayerCut, k, doc.GetLayerName(k), kVolumeWidth});
    return cols;
}

TTableCell DetailCell(const TDetailColumn& column, const TGridCalcData& m, std::int32_t calcType) {
    switch (column.Kind) {
    case TDetailColumnKind::Mesh:
        // The mesh number is padded to six characters.
        return {FormatNumber("%6d", m.Num), TCellAlign::Center, false, std::nullopt};
    case TDetailColumnKind::XNo:
    case TDetailColumnKind::YNo: {
        const std::int32_t no = column.Kind == TDetailColumnKind::XNo ? m.X : m.Y;
        // A four-point mesh lies between two mesh lines; a point-method
        // mesh is centred on one.
        if (calcType != 0)
            return {MeshPair(no), TCellAlign::Right, false, kCellMeshPair};
        return {FormatNumber("%d", no), TCellAlign::Right, false, kCellMeshPoint};
    }
    default:
        break;
    }
    const std::int32_t v = VolumeOf(column, m);
    // A zero volume gives an empty cell with no background, unlike the white total cells.
    if (v == 0)
        return {"", TCellAlign::Right, false, std::nullopt};
    return {FormatNumber(kVolumeFormat, v), TCellAlign::Right, false, VolumeColour(column.Kind)};
}

std::vector<TTableCell> DetailTotals(const TInputData& doc, const std::vector<TDetailColumn>& columns) {
    // The sums are kept in 64 bits, one per column, and stay 0 for columns that are not volumes.
    std::vector<std::int64_t> sums(columns.size(), 0);
    const std::int32_t count = doc.CalcMeshCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TGridCalcData m = doc.GetIndextoCalcMesh(i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (IsVolume(columns[c].Kind)) {
                sums[c] += VolumeOf(columns[c], m);
            }
        }
    }
    std::vector<TTableCell> row;
    row.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].Kind == TDetailColumnKind::Mesh) {
            row.push_back({"合計", TCellAlign::Center, true, std::nullopt});
        } else if (!IsVolume(columns[c].Kind) || sums[c] == 0) {
            row.push_back({"", TCellAlign::Right, true, std::nullopt});
        } else {
            row.push_back({FormatNumber(kVolumeFormat, sums[c]), TCellAlign::Right, true, kCellWhite});
        }
    }
    return row;
}

std::string DetailHeading(const TDetailColumn& column) {
    // "盛土量" becomes "盛土量(m³)". X, Y and the mesh column keep their bare titles.
    return IsVolume(column.Kind) ? column.Title + "(m³)" : column.Title;
}

std::vector<std::string> DetailCsvLines(const TInputData& doc) {
    // The columns are rebuilt from the document, so the CSV has the same columns as the table
    // built from DetailColumns.
    const std::vector<TDetailColumn> cols = DetailColumns(doc);
    const std::int32_t calcType = doc.CalcType();
    const std::int32_t count = doc.CalcMeshCount();

    std::vector<std::string> lines{"土量計算一覧表", ""};
    // The reserve counts the title, the blank line and the header. A negative mesh count is
    // treated as 0.
    lines.reserve(std::size_t(std::max(count, 0)) + 3);
    std::string header;
    for (const TDetailColumn& c : cols) {
        if (!header.empty())
            header += ',';
        header += HeaderField(c.Title);
    }
    lines.push_back(std::move(header));

    for (std::int32_t i = 0; i < count; ++i) {
        const TGridCalcData m = doc.GetIndextoCalcMesh(i);
        // The mesh number is written here as the first field, so the Mesh column itself adds
        // nothing below.
        std::string line = FormatNumber("%6d", m.Num);
        for (const TDetailColumn& c : cols) {
            switch (c.Kind) {
            case TDetailColumnKind::Mesh:
                break;
            case TDetailColumnKind::XNo:
            case TDetailColumnKind::YNo: {
                const std::int32_t no = c.Kind == TDetailColumnKind::XNo ? m.X : m.Y;
                line += ',';
                // A pair such as 12,13 holds a comma and must be quoted. A single number is
                // written bare.
                line += calcType != 0 ? Quoted(MeshPair(no)) : FormatNumber("%d", no);
                break;
            }
            default: {
                // An empty field, not "0": the spreadsheet shows the same
                // blank the table does.
                const std::int32_t v = VolumeOf(c, m);
                line += ',';
                if (v != 0)
                    line += Quoted(FormatNumber(kVolumeFormat, v));
                break;
            }
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace kavelto
