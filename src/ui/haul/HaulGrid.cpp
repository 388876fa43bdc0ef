/*
 * Shared helpers for the haul tables. HaulTableCell makes read-only items, and SetUpHaulTable
 * gives a table the common look and calls InstallGridCopy. InstallGridCopy ties the Copy key to
 * GridSelectionText and the clipboard.
 */
#include "ui/haul/HaulGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace kavelto::ui {

namespace {

constexpr int kRowHeight = 20;

} // namespace

QTableWidgetItem* HaulTableCell(const std::string& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(alignment);
    // Leaving out ItemIsEditable keeps the cell selectable but not editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void SetUpHaulTable(QTableWidget& grid) {
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid.setColumnWidth(0, kHaulBlockColumnWidth);
    grid.setColumnWidth(1, kHaulBlockColumnWidth);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    InstallGridCopy(grid);
}

QString GridSelectionText(const QTableWidget& grid) {
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    if (ranges.isEmpty()) {
        return {};
    }
    // The bounds start inverted so the min and max over the ranges settle them. Rows 2-3 by
    // columns 0-1 plus row 5 column 4 give rows 2-5 by columns 0-4, unselected cells included.
    int top = grid.rowCount();
    int bottom = -1;
    int left = grid.columnCount();
    int right = -1;
    for (const QTableWidgetSelectionRange& r : ranges) {
        top = std::min(top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
        left = std::min(left, r.leftColumn());
        right = std::max(right, r.rightColumn());
    }
    QStringList lines;
    // Headers only when the box runs from the first row to the last.
    if (top == 0 && bottom == grid.rowCount() - 1) {
        QStringList heads;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem* h = grid.horizontalHeaderItem(c);
            heads << (h != nullptr ? h->text() : QString());
        }
        lines << heads.join(QLatin1Char('\t'));
    }
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem* it = grid.item(r, c);
            cells << (it != nullptr ? it->text() : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    // Every line ends in a newline, the last one too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void InstallGridCopy(QTableWidget& grid) {
    auto* copy = new QShortcut(QKeySequence::Copy, &grid);
    // Fires while the grid or any child of it has focus. The shortcut is the grid's child, so it
    // goes away with the grid its lambda refers to.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QShortcut::activated, &grid, [&grid] {
        const QString text = GridSelectionText(grid);
        // An empty selection leaves the clipboard as it was.
        if (!text.isEmpty()) {
            QApplication::clipboard()->setText(text);
        }
    });
}

} // namespace kavelto::ui
