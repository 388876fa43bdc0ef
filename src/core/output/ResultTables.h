#pragma once

// The contents of the two volume result tables: the project totals
// ("計算結果") and one row per mesh ("土量計算の詳細"), cell by cell with
// the looks the windows give them, and the CSV lines exported from them.
// The windows only paint what is built here.

#include "core/document/Records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavelto {

class TInputData;

enum class TCellAlign { Left, Center, Right };

// Colours of the result tables, 0x00BBGGRR as everywhere in the program.
constexpr TColor TableRgb(unsigned r, unsigned g, unsigned b) {
    return TColor(r | (g << 8) | (b << 16));
}
inline constexpr TColor kCellWhite = TableRgb(255, 255, 255);
inline constexpr TColor kCellAqua = TableRgb(0, 255, 255);
inline constexpr TColor kCellMeshPair = TableRgb(224, 192, 255);  // X/Y of a 4-point mesh
inline constexpr TColor kCellMeshPoint = TableRgb(224, 255, 255); // X/Y of the point method
inline constexpr TColor kCellFill = TableRgb(255, 196, 196);
inline constexpr TColor kCellCut = TableRgb(255, 255, 128);
inline constexpr TColor kCellLayer = TableRgb(255, 255, 196);

// One cell: its text and how it is drawn. Without a background the cell
// keeps the grid's own (grey) colour.
struct TTableCell {
    std::string Text; // UTF-8, exactly as shown
    TCellAlign Align = TCellAlign::Left;
    bool Bold = false;
    std::optional<TColor> Background;
};

// --- totals ---------------------------------------------------------------

inline constexpr std::array<int, 4> kSummaryColumnWidths{100, 90, 60, 120};

struct TSummaryTable {
    std::vector<std::array<TTableCell, 4>> Rows; // row 0 is the header
};

// The table for the project's settings and the given totals (a copy of the
// project totals, taken when the window got the project).
TSummaryTable BuildSummaryTable(const TInputData& doc, const TGridCalcData& totals);

// The export of the totals: title, empty line, then every row with each cell
// quoted, exactly as displayed.
std::vector<std::string> SummaryCsvLines(const TSummaryTable& table);

// --- per mesh ---------------------------------------------------------------

enum class TDetailColumnKind { Mesh, XNo, YNo, Topsoil, Fill, Cut, LayerCut };

struct TDetailColumn {
    TDetailColumnKind Kind = TDetailColumnKind::Mesh;
    int Layer = 0; // 1..5 for LayerCut
    std::string Title;
    int Width = 0;
};

// Mesh, X, Y, topsoil when it is computed, fill, cut, and one column per soil
// layer when there is more than one.
std::vector<TDetailColumn> DetailColumns(const TInputData& doc);

// The cell of mesh result m in a column. calcType 0 is the point method; the
// four-point methods show the two mesh numbers each cell spans. A zero volume
// leaves the cell empty and grey.
TTableCell DetailCell(const TDetailColumn& column, const TGridCalcData& m, std::int32_t calcType);

// The totals row under the per-mesh table: "合計" in the mesh column, then every volume column
// summed over all mesh results (an empty sum stays empty), bold as the summary's totals.
std::vector<TTableCell> DetailTotals(const TInputData& doc, const std::vector<TDetailColumn>& columns);

// The title of a column as the window heads it: volumes name their unit ("盛土量(m³)").
std::string DetailHeading(const TDetailColumn& column);

// The export of every mesh result, not only the rows on screen.
std::vector<std::string> DetailCsvLines(const TInputData& doc);

} // namespace kavelto
