/*
 * Checks the two result tables and the route selector. The distance and haul tables are filled
 * from documents built through THaulTestAccess with hand-made routes and hauls. Their rows, spans,
 * sorting, totals, copy text and empty states are compared with literal texts. The route selector
 * tests use the windowed haul site after CalcCarry and follow how opening, check boxes, the edit
 * button, accessible toggles, a new calculation and hiding change the document's route flags, its
 * pick flags and the plan view's mouse command. The last test keeps the distance table open while
 * routes are recalculated and the project replaced, checking its rows and the overlay's route
 * marks.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "ui/display/FeedbackOverlay.h"
#include "ui/haul/AllRootSelectUnit.h"
#include "ui/haul/CalcOutCarryUnit.h"
#include "ui/haul/CalcOutRootUnit.h"
#include "ui/haul/HaulGrid.h"
#include "ui/haul/HaulSite.h"

namespace kavelto::ui {
namespace {

using TTexts = std::vector<QString>;

// One row's texts across all columns; a cell without an item reads as an empty string instead of
// being dereferenced.
TTexts Row(const QTableWidget& grid, int row) {
    TTexts texts;
    for (int c = 0; c < grid.columnCount(); ++c) {
        texts.push_back(grid.item(row, c) != nullptr ? grid.item(row, c)->text() : QString());
    }
    return texts;
}

TEST(DistanceTable, ListsEveryCutAgainstEveryFillWithTheCutOncePerGroup) {
    TInputData doc;
    // Cuts 3 and 1 and fills 7 and 5 are given out of order, and the expected rows show the table
    // sorted by cut, then by fill.
    THaulTestAccess::Cuts(doc) = {{3, {}, 0, 0}, {1, {}, 0, 0}};
    THaulTestAccess::Fills(doc) = {{7, 0, 0, 0}, {5, 0, 0, 0}};
    // MakeHaul's fourth argument is the distance column's length; 1234.0625 appears with three
    // decimals and grouping as 1,234.063.
    THaulTestAccess::SetRoutes(doc, {MakeHaul(3, 7, 0, 37.5), MakeHaul(3, 5, 0, 35),
                                     MakeHaul(1, 7, 0, 1234.0625), MakeHaul(1, 5, 0, 15)});
    doc.SetPhase(5, true);
    TCalcOutRootForm form;
    form.SetInputData(&doc);
    form.Fill();
    const QTableWidget& grid = *form.RootGrid();
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), QStringLiteral("距離(m)"));
    const std::vector<TTexts> expected = {
        {"1", "5", "15.000"}, {"1", "7", "1,234.063"}, {"3", "5", "35.000"}, {"3", "7", "37.500"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Row(grid, r), expected[std::size_t(r)]) << r;
    }
    // The cut number is written once per group: its cell spans the group's two fill rows.
    EXPECT_EQ(grid.rowSpan(0, 0), 2);
    EXPECT_EQ(grid.rowSpan(2, 0), 2);
    // FirstFlg stays true until a row is chosen with RootGridSelectCell.
    EXPECT_TRUE(form.FirstFlg());
    form.RootGridSelectCell(1);
    EXPECT_FALSE(form.FirstFlg());

    // Ctrl+C takes the selected rows whole, the cut written on each; all rows bring the header.
    QTableWidget& g = *form.RootGrid();
    // Rows 1 and 2 across all three columns: row 1 sits under the spanned cut 1 cell, yet its
    // copied line still begins with 1.
    g.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    EXPECT_EQ(GridSelectionText(g), QStringLiteral("1\t7\t1,234.063\n3\t5\t35.000\n"));
    g.selectAll();
    EXPECT_TRUE(GridSelectionText(g).startsWith(QStringLiteral("切土No\t盛土No\t距離(m)\n1\t5\t15.000\n")));

    // A fresh document with no routes set leaves the table with no rows.
    TInputData none; // before any route calculation
    form.SetInputData(&none);
    form.Fill();
    EXPECT_EQ(form.RootGrid()->rowCount(), 0);
}

TEST(HaulTable, SortsTheHaulsAscendingAndKeepsTheTotalsLast) {
    TInputData doc;
    // MakeHaul here takes cut, fill, volume, distance, and −1 shows as 調整点; work is volume ×
    // distance, e.g. 125 × 80.004 = 10,000.5 shown as 10,001, and 30 × 400.5 = 12,015.
    THaulTestAccess::Hauls(doc) = {MakeHaul(1, 1, 50, 12), MakeHaul(2, 5, 125, 80.004),
                                   MakeHaul(2, -1, 30, 400.5), MakeHaul(-1, 5, 10, 99)};
    doc.SetPhase(6, true);
    TCalcOutCarryForm form;
    form.SetInputData(&doc);
    form.Fill();
    const QTableWidget& grid = *form.RootGrid();
    EXPECT_EQ(grid.horizontalHeaderItem(3)->text(), QStringLiteral("土量(m³)"));
    EXPECT_EQ(grid.horizontalHeaderItem(4)->text(), QStringLiteral("仕事量(m⁴)"));
    // Four hauls plus the totals row.
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(Row(grid, 1), (TTexts{"2", "5", "80.004", "125", "10,001"}));
    EXPECT_EQ(Row(grid, 2), (TTexts{"2", "調整点", "400.500", "30", "12,015"}));
    // 600 + 10,001 + 12,015 + 990 = 23,606 over 215 m³.
    const TTexts total = {"合計(平均)", "", "(109.795)", "215", "23,606"};
    EXPECT_EQ(Row(grid, 4), total);
    // The totals label spans the cut and fill columns.
    EXPECT_EQ(grid.columnSpan(4, 0), 2);

    struct Step {
        int column;
        TTexts cuts;
    };
    // By distance 12, 80.004, 99, 400.5; a second click on the same column keeps ascending; by cut
    // the adjustment point's −1 comes first; by work 600, 990, 10,001, 12,015. The totals row
    // stays last each time.
    const Step steps[] = {{2, {"1", "2", "調整点", "2"}},
                          {2, {"1", "2", "調整点", "2"}},
                          {0, {"調整点", "1", "2", "2"}},
                          {4, {"1", "調整点", "2", "2"}}};
    for (const Step& s : steps) {
        emit form.RootGrid()->horizontalHeader()->sectionClicked(s.column);
        TTexts cuts;
        for (int r = 0; r < 4; ++r) {
            cuts.push_back(grid.item(r, 0)->text());
        }
        EXPECT_EQ(cuts, s.cuts) << s.column;
        EXPECT_EQ(Row(grid, 4), total) << s.column;
    }

    // Under the grid: the plan's distance from the least work, as the document reckons it.
    const std::string least = doc.HaulLeastWorkText();
    EXPECT_EQ(form.OptimumLabel()->text(), QString::fromStdString(least));
    EXPECT_EQ(form.OptimumLabel()->isHidden(), least.empty());

    TInputData none; // nothing hauled: no average
    none.SetPhase(6, true);
    form.SetInputData(&none);
    form.Fill();
    ASSERT_EQ(grid.rowCount(), 1);
    // Only the totals row: volume and work 0 and an empty average cell.
    EXPECT_EQ(Row(grid, 0), (TTexts{"合計(平均)", "", "", "0", "0"}));
    EXPECT_EQ(form.OptimumLabel()->text(), QString::fromStdString(none.HaulLeastWorkText()));
}

// Fixture: the windowed haul site with routes and hauls calculated up front, and the route
// selector window found before it is shown.
struct RouteSelector : testing::Test, test::THaulWindowsSite {
    TAllRootSelectForm* Selector = nullptr;
    void SetUp() override {
        test::MakeHaulSite(Doc());
        ASSERT_TRUE(Doc().CalcCarry());
        Selector = Window<TAllRootSelectForm>();
    }
    TTexts Items() {
        TTexts texts;
        for (int i = 0; i < Selector->CheckListBox1()->count(); ++i) {
            texts.push_back(Selector->CheckListBox1()->item(i)->text());
        }
        return texts;
    }
};

TEST_F(RouteSelector, OpensFromTheHaulPageShowsAllRoutesAndClearsThemWhenHidden) {
    TViewForm* view = View();
    view->SetDrawPage(4);
    auto* button = view->findChild<QPushButton*>(QStringLiteral("RootViewBtn"));
    ASSERT_TRUE(button->isEnabled());
    // Mesh picking is switched on first, so the test can see opening the selector switch it off.
    Doc().NpPickPosEnabled = true;
    button->click();
    ASSERT_TRUE(Selector->isVisible());
    EXPECT_EQ(view->MouseCommand(), CS_SEARCH_ROOT);
    EXPECT_FALSE(Doc().NpPickPosEnabled);
    // One item per cut that has routes, here blocks 1 and 4.
    EXPECT_EQ(Items(), (TTexts{"Cut No.  1", "Cut No.  4"}));

    // CheckBox1 checks all routes, so the view flags list both cuts; unchecking one item then
    // removes just that cut.
    Selector->CheckBox1()->click();
    EXPECT_EQ(Doc().RootViewFlgs(), (std::vector<std::int32_t>{1, 4}));
    Selector->CheckListBox1()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Doc().RootViewFlgs(), (std::vector<std::int32_t>{4}));

    // The edit button toggles the view's mouse command between route editing and route search, and
    // RootPickPosEnabled follows it.
    Selector->RootEditBtn()->click();
    EXPECT_TRUE(Doc().RootPickPosEnabled);
    EXPECT_EQ(view->MouseCommand(), CS_EDIT_ROOT);
    Selector->RootEditBtn()->click();
    EXPECT_FALSE(Doc().RootPickPosEnabled);
    EXPECT_EQ(view->MouseCommand(), CS_SEARCH_ROOT);

    // Forced off first, so the click always checks it, whatever the earlier item change did to it.
    Selector->CheckBox1()->setChecked(false);
    Selector->CheckBox1()->click();
    Selector->RootEditBtn()->click();
    ASSERT_EQ(Doc().RootViewFlgs().size(), 2u);
    // Hiding resets what the selector set: no flagged routes, no route picking, and the view's
    // mouse command freed.
    Selector->hide();
    EXPECT_TRUE(Doc().RootViewFlgs().empty());
    EXPECT_FALSE(Doc().RootPickPosEnabled);
    EXPECT_EQ(view->MouseCommand(), CS_FREE);
}

// A screen reader or a test script toggles a check box or a checkable button through its
// accessibility action, which changes the state without a click: the selector answers it as a
// click.
TEST_F(RouteSelector, AnswersTheAccessibleToggleAsAClick) {
    // Goes through the widget's accessible action interface, and fails the test if the widget
    // offers no toggle action.
    const auto toggle = [](QWidget* w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        ASSERT_TRUE(
            iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    View()->SetDrawPage(4);
    // Opened through the view's route-selector action instead of the button.
    Form->findChild<QAction*>(QString::fromLatin1(TViewForm::kRouteSelectorCommand))->trigger();
    ASSERT_TRUE(Selector->isVisible());

    toggle(Selector->CheckBox1());
    EXPECT_EQ(Doc().RootViewFlgs(), (std::vector<std::int32_t>{1, 4}));
    toggle(Selector->RootEditBtn());
    EXPECT_TRUE(Doc().RootPickPosEnabled);
    EXPECT_EQ(View()->MouseCommand(), CS_EDIT_ROOT);
    toggle(Selector->RootEditBtn());
    EXPECT_EQ(View()->MouseCommand(), CS_SEARCH_ROOT);
    toggle(Selector->CheckBox1());
    EXPECT_TRUE(Doc().RootViewFlgs().empty());
}

TEST_F(RouteSelector, ANewRouteCalculationRefillsTheListAndClearsTheSelection) {
    QAction* open = Form->findChild<QAction*>(QString::fromLatin1(TViewForm::kRouteSelectorCommand));
    open->trigger();
    Selector->CheckBox1()->click();
    Selector->RootEditBtn()->click();
    ASSERT_FALSE(Doc().RootViewFlgs().empty());

    // Fill now exceeds cut: the adjustment point supplies it and has routes of its own.
    THaulTestAccess::Blocks(Doc())[0].BV = 14000;
    ASSERT_TRUE(Doc().CalcCarry());
    EXPECT_EQ(Items(), (TTexts{"Cut No.  1", "Cut No.  4", "調整点"}));
    // The recalculation resets the selector: all box off, no flags, edit button off, and the view
    // back to route search while the selector stays open.
    EXPECT_FALSE(Selector->CheckBox1()->isChecked());
    EXPECT_TRUE(Doc().RootViewFlgs().empty());
    EXPECT_FALSE(Selector->RootEditBtn()->isChecked());
    EXPECT_FALSE(Doc().RootPickPosEnabled);
    EXPECT_EQ(View()->MouseCommand(), CS_SEARCH_ROOT);
}

// The distance table stays open beside the plan while the engineer works on: what it lists and
// highlights must be the routes of the project as it is now.
TEST_F(RouteSelector, TheOpenDistanceTableFollowsNewRoutesAndAnotherProject) {
    auto* table = Window<TCalcOutRootForm>();
    Command(TCommand::RootViewItem);
    ASSERT_TRUE(table->isVisible());
    ASSERT_GT(table->RootGrid()->rowCount(), 0);
    // Choosing a row marks its route on the plan overlay.
    table->RootGrid()->setCurrentCell(0, 1);
    ASSERT_EQ(View()->Overlay()->RouteMarks().size(), 1u);

    // New routes, with the adjustment point among the fills.
    THaulTestAccess::Blocks(Doc())[0].BV = 14000;
    ASSERT_TRUE(Doc().CalcCarry());
    // The table's rows must match RouteTableRows for the new routes, labelled with HaulBlockLabel
    // and with distances in %.3n.
    const std::vector<TRouteTableRow> rows = RouteTableRows(Doc());
    ASSERT_EQ(table->RootGrid()->rowCount(), int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TRouteTableRow& row = rows[std::size_t(r)];
        EXPECT_EQ(Row(*table->RootGrid(), r), (TTexts{QString::fromStdString(HaulBlockLabel(row.CNo)),
                                                      QString::fromStdString(HaulBlockLabel(row.BNo)),
                                                      QString::fromStdString(FormatNumber("%.3n", row.Lng))}))
            << r;
    }
    // The refill resets FirstFlg and removes the old highlight until a row is chosen again.
    EXPECT_TRUE(table->FirstFlg());
    EXPECT_TRUE(View()->Overlay()->RouteMarks().empty()) << "no route is highlighted for a row not chosen";
    table->RootGrid()->setCurrentCell(1, 1);
    EXPECT_EQ(View()->Overlay()->RouteMarks().size(), 1u);

    // Closed, the table takes its highlight with it; opened again, it starts with none.
    table->close();
    EXPECT_TRUE(View()->Overlay()->RouteMarks().empty());
    Command(TCommand::RootViewItem);
    table->RootGrid()->setCurrentCell(0, 1);
    EXPECT_EQ(View()->Overlay()->RouteMarks().size(), 1u);

    // Another project: no routes, nothing listed, nothing highlighted.
    Prompter.AddAnswer(TMsgButton::No); // the routes are not kept
    // The open table is emptied by the project change itself, with no command sent to it.
    Form->NewFile();
    EXPECT_EQ(table->RootGrid()->rowCount(), 0);
    EXPECT_TRUE(View()->Overlay()->RouteMarks().empty());
}

} // namespace
} // namespace kavelto::ui
