/*
 * Builds and drives the haul calculation dialog: an explanation memo on the left, and on the right
 * the block fill and cut totals, a grid of per-block volumes with editable fill and cut change
 * columns, the adjustment point, three options and the route and haul buttons. Fill copies the
 * document into the controls while FNotEvent is set, so the change signals those writes raise do
 * not rerun CheckBoxClick halfway through loading. Afterwards grid edits and check-box toggles
 * rerun CheckBoxClick, which recomputes the balance and enables the buttons. StoreSettings writes
 * the dialog back; the route calculation calls it first, the haul calculation does not. Every
 * signal handler except Help runs through Guard.
 */
#include "ui/haul/CalcTransportUnit.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/entry/BaseInput.h"
#include "ui/app/Guard.h"
#include "ui/app/ToolWindow.h"
#include "ui/display/ViewUnit.h"
#include "ui/entry/EntryGrid.h"
#include "ui/haul/HaulGrid.h"
#include "ui/haul/HaulProgress.h"

namespace kavelto::ui {

namespace {

// The memo's text, broken into short fixed lines; the memo's width is fitted to the first of them,
// so the lines must stay about that long.
constexpr const char* kExplanation[] = {
    "運土計算を行うには、ブロック土量の集",
    "計結果において切盛差を零にする必要",
    "があります。",
    "",
    "零にする方法は、次の2点を用意してい",
    "ます。",
    "いずれか一方又は、両方を組み合わせ",
    "て修正出来ます。",
    "",
    "１、ブロック土量を編集する。",
    "　数カ所のブロックを指定し、土砂の変更",
    "量を指定します。",
    "",
    "２、新規重心位置を作成する。",
    "　重心位置を作成し、生じている切盛差を",
    "全てのその重心位置に集約します。",
};

// Grid columns: 0 block number, 1 fill volume, 2 cut volume, 3 fill change, 4 cut change. Only 3
// and 4 are editable, and only 0 to 2 sort on a header click.
constexpr int kColumns = 5;
constexpr int kNoCol = 0;
constexpr int kBVChangeCol = 3;
constexpr int kCVChangeCol = 4;

// The questions asked after a calculation succeeds; Yes opens the distance table (FOpenRoot) or
// the haul table (FOpenCarry).
constexpr const char* kRootDoneText = "ルートの算出を終了しました。\r\n距離一覧表を表示しますか？";
constexpr const char* kCarryDoneText = "運土計算を終了しました。\r\n計算結果を表示しますか？";
constexpr const char* kDoneCaption = "計算終了";

// The adjustment point as its edit shows it: one decimal, nothing while no point is set.
QString PositionText(double value) {
    return value >= 1e90 ? QString() : Q(FormatNumber("%.1f", value));
}

// A right-aligned edit of fixed width; read-only for the totals and the difference, editable for
// the adjustment point's X and Y.
QLineEdit* NumberEdit(QWidget* parent, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(readOnly);
    e->setFixedWidth(90);
    return e;
}

} // namespace

// Creates every control and layout and connects the signals. The grid and check-box handlers
// return at once while FNotEvent is set. BtnChange runs last, so the haul button starts out
// disabled while there is no document.
TCalcPhase2Form::TCalcPhase2Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CalcPhase2Form"));
    setWindowTitle(QStringLiteral("運土計算"));
    MarkWindowRole(this, QAccessible::Dialog);

    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo1"));
    FMemo->setReadOnly(true);
    FMemo->setFocusPolicy(Qt::NoFocus);
    QStringList lines;
    for (const char* line : kExplanation) {
        lines << QString::fromUtf8(line);
    }
    FMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // The memo gets the first line's width plus a margin, so no line wraps and the grid takes the
    // rest of the window.
    FMemo->setFixedWidth(FMemo->fontMetrics().horizontalAdvance(lines[0]) + 28);
    FMemo->setAccessibleName(lines[0]);

    auto* heading = new QLabel(QStringLiteral("ブロック土量"), this);
    FBVEdit = NumberEdit(this, true);
    FBVEdit->setObjectName(QStringLiteral("BVEdit"));
    FCVEdit = NumberEdit(this, true);
    FCVEdit->setObjectName(QStringLiteral("CVEdit"));
    auto* totals = new QHBoxLayout;
    auto* bvLabel = new QLabel(QStringLiteral("盛土量"), this);
    auto* cvLabel = new QLabel(QStringLiteral("切土量"), this);
    bvLabel->setBuddy(FBVEdit);
    cvLabel->setBuddy(FCVEdit);
    totals->addWidget(bvLabel);
    totals->addWidget(FBVEdit);
    totals->addSpacing(12);
    totals->addWidget(cvLabel);
    totals->addWidget(FCVEdit);
    totals->addStretch(1);

