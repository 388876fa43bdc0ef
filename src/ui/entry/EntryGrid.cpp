/*
 * Provides the entry grid used by the input dialogs: a QTableWidget whose leading rows and columns
 * act as fixed headers, and whose every cell carries a kind (Fixed, Editable, Closed) stored in
 * item data under kCellRole. SetCellKind writes that kind together with the item flags. The
 * delegate reads it back to paint each kind differently and remembers the editor it last created,
 * so the grid can commit it and step to the next editable cell. Free helpers recognise a plain
 * Enter key, normalise CRLF text and turn "label|patterns|…" filter strings into Qt name filters.
 */
#include "ui/entry/EntryGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace kavelto::ui {

// Returns true only for Return or Enter pressed with no modifier at all; any held modifier makes
// it false.
bool IsPlainEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           key->modifiers() == Qt::NoModifier;
}

TEntryGrid::TEntryGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(rows, cols, parent), FFixedRows(fixedRows), FFixedCols(fixedCols) {
    // The Qt headers are hidden because the fixed rows and columns are ordinary cells painted as
    // headers.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TEntryCellDelegate(this));
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem;
            setItem(r, c, item);
            // A cell is Fixed if it lies in the first fixedRows rows or the first fixedCols
            // columns. With fixedRows=1 and fixedCols=1, cells (0,2) and (2,0) are Fixed and cell
            // (1,1) is Editable.
            SetCellKind(r, c, (r < fixedRows || c < fixedCols) ? TCellKind::Fixed : TCellKind::Editable);
        }
}

QString TEntryGrid::CellText(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    // A cell outside the grid reads as an empty string.
    return it ? it->text() : QString();
}

void TEntryGrid::SetCellText(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = item(row, col))
        it->setText(text);
}

void TEntryGrid::SetCellKind(int row, int col, TCellKind kind) {
    QTableWidgetItem* it = item(row, col);
    if (!it)
        return;
    it->setData(kCellRole, int(kind));
    // Fixed and Closed cells get no flags, so they cannot be selected, focused or edited. Only the
    // stored kind tells them apart when painting.
    it->setFlags(kind == TCellKind::Editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                             : Qt::NoItemFlags);
    // The kind decides the colours, so the viewport is repainted right away.
    viewport()->update();
}

TCellKind TEntryGrid::CellKind(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    // A missing item counts as Closed.
    return it ? TCellKind(it->data(kCellRole).toInt()) : TCellKind::Closed;
}

void TEntryGrid::SetCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = item(row, col))
        it->setTextAlignment(alignment);
}

// These insets shrink the text rectangle on both sides in the delegate's paint.
void TEntryGrid::SetTextInset(int horizontal, int vertical) {
    FInsetH = horizontal;
    FInsetV = vertical;
}

void TEntryGrid::FitToCells() {
    // The size is the sum of all column widths and row heights plus the frame on each side; with
    // three 80 px columns and a 1 px frame the width is 242. Call this after the sizes are set,
    // because later changes are not tracked.
    int w = 2 * frameWidth();
    int h = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c)
        w += columnWidth(c);
    for (int r = 0; r < rowCount(); ++r)
        h += rowHeight(r);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars are turned off because the fixed size already shows every cell.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedSize(w, h);
}

QWidget* TEntryGrid::ActiveEditor() const {
    auto* d = static_cast<TEntryCellDelegate*>(itemDelegate());
    // The remembered editor only counts while the view is editing, since it may have been closed
    // already.
    return state() == QAbstractItemView::EditingState ? d->Editor() : nullptr;
}

