/*
 * Computes what the mesh data editor shows and stores, without any window: the input row's
 * headers, which of its cells the project uses, its text for a point and the point read back from
 * it, the point list's columns, texts and sort order, and the Shift-JIS CSV export. The project's
 * switches (Hyoudo for topsoil, Fumikomi for 踏込沈下, Atumitu for 圧密沈下) and its layer count decide
 * the open cells, the list columns and the CSV columns alike. In LAYER, index 0 is the topsoil and
 * 1 to 4 are the layer values; the input row holds them in columns 4 to 8.
 */
#include "core/entry/MeshEntry.h"

#include "core/common/Error.h"
#include "core/common/MergeSort.h"
#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/document/ReplaceFile.h"

#include <cerrno>
#include <cstring>

namespace kavelto {

namespace {

constexpr std::array<const char*, 4> kThicknessHeaders = {"１層厚\r\n(m)", "２層厚\r\n(m)", "３層厚\r\n(m)",
                                                          "４層厚\r\n(m)"};
constexpr std::array<const char*, 4> kElevationHeaders = {"２層標高\r\n(m)", "３層標高\r\n(m)",
                                                          "４層標高\r\n(m)", "５層標高\r\n(m)"};
constexpr std::array<const char*, 4> kThicknessListTitles = {"１層厚(m)", "２層厚(m)", "３層厚(m)",
                                                             "４層厚(m)"};
constexpr std::array<const char*, 4> kElevationListTitles = {"２層標高(m)", "３層標高(m)", "４層標高(m)",
                                                             "５層標高(m)"};
// Each CSV title starts with its own separating comma, so MeshDataCsvText appends them straight
// after the fixed columns.
constexpr std::array<const char*, 4> kThicknessCsvTitles = {",１層厚", ",２層厚", ",３層厚", ",４層厚"};
constexpr std::array<const char*, 4> kElevationCsvTitles = {",２層標高", ",３層標高", ",４層標高",
                                                            ",５層標高"};

// Layer boundaries the project enters: n layers have n - 1 (the deepest has no bottom).
int LayerBoundaries(const TInputData& doc) {
    // Clamped because only four layer values exist: Layer 3 gives 2, Layer 0 or less gives 0,
    // Layer 7 gives 4.
    const int n = doc.Layer() - 1;
    return n < 0 ? 0 : (n > 4 ? 4 : n);
}

std::string Real3(double v) {
    return FormatNumber("%.3f", v);
}

} // namespace

TMeshInputRow MeshInputHeaders(std::int32_t solidType) {
    // Columns 5 to 8 start empty and take the four layer headers below; any solidType other than 1
    // gets the thickness headers.
    TMeshInputRow h = {"ＸNo", "ＹNo", "計画高\r\n(m)",   "地盤高\r\n(m)",  "表土厚\r\n(m)", "", "",
                       "",     "",     "踏込沈下\r\n(m)", "圧密沈下\r\n(m)"};
    const auto& layers = solidType == 1 ? kElevationHeaders : kThicknessHeaders;
    for (std::size_t i = 0; i < 4; ++i)
        h[5 + i] = layers[i];
    return h;
}

// Columns 5 to 8 open as far as the layer count reaches: with Layer 3 only 5 and 6 pass column <
// 7, which matches the two boundaries LayerBoundaries gives. Columns outside 0 to 10 are closed.
bool IsMeshInputColumnOpen(const TInputData& doc, int column) {
    if (column >= 0 && column <= 3)
        return true;
    if (column == 4)
        return doc.Hyoudo();
    if (column >= 5 && column <= 8)
        return column < doc.Layer() + 4;
    if (column == 9)
        return doc.Fumikomi();
    if (column == 10)
        return doc.Atumitu();
    return false;
}

int NextOpenMeshInputColumn(const TInputData& doc, int column) {
    for (int c = column + 1; c < kMeshInputColumns; ++c)
        if (IsMeshInputColumnOpen(doc, c))
            return c;
    return -1;
}

void FillMeshInputRow(TMeshInputRow& row, const TGridData& data) {
    // Only a found point overwrites the indices and heights, so after a lookup that misses, X, Y,
    // FH and GH keep what the user typed.
    if (data.Index > 0) {
        row[0] = FormatNumber("%d", data.X);
        row[1] = FormatNumber("%d", data.Y);
        row[2] = Real3(data.FH);
        row[3] = Real3(data.GH);
    }
    for (std::size_t i = 0; i < 5; ++i)
        row[4 + i] = Real3(data.LAYER[i]);
    row[9] = Real3(data.CSink);
    row[10] = Real3(data.BSink);
}

TGridData ReadMeshInputRow(const TMeshInputRow& row, std::int32_t index) {
    TGridData d;
    d.Index = index;
    // Every cell is parsed, open or not, and an empty or non-numeric cell becomes 0, so closed
    // cells come back with the three-decimal values FillMeshInputRow put there.
    d.X = ParseIntTrimmed(row[0]).value_or(0);
    d.Y = ParseIntTrimmed(row[1]).value_or(0);
    d.FH = ParseRealTrimmed(row[2]).value_or(0.0);
    d.GH = ParseRealTrimmed(row[3]).value_or(0.0);
    for (std::size_t i = 0; i < 5; ++i)
        d.LAYER[i] = ParseRealTrimmed(row[4 + i]).value_or(0.0);
    d.CSink = ParseRealTrimmed(row[9]).value_or(0.0);
    d.BSink = ParseRealTrimmed(row[10]).value_or(0.0);
    return d;
}

std::int32_t MeshRegisterIndex(const TInputData& doc, std::int32_t shownIndex, std::int32_t x,
                               std::int32_t y) {
    // The shown point first: of two live points at the same indices it is
    // the one the user chose in the list.
    if (shownIndex > 0) {
        // shownIndex is a list position plus one, hence the - 1. The shown point is kept only
        // while its X and Y still match the row, so retyping the indices moves registration to
        // whichever live point has them.
        const TGridData shown = doc.GetIndexToData(shownIndex - 1);
        if (shown.Index > 0 && shown.X == x && shown.Y == y)
            return shown.Index;
    }
    return doc.GetXYToData(x, y).Index;
}

std::vector<TMeshListColumn> MeshListColumns(const TInputData& doc) {
    std::vector<TMeshListColumn> cols;
    cols.push_back({"", 16, 16, 16, TMeshValue::Index});
    cols.push_back({"Ｘ", 50, 30, 80, TMeshValue::X});
    cols.push_back({"Ｙ", 50, 30, 80, TMeshValue::Y});
    cols.push_back({"計画高(m)", 80, 50, 100, TMeshValue::FH});
    cols.push_back({"地盤高(m)", 80, 50, 100, TMeshValue::GH});
    if (doc.Hyoudo())
        cols.push_back({"表土厚(m)", 80, 50, 100, TMeshValue::Topsoil});
    const auto& titles = doc.SolidType() == 1 ? kElevationListTitles : kThicknessListTitles;
    // Layer columns take Layer1 + i for i below the boundary count, so with Layer 3 the list shows
    // Layer1 and Layer2.
    for (int i = 0; i < LayerBoundaries(doc); ++i)
        cols.push_back({titles[std::size_t(i)], 80, 50, 100, TMeshValue(int(TMeshValue::Layer1) + i)});
    if (doc.Fumikomi())
        cols.push_back({"踏込沈下(m)", 80, 50, 100, TMeshValue::CSink});
    if (doc.Atumitu())
        cols.push_back({"圧密沈下(m)", 80, 50, 100, TMeshValue::BSink});
    return cols;
}

namespace {

double RealValue(const TGridData& d, TMeshValue value) {
    switch (value) {
    case TMeshValue::FH:
        return d.FH;
    case TMeshValue::GH:
        return d.GH;
    case TMeshValue::Topsoil:
        // Topsoil is LAYER[0], so layer values start at LAYER[1]: Layer3 reads LAYER[2 + 1] =
        // LAYER[3].
        return d.LAYER[0];
    case TMeshValue::Layer1:
    case TMeshValue::Layer2:
    case TMeshValue::Layer3:
    case TMeshValue::Layer4:
        return d.LAYER[std::size_t(int(value) - int(TMeshValue::Layer1) + 1)];
    case TMeshValue::CSink:
        return d.CSink;
    case TMeshValue::BSink:
        return d.BSink;
    default:
        return 0;
    }
}

int Sign(std::int64_t v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

std::string MeshListText(const TGridData& data, TMeshValue value) {
    switch (value) {
    case TMeshValue::Index:
        return {};
    case TMeshValue::X:
        return FormatNumber("%d", data.X);
    case TMeshValue::Y:
        return FormatNumber("%d", data.Y);
    default:
        return Real3(RealValue(data, value));
    }
}

int CompareMeshRows(const TGridData& a, const TGridData& b, TMeshValue by) {
    switch (by) {
    case TMeshValue::Index:
        // The difference is taken in 64 bits so that far-apart values such as INT32_MIN and 1
        // cannot overflow before the sign is taken.
        return Sign(std::int64_t(a.Index) - b.Index);
    case TMeshValue::X:
        // Equal X falls back to Y and equal Y to X, so points with different indices never tie
        // when sorted by either index.
        if (a.X != b.X)
            return Sign(std::int64_t(a.X) - b.X);
        return Sign(std::int64_t(a.Y) - b.Y);
    case TMeshValue::Y:
        if (a.Y != b.Y)
            return Sign(std::int64_t(a.Y) - b.Y);
        return Sign(std::int64_t(a.X) - b.X);
    default:
        return CompareMilli(RealValue(a, by), RealValue(b, by));
    }
}

std::string MeshDataCsvText(const TInputData& doc) {
    const std::string eol = "\r\n";
    std::string header = "Ｘ,Ｙ,計画高,地盤高";
    if (doc.Hyoudo())
        header += ",表土厚";
    const auto& titles = doc.SolidType() == 1 ? kElevationCsvTitles : kThicknessCsvTitles;
    for (int i = 0; i < LayerBoundaries(doc); ++i)
        header += titles[std::size_t(i)];
    if (doc.Fumikomi())
        header += ",踏込沈下";
    if (doc.Atumitu())
        header += ",圧密沈下";

    std::string out = "入力メッシュデータ" + eol + eol + header + eol;
    std::string line;
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData d = doc.GetIndexToData(i);
        // Index 0 marks a point that is not live; it is left out of the export.
        if (d.Index == 0)
            continue;
        // line is reused across points to keep its buffer; the columns appended below follow the
        // same switches and order as the header.
        line =
            FormatNumber("%d", d.X) + "," + FormatNumber("%d", d.Y) + "," + Real3(d.FH) + "," + Real3(d.GH);
        if (doc.Hyoudo())
            line += "," + Real3(d.LAYER[0]);
        for (int k = 1; k <= LayerBoundaries(doc); ++k)
            line += "," + Real3(d.LAYER[std::size_t(k)]);
        if (doc.Fumikomi())
            line += "," + Real3(d.CSink);
        if (doc.Atumitu())
            line += "," + Real3(d.BSink);
        out += line;
        out += eol;
    }
    // The text is built as UTF-8, CR LF included, and converted once at the end.
    return Utf8ToSjis(out);
}

void WriteMeshDataCsv(const TInputData& doc, const std::string& fileName) {
    ReplaceFileBytes(fileName, MeshDataCsvText(doc));
}

} // namespace kavelto