    FManualControlBox = new QCheckBox(QStringLiteral("ブロック土量を調整する。"), this);
    FManualControlBox->setObjectName(QStringLiteral("ManualControlBox"));

    // Starts with a single row; FillGrid sets the real row count from the document.
    FBlockGrid = new TEntryGrid(1, kColumns, 0, 0, this);
    FBlockGrid->setObjectName(QStringLiteral("BlockGrid"));
    FBlockGrid->setAccessibleName(FManualControlBox->text());
    FBlockGrid->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("盛土量"),
                                           QStringLiteral("切土量"), QStringLiteral("盛土変更量"),
                                           QStringLiteral("切土変更量")});
    FBlockGrid->horizontalHeader()->show();
    FBlockGrid->horizontalHeader()->setSectionsClickable(true);
    FBlockGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    FBlockGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FBlockGrid->verticalHeader()->setDefaultSectionSize(20);
    FBlockGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FBlockGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    FBlockGrid->setColumnWidth(0, 44);
    // Column 0 keeps its fixed 44; the four volume columns share any extra width.
    for (int c = 1; c < kColumns; ++c) {
        FBlockGrid->setColumnWidth(c, 84);
        FBlockGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    FBlockGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FBlockGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wide enough for all five columns at their initial widths, the always-shown vertical scroll
    // bar and both frame edges, which is why the horizontal scroll bar can stay off.
    FBlockGrid->setMinimumWidth(44 + 4 * 84 + FBlockGrid->verticalScrollBar()->sizeHint().width() +
                                2 * FBlockGrid->frameWidth());
    FBlockGrid->setMinimumHeight(220);
    InstallGridCopy(*FBlockGrid);

    FControlVolEdit = NumberEdit(this, true);
    FControlVolEdit->setObjectName(QStringLiteral("ControlVolEdit"));
    auto* difference = new QHBoxLayout;
    auto* differenceLabel = new QLabel(QStringLiteral("調整後の切盛差(正：残土／負：不足)"), this);
    differenceLabel->setBuddy(FControlVolEdit);
    difference->addWidget(differenceLabel);
    difference->addWidget(FControlVolEdit);
    difference->addStretch(1);

    FAutoControlBox = new QCheckBox(QStringLiteral("新規重心位置を作成する。"), this);
    FAutoControlBox->setObjectName(QStringLiteral("AutoControlBox"));
    FXPosEdit = NumberEdit(this, false);
    FXPosEdit->setObjectName(QStringLiteral("XPosEdit"));
    FYPosEdit = NumberEdit(this, false);
    FYPosEdit->setObjectName(QStringLiteral("YPosEdit"));
    FXPosEdit->setAccessibleName(QStringLiteral("X"));
    FYPosEdit->setAccessibleName(QStringLiteral("Y"));
    FSpeedButton1 = new QPushButton(QStringLiteral("画面"), this);
    FSpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    FSpeedButton1->setAutoDefault(false);
    auto* point = new QHBoxLayout;
    point->addWidget(new QLabel(QStringLiteral("土砂調整ポイント　（X＝"), this));
    point->addWidget(FXPosEdit);
    point->addWidget(new QLabel(QStringLiteral("，Y＝"), this));
    point->addWidget(FYPosEdit);
    point->addWidget(new QLabel(QStringLiteral("）"), this));
    point->addWidget(FSpeedButton1);
    point->addStretch(1);

    FNotCarryCheckBox =
        new QCheckBox(QStringLiteral("事前にブロック内の運土計算を行わない。(標準はチェック無し)"), this);
    FNotCarryCheckBox->setObjectName(QStringLiteral("NotCarryCheckBox"));
    FOptionsLayout = new QVBoxLayout;
    FOptionsLayout->setContentsMargins(0, 0, 0, 0);
    FOptionsLayout->addWidget(FNotCarryCheckBox);
    FExactCheckBox = new QCheckBox(QStringLiteral("最小仕事量の厳密解で運土計算する。"), this);
    FExactCheckBox->setObjectName(QStringLiteral("ExactCheckBox"));
    FOptionsLayout->addWidget(FExactCheckBox);
    FEditedLengthBox = new QCheckBox(QStringLiteral("編集したルートの長さを運搬距離に使う"), this);
    FEditedLengthBox->setObjectName(QStringLiteral("EditedLengthBox"));
    FEditedLengthBox->setToolTip(
        QStringLiteral("チェック無し：運搬ルート編集で曲げたルートも、算出した距離で運土計算します。"));
    FOptionsLayout->addWidget(FEditedLengthBox);

    FNote = new QLabel(QStringLiteral("上記条件を変更時は「運搬ルート計算」から実行して下さい。"), this);
    QFont bold = FNote->font();
    bold.setBold(true);
    FNote->setFont(bold);

    FRootCalcBtn = new QPushButton(QStringLiteral("運搬ルート計算"), this);
    FRootCalcBtn->setObjectName(QStringLiteral("RootCalcBtn"));
    FRootCalcBtn->setProperty("tag", 0);
    FCarryCalcBtn = new QPushButton(QStringLiteral("運土計算"), this);
    FCarryCalcBtn->setObjectName(QStringLiteral("CarryCalcBtn"));
    FCarryCalcBtn->setProperty("tag", 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    FBitBtn1 = box->button(QDialogButtonBox::Close);
    FBitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    FSpeedButton2 = box->button(QDialogButtonBox::Help);
    FSpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    for (QPushButton* b : {FRootCalcBtn, FCarryCalcBtn, FBitBtn1, FSpeedButton2}) {
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FRootCalcBtn);
    buttons->addWidget(FCarryCalcBtn);
    buttons->addSpacing(16);
    buttons->addWidget(box, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addLayout(totals);
    right->addWidget(FManualControlBox);
    right->addWidget(FBlockGrid, 1);
    right->addLayout(difference);
    right->addWidget(FAutoControlBox);
    right->addLayout(point);
    right->addLayout(FOptionsLayout);
    right->addWidget(FNote);
    right->addLayout(buttons);
    auto* root = new QHBoxLayout(this);
    root->addWidget(FMemo);
    root->addLayout(right, 1);

    // Only the No, fill and cut headers sort; clicks on the two change headers are ignored.
    connect(FBlockGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c <= 2) {
            Guard([this, c] { BlockGridButtonClick(c); });
        }
    });
    // An edited cell and a move to another cell both rerun CheckBoxClick, so the difference and
    // the buttons follow the grid as the user types.
    connect(FBlockGrid, &QTableWidget::itemChanged, this, [this] {
        if (!FNotEvent) {
            Guard([this] { CheckBoxClick(); });
        }
    });
    connect(FBlockGrid, &QTableWidget::currentCellChanged, this, [this] {
        if (!FNotEvent) {
            Guard([this] { CheckBoxClick(); });
        }
    });
    // Route edits on the plan happen while the dialog is open: the choice counts at once.
    // Check boxes answer their toggling, not a click: a screen reader or a test script toggles
    // them through their accessibility action, which changes the state without a click.
    connect(FEditedLengthBox, &QCheckBox::toggled, this, [this](bool on) {
        if (FNotEvent) {
            return;
        }
        Guard([this, on] {
            if (FInputData != nullptr) {
                FInputData->SetEditedRouteLength(on);
            }
        });
    });
    for (QCheckBox* c : {FManualControlBox, FAutoControlBox}) {
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!FNotEvent) {
                Guard([this] { CheckBoxClick(); });
            }
        });
    }
    connect(FSpeedButton1, &QPushButton::clicked, this, [this] { Guard([this] { SpeedButton1Click(); }); });
    connect(FRootCalcBtn, &QPushButton::clicked, this, [this] { Guard([this] { RootCalcBtnClick(0); }); });
    connect(FCarryCalcBtn, &QPushButton::clicked, this, [this] { Guard([this] { RootCalcBtnClick(1); }); });
    // Close stores the dialog into the document before closing; Escape (keyPressEvent) closes
    // without storing.
    connect(FBitBtn1, &QPushButton::clicked, this, [this] {
        Guard([this] {
            StoreSettings();
            close();
        });
    });
    // Not run through Guard; does nothing when no help callback is set.
    connect(FSpeedButton2, &QPushButton::clicked, this, [this] {
        if (FHelp) {
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcCarry"));
        }
    });

    // Filtering both the grid and its cell editor lets eventFilter take Enter in either place.
    FBlockGrid->installEventFilter(this);
    FBlockGrid->SetEditorEventFilter(this);
    // Width from the layouts' size hint, height fixed at 640.
    resize(sizeHint().width(), 640);
    BtnChange();
}

