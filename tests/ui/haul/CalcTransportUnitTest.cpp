/*
 * Drives the balancing dialog (TCalcPhase2Form) on the small haul site through the main window's
 * commands, buttons, header clicks and key events, and checks what reaches the document. Each test
 * gets a fresh site from the fixture, which builds the four blocks, saves them so the edit flag
 * starts clear, and finds the dialog instance before it is shown; the CalcPhase2Item command then
 * opens it. The tests cover how the grid fills, sorts and takes entries, and how the adjustment
 * volume gates the route button. They also cover the route and haul calculations with their
 * prompts and progress window, the two plan options, and what OK, Escape and a new project store
 * or discard.
 */
#include "ui/haul/CalcTransportUnit.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteLength.h"
#include "ui/app/MessageProgressUnit.h"
#include "ui/entry/EntryGrid.h"
#include "ui/haul/CalcOutCarryUnit.h"
#include "ui/haul/CalcOutRootUnit.h"
#include "ui/haul/HaulProgress.h"
#include "ui/haul/HaulSite.h"

namespace kavelto::ui {
namespace {

using test::THaulWindowsSite;

// The exact question shown after the routes are calculated; the route test compares the first
// prompt against it.
const char* const kRootDone = "ルートの算出を終了しました。\r\n距離一覧表を表示しますか？";

// Fixture: the base class builds the main window with a scripted prompter, and SetUp puts the haul
// site into its document and looks up the dialog before any command shows it.
struct BalancingDialog : testing::Test, THaulWindowsSite {
    // Found once in SetUp and reused; the tests that close and reopen the dialog read the same
    // object again.
    TCalcPhase2Form* Dialog = nullptr;

    void SetUp() override {
        test::MakeHaulSite(Doc());
        // Saving clears the edit flag, so a later EditFlg() that is true can only come from what
        // the dialog stores.
        test::Settle(Doc());
        Dialog = Window<TCalcPhase2Form>();
        ASSERT_NE(Dialog, nullptr);
    }
    TEntryGrid& Grid() { return *Dialog->BlockGrid(); }
    // The grid column by column, row by row.
    std::vector<QString> Column(int col) {
        std::vector<QString> texts;
        for (int r = 0; r < Grid().rowCount(); ++r) {
            texts.push_back(Grid().CellText(r, col));
        }
        return texts;
    }
    // Emits the header's sectionClicked signal directly, so the dialog's sort handler runs as on a
    // real click without needing the header's geometry.
    void ClickHeader(int col) { emit Grid().horizontalHeader()->sectionClicked(col); }
    // Replaces the item text without an editor; the tests then read back what the dialog made of
    // it, e.g. "12abc" comes back as 0.
    void Type(int row, int col, const QString& text) { Grid().item(row, col)->setText(text); }
};

using TTexts = std::vector<QString>;

TEST_F(BalancingDialog, OpensInBlockOrderWithTheStoredChangesEveryTime) {
    // BlockEditDataAdd takes the block number, then the fill change, then the cut change, as the
    // expected columns 3 and 4 show.
    Doc().BlockEditDataAdd(4, 0, -500);
    Doc().BlockEditDataAdd(2, 100, 0);
    Doc().BlockEditDataAdd(9, 5, 5); // no such block
    Command(TCommand::CalcPhase2Item);
    ASSERT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("運土計算"));
    // BVEdit is the fill total 6,000 + 4,000 = 10,000, and CVEdit the cut total 5,000 + 7,000 =
    // 12,000.
    EXPECT_EQ(Dialog->BVEdit()->text(), QStringLiteral("10,000"));
    EXPECT_EQ(Dialog->CVEdit()->text(), QStringLiteral("12,000"));
    // One vector per column (block No, fill, cut, fill change, cut change) in block order: block
    // 2's stored +100 lands in the fill change column and block 4's −500 in the cut change column.
    const std::vector<TTexts> expected = {
        {"1", "2", "3", "4"},   {"0", "4000", "6000", "0"}, {"5000", "0", "0", "7000"},
        {"0", "100", "0", "0"}, {"0", "0", "0", "-500"},
    };
    const auto check = [&] {
        // SortColumn 1 stands for column 0 ascending; the next test shows column c encoded as c +
        // 1, negative when descending.
        EXPECT_EQ(Dialog->SortColumn(), 1);
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(Column(c), expected[std::size_t(c)]) << c;
        }
    };
    check();
    ClickHeader(2); // cut descending
    // Cut descending: block 4 (7,000), block 1 (5,000), then blocks 2 and 3 with no cut, in their
    // previous order.
    EXPECT_EQ(Column(0), (TTexts{"4", "1", "2", "3"}));
    // Giving the command again while the dialog is open resets it to block order and re-reads the
    // stored changes, so check() passes a second time.
    Command(TCommand::CalcPhase2Item);
    check();
    EXPECT_EQ(Dialog->XPosEdit()->text(), QStringLiteral("50.0"));
    EXPECT_EQ(Dialog->YPosEdit()->text(), QStringLiteral("80.0"));

