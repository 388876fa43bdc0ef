/*
 * Builds the modal "運土集計表" dialog: a five-column table of the plan's hauls, a bold total row, and
 * a label for the least-work comparison. Fill takes a snapshot of the haul rows from HaulTable
 * into FRows and writes them, then writes the totals in the row after them. A header click sorts
 * FRows with SortHaulRows and rewrites only the haul rows, so the total row keeps its place at the
 * end. SuperscriptText turns the heading markup into text with raised digits.
 */
#include "ui/haul/CalcOutCarryUnit.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteLength.h"
#include "ui/app/Guard.h"
#include "ui/haul/HaulGrid.h"

namespace kavelto::ui {

QString SuperscriptText(const QString& markup) {
    // Superscript forms of the digits 0–9.
    static const QString kRaised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString out;
    bool raised = false;
    // "%u" switches raising on and "%b" off, and both markers are dropped; "m%u3%b" gives "m" then
    // "³". A '%' before any other character is copied as it is.
    for (qsizetype i = 0; i < markup.size(); ++i) {
        if (markup[i] == QLatin1Char('%') && i + 1 < markup.size() &&
            (markup[i + 1] == QLatin1Char('u') || markup[i + 1] == QLatin1Char('b'))) {
            raised = markup[i + 1] == QLatin1Char('u');
            ++i;
            continue;
        }
        const QChar c = markup[i];
        // The index c − '0' is 0–9 only for ASCII digits; the < 128 test keeps other characters
        // that isDigit accepts out of kRaised.
        out += raised && c.isDigit() && c.unicode() < 128 ? kRaised[c.unicode() - '0'] : c;
    }
    return out;
}

TCalcOutCarryForm::TCalcOutCarryForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CalcOutCarryForm"));
    setWindowTitle(QStringLiteral("運土集計表"));

    FRootGrid = new QTableWidget(0, 5, this);
    FRootGrid->setObjectName(QStringLiteral("RootGrid"));
    FRootGrid->setAccessibleName(windowTitle());
    FRootGrid->setHorizontalHeaderLabels(
        {QStringLiteral("切土No"), QStringLiteral("盛土No"), QStringLiteral("距離(m)"),
         SuperscriptText(QStringLiteral("土量(m%u3%b)")), SuperscriptText(QStringLiteral("仕事量(m%u4%b)"))});
    FRootGrid->horizontalHeader()->setSectionsClickable(true);
    FRootGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The two block-number columns keep a fixed width while the other three share the rest.
    FRootGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    FRootGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    SetUpHaulTable(*FRootGrid);

    FOptimumLabel = new QLabel(this);
    FOptimumLabel->setObjectName(QStringLiteral("OptimumLabel"));
    FOptimumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FOptimumLabel->hide();

    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    FSpeedButton23 = box->button(QDialogButtonBox::Help);
    FSpeedButton23->setObjectName(QStringLiteral("SpeedButton23"));
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        if (FHelp) {
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcOutView4"));
        }
    });
    // Sorting on a header click runs through RunGuarded with the document's prompter, or none
    // without a document.
    connect(FRootGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr,
                   [this, c] { RootGridButtonClick(c); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FRootGrid, 1);
    layout->addWidget(FOptimumLabel);
    layout->addWidget(box);
    resize(560, 560);
}

void TCalcOutCarryForm::SetOptimumText(const QString& text) {
    FOptimumLabel->setText(text);
    FOptimumLabel->setVisible(!text.isEmpty());
}

void TCalcOutCarryForm::Fill() {
    // Without a document the table holds only the total row, with zero sums.
    THaulTable table = FInputData != nullptr ? HaulTable(*FInputData) : THaulTable{};
    FRows = std::move(table.Rows);
    FRootGrid->clearSpans();
    // One row more than the hauls, for the totals.
    FRootGrid->setRowCount(int(FRows.size()) + 1);
    ShowRows();
    // The total row's index equals the haul count: with 3 hauls, rows 0–2 hold hauls and row 3 the
    // totals.
    const int total = int(FRows.size());
    QTableWidgetItem* label = HaulTableCell("合計(平均)", Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    FRootGrid->setItem(total, 0, label);
    // Column 1 gets an empty cell under the span so that the bold loop below finds an item in
    // every column.
    FRootGrid->setItem(total, 1, HaulTableCell(""));
    FRootGrid->setSpan(total, 0, 1, 2);
    FRootGrid->setItem(total, 2,
                       HaulTableCell(table.Average ? FormatNumber("(%.3n)", *table.Average) : std::string()));
    FRootGrid->setItem(total, 3, HaulTableCell(FormatNumber("%.0n", table.SumVol)));
    FRootGrid->setItem(total, 4, HaulTableCell(FormatNumber("%.0n", table.SumWork)));
    for (int c = 0; c < 5; ++c) {
        FRootGrid->item(total, c)->setFont(bold);
    }
    FRootGrid->scrollToTop();
    // How far the plan is from the least possible work for the same volumes and routes.
    SetOptimumText(FInputData != nullptr ? QString::fromStdString(FInputData->HaulLeastWorkText())
                                         : QString());
}

void TCalcOutCarryForm::ShowRows() {
    for (int r = 0; r < int(FRows.size()); ++r) {
        const TCarrySoilData& h = *FRows[std::size_t(r)].Haul;
        FRootGrid->setItem(r, 0, HaulTableCell(HaulBlockLabel(h.CNo)));
        FRootGrid->setItem(r, 1, HaulTableCell(HaulBlockLabel(h.BNo)));
        // A route bent after the calculation of its distance shows its drawn length beside it.
        QTableWidgetItem* distance = HaulTableCell(FormatNumber("%.3n", h.Lng) + DrawnLengthNote(h));
        distance->setToolTip(distance->text());
        FRootGrid->setItem(r, 2, distance);
        FRootGrid->setItem(r, 3, HaulTableCell(FormatNumber("%.0n", h.Vol[0])));
        // Work comes from the table row, not from the haul record.
        FRootGrid->setItem(r, 4, HaulTableCell(FormatNumber("%.0n", FRows[std::size_t(r)].Work)));
    }
}

void TCalcOutCarryForm::Execute() {
    Fill();
    exec();
}

void TCalcOutCarryForm::RootGridButtonClick(int column) {
    // Only rows 0 to FRows.size() − 1 are rewritten, so the total row stays last and its spans and
    // bold font are kept.
    SortHaulRows(FRows, column);
    ShowRows();
}

} // namespace kavelto::ui