// Hands RunGuarded the document's prompter, or nullptr while there is no document.
void TCalcPhase2Form::Guard(const std::function<void()>& body) {
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

// Does not refill the controls; Execute or Fill loads the new document.
void TCalcPhase2Form::SetInputData(TInputData* doc) {
    FInputData = doc;
    BtnChange();
}

// --- the grid ------------------------------------------------------------------------------

std::int32_t TCalcPhase2Form::CellInt(int row, int col) const {
    // Reads a cell as an integer; text that does not parse counts as 0, so a blank change cell
    // adds nothing.
    return IntOrDefault(S(FBlockGrid->CellText(row, col)), 0);
}

// Writes a whole row; values holds the five columns in grid order.
void TCalcPhase2Form::SetRowCells(int row, const std::array<std::int32_t, 5>& values) {
    for (int c = 0; c < kColumns; ++c) {
        FBlockGrid->SetCellText(row, c, Q(FormatNumber("%d", values[std::size_t(c)])));
    }
}

// Rebuilds the grid in document order and recomputes FBV and FCV from the blocks, adding only the
// first CV entry of each block. Existing items are reused and every cell is cleared and given its
// kind again: number fixed, volumes closed, changes editable.
void TCalcPhase2Form::FillGrid() {
    const std::int32_t n = FInputData->CalcBlocCount();
    // With no blocks the grid keeps one blank row; the sums stay 0.
    const int rows = std::max<std::int32_t>(n, 1);
    FBlockGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (FBlockGrid->item(r, c) == nullptr) {
                FBlockGrid->setItem(r, c, new QTableWidgetItem);
            }
            FBlockGrid->SetCellText(r, c, QString());
            FBlockGrid->SetCellKind(r, c,
                                    c == kNoCol        ? TCellKind::Fixed
                                    : c < kBVChangeCol ? TCellKind::Closed
                                                       : TCellKind::Editable);
            FBlockGrid->SetCellAlignment(r, c,
                                         c == kNoCol ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    FBV = 0;
    FCV = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const TBlockCalcData b = FInputData->GetIndexToBlockData(i);
        FBV += b.BV;
        FCV += b.CV[0];
        SetRowCells(i, {b.Num, b.BV, b.CV[0], 0, 0});
    }
    // A change for a block that has no row any more is left out; the next store drops it.
    for (std::int32_t k = 0; k < FInputData->BlockEditDataCount(); ++k) {
        const TBlockEditData e = FInputData->BlockEditData(k);
        for (std::int32_t r = 0; r < n; ++r) {
            if (CellInt(r, kNoCol) == e.Num) {
                FBlockGrid->SetCellText(r, kBVChangeCol, Q(FormatNumber("%d", e.BV)));
                FBlockGrid->SetCellText(r, kCVChangeCol, Q(FormatNumber("%d", e.CV)));
                break;
            }
        }
    }
}

// Does nothing without a document; otherwise fills first, then places, shows and raises the
// window.
void TCalcPhase2Form::Execute() {
    if (FInputData == nullptr) {
        return;
    }
    Fill();
    PlaceToolWindow(this);
    show();
    raise();
    activateWindow();
}

void TCalcPhase2Form::Fill() {
    if (FInputData == nullptr) {
        return;
    }
    // Suppresses the grid and check-box handlers, including the one that writes EditedRouteLength
    // back to the document, while the controls are written from the document.
    FNotEvent = true;
    FBlockGrid->CommitEditor();
    FillGrid();
    FBVEdit->setText(Q(FormatNumber("%.0n", FBV)));
    FCVEdit->setText(Q(FormatNumber("%.0n", FCV)));
    // The grid always opens in block order.
    FSortColumn = -1;
    // With FSortColumn at -1, column 0 gives |-1| == 0 + 1, so the key flips to 1: ascending by
    // block number.
    BlockGridButtonClick(0);
    FXPosEdit->setText(PositionText(FInputData->BlockControlPosX()));
    FYPosEdit->setText(PositionText(FInputData->BlockControlPosY()));
    FManualControlBox->setChecked(FInputData->BlockManualEdit());
    FAutoControlBox->setChecked(FInputData->BlockAutoEdit());
    FNotCarryCheckBox->setChecked(FInputData->BlockInNotCarry());
    FExactCheckBox->setChecked(FInputData->ExactHaulPlan());
    FEditedLengthBox->setChecked(FInputData->EditedRouteLength());
    // Starts the user on the first row's fill change cell.
    FBlockGrid->setCurrentCell(0, kBVChangeCol);
    FBlockGrid->scrollToTop();
    FBlockGrid->setFocus();
    // FNotEvent is cleared before the balance is worked out. UpdateControlVolume runs on its own
    // because CheckBoxClick only calls it while the manual box is checked, and the difference edit
    // must show either way.
    FNotEvent = false;
    UpdateControlVolume();
    CheckBoxClick();
}

// FSortColumn holds the column plus one, its sign giving the direction. Example: at 1 (ascending
// by No), a click on No gives -1 (descending); a later click on cut gives -3 (descending by cut).
// The key changes even when there are no blocks.
void TCalcPhase2Form::BlockGridButtonClick(int ACol) {
    FSortColumn = std::abs(FSortColumn) == ACol + 1 ? -FSortColumn : -(ACol + 1);
    if (FInputData == nullptr || FInputData->CalcBlocCount() == 0) {
        return; // the one empty row stays empty
    }
    FBlockGrid->CommitEditor();
    const int rows = FBlockGrid->rowCount();
    // The rows are read as whole integer rows, so the sort is numeric and a row's five values move
    // together.
    std::vector<std::array<std::int32_t, 5>> data(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            data[std::size_t(r)][std::size_t(c)] = CellInt(r, c);
        }
    }
    const std::size_t key = std::size_t(std::abs(FSortColumn) - 1);
    const bool ascending = FSortColumn > 0;
    // A stable sort keeps rows that tie on the key in their current order.
    std::stable_sort(data.begin(), data.end(), [key, ascending](const auto& a, const auto& b) {
        return ascending ? a[key] < b[key] : a[key] > b[key];
    });
    // The earlier flag value is restored, not simply cleared, because Fill calls this while
    // FNotEvent is already true. Setting it stops each rewritten cell's itemChanged from rerunning
    // CheckBoxClick.
    const bool wasNotEvent = FNotEvent;
    FNotEvent = true;
    for (int r = 0; r < rows; ++r) {
        SetRowCells(r, data[std::size_t(r)]);
    }
    FNotEvent = wasNotEvent;
}