    // Closing with the button stores the grid; the change of a block without a row is gone.
    EXPECT_FALSE(Doc().EditFlg());
    Dialog->BitBtn1()->click();
    EXPECT_FALSE(Dialog->isVisible());
    // Only blocks 2 and 4 remain, in block order; block 9's entry is dropped because the grid had
    // no row for it.
    ASSERT_EQ(Doc().BlockEditDataCount(), 2);
    EXPECT_EQ(Doc().BlockEditData(0), (TBlockEditData{2, 100, 0}));
    EXPECT_EQ(Doc().BlockEditData(1), (TBlockEditData{4, 0, -500}));
    EXPECT_TRUE(Doc().EditFlg()) << "the changed corrections must reach the save question";
}

TEST_F(BalancingDialog, HeaderButtonsSortDescendingFirstThenReverse) {
    Command(TCommand::CalcPhase2Item);
    Type(1, 3, QStringLiteral("12abc")); // not a number: written back as 0
    struct Step {
        int header;
        int sortColumn;
        TTexts order;
    };
    // Fill per block is 0, 4,000, 6,000, 0 for blocks 1 to 4, so descending gives 3, 2, then the
    // tied 1 and 4; the repeated click turns it to 1, 4, 2, 3.
    const Step steps[] = {
        {1, -2, {"3", "2", "1", "4"}}, // fill, descending (ties keep their order)
        {1, 2, {"1", "4", "2", "3"}},  // the same header again: ascending
        {0, -1, {"4", "3", "2", "1"}}, // another header starts descending
        {3, -1, {"4", "3", "2", "1"}}, // the change columns do not sort
    };
    for (const Step& s : steps) {
        ClickHeader(s.header);
        EXPECT_EQ(Dialog->SortColumn(), s.sortColumn) << s.header;
        EXPECT_EQ(Column(0), s.order) << s.header;
    }
    // Row 1's "12abc" was rewritten as 0 when entered, so the whole fill change column reads 0.
    EXPECT_EQ(Column(3), (TTexts{"0", "0", "0", "0"}));
}

TEST_F(BalancingDialog, TheRouteCalculationNeedsABalanceOrTheAdjustmentPoint) {
    Command(TCommand::CalcPhase2Item);
    // ControlVolEdit shows cut minus fill, 12,000 − 10,000 = 2,000; with automatic adjustment on,
    // the route button is enabled despite that difference.
    EXPECT_EQ(Dialog->ControlVolEdit()->text(), QStringLiteral("2,000"));
    ASSERT_TRUE(Dialog->AutoControlBox()->isChecked());
    EXPECT_TRUE(Dialog->RootCalcBtn()->isEnabled());
    EXPECT_FALSE(Dialog->CarryCalcBtn()->isEnabled()); // no routes yet

    // Automatic adjustment off: the non-zero difference now disables the route button.
    Dialog->AutoControlBox()->click();
    EXPECT_FALSE(Dialog->RootCalcBtn()->isEnabled());
    Type(0, 4, QStringLiteral("-1500")); // block 1 cuts 1,500 less
    Type(3, 3, QStringLiteral("500"));   // block 4 gets 500 more fill
    // With the changes, cut is 12,000 − 1,500 = 10,500 and fill 10,000 + 500 = 10,500, so the
    // difference is 0 and the button comes back.
    EXPECT_EQ(Dialog->ControlVolEdit()->text(), QStringLiteral("0"));
    EXPECT_TRUE(Dialog->RootCalcBtn()->isEnabled());
    // Without the manual changes the difference is the blocks' own.
    Dialog->ManualControlBox()->click();
    EXPECT_FALSE(Dialog->RootCalcBtn()->isEnabled());
    Type(0, 4, QStringLiteral("-1400"));
    EXPECT_EQ(Dialog->ControlVolEdit()->text(), QStringLiteral("0")) << "not refreshed while switched off";
    Dialog->ManualControlBox()->click();
    // Manual changes back on: cut 12,000 − 1,400 = 10,600 against fill 10,500 gives 100.
    EXPECT_EQ(Dialog->ControlVolEdit()->text(), QStringLiteral("100"));
}

