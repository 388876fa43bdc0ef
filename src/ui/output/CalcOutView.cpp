/*
 * Shows the project's volume summary table in a fixed-size modal dialog and runs its three action
 * buttons. SetInputData stores the project and copies its totals into FCalcOut, and Execute builds
 * the grid from that copy before showing the dialog. Each button's work goes through Guard, which
 * passes it to RunGuarded with the project's prompter, or with null when there is no project.
 * AdjustRates recalculates the project and refreshes both FCalcOut and the grid after every
 * applied adjustment, so the screen and the CSV export read the same copy. Test hooks, when set,
 * replace the save picker and the rate dialog.
 */
#include "ui/output/CalcOutView.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/output/CsvExport.h"
#include "core/output/ResultTables.h"
#include "ui/app/AppSetup.h"
#include "ui/app/Guard.h"
#include "ui/output/CalcOutDetailUnit.h"
#include "ui/output/TableLook.h"
#include "ui/volumes/RateCalcUnit.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavelto::ui {

namespace {

// BuildGrid also uses this height to size the grid so that every row shows without scrolling.
constexpr int kRowHeight = 24;

} // namespace

TCalcOutForm::TCalcOutForm(QWidget* parent) : QDialog(parent), FSaveDialog(this) {
    setObjectName(QStringLiteral("CalcOutForm"));
    setWindowTitle(QStringLiteral("計算結果"));

    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setAccessibleName(QStringLiteral("土量集計表"));
    SetUpResultGrid(*FGrid);
    // These are only the starting widths; BuildGrid widens any column whose heading text would not
    // fit.
    FGrid->setColumnCount(int(kSummaryColumnWidths.size()));
    for (std::size_t c = 0; c < kSummaryColumnWidths.size(); ++c)
        FGrid->setColumnWidth(int(c), kSummaryColumnWidths[c]);
    FGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // No scroll bars are needed, because BuildGrid fixes the grid's size to fit all rows and
    // columns.
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    FCsvButton = new QPushButton(QStringLiteral("CSV出力"), this);
    FCsvButton->setObjectName(QStringLiteral("CsvButton"));
    FDetailButton = new QPushButton(QStringLiteral("詳細"), this);
    FDetailButton->setObjectName(QStringLiteral("DetailButton"));
    FRateButton = new QPushButton(QStringLiteral("変化率調整計算"), this);
    FRateButton->setObjectName(QStringLiteral("RateButton"));
    // Not auto-default, so pressing Enter in the dialog triggers none of these three actions.
    for (QPushButton* b : {FCsvButton, FDetailButton, FRateButton})
        b->setAutoDefault(false);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help does nothing until SetHelp supplies a callback, which receives a topic and a context
    // string.
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        if (FHelp)
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcOutView1"));
    });
    // All three handlers go through Guard, so their work runs inside RunGuarded with the project's
    // prompter.
    connect(FCsvButton, &QPushButton::clicked, this, [this] { Guard([this] { ExportCsv(); }); });
    connect(FDetailButton, &QPushButton::clicked, this, [this] { Guard([this] { ShowDetail(); }); });
    connect(FRateButton, &QPushButton::clicked, this, [this] { Guard([this] { AdjustRates(); }); });

    auto* actions = new QHBoxLayout;
    actions->addWidget(FCsvButton);
    actions->addWidget(FDetailButton);
    actions->addWidget(FRateButton);
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrid);
    layout->addLayout(actions);
    layout->addWidget(box);
    // The dialog follows the fixed size that BuildGrid gives the grid.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TCalcOutForm::~TCalcOutForm() = default;

void TCalcOutForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    // A null project resets the totals to a default TGridCalcData.
    FCalcOut = doc ? doc->GetCalcSumVolume() : TGridCalcData{};
}

int TCalcOutForm::Execute() {
    // The grid is rebuilt on every showing, from the copy last taken by SetInputData or
    // AdjustRates.
    BuildGrid();
    return exec();
}

void TCalcOutForm::BuildGrid() {
    // clearContents keeps the columns. With no project the grid drops to zero rows.
    FGrid->clearContents();
    if (!FInputData) {
        FGrid->setRowCount(0);
        return;
    }
    TSummaryTable table = BuildSummaryTable(*FInputData, FCalcOut);
    // The volume columns name their unit on screen; the export keeps its headings.
    for (std::size_t c : {std::size_t(1), std::size_t(3)})
        table.Rows[0][c].Text += "(m³)";
    FGrid->setRowCount(int(table.Rows.size()));
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < table.Rows[r].size(); ++c)
            SetCell(*FGrid, int(r), int(c), table.Rows[r][c]);
    // The width counts the frame on both sides plus every column. A column widens to its heading
    // text plus 6 pixels: a base width of 80 with a 90-pixel heading becomes 96.
    int width = 2 * FGrid->frameWidth();
    for (std::size_t c = 0; c < kSummaryColumnWidths.size(); ++c) {
        const int heading = TableTextWidth(*FGrid, QString::fromStdString(table.Rows[0][c].Text));
        const int w = std::max(kSummaryColumnWidths[c], heading + 6);
        FGrid->setColumnWidth(int(c), w);
        width += w;
    }
    // The height is the two frames plus rows × 24. For example, 10 rows with a 1-pixel frame give
    // 242.
    FGrid->setFixedSize(width, 2 * FGrid->frameWidth() + FGrid->rowCount() * kRowHeight);
}

void TCalcOutForm::ExportCsv() {
    if (!FInputData)
        return;
    // The test hook takes precedence over the reused save picker. An empty path means cancelled,
    // and nothing is written.
    const QString path = FAskCsvPath ? FAskCsvPath() : FSaveDialog.Ask();
    if (path.isEmpty())
        return;
    // The table is rebuilt here without the on-screen unit suffixes. encodeName turns the path
    // into the local file-name encoding.
    WriteCsvFile(QFile::encodeName(path).toStdString(),
                 SummaryCsvLines(BuildSummaryTable(*FInputData, FCalcOut)));
}

void TCalcOutForm::ShowDetail() {
    // This needs both a form set through SetDetailForm and a project; otherwise nothing happens.
    if (!FDetailForm || !FInputData)
        return;
    FDetailForm->SetInputData(FInputData);
    FDetailForm->Execute();
}

int TCalcOutForm::RunRateDialog(TInputData& doc) {
    // The test hook comes first. Without a rate form the result is Cancelled, which ends
    // AdjustRates' loop.
    if (FRateAdjuster)
        return FRateAdjuster(doc);
    if (!FRateForm)
        return TTargetRateCalcForm::Cancelled;
    FRateForm->SetInputData(&doc);
    return FRateForm->Execute();
}

void TCalcOutForm::AdjustRates() {
    if (!FInputData)
        return;
    int result = TTargetRateCalcForm::Cancelled;
    // A positive result means rates were applied, so the project is recalculated and redrawn. A
    // result equal to Reopen shows the dialog again; any other result ends the loop.
    do {
        result = RunRateDialog(*FInputData);
        if (result > 0) {
            // Calcrate must run before GetCalcSumVolume, or the copied totals would predate the
            // new rates.
            FInputData->Calcrate();
            FCalcOut = FInputData->GetCalcSumVolume();
            // The whole table: the rate column shows the new rates too.
            BuildGrid();
        }
    } while (result == TTargetRateCalcForm::Reopen);
}

void TCalcOutForm::Guard(const std::function<void()>& body) {
    // With no project, RunGuarded receives a null prompter.
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

} // namespace kavelto::ui
