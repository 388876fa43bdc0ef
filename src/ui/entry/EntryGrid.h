#pragma once

// Pieces shared by the data-entry windows: grids whose cells are drawn by
// their role (fixed, editable, closed) as the engineers know them from the
// program's string grids, and small text helpers.

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <string>

#include "core/entry/BaseInput.h"

class QEvent;

namespace kavelto::ui {

// Return or Enter pressed without modifiers: the key that takes an entry grid to its next cell.
bool IsPlainEnterKey(const QEvent* event);

// The role of a grid cell, kept in the item under kCellRole.
enum class TCellKind : int { Fixed = 0, Editable = 1, Closed = 2 };
inline constexpr int kCellRole = Qt::UserRole + 1;

// A table drawn like a string grid: the first rows and columns are fixed
// cells (button face), editable cells are white, closed cells grey with grey
// text. The Qt headers are hidden; the fixed cells are ordinary items.
class TEntryGrid : public QTableWidget {
    Q_OBJECT

public:
    TEntryGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int FixedRows() const { return FFixedRows; }
    int FixedCols() const { return FFixedCols; }

    // Text of a cell ("" for a cell without item).
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    // Marks a cell fixed, editable or closed; only editable cells can be selected and edited.
    void SetCellKind(int row, int col, TCellKind kind);
    TCellKind CellKind(int row, int col) const;
    void SetCellAlignment(int row, int col, Qt::Alignment alignment);

    // Vertical inset of the text (the mesh editor's input cells use 2 pixels).
    void SetTextInset(int horizontal, int vertical);
    int HorizontalInset() const { return FInsetH; }
    int VerticalInset() const { return FInsetV; }
    // Draws a sunken edge around non-fixed cells.
    void SetSunkenCells(bool sunken) { FSunken = sunken; }
    bool SunkenCells() const { return FSunken; }
    // Header texts wrap over their lines.
    void SetWrapFixedText(bool wrap) { FWrapFixed = wrap; }
    bool WrapFixedText() const { return FWrapFixed; }

    // Makes the grid exactly as large as its cells.
    void FitToCells();

    // The cell being edited, if any, writes its text back.
    void CommitEditor();
    // Enter: the cell being edited writes its text back and the next editable cell after the
    // current one (after the last cell when none is current) becomes current. The step tells
    // whether there was one and whether the search went past the last row.
    TCellStep StepToNextEditableCell();
    // Editors of cells report their keys to `filter` as well (the windows
    // see Enter before the editor does).
    void SetEditorEventFilter(QObject* filter) { FEditorFilter = filter; }
    QObject* EditorEventFilter() const { return FEditorFilter; }
    // The editor open on a cell, or nullptr.
    QWidget* ActiveEditor() const;

private:
    int FFixedRows;
    int FFixedCols;
    int FInsetH = 4;
    int FInsetV = 0;
    bool FSunken = false;
    bool FWrapFixed = false;
    QObject* FEditorFilter = nullptr;
};

class TEntryCellDelegate : public QStyledItemDelegate {
public:
    explicit TEntryCellDelegate(TEntryGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    QWidget* Editor() const { return FEditor; }

private:
    TEntryGrid* FGrid;
    mutable QPointer<QWidget> FEditor;
};

inline QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
inline std::string S(const QString& text) {
    return text.toStdString();
}
// The program's texts break lines with CR LF; Qt wants LF alone.
QString LfText(const std::string& utf8);

// Qt name filters from "description|patterns|description|patterns".
QStringList EntryNameFilters(const QString& filter);

} // namespace kavelto::ui
