#pragma once

#include "core/entry/MeshEntry.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class QPushButton;
class QStackedWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavelto {
class IProgress;
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TCSVInputForm;
class TEntryGrid;

// The point list of the mesh editor: one row per live point, each row
// remembering the point's Index; columns by the project's settings.
class TMeshListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetColumns(std::vector<TMeshListColumn> columns);
    const std::vector<TMeshListColumn>& Columns() const { return FColumns; }
    // Replaces every row at once.
    void SetRows(std::vector<TGridData> rows);
    void Clear() { SetRows({}); }
    // Refills the row that remembers data.Index, or appends one.
    void UpdateRow(const TGridData& data);
    // Removes the row that remembers this Index; false when there is none.
    bool RemoveIndex(std::int32_t index);
    // Sorts by a column, ascending (tolerant comparison of real values).
    void SortByColumn(int column);

    const TGridData& Row(int row) const { return FRows[std::size_t(row)]; }
    // The row that remembers this Index, or -1.
    int RowOfIndex(std::int32_t index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void Reindex();

    std::vector<TMeshListColumn> FColumns;
    std::vector<TGridData> FRows;
    std::unordered_map<std::int32_t, int> FRowOfIndex;
};

// "メッシュデータ編集": the engineer types points one at a time into the input
// row, browses them grouped by X or by Y, deletes them, exports them as CSV
// and imports CSV files. Modeless, a tool window that stays over the window
// that owns it; freed when closed.
class TMeshInputForm : public QWidget {
    Q_OBJECT

public:
    // Node kinds of the trees.
    enum TNodeKind : int { NodeRoot = 0, NodeX = 1, NodeY = 2 };

    explicit TMeshInputForm(QWidget* parent = nullptr);
    ~TMeshInputForm() override;

    // Binds the editor to a document and rebuilds everything.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }

    // The progress window shown while the trees are built (window may be nullptr).
    void SetProgress(IProgress* progress, QWidget* window) {
        FProgress = progress;
        FProgressWindow = window;
    }
    // The CSV import dialog that "CSV入力" opens; without one the button is off.
    void SetCsvInput(TCSVInputForm* form);
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }
    // What "印刷" does with the document (the printed mesh data list); without it the
    // button is off.
    void SetPrintOut(std::function<void(TInputData&)> print);
    // Where "CSV出力" writes; tests answer it. Default: a Qt save dialog.
    void SetSavePicker(std::function<QString()> pick) { FPickSave = std::move(pick); }
    // Errors of the document: shown in the program's error box.
    void ShowError(const std::string& message);

    // --- the editor's operations -------------------------------------------------
    void Rebuild();
    void TreeClick(QTreeWidgetItem* node);
    void ShowPage(bool xPage);
    void SelectListRow(int row);
    // The lookup done when the cursor leaves ＹNo for another open cell.
    void LookupTypedPoint();
    void Register();
    void Delete();
    void CsvInput();
    void CsvOutput();
    // Prints the mesh data through the report engine (the button stays off without it).
    void InputPrintOut();
    // Enter in the input row: the next open column, or the next control after the last.
    void InputEnter();

    std::int32_t InputIndex() const { return FInputIndex; }
    QString InputText(int col) const;
    void SetInputText(int col, const QString& text);

    TEntryGrid* StringGrid1() const { return FStringGrid1; }
    QTreeWidget* TreeViewX() const { return FTreeViewX; }
    QTreeWidget* TreeViewY() const { return FTreeViewY; }
    QTreeWidgetItem* XTopNode() const { return FXTopNode; }
    QTreeWidgetItem* YTopNode() const { return FYTopNode; }
    QTreeView* ListView1() const { return FListView1; }
    TMeshListModel* ListModel() const { return FListModel; }
    bool XPageShown() const { return FXPage; }
    QPushButton* RegisterButton() const { return FRegisterButton; }
    QPushButton* DeleteButton() const { return FDeleteButton; }
    QPushButton* CsvInputButton() const { return FCsvInputButton; }
    QPushButton* PrintButton() const { return FPrintButton; }
    QPushButton* CsvOutputButton() const { return FCsvOutputButton; }
    QPushButton* XPageButton() const { return FXPageButton; }
    QPushButton* YPageButton() const { return FYPageButton; }
    int MinWidth() const { return FMinWidth; }

signals:
    // A CSV import replaced points wholesale and the editor has rebuilt itself.
    void MeshImported();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupInputGrid();
    void ClearInputRow();
    void ForgetListChoice();
    TMeshInputRow InputRow() const;
    void FillInputRow(const TGridData& data);
    void InsertGroups(const TGridData& data);
    void AddGroup(bool xTree, std::int32_t key, const TGridData& data);
    void ClearTrees();
    bool PassesFilter(const TGridData& data) const;
    void SortListByPage();
    void InputCellChanged(int row, int col, int prevRow, int prevCol);
    void ClampSection(int section, int newSize);

    TInputData* FInputData = nullptr;
    IProgress* FProgress = nullptr;
    QPointer<QWidget> FProgressWindow;
    QPointer<TCSVInputForm> FCsvInput;
    std::function<void(const QString&, const QString&)> FHelp;
    std::function<QString()> FPickSave;
    std::function<void(TInputData&)> FPrintOut;

    std::int32_t FFilterX = 0;
    std::int32_t FFilterY = 0;
    std::int32_t FFilterC = NodeRoot;
    std::int32_t FInputIndex = 0;
    int FMinWidth = 0;
    bool FXPage = false;

    TEntryGrid* FStringGrid1;
    QPushButton* FRegisterButton;
    QPushButton* FDeleteButton;
    QPushButton* FCsvInputButton;
    QPushButton* FPrintButton;
    QPushButton* FCsvOutputButton;
    QPushButton* FHelpButton;
    QPushButton* FXPageButton;
    QPushButton* FYPageButton;
    QStackedWidget* FPages;
    QTreeWidget* FTreeViewX;
    QTreeWidget* FTreeViewY;
    QTreeWidgetItem* FXTopNode = nullptr;
    QTreeWidgetItem* FYTopNode = nullptr;
    // Group nodes by their X (X tree) and Y (Y tree): found without walking the tree.
    std::map<std::int32_t, QTreeWidgetItem*> FXGroups;
    std::map<std::int32_t, QTreeWidgetItem*> FYGroups;
    QTreeView* FListView1;
    TMeshListModel* FListModel;
};

} // namespace kavelto::ui
