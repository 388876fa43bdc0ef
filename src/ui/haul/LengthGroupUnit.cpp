/*
 * Edits the haul distance classes in a grid of up to 30 rows that stands apart from the document
 * until OK. Fill copies the document's classes in, each row's lower bound taken from the class
 * above. Leaving a limit cell (LengthGridSelectCell) rewrites the limit with three decimals and
 * carries it to the next row's lower bound. 削除 shifts the rows below up and recomputes their
 * bounds, and OK gathers the rows up to the first empty limit and hands them to LengthGroupAllSet.
 * FNotEvent is held true while the code itself moves the current cell or rewrites cells, so the
 * cell-change handler does not run in between.
 */
#include "ui/haul/LengthGroupUnit.h"

#include <vector>

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/entry/BaseInput.h"
#include "ui/app/Guard.h"
#include "ui/entry/EntryGrid.h"
#include "ui/haul/HaulGrid.h"

namespace kavelto::ui {

namespace {

// Columns of a class row: the lower bound and the tilde are closed and derived, and only the upper
// limit and the name are typed.
constexpr int kLowerCol = 0;
constexpr int kTildeCol = 1;
constexpr int kLimitCol = 2;
constexpr int kNameCol = 3;
constexpr int kRowHeight = 22;
// The colour of the class a row holds, kept with the row's name so that it moves with the
// class when a row above is deleted.
constexpr int kColorRole = Qt::UserRole + 10;

// Every limit is shown with three decimals, e.g. 100 as 100.000; the lower bounds are parsed back
// from this text, so they match what is shown above them.
QString LimitText(double value) {
    return Q(FormatNumber("%.3f", value));
}

} // namespace

TLengthGroupForm::TLengthGroupForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LengthGroupForm"));
    setWindowTitle(QStringLiteral("距離区分設定"));

    auto* title = new QLabel(QStringLiteral("距離区分一覧"), this);
    // Row 0 carries the spanning headings and row 1 reads as lower < L ≤ limit over the three
    // range columns; the name heading spans both rows.
    FLengthGrid = new TEntryGrid(kHeaderRows + kClassRows, 4, kHeaderRows, 0, this);
    FLengthGrid->setObjectName(QStringLiteral("LengthGrid"));
    FLengthGrid->setAccessibleName(title->text());
    title->setBuddy(FLengthGrid);
    FLengthGrid->setSpan(0, 0, 1, 3);
    FLengthGrid->setSpan(0, kNameCol, 2, 1);
    FLengthGrid->SetCellText(0, 0, QStringLiteral("適用範囲"));
    FLengthGrid->SetCellText(1, kLowerCol, QStringLiteral("＜"));
    FLengthGrid->SetCellText(1, kTildeCol, QStringLiteral("Ｌ"));
    FLengthGrid->SetCellText(1, kLimitCol, QStringLiteral("≦"));
    FLengthGrid->SetCellText(0, kNameCol, QStringLiteral("名　　称"));
    for (int r = 0; r < FLengthGrid->rowCount(); ++r) {
        for (int c = 0; c < 4; ++c) {
            if (r < kHeaderRows) {
                FLengthGrid->SetCellAlignment(r, c, Qt::AlignCenter);
                continue;
            }
            const bool open = c == kLimitCol || c == kNameCol;
            FLengthGrid->SetCellKind(r, c, open ? TCellKind::Editable : TCellKind::Closed);
            FLengthGrid->SetCellAlignment(r, c,
                                          c == kTildeCol  ? Qt::AlignCenter
                                          : c == kNameCol ? Qt::AlignLeft | Qt::AlignVCenter
                                                          : Qt::AlignRight | Qt::AlignVCenter);
        }
        FLengthGrid->setRowHeight(r, kRowHeight);
    }
    FLengthGrid->setColumnWidth(kLowerCol, 90);
    FLengthGrid->setColumnWidth(kTildeCol, 20);
    FLengthGrid->setColumnWidth(kLimitCol, 90);
    FLengthGrid->setColumnWidth(kNameCol, 220);
    FLengthGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLengthGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The four column widths plus the always-shown vertical scroll bar and the frame, so all
    // columns fit with the horizontal scroll bar off.
    FLengthGrid->setFixedWidth(90 + 20 + 90 + 220 + FLengthGrid->verticalScrollBar()->sizeHint().width() +
                               2 * FLengthGrid->frameWidth());
    // Room for at least sixteen 22-pixel rows, header rows included.
    FLengthGrid->setMinimumHeight(16 * kRowHeight + 2 * FLengthGrid->frameWidth());
    InstallGridCopy(*FLengthGrid);