void TEntryGrid::CommitEditor() {
    if (QWidget* editor = ActiveEditor()) {
        // The text is committed before the editor closes, so the typed value reaches the item.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

TCellStep TEntryGrid::StepToNextEditableCell() {
    // The pending edit is committed before moving, so leaving a cell never loses it.
    CommitEditor();
    const QModelIndex cur = currentIndex();
    // With no current cell the search starts from the last column and row. Note the (col, row)
    // order of the arguments and the predicate against CellKind's (row, col).
    const int col = cur.isValid() ? cur.column() : columnCount() - 1;
    const int row = cur.isValid() ? cur.row() : rowCount() - 1;
    const TCellStep step =
        NextEditableCell(col, row, columnCount(), rowCount(), FFixedCols, FFixedRows,
                         [this](int c, int r) { return CellKind(r, c) == TCellKind::Editable; });
    // The current cell moves only when an editable cell was found; otherwise it stays where it is.
    if (step.Found)
        setCurrentCell(step.Row, step.Col);
    return step;
}

TEntryCellDelegate::TEntryCellDelegate(TEntryGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

QWidget* TEntryCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) &
                           Qt::AlignHorizontal_Mask);
    // The grid's editor filter goes on every new editor, so keys typed while editing reach it.
    if (editor && FGrid->EditorEventFilter())
        editor->installEventFilter(FGrid->EditorEventFilter());
    FEditor = editor;
    return editor;
}

void TEntryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto kind = TCellKind(index.data(kCellRole).toInt());
    const QPalette& pal = option.palette;
    // The highlight applies only to editable cells; selection state on other kinds is ignored.
    const bool selected = kind == TCellKind::Editable && (option.state & QStyle::State_Selected);
    QColor back;
    QColor text;
    switch (kind) {
    case TCellKind::Fixed:
        back = pal.color(QPalette::Active, QPalette::Button);
        text = pal.color(QPalette::Active, QPalette::ButtonText);
        break;
    case TCellKind::Editable:
        back = selected ? pal.color(QPalette::Active, QPalette::Highlight)
                        : pal.color(QPalette::Active, QPalette::Base);
        text = selected ? pal.color(QPalette::Active, QPalette::HighlightedText)
                        : pal.color(QPalette::Active, QPalette::Text);
        break;
    case TCellKind::Closed:
        back = pal.color(QPalette::Active, QPalette::Button);
        text = QColor(128, 128, 128);
        break;
    }
    painter->save();
    painter->fillRect(option.rect, back);
    // Fixed cells get a raised bevel (light top and left, mid bottom and right). Sunken cells
    // reverse the colours on a rectangle 1 px smaller, so the bottom and right lines stay inside
    // the cell.
    if (kind == TCellKind::Fixed) {
        painter->setPen(pal.color(QPalette::Active, QPalette::Light));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        painter->setPen(pal.color(QPalette::Active, QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    } else if (FGrid->SunkenCells()) {
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->setPen(pal.color(QPalette::Active, QPalette::Mid));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->setPen(pal.color(QPalette::Active, QPalette::Light));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
    }
    const QRect textRect = option.rect.adjusted(FGrid->HorizontalInset(), FGrid->VerticalInset(),
                                                -FGrid->HorizontalInset(), -FGrid->VerticalInset());
    QVariant align = index.data(Qt::TextAlignmentRole);
    // Cells with no alignment set draw left-aligned and vertically centred.
    Qt::Alignment a = align.isValid() ? Qt::Alignment(align.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
    int flags = int(a);
    // Only fixed cells can wrap, and only when the grid asks for it; all other text stays on one
    // line.
    if (kind == TCellKind::Fixed && FGrid->WrapFixedText())
        flags |= Qt::TextWordWrap;
    else
        flags |= Qt::TextSingleLine;
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(textRect, flags, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// Only CRLF pairs become LF; a lone CR is left as it is.
QString LfText(const std::string& utf8) {
    QString s = QString::fromStdString(utf8);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// "CSVファイル|*.csv|全てのファイル|*.*" becomes "CSVファイル (*.csv)" and "全てのファイル (*)". Patterns within an
// entry are split on ';' and joined with spaces.
QStringList EntryNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Stepping by pairs drops a trailing label that has no pattern after it.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

} // namespace kavelto::ui
