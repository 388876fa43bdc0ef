/*
 * Runs the CSV import in order: pick a file, parse it against the column layout built from the
 * document, show the rows in a read-only preview, and on OK write them into the document and
 * report the result through the document's prompter. TCsvPreviewModel holds only what the preview
 * needs (layout, parsed rows, source line numbers), and the form passes those same rows and line
 * numbers to the import. SetInputData must come before Execute, because the layout and the import
 * both depend on the bound document.
 */
#include "ui/entry/CSVInputUnit.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/BusyCursor.h"
#include "ui/entry/EntryGrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kavelto::ui {

namespace {

constexpr const char* kOpenTitle = "取り込むＣＳＶファイルを指定してください。";
constexpr const char* kOpenFilter = "CSVファイル|*.csv|テキストファイル|*.txt|全てのファイル|*.*";
constexpr int kFixedColumns = 2; // X and Y

} // namespace

void TCsvPreviewModel::SetLayout(const TCsvLayout& layout) {
    // A layout change can change the column count and titles, so the model is reset rather than
    // signalling single cells, and attached views re-query everything.
    beginResetModel();
    FLayout = layout;
    endResetModel();
}

void TCsvPreviewModel::SetRows(std::vector<TCsvFields> rows, TCsvLineNumbers lines) {
    beginResetModel();
    FRows = std::move(rows);
    FLines = std::move(lines);
    endResetModel();
}

int TCsvPreviewModel::rowCount(const QModelIndex& parent) const {
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TCsvPreviewModel::columnCount(const QModelIndex& parent) const {
    // The column count comes from the layout, not the rows. A shorter row shows blanks (see
    // DisplayRole below), and fields past ColCount are not shown.
    return parent.isValid() ? 0 : FLayout.ColCount;
}

QVariant TCsvPreviewModel::data(const QModelIndex& index, int role) const {
    // A row past the end gives an empty QVariant for every role.
    if (!index.isValid() || std::size_t(index.row()) >= FRows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const TCsvFields& row = FRows[std::size_t(index.row())];
        return std::size_t(index.column()) < row.size() ? Q(row[std::size_t(index.column())]) : QString();
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Only the first two columns (X and Y) get the button colour; the others keep the view's
        // default background.
        if (index.column() < kFixedColumns)
            return QApplication::palette().color(QPalette::Button);
        return {};
    default:
        return {};
    }
}

QVariant TCsvPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return Q(FLayout.ColumnTitle(section));
    // Row headers are 1-based (row 0 shows 1), even though the form hides them.
    return section + 1;
}

TCSVInputForm::TCSVInputForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("CSV読み込み"));
    resize(760, 480);
    auto* root = new QVBoxLayout(this);
    FModel = new TCsvPreviewModel(this);
    FGrid = new QTableView(this);
    FGrid->setObjectName(QStringLiteral("CSVGrid"));
    FGrid->setAccessibleName(QStringLiteral("CSVの内容"));
    FGrid->setModel(FModel);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows carry no numbers: X and Y, the first two columns, name them.
    FGrid->verticalHeader()->hide();
    // Rows keep a fixed 22 px height and the user cannot resize them.
    FGrid->verticalHeader()->setDefaultSectionSize(22);
    FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FGrid->horizontalHeader()->setDefaultSectionSize(80);
    root->addWidget(FGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    root->addLayout(buttons);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCSVInputForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    if (FInputData)
        FLayout = MakeCsvLayout(*FInputData);
    SetGridTitle();
}

void TCSVInputForm::SetGridTitle() {
    FModel->SetLayout(FLayout);
    // The rows are dropped so that rows from an earlier file never appear under new titles; the
    // line numbers are cleared with them.
    FModel->SetRows({});
}

void TCSVInputForm::LoadCSVFile(const QString& fileName) {
    TBusyCursor busy;
    TCsvLineNumbers lines;
    // The name is passed as UTF-8. The parser fills `lines` with the file line of each row, and
    // the import uses them in its report.
    std::vector<TCsvFields> rows = LoadCsvFile(fileName.toStdString(), FLayout, &lines);
    FModel->SetRows(std::move(rows), std::move(lines));
}

TCsvImportResult TCSVInputForm::ImportGridData() {
    if (!FInputData)
        return {};
    return kavelto::ImportGridData(*FInputData, FLayout, FModel->Rows(), &FModel->Lines());
}

QString TCSVInputForm::PickFile() {
    // An injected picker replaces the Qt dialog entirely.
    if (FPickFile)
        return FPickFile();
    QFileDialog dialog(parentWidget(), QString::fromUtf8(kOpenTitle));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(EntryNameFilters(QString::fromUtf8(kOpenFilter)));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // Cancel or an empty selection returns an empty string, which Execute treats as giving up
    // before anything is loaded.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool TCSVInputForm::Execute() {
    const QString file = PickFile();
    if (file.isEmpty())
        return false;
    LoadCSVFile(file);
    // An injected runner replaces the modal exec(), so the preview can be confirmed without
    // showing the dialog.
    const bool ok = FRunPreview ? FRunPreview() : exec() == QDialog::Accepted;
    if (!ok)
        return false;
    const TCsvImportResult result = ImportGridData();
    if (FInputData)
        FInputData->Prompter().Notify(CsvImportReport(result), "CSV読み込み",
                                      result.Unreadable > 0 ? TMsgIcon::Warning : TMsgIcon::Information);
    return true;
}

} // namespace kavelto::ui
