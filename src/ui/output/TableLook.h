#pragma once

#include "core/output/ResultTables.h"

#include <QColor>
#include <QFont>
#include <QString>

class QTableWidget;
class QWidget;
class QTableWidgetItem;

namespace kavelto::ui {

// The font of the cells of a result grid: one family for all (bold rows 15 pixels, bold).
QFont TableFont(const QWidget& grid);
// The width of a heading in that font.
int TableTextWidth(const QWidget& grid, const QString& text);

// The grey of cells without a colour of their own, as result grids have it.
QColor GridGrey(const QTableWidget& grid);

inline QColor ToQColor(TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A read-only grid item painted as the core's cell says.
QTableWidgetItem* MakeItem(const TTableCell& cell, const QTableWidget& grid);

// Puts the cell into (row, column), reusing the item that is there.
void SetCell(QTableWidget& grid, int row, int column, const TTableCell& cell);

// A read-only grid with no headers of its own: the tables draw their header
// in row 0, as the exported CSV has it.
void SetUpResultGrid(QTableWidget& grid);

} // namespace kavelto::ui