// Adds up both change columns over every row. The result is (cut total + cut changes) - (fill
// total + fill changes). Example: cut 1000, fill 900, fill changes adding up to 100 gives 1000 -
// 1000 = 0.
double TCalcPhase2Form::UpdateControlVolume() {
    double sumFill = 0;
    double sumCut = 0;
    for (int r = 0; r < FBlockGrid->rowCount(); ++r) {
        sumFill += CellInt(r, kBVChangeCol);
        sumCut += CellInt(r, kCVChangeCol);
    }
    const double difference = (FCV + sumCut) - (FBV + sumFill);
    FControlVolEdit->setText(Q(FormatNumber("%.0n", difference)));
    return difference;
}

void TCalcPhase2Form::CheckBoxClick() {
    // With the manual box off, the grid's changes are ignored and only the raw cut - fill
    // difference counts.
    const double x = FManualControlBox->isChecked() ? UpdateControlVolume() : FCV - FBV;
    FRootCalcBtn->setEnabled(FInputData != nullptr && (x == 0 || FAutoControlBox->isChecked()));
    // BtnChange comes last because it reads the route button's new enabled state.
    BtnChange();
}

void TCalcPhase2Form::BtnChange() {
    // The haul button also needs the route button enabled, so a balance that blocks the routes
    // blocks the haul assignment too.
    FCarryCalcBtn->setEnabled(FInputData != nullptr && FInputData->GetPhase(5) && FRootCalcBtn->isEnabled());
}