TEST_F(BalancingDialog, RoutesThenANewPointPickedOnThePlanTakesTheHaulButtonAway) {
    Command(TCommand::CalcPhase2Item);
    // One Yes queued for the end-of-routes question, which then opens the distance table.
    Prompter.AddAnswer(TMsgButton::Yes);
    Dialog->RootCalcBtn()->click();
    EXPECT_TRUE(Doc().GetPhase(5));
    ASSERT_EQ(Prompter.QuestionCount(), 1u);
    EXPECT_EQ(Prompter.Prompts()[0].text, kRootDone);
    EXPECT_EQ(Prompter.Prompts()[0].caption, "計算終了");
    EXPECT_EQ(Prompter.NoticeCount(), 0u);
    // Yes: the distance table of the new routes.
    auto* routes = Window<TCalcOutRootForm>();
    ASSERT_TRUE(routes->isVisible());
    EXPECT_EQ(routes->RootGrid()->rowCount(), 6); // cuts 1, 4 × fills −1, 2, 3
    // The progress window showed the stages and is gone, and so is the busy cursor.
    const auto& log = Form->MessageProgressForm()->Log();
    EXPECT_EQ(log, (std::vector<std::string>{"初期化", "最短ルート算出"}));
    EXPECT_FALSE(Form->MessageProgressForm()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Dialog->CarryCalcBtn()->isEnabled());

    // SpeedButton1 puts the plan view into point-making mode; the next left click there sets a new
    // adjustment point.
    Dialog->SpeedButton1()->click();
    TViewForm* view = View();
    ASSERT_EQ(view->MouseCommand(), CS_MAKE_POINT);
    QTest::mouseClick(view->DrawArea(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    // The new point makes the routes stale: phase 5 is cleared and the haul button is disabled
    // again.
    EXPECT_FALSE(Doc().GetPhase(5));
    EXPECT_FALSE(Dialog->CarryCalcBtn()->isEnabled());
    // The edits show the picked point to one decimal, the same %.1f format as on opening.
    EXPECT_EQ(Dialog->XPosEdit()->text(),
              QString::fromStdString(FormatNumber("%.1f", Doc().BlockControlPosX())));
    EXPECT_EQ(Dialog->YPosEdit()->text(),
              QString::fromStdString(FormatNumber("%.1f", Doc().BlockControlPosY())));
}

TEST_F(BalancingDialog, TheExactOptionMakesTheLeastWorkPlanAndTheHaulTableSaysSo) {
    Command(TCommand::CalcPhase2Item);
    ASSERT_FALSE(Dialog->ExactCheckBox()->isChecked());
    // No: the distance table stays closed; only the route phase matters here.
    Prompter.AddAnswer(TMsgButton::No); // no distance table
    Dialog->RootCalcBtn()->click();
    ASSERT_TRUE(Doc().GetPhase(5));
    // Ticked after the routes: it counts for the assignment all the same.
    Dialog->ExactCheckBox()->click();
    Prompter.AddAnswer(TMsgButton::No); // no haul table
    Dialog->CarryCalcBtn()->click();
    ASSERT_TRUE(Doc().GetPhase(6));
    // The tick reached the document, and the haul calculation ran the least-work stage, whose name
    // appears in the progress log.
    EXPECT_TRUE(Doc().ExactHaulPlan());
    const auto& log = Form->MessageProgressForm()->Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "最小仕事量計算"), log.end());
    EXPECT_TRUE(Doc().HaulLeastWork().Optimal());

    // Filled directly from the document, without being shown, to read its optimum line.
    auto* hauls = Window<TCalcOutCarryForm>();
    hauls->SetInputData(&Doc());
    hauls->Fill();
    EXPECT_FALSE(hauls->OptimumLabel()->isHidden());
    EXPECT_EQ(hauls->OptimumLabel()->text(), QStringLiteral("この計画は最小仕事量です。"));

    // Reopened, the dialog shows the stored choice.
    Dialog->close();
    Command(TCommand::CalcPhase2Item);
    EXPECT_TRUE(Dialog->ExactCheckBox()->isChecked());
}

