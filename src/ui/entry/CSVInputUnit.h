#pragma once

#include "core/entry/CsvImport.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QTableView;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// The rows of a CSV file under the titles of the project's column layout;
// the first two columns (X and Y) look like fixed columns.
class TCsvPreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetLayout(const TCsvLayout& layout);
    // lines: the file line of each row, for the import's report.
    void SetRows(std::vector<TCsvFields> rows, TCsvLineNumbers lines = {});
    const std::vector<TCsvFields>& Rows() const { return FRows; }
    const TCsvLineNumbers& Lines() const { return FLines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TCsvLayout FLayout;
    std::vector<TCsvFields> FRows;
    TCsvLineNumbers FLines;
};

// "CSV読み込み": picks a CSV file, shows its rows under the column titles that
// the project's settings give, and on OK writes them into the project.
class TCSVInputForm : public QDialog {
    Q_OBJECT

public:
    explicit TCSVInputForm(QWidget* parent = nullptr);

    // Binds the dialog to a document and lays out the columns for its settings.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }
    // The file picker; tests answer it. Default: a Qt file dialog.
    void SetFilePicker(std::function<QString()> pick) { FPickFile = std::move(pick); }
    // Modal preview; nullptr: the dialog's own exec().
    void SetPreviewRunner(std::function<bool()> run) { FRunPreview = std::move(run); }

    // File, preview, import; then tells how many points were read ("%d 点を読み込みました。")
    // and how many values could not be read. True when the user confirmed and the rows were
    // imported.
    bool Execute();
    // The title row of the preview from the column layout.
    void SetGridTitle();
    // Fills the preview from a file; a file that cannot be read raises the read error.
    void LoadCSVFile(const QString& fileName);
    // Writes every preview row into the document.
    TCsvImportResult ImportGridData();

    const TCsvLayout& Layout() const { return FLayout; }
    TCsvPreviewModel* Model() const { return FModel; }
    QTableView* CSVGrid() const { return FGrid; }
    QPushButton* OkButton() const { return FOk; }

private:
    QString PickFile();

    TInputData* FInputData = nullptr;
    TCsvLayout FLayout;
    std::function<QString()> FPickFile;
    std::function<bool()> FRunPreview;
    TCsvPreviewModel* FModel;
    QTableView* FGrid;
    QPushButton* FOk;
    QPushButton* FCancel;
};

} // namespace kavelto::ui