    auto* box = new QDialogButtonBox(this);
    FBitBtn1 = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FBitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    FBitBtn2 = box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    FBitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    FBitBtn3 = box->addButton(QStringLiteral("削除"), QDialogButtonBox::ActionRole);
    FBitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    FSpeedButton23 = box->addButton(QDialogButtonBox::Help);
    FSpeedButton23->setObjectName(QStringLiteral("SpeedButton23"));
    // With auto-default off, a focused button does not become the one Enter presses; Enter in the
    // grid is taken by eventFilter instead.
    for (QPushButton* b : {FBitBtn1, FBitBtn2, FBitBtn3, FSpeedButton23}) {
        b->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(FLengthGrid, 1);
    layout->addWidget(box);

    connect(FBitBtn1, &QPushButton::clicked, this, [this] { Guard([this] { BitBtn1Click(); }); });
    connect(FBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(FBitBtn3, &QPushButton::clicked, this, [this] { Guard([this] { BitBtn3Click(); }); });
    connect(FSpeedButton23, &QPushButton::clicked, this, [this] {
        if (FHelp) {
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("LengthGroup"));
        }
    });
    // The handler gets the cell being left, not the one entered: that is the cell whose limit is
    // tidied. Moves made by the code under FNotEvent are skipped.
    connect(FLengthGrid, &QTableWidget::currentCellChanged, this, [this](int, int, int prevRow, int prevCol) {
        if (!FNotEvent) {
            Guard([this, prevRow, prevCol] { LengthGridSelectCell(prevRow, prevCol); });
        }
    });
    FLengthGrid->installEventFilter(this);
    // Both the grid and its cell editor pass their events through eventFilter, so Enter while
    // typing also steps on.
    FLengthGrid->SetEditorEventFilter(this);
}

void TLengthGroupForm::Guard(const std::function<void()>& body) {
    // Errors in the body are reported through the document's prompter, or with none while no
    // document is set.
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

void TLengthGroupForm::Execute() {
    Fill();
    exec();
}

void TLengthGroupForm::Fill() {
    FNotEvent = true;
    // An open cell editor is closed before the rows are rewritten.
    FLengthGrid->CommitEditor();
    const std::int32_t count = FInputData != nullptr ? FInputData->LengthGroupCount() : 0;
    for (int k = 0; k < kClassRows; ++k) {
        const int row = kHeaderRows + k;
        // Rows past the document's class count are emptied and lose their stored colour.
        const TLengthGroup* g = k < count ? FInputData->GetLengthGroup(k) : nullptr;
        if (g == nullptr) {
            for (int c = 0; c < 4; ++c) {
                FLengthGrid->SetCellText(row, c, QString());
            }
            FLengthGrid->item(row, kNameCol)->setData(kColorRole, QVariant());
            continue;
        }
        // The lower bound is the previous class's limit, 0 for the first: limits 100 and 300 show
        // as 0.000～100.000 and 100.000～300.000.
        const TLengthGroup* prev = k > 0 ? FInputData->GetLengthGroup(k - 1) : nullptr;
        FLengthGrid->SetCellText(row, kLowerCol, LimitText(prev != nullptr ? prev->Length : 0.0));
        FLengthGrid->SetCellText(row, kTildeCol, QStringLiteral("～"));
        FLengthGrid->SetCellText(row, kLimitCol, LimitText(g->Length));
        FLengthGrid->SetCellText(row, kNameCol, Q(RecordTextToUtf8(g->Name)));
        FLengthGrid->item(row, kNameCol)->setData(kColorRole, QVariant::fromValue(g->Color));
    }
    // Making the first limit cell current runs no select handler, since FNotEvent is still set.
    FLengthGrid->setCurrentCell(kHeaderRows, kLimitCol);
    FLengthGrid->scrollToTop();
    FNotEvent = false;
}

void TLengthGroupForm::LengthGridSelectCell(int row, int col) {
    // Only limit cells of class rows are tidied; a row of -1 (no previous cell), a header row or
    // an empty limit ends here.
    if (col != kLimitCol || row < kHeaderRows || row >= FLengthGrid->rowCount()) {
        return;
    }
    const QString text = FLengthGrid->CellText(row, col);
    if (text.isEmpty()) {
        return;
    }
    // Text that is not a number keeps the limit the class had.
    const std::int32_t k = row - kHeaderRows;
    const TLengthGroup* g = FInputData != nullptr ? FInputData->GetLengthGroup(k) : nullptr;
    // The fallback is the document's class at this row's index, or 0 when there is none: typing
    // abc in the second row gives back the document's second limit.
    const QString limit = LimitText(RealOrDefault(S(text), g != nullptr ? g->Length : 0.0));
    FNotEvent = true;
    FLengthGrid->SetCellText(row, kLimitCol, limit);
    FLengthGrid->SetCellText(row, kTildeCol, QStringLiteral("～"));
    // A class typed below the last one starts where that one ends.
    if (FLengthGrid->CellText(row, kLowerCol).isEmpty()) {
        // The first class row starts at 0.000; a row below an empty limit gets no lower bound.
        const QString above = row == kHeaderRows ? LimitText(0) : FLengthGrid->CellText(row - 1, kLimitCol);
        FLengthGrid->SetCellText(row, kLowerCol,
                                 above.isEmpty() ? QString() : LimitText(RealOrDefault(S(above), 0)));
    }
    // The next row's lower bound follows at once: typing 250 here makes the row below read
    // 250.000, even while that row is still empty.
    if (row + 1 < FLengthGrid->rowCount()) {
        FLengthGrid->SetCellText(row + 1, kLowerCol, limit);
    }
    FNotEvent = false;
}

void TLengthGroupForm::BitBtn3Click() {
    // The current row is the one removed; a header row or no current cell leaves the grid as it
    // is. The document is not touched until OK.
    FLengthGrid->CommitEditor();
    const int r = FLengthGrid->currentRow();
    if (r < kHeaderRows) {
        return;
    }
    FNotEvent = true;
    const int last = FLengthGrid->rowCount() - 1;
    // Limit, name and colour move up one row; lower bounds and tildes are rebuilt below rather
    // than moved.
    for (int i = r; i < last; ++i) {
        FLengthGrid->SetCellText(i, kLimitCol, FLengthGrid->CellText(i + 1, kLimitCol));
        FLengthGrid->SetCellText(i, kNameCol, FLengthGrid->CellText(i + 1, kNameCol));
        FLengthGrid->item(i, kNameCol)
            ->setData(kColorRole, FLengthGrid->item(i + 1, kNameCol)->data(kColorRole));
    }
    for (int c = 0; c < 4; ++c) {
        FLengthGrid->SetCellText(last, c, QString());
    }
    FLengthGrid->item(last, kNameCol)->setData(kColorRole, QVariant());
    // From the deleted row down, each lower bound is the limit above (0.000 for the first class
    // row) and the tilde shows only where a limit remains: deleting the 300 row of 100, 300, 500
    // leaves the last row reading 100.000～500.000.
    for (int i = r; i < last; ++i) {
        QString lower;
        if (i == kHeaderRows) {
            lower = LimitText(0);
        } else if (const QString above = FLengthGrid->CellText(i - 1, kLimitCol); !above.isEmpty()) {
            lower = LimitText(RealOrDefault(S(above), 0));
        }
        FLengthGrid->SetCellText(i, kLowerCol, lower);
        FLengthGrid->SetCellText(
            i, kTildeCol, FLengthGrid->CellText(i, kLimitCol).isEmpty() ? QString() : QStringLiteral("～"));
    }
    FNotEvent = false;
}

void TLengthGroupForm::BitBtn1Click() {
    // The current cell has not been left, so its limit is tidied here as leaving it would.
    FLengthGrid->CommitEditor();
    LengthGridSelectCell(FLengthGrid->currentRow(), FLengthGrid->currentColumn());
    int n = 0;
    // Classes end at the first empty limit, and filled rows after a gap are not written. With no
    // limit filled, nothing is written and the dialog still closes as accepted.
    while (n < kClassRows && !FLengthGrid->CellText(kHeaderRows + n, kLimitCol).isEmpty()) {
        ++n;
    }
    if (n > 0 && FInputData != nullptr) {
        const std::int32_t count = FInputData->LengthGroupCount();
        const TLengthGroup* last = count > 0 ? FInputData->GetLengthGroup(count - 1) : nullptr;
        std::vector<TInputData::TLengthGroupValue> classes;
        for (int k = 0; k < n; ++k) {
            // A new class starts from the last one: its colour, and its limit for text that
            // is not a number. A class shown before keeps its own colour, wherever its row
            // has moved.
            const TLengthGroup* old = k < count ? FInputData->GetLengthGroup(k) : last;
            const int row = kHeaderRows + k;
            const QVariant shown = FLengthGrid->item(row, kNameCol)->data(kColorRole);
            // With no colour stored on the row and no class in the document, a new class gets
            // TColor(0).
            const TColor color = shown.isValid()   ? shown.value<TColor>()
                                 : last != nullptr ? last->Color
                                                   : TColor(0);
            // The limit is parsed from the row's text, falling back to old's length; the name goes
            // as typed.
            classes.push_back(
                {RealOrDefault(S(FLengthGrid->CellText(row, kLimitCol)), old != nullptr ? old->Length : 0.0),
                 S(FLengthGrid->CellText(row, kNameCol)), color});
        }
        FInputData->LengthGroupAllSet(classes);
    }
    accept();
}

void TLengthGroupForm::GridEnter() {
    FLengthGrid->StepToNextEditableCell();
}

bool TLengthGroupForm::eventFilter(QObject* watched, QEvent* event) {
    // A plain Enter on the grid or its editor is consumed and moves to the next editable cell; any
    // other event goes on as usual.
    if (IsPlainEnterKey(event)) {
        Guard([this] { GridEnter(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kavelto::ui
