#pragma once

// Habits shared by the haul windows' tables: read-only cells of numbers, rows of one height,
// the block numbers in two narrow columns, and Ctrl+C copying the selection as tab-separated
// text, so a table goes straight into a spreadsheet.

#include <string>

#include <QString>

class QTableWidget;
class QTableWidgetItem;

namespace kavelto::ui {

// Width of the cut and fill block number columns.
inline constexpr int kHaulBlockColumnWidth = 64;

// The selected cells as lines of tab-separated texts, the bounding rectangle of the selection
// row by row. A cell hidden under a merged one gives its own text, so every line is complete.
// When the selection covers every row, the column headers come first. Empty without a
// selection.
QString GridSelectionText(const QTableWidget& grid);

// A cell that can be selected but not edited; numbers right-aligned.
QTableWidgetItem* HaulTableCell(const std::string& text,
                                Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);

// The look and behaviour the distance table and the haul table share: no row header, fixed
// rows, centred column titles, the cut and fill block columns (0 and 1) narrow, the vertical
// scroll bar always shown, contiguous selection, nothing editable, Ctrl+C. Called after the
// columns' resize modes are set, so that the block columns keep their width.
void SetUpHaulTable(QTableWidget& grid);

// Ctrl+C on the grid (not in an open cell editor, which copies its own text) puts
// GridSelectionText on the clipboard.
void InstallGridCopy(QTableWidget& grid);

} // namespace kavelto::ui