// A route bent on the plan after 運土計算: without the option its distance stays and both
// tables show the drawn length beside it; ticking the option makes the drawing the distance.
TEST_F(BalancingDialog, TheEditedLengthOptionDecidesWhatABentRouteCounts) {
    Command(TCommand::CalcPhase2Item);
    ASSERT_FALSE(Dialog->EditedLengthBox()->isChecked());
    EXPECT_EQ(Dialog->EditedLengthBox()->text(), QStringLiteral("編集したルートの長さを運搬距離に使う"));
    Prompter.AddAnswer(TMsgButton::No);
    Dialog->RootCalcBtn()->click();
    Prompter.AddAnswer(TMsgButton::No);
    Dialog->CarryCalcBtn()->click();
    ASSERT_TRUE(Doc().GetPhase(6));

    // The first haul between two blocks, and its route.
    const TCarrySoilData* haul = nullptr;
    // Stops at the first haul whose CNo and BNo differ.
    for (std::int32_t k = 0; k < Doc().CarryCount() && haul == nullptr; ++k) {
        const TCarrySoilData* h = Doc().GetCarryData(k, -99);
        if (h->CNo != h->BNo) {
            haul = h;
        }
    }
    ASSERT_NE(haul, nullptr);
    const std::int32_t cut = haul->CNo;
    const std::int32_t fill = haul->BNo;
    std::int32_t line = 0;
    // Walks the routes by index until RootData comes back empty or the route of that cut and fill
    // is found.
    while (Doc().RootData(line).has_value() &&
           !(Doc().RootData(line)->CNo == cut && Doc().RootData(line)->BNo == fill)) {
        ++line;
    }
    ASSERT_TRUE(Doc().RootData(line).has_value());
    const double computed = Doc().RootData(line)->Lng;
    // Bent out sideways by half its length, through a point beside its middle.
    const TDoublePoint a = Doc().RootData(line)->LineList.front();
    const TDoublePoint b = Doc().RootData(line)->LineList.back();
    // The new point is the midpoint moved by the segment's vector turned a quarter and halved,
    // e.g. a (0,0) and b (10,0) give (5,5), so the drawn path grows while the stored distance must
    // not.
    Doc().AddNewRootPoint(line, 0, (a.X + b.X) / 2 - (b.Y - a.Y) / 2, (a.Y + b.Y) / 2 + (b.X - a.X) / 2);
    ASSERT_TRUE(DrawnLengthDiffers(*Doc().RootData(line)));
    // Without the option, bending leaves Lng at the computed value.
    EXPECT_EQ(Doc().RootData(line)->Lng, computed);

    // The distance cell of the route's row; the row's first cell knows the two blocks.
    const auto distanceCell = [&](const QTableWidget& grid) {
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QTableWidgetItem* first = grid.item(r, 0);
            // Rows are found by the block numbers the first cell carries under UserRole + 1 (cut)
            // and UserRole + 2 (fill).
            if (first != nullptr && first->data(Qt::UserRole + 1).toInt() == cut &&
                first->data(Qt::UserRole + 2).toInt() == fill) {
                return grid.item(r, 2)->text();
            }
        }
        // Empty when no row matches, which then fails the comparisons below.
        return QString();
    };
    auto* routes = Window<TCalcOutRootForm>();
    routes->SetInputData(&Doc());
    routes->Fill();
    // The marker uses %.3f for the drawn length, while the distance itself is written with %.3n.
    const QString drawn = QString::fromStdString(FormatNumber("%.3f", DrawnLength(*Doc().RootData(line))));
    EXPECT_EQ(distanceCell(*routes->RootGrid()), QString::fromStdString(FormatNumber("%.3n", computed)) +
                                                     QStringLiteral("（図上 ") + drawn +
                                                     QStringLiteral("m）"));

    // 運土計算 again: the plan keeps the computed distance, the haul table shows the drawing too.
    Prompter.AddAnswer(TMsgButton::No);
    Dialog->CarryCalcBtn()->click();
    auto* hauls = Window<TCalcOutCarryForm>();
    hauls->SetInputData(&Doc());
    hauls->Fill();
    bool marked = false;
    for (int r = 0; r < hauls->RootGrid()->rowCount(); ++r) {
        // Any row whose distance cell ends in the drawn-length marker sets the flag.
        marked = marked || hauls->RootGrid()->item(r, 2)->text().endsWith(QStringLiteral("（図上 ") + drawn +
                                                                          QStringLiteral("m）"));
    }
    EXPECT_TRUE(marked);

    // Ticked: the drawing is the distance from now on, the plan has to be made again.
    Dialog->EditedLengthBox()->click();
    EXPECT_TRUE(Doc().EditedRouteLength());
    // Lng now equals the drawn length to three decimals, and the distance cell loses its marker.
    EXPECT_EQ(FormatNumber("%.3f", Doc().RootData(line)->Lng), drawn.toStdString());
    EXPECT_FALSE(Doc().GetPhase(6));
    routes->Fill();
    EXPECT_EQ(distanceCell(*routes->RootGrid()).indexOf(QStringLiteral("図上")), -1);

    Dialog->close();
    Command(TCommand::CalcPhase2Item);
    EXPECT_TRUE(Dialog->EditedLengthBox()->isChecked());
}

