/*
 * Runs the "距離集計" window, a table of route lengths between cut and fill blocks taken from
 * RouteTableRows. Fill writes one row per pair, joins the cut column of each cut's consecutive
 * rows into one span, and stores both block numbers on every column-0 cell. Choosing a row calls
 * the plan view's CarryLineDraw for the row chosen before, when there is one, and then for the new
 * row. FFirstFlg and FSelectedRow record whether a route is drawn and for which row.
 * ClearHighlight clears the overlay's route marks; it runs on every refill and on every hide that
 * is not spontaneous.
 */
#include "ui/haul/CalcOutRootUnit.h"

#include <vector>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulTables.h"
#include "core/haul/RouteLength.h"
#include "ui/app/Guard.h"
#include "ui/app/ToolWindow.h"
#include "ui/display/FeedbackOverlay.h"
#include "ui/display/ViewUnit.h"
#include "ui/haul/HaulGrid.h"

namespace kavelto::ui {

namespace {

// The blocks of a row, kept with the row: the labels of the adjustment point carry no number.
constexpr int kCutRole = Qt::UserRole + 1;
constexpr int kFillRole = Qt::UserRole + 2;

} // namespace

TCalcOutRootForm::TCalcOutRootForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CalcOutRootForm"));
    setWindowTitle(QStringLiteral("距離集計"));
    MarkWindowRole(this, QAccessible::Window);

    FRootGrid = new QTableWidget(0, 3, this);
    FRootGrid->setObjectName(QStringLiteral("RootGrid"));
    FRootGrid->setAccessibleName(windowTitle());
    FRootGrid->setHorizontalHeaderLabels(
        {QStringLiteral("切土No"), QStringLiteral("盛土No"), QStringLiteral("距離(m)")});
    // Headers do not sort: the cut spans depend on the row order RouteTableRows gives.
    FRootGrid->horizontalHeader()->setSectionsClickable(false);
    FRootGrid->horizontalHeader()->setStretchLastSection(true);
    FRootGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FRootGrid->setMinimumWidth(2 * kHaulBlockColumnWidth + 120);
    SetUpHaulTable(*FRootGrid);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    FSpeedButton23 = box->button(QDialogButtonBox::Help);
    FSpeedButton23->setObjectName(QStringLiteral("SpeedButton23"));
    connect(box, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        if (FHelp) {
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcOutView3"));
        }
    });
    // Row −1, from clearing the current cell in Fill, draws nothing.
    connect(FRootGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!FNotEvent && row >= 0) {
            RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr,
                       [this, row] { RootGridSelectCell(row); });
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FRootGrid, 1);
    layout->addWidget(box);
    resize(300, 520);
}

void TCalcOutRootForm::Fill() {
    // Keeps the row-count and current-cell changes below from drawing routes.
    FNotEvent = true;
    // The highlighted route belongs to the row chosen before; the new rows start with none
    // chosen, so none stays on the plan.
    ClearHighlight();
    FRootGrid->clearSpans();
    // Dropping to zero rows first removes the old items and cells before the new count is set.
    FRootGrid->setRowCount(0);
    const std::vector<TRouteTableRow> rows =
        FInputData != nullptr ? RouteTableRows(*FInputData) : std::vector<TRouteTableRow>{};
    FRootGrid->setRowCount(int(rows.size()));
    int first = 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        const TRouteTableRow& row = rows[std::size_t(r)];
        // Every row holds its cut's label, so a copied row is complete; on screen the rows of
        // one cut share one cell.
        QTableWidgetItem* cut = HaulTableCell(HaulBlockLabel(row.CNo));
        cut->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
        cut->setData(kCutRole, row.CNo);
        // DrawRoute reads the pair from this cell, which exists on every row even where a span
        // hides it.
        cut->setData(kFillRole, row.BNo);
        FRootGrid->setItem(r, 0, cut);
        FRootGrid->setItem(r, 1, HaulTableCell(HaulBlockLabel(row.BNo)));
        // Reached only with a bound document: without one the rows are empty and the loop body
        // never runs.
        const std::optional<TCarrySoilData> route = FInputData->GetRouteData(row.CNo, row.BNo);
        QTableWidgetItem* distance =
            HaulTableCell(FormatNumber("%.3n", row.Lng) + (route ? DrawnLengthNote(*route) : ""));
        distance->setToolTip(distance->text());
        FRootGrid->setItem(r, 2, distance);
        // For a cut on rows 0–2 followed by a new cut on row 3, first stays 0 and, at r = 2, the
        // span covers 3 rows. A cut with a single row gets no span.
        if (row.FirstOfCut) {
            first = r;
        } else if (r + 1 == int(rows.size()) || rows[std::size_t(r) + 1].FirstOfCut) {
            FRootGrid->setSpan(first, 0, r - first + 1, 1);
        }
    }
    FFirstFlg = true;
    FSelectedRow = -1;
    // With no current cell, the first click on any row, row 0 included, changes the current cell
    // and is reported.
    FRootGrid->setCurrentCell(-1, -1);
    FRootGrid->scrollToTop();
    FNotEvent = false;
}

void TCalcOutRootForm::Execute() {
    Fill();
    PlaceToolWindow(this);
    show();
    raise();
    activateWindow();
}

void TCalcOutRootForm::ClearHighlight() {
    // Without a view only the selection state is reset.
    if (TViewForm* view = FFindView ? FFindView() : nullptr) {
        view->Overlay()->ClearRouteMarks();
    }
    FFirstFlg = true;
    FSelectedRow = -1;
}

void TCalcOutRootForm::DrawRoute(int row) {
    const QTableWidgetItem* item = FRootGrid->item(row, 0);
    TViewForm* view = FFindView ? FFindView() : nullptr;
    // A row with no cell, −1 included, draws nothing.
    if (item == nullptr || view == nullptr) {
        return;
    }
    view->CarryLineDraw(item->data(kCutRole).toInt(), item->data(kFillRole).toInt());
}

void TCalcOutRootForm::RootGridSelectCell(int row) {
    // A click on another column of the chosen row also reports that row; a drawn route is then
    // left as it is.
    if (row == FSelectedRow && !FFirstFlg) {
        return; // another cell of the same row
    }
    // FFirstFlg means nothing is drawn yet, so there is no earlier row to draw again.
    if (!FFirstFlg) {
        DrawRoute(FSelectedRow);
    }
    DrawRoute(row);
    FSelectedRow = row;
    FFirstFlg = false;
}

void TCalcOutRootForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The highlight is the table's: closed, it leaves no route marked on the plan. Minimising
    // with the main window is no closing.
    if (!event->spontaneous()) {
        RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, [this] { ClearHighlight(); });
    }
}

void TCalcOutRootForm::keyPressEvent(QKeyEvent* event) {
    // A bare Escape closes the window, and the hide that follows clears the highlight.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kavelto::ui
