#pragma once

// Keyboard habits shared by the haul windows: their grids copy the selection as
// tab-separated text (Ctrl+C), so a table goes straight into a spreadsheet.

#include <QString>

class QTableWidget;

namespace kavelto::ui {

// The selected cells as lines of tab-separated texts, the bounding rectangle of the selection
// row by row. A cell hidden under a merged one gives its own text, so every line is complete.
// When the selection covers every row, the column headers come first. Empty without a
// selection.
QString GridSelectionText(const QTableWidget& grid);

// Ctrl+C on the grid (not in an open cell editor, which copies its own text) puts
// GridSelectionText on the clipboard.
void InstallGridCopy(QTableWidget& grid);

} // namespace kavelto::ui