void TCalcPhase2Form::GridEnter() {
    FBlockGrid->StepToNextEditableCell();
}

// --- into the document --------------------------------------------------------------------------

void TCalcPhase2Form::StoreSettings() {
    if (FInputData == nullptr) {
        return;
    }
    FBlockGrid->CommitEditor();
    std::vector<TBlockEditData> edits;
    // Only rows with a nonzero change are kept, keyed by block number. BlockEditDataAllSet then
    // replaces the whole stored list, so a row cleared to zero loses its edit.
    for (int r = 0; r < FBlockGrid->rowCount(); ++r) {
        const std::int32_t bv = CellInt(r, kBVChangeCol);
        const std::int32_t cv = CellInt(r, kCVChangeCol);
        if (bv != 0 || cv != 0) {
            edits.push_back({CellInt(r, kNoCol), bv, cv});
        }
    }
    FInputData->BlockEditDataAllSet(edits);
    // The edits show the point to one decimal. Text the user left as shown keeps the stored
    // point exactly: writing the rounded value back would move the point and throw away the
    // routes and the haul plan of a project that was only looked at.
    const auto storePosition = [](const QLineEdit& edit, double stored, const auto& set) {
        // Text that does not parse, an emptied edit included, stores kUnsetControlPos.
        if (edit.text() != PositionText(stored)) {
            set(RealOrDefault(S(edit.text()), kUnsetControlPos));
        }
    };
    storePosition(*FXPosEdit, FInputData->BlockControlPosX(),
                  [this](double v) { FInputData->SetBlockControlPosX(v); });
    storePosition(*FYPosEdit, FInputData->BlockControlPosY(),
                  [this](double v) { FInputData->SetBlockControlPosY(v); });
    // The flags are written on every store, whether or not they changed.
    FInputData->SetBlockManualEdit(FManualControlBox->isChecked());
    FInputData->SetBlockAutoEdit(FAutoControlBox->isChecked());
    FInputData->SetBlockInNotCarry(FNotCarryCheckBox->isChecked());
    FInputData->SetExactHaulPlan(FExactCheckBox->isChecked());
    FInputData->SetEditedRouteLength(FEditedLengthBox->isChecked());
}

