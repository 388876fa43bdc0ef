/*
 * Shared styling helpers for the report builders: grey centred header cells, aligned text writes,
 * the three-column centroid group header, ruled grids and number and block-label text. The rule
 * helpers set LineColor to grey and end with LineWidth back at the thin width, so later line calls
 * on the table inherit both. Writes to rows a slice does not hold are ignored by the table.
 */
#include "core/output/ReportStyle.h"

#include "core/common/NumberFormat.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"

#include <algorithm>

namespace kavelto {

void HeaderCell(TReportTable& t, std::int32_t c, std::int32_t r, std::string text, bool bold) {
    t.SetText(c, r, std::move(text), TReportAlign::Center, bold);
    t.SetBackground(c, r, kReportHeaderBack);
}

void GreyHeaderRows(TReportTable& t) {
    // Only header rows are styled, capped at the table's row count.
    for (std::int32_t r = 0; r < std::min(t.FixedRow, t.RowCount()); ++r)
        for (std::int32_t c = 0; c < t.ColCount(); ++c) {
            t.SetBackground(c, r, kReportHeaderBack);
            t.Cell(c, r).Align = TReportAlign::Center;
        }
}

void RightCell(TReportTable& t, std::int32_t c, std::int32_t r, std::string text, bool bold) {
    t.SetText(c, r, std::move(text), TReportAlign::Right, bold);
}

void CentreCell(TReportTable& t, std::int32_t c, std::int32_t r, std::string text, bool bold) {
    t.SetText(c, r, std::move(text), TReportAlign::Center, bold);
}

// Fills columns col to col + 2 and rows 0 to 2: the title across row 0, the first heading spanning
// rows 1 and 2 in col, and a label over the X and Y pair.
void CentroidGroupHeader(TReportTable& t, std::int32_t col, std::string title, std::string first) {
    HeaderCell(t, col, 0, std::move(title));
    t.JointCells(col, 0, col + 2, 0);
    HeaderCell(t, col, 1, std::move(first));
    t.JointCells(col, 1, col, 2);
    HeaderCell(t, col + 1, 1, "重　心");
    t.JointCells(col + 1, 1, col + 2, 1);
    HeaderCell(t, col + 1, 2, "Ｘ");
    HeaderCell(t, col + 2, 2, "Ｙ");
}

// Steps run in order: a thin grey grid, a group rule under the header, then frame width on the
// four outer edges, each overwriting the last. An empty table is left unruled.
void RuleTable(TReportTable& t) {
    const std::int32_t cols = t.ColCount();
    const std::int32_t rows = t.RowCount();
    if (cols == 0 || rows == 0)
        return;
    t.LineColor = kReportRuleGrey;
    t.LineWidth = kRuleThin;
    for (std::int32_t c = 0; c <= cols; ++c)
        t.VerticalLine(c, 0, rows - 1);
    // The boundaries of the rows the table holds: a slice of a long list rules only its own.
    for (std::int32_t r = 0; r <= t.HeadRows(); ++r)
        t.HorizontalLine(r, 0, cols - 1);
    const auto [first, end] = t.HeldRows(t.HeadRows(), rows);
    // Rules above each held body row and below the last one. An empty window rules nothing here.
    for (std::int32_t r = first; r <= end && end > first; ++r)
        t.HorizontalLine(r, 0, cols - 1);
    t.HorizontalLine(rows, 0, cols - 1);
    // The header rule is skipped when the header is the whole table.
    if (t.FixedRow > 0 && t.FixedRow < rows)
        RuleRow(t, t.FixedRow, kRuleGroup);
    t.LineWidth = kRuleFrame;
    t.VerticalLine(0, 0, rows - 1);
    t.VerticalLine(cols, 0, rows - 1);
    t.HorizontalLine(0, 0, cols - 1);
    t.HorizontalLine(rows, 0, cols - 1);
    t.LineWidth = kRuleThin;
}

void RuleColumn(TReportTable& t, std::int32_t c, std::int32_t width, std::int32_t fromRow) {
    t.LineColor = kReportRuleGrey;
    t.LineWidth = width;
    t.VerticalLine(c, fromRow, t.RowCount() - 1);
    t.LineWidth = kRuleThin;
}

void RuleRow(TReportTable& t, std::int32_t r, std::int32_t width) {
    t.LineColor = kReportRuleGrey;
    t.LineWidth = width;
    t.HorizontalLine(r, 0, t.ColCount() - 1);
    t.LineWidth = kRuleThin;
}

void SetRowHeights(TReportTable& t, std::int32_t first, std::int32_t last, std::int32_t height) {
    t.SetRowHeights(first, last, height);
}

std::string VolumeText(std::int64_t v) {
    return FormatNumber("%.0n", v);
}

std::string VolumeText(double v) {
    return FormatNumber("%.0n", v);
}

std::string Coord3n(double v) {
    return FormatNumber("%.3n", v);
}

std::string IntText(std::int64_t v) {
    return FormatNumber("%d", v);
}

// A negative number shows the adjustment label and any other shows its digits.
std::string BlockLabel(std::int32_t num) {
    return num < 0 ? std::string("調整") : IntText(num);
}

void BlockLabelCell(TReportTable& t, std::int32_t c, std::int32_t r, std::int32_t num) {
    // Numbers below 1, including 0 and the label, are centred, and positive ones are
    // right-aligned.
    t.SetText(c, r, BlockLabel(num), num < 1 ? TReportAlign::Center : TReportAlign::Right);
}

std::int32_t WidthRound(double x) {
    return RndInt32(x);
}

int ReportLayers(const TInputData& doc) {
    // The layer count is kept to 1..5, so 0 gives 1 and 7 gives 5.
    return std::clamp<std::int32_t>(doc.Layer(), 1, 5);
}

} // namespace kavelto
