/*
 * Turns the core's table cells into read-only QTableWidget items. SetCell either repaints the item
 * already at a position or makes one with MakeItem, and both go through Paint: text, alignment,
 * the cell's own colour or the grid's button grey, black text and the table font. SetUpResultGrid
 * hides both headers, turns off editing, selection and focus, and paints the base in the button
 * colour, so empty areas match the grey cells.
 */
#include "ui/output/TableLook.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace kavelto::ui {

namespace {

Qt::Alignment AlignmentOf(TCellAlign a) {
    switch (a) {
    case TCellAlign::Center:
        return Qt::AlignCenter;
    case TCellAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TCellAlign::Left:
        break;
    }
    // Left alignment also covers any value not listed above, always vertically centred.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void Paint(QTableWidgetItem& item, const TTableCell& cell, const QTableWidget& grid) {
    item.setText(QString::fromStdString(cell.Text));
    item.setTextAlignment(AlignmentOf(cell.Align));
    item.setBackground(cell.Background ? ToQColor(*cell.Background) : GridGrey(grid));
    item.setForeground(QColor(Qt::black));
    // With only the enabled flag the item is neither selectable nor editable.
    item.setFlags(Qt::ItemIsEnabled);
    // One font family for every cell, bold or not, so that the digits of all rows look alike;
    // the bold rows keep their larger size.
    QFont font = TableFont(grid);
    if (cell.Bold) {
        font.setPixelSize(15);
        font.setBold(true);
    }
    item.setFont(font);
}

} // namespace

QFont TableFont(const QWidget& grid) {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    // The pixel size follows the grid's own font, so the fixed family keeps the widget's size.
    font.setPixelSize(QFontInfo(grid.font()).pixelSize());
    return font;
}

int TableTextWidth(const QWidget& grid, const QString& text) {
    return QFontMetrics(TableFont(grid)).horizontalAdvance(text);
}

QColor GridGrey(const QTableWidget& grid) {
    return grid.palette().color(QPalette::Button);
}

QTableWidgetItem* MakeItem(const TTableCell& cell, const QTableWidget& grid) {
    auto* item = new QTableWidgetItem;
    Paint(*item, cell, grid);
    return item;
}

void SetCell(QTableWidget& grid, int row, int column, const TTableCell& cell) {
    // Repainting in place avoids setItem, which deletes the item already at that position.
    if (QTableWidgetItem* item = grid.item(row, column)) {
        Paint(*item, cell, grid);
        return;
    }
    grid.setItem(row, column, MakeItem(cell, grid));
}

void SetUpResultGrid(QTableWidget& grid) {
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setFocusPolicy(Qt::NoFocus);
    QPalette p = grid.palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    grid.setPalette(p);
}

} // namespace kavelto::ui