void TCalcPhase2Form::RootCalcBtnClick(int tag) {
    if (FInputData == nullptr) {
        return;
    }
    // The dialog may close or be given another document while the calculation lets events in.
    const QPointer<TCalcPhase2Form> self(this);
    TInputData& doc = *FInputData;
    // With a progress window, a TCalcProgressScope sends the document's progress and questions to
    // that window for the run and gives them back when it ends. Without one the run goes straight
    // through.
    const auto calculate = [this, &doc](const std::function<bool()>& run) {
        if (FProgressWindow == nullptr) {
            return run();
        }
        TCalcProgressScope scope(doc, *FProgressWindow);
        return run();
    };
    // The route calculation stores the dialog first so it works on the current edits, and returns
    // without asking when it reports failure.
    if (tag == 0) {
        StoreSettings();
        if (!calculate([&doc] { return doc.CalcCarry(); })) {
            return; // the document has said why
        }
        // After the run the dialog may be gone, so self is checked before any member is used. The
        // question goes to the document's own prompter, since the scope has already ended.
        if (self &&
            doc.Prompter().Ask(kRootDoneText, kDoneCaption, TMsgIcon::Information,
                               TMsgButton::Yes | TMsgButton::No) == TMsgButton::Yes &&
            FOpenRoot) {
            FOpenRoot();
        }
        return;
    }
    // The assignment works on what the last route calculation prepared: the dialog's fields
    // are not stored first. How the plan is made is no condition of the routes, so that choice
    // counts as it stands.
    doc.SetExactHaulPlan(FExactCheckBox->isChecked());
    calculate([&doc] { return doc.CalcEfficiency(); });
    if (self &&
        doc.Prompter().Ask(kCarryDoneText, kDoneCaption, TMsgIcon::Information,
                           TMsgButton::Yes | TMsgButton::No) == TMsgButton::Yes &&
        FOpenCarry) {
        FOpenCarry();
    }
}

// --- the adjustment point on the plan ----------------------------------------------------------

void TCalcPhase2Form::SpeedButton1Click() {
    // Does nothing when no plan view is set or found.
    TViewForm* view = FFindView ? FFindView() : nullptr;
    if (view == nullptr) {
        return;
    }
    // The picked point only fills the two edits; it reaches the document when StoreSettings runs.
    // If the dialog is gone before the pick arrives, the callback does nothing.
    view->PickPoint([self = QPointer<TCalcPhase2Form>(this)](QObject*, double X, double Y) {
        if (self) {
            self->SetControlPos(X, Y);
        }
    });
}

// Formats the point the same way as when it is loaded from the document.
void TCalcPhase2Form::SetControlPos(double X, double Y) {
    FXPosEdit->setText(PositionText(X));
    FYPosEdit->setText(PositionText(Y));
}

// --- keys --------------------------------------------------------------------------------------------

bool TCalcPhase2Form::eventFilter(QObject* watched, QEvent* event) {
    // A plain Enter in the grid or its editor is consumed and moves on to the next editable cell;
    // every other event goes the usual way.
    if (IsPlainEnterKey(event)) {
        Guard([this] { GridEnter(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCalcPhase2Form::keyPressEvent(QKeyEvent* event) {
    // A modeless window closes on Escape; closing this way stores nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kavelto::ui