TEST_F(BalancingDialog, CancelledRoutesAreReportedWithTheProgressWindowAway) {
    Command(TCommand::CalcPhase2Item);
    // The user presses Cancel as soon as the window takes input.
    TMessageProgressForm* progress = Form->MessageProgressForm();
    // The zero-delay shot runs only once events are processed again, so the Cancel click lands
    // during the route calculation rather than before it.
    QTimer::singleShot(0, progress, [progress] { progress->BitBtn1()->click(); });
    // Wraps the scripted prompter and records, for every question or notice, whether the progress
    // window was still visible at that moment.
    struct TWatch : IPrompter {
        TScriptedPrompter& inner;
        QWidget& window;
        std::vector<bool> shown;
        TWatch(TScriptedPrompter& p, QWidget& w) : inner(p), window(w) {}
        TMsgButton Ask(const std::string& t, const std::string& c, TMsgIcon i, TMsgButtons b) override {
            shown.push_back(window.isVisible());
            return inner.Ask(t, c, i, b);
        }
        void Notify(const std::string& t, const std::string& c, TMsgIcon i) override {
            shown.push_back(window.isVisible());
            inner.Notify(t, c, i);
        }
    } watch(Prompter, *progress);
    // Swapped in only around the click and put back right after, because watch is a local that
    // ends with the test.
    Form->SetPrompter(&watch);
    Dialog->RootCalcBtn()->click();
    Form->SetPrompter(&Prompter);
    EXPECT_FALSE(Doc().GetPhase(5));
    ASSERT_EQ(Prompter.NoticeCount(), 1u);
    EXPECT_EQ(Prompter.Prompts()[0].text, "ルート計算を中止しました。");
    // Exactly one notice, given after the progress window had been hidden.
    EXPECT_EQ(watch.shown, std::vector<bool>{false});
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BalancingDialog, AnErrorInTheCalculationTakesTheProgressWindowAway) {
    TMessageProgressForm* progress = Form->MessageProgressForm();
    try {
        // The scope installs itself as the document's progress and shows the window with a busy
        // cursor; the thrown error must unwind it, removing both and restoring the earlier
        // progress and prompter.
        TCalcProgressScope scope(Doc(), *progress);
        EXPECT_EQ(&Doc().Progress(), static_cast<IProgress*>(&scope));
        Doc().Progress().Init();
        Doc().Progress().Title("初期化");
        EXPECT_TRUE(progress->isVisible());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(&Doc().Progress(), static_cast<IProgress*>(progress));
    EXPECT_EQ(&Doc().Prompter(), static_cast<IPrompter*>(&Prompter));
}

TEST_F(BalancingDialog, LookingAtTheDialogChangesNothing) {
    // A point with more decimals than the fields show, and routes computed for it.
    Doc().SetBlockControlPosX(50.04);
    Doc().SetBlockControlPosY(79.96);
    // CalcCarry computes the routes for that exact point, and Settle then clears the edit flag
    // again.
    ASSERT_TRUE(Doc().CalcCarry());
    test::Settle(Doc());
    Command(TCommand::CalcPhase2Item);
    EXPECT_EQ(Dialog->XPosEdit()->text(), QStringLiteral("50.0"));
    Dialog->BitBtn1()->click();
    EXPECT_EQ(Doc().BlockControlPosX(), 50.04);
    EXPECT_EQ(Doc().BlockControlPosY(), 79.96);
    EXPECT_TRUE(Doc().GetPhase(5)) << "the routes must survive a look at the dialog";
    EXPECT_FALSE(Doc().EditFlg());

    // A point typed over, and one cleared: the typed value, and no point at all.
    Command(TCommand::CalcPhase2Item);
    Dialog->XPosEdit()->setText(QStringLiteral("12.5"));
    Dialog->YPosEdit()->setText(QString());
    Dialog->BitBtn1()->click();
    EXPECT_EQ(Doc().BlockControlPosX(), 12.5);
    // The empty field stores kUnsetControlPos, and the changed point drops the routes.
    EXPECT_EQ(Doc().BlockControlPosY(), kUnsetControlPos);
    EXPECT_FALSE(Doc().GetPhase(5));
}

TEST_F(BalancingDialog, AnotherProjectRefillsTheOpenDialog) {
    Command(TCommand::CalcPhase2Item);
    // A change typed into the open dialog before the new project replaces the document.
    Type(0, 3, QStringLiteral("250"));
    Form->NewFile();
    // The new project leaves one grid row with an empty fill change cell, and the fill total reads
    // 0.
    EXPECT_EQ(Grid().rowCount(), 1);
    EXPECT_EQ(Grid().CellText(0, 3), QString());
    EXPECT_EQ(Dialog->BVEdit()->text(), QStringLiteral("0"));
    Dialog->BitBtn1()->click();
    EXPECT_EQ(Doc().BlockEditDataCount(), 0) << "the old project's change must not reach the new one";
}

TEST_F(BalancingDialog, EnterMovesToTheNextChangeCellEscapeClosesWithoutStoring) {
    Command(TCommand::CalcPhase2Item);
    // Starts on block 1's fill change cell.
    Grid().setCurrentCell(0, 3);
    const auto press = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Grid(), &e);
    };
    // Return moves right from the fill change to the cut change column, then down to the next
    // row's fill change, skipping the number, fill and cut columns.
    const std::pair<int, int> cells[] = {{0, 4}, {1, 3}, {1, 4}, {2, 3}};
    for (const auto& [row, col] : cells) {
        press(Qt::Key_Return);
        EXPECT_EQ(Grid().currentRow(), row);
        EXPECT_EQ(Grid().currentColumn(), col);
    }
    // The typed 7 is discarded by Escape: the dialog closes and no block change is stored.
    Type(0, 3, QStringLiteral("7"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Doc().BlockEditDataCount(), 0);
}

} // namespace
} // namespace kavelto::ui
