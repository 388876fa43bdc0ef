#pragma once

// The common look of the calculation report tables: grey header cells,
// right-aligned numbers, grey ruled lines with a heavy outer frame and
// medium lines between column groups and under the header.

#include "core/output/ReportDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kavelto {

class TInputData;

constexpr TColor ReportRgb(unsigned r, unsigned g, unsigned b) {
    return TColor(r | (g << 8) | (b << 16));
}
inline constexpr TColor kReportHeaderBack = ReportRgb(222, 222, 222);
inline constexpr TColor kReportRuleGrey = ReportRgb(128, 128, 128);
inline constexpr std::int32_t kRuleThin = 1;
inline constexpr std::int32_t kRuleGroup = 2;
inline constexpr std::int32_t kRuleFrame = 3;

// A header cell: centred on the grey header ground.
void HeaderCell(TReportTable& t, std::int32_t c, std::int32_t r, std::string text, bool bold = false);
// Greys every cell of the header rows (those not written stay empty but grey).
void GreyHeaderRows(TReportTable& t);
// A number or label in the body.
void RightCell(TReportTable& t, std::int32_t c, std::int32_t r, std::string text, bool bold = false);
void CentreCell(TReportTable& t, std::int32_t c, std::int32_t r, std::string text, bool bold = false);

// Three header rows over three columns from col: the group's title over all three, then
// `first` (over two rows) beside "重　心" over "Ｘ" and "Ｙ": a block's cut or fill with its
// centroid.
void CentroidGroupHeader(TReportTable& t, std::int32_t col, std::string title, std::string first);

// Every boundary thin grey, the outer frame heavy, the line under the header
// rows medium.
void RuleTable(TReportTable& t);
// The boundary on the left of column c, from row fromRow down, in width.
void RuleColumn(TReportTable& t, std::int32_t c, std::int32_t width, std::int32_t fromRow = 0);
// The boundary above row r, across the table, in width.
void RuleRow(TReportTable& t, std::int32_t r, std::int32_t width);

// Sets the height of rows first..last (inclusive).
void SetRowHeights(TReportTable& t, std::int32_t first, std::int32_t last, std::int32_t height);

// Number texts of the reports.
std::string VolumeText(std::int64_t v); // "%.0n"
std::string VolumeText(double v);       // "%.0n"
std::string Coord3n(double v);          // "%.3n"
std::string IntText(std::int64_t v);    // "%d"
// A block number in a haul report: the adjustment point (any number below
// 0) reads "調整".
std::string BlockLabel(std::int32_t num);
// A block label cell: centred when the number is below 1, else right-aligned.
void BlockLabelCell(TReportTable& t, std::int32_t c, std::int32_t r, std::int32_t num);

// rnd(x) as a column width.
std::int32_t WidthRound(double x);

// The number of soil layers, 1..5.
int ReportLayers(const TInputData& doc);

} // namespace kavelto
