/*
 * Tests the distance-class dialog. Each test fills a TLengthGroupForm from a TInputData, edits its
 * grid, presses a button and reads back the classes stored in the document. BitBtn1 accepts,
 * BitBtn2 cancels and BitBtn3 deletes the current row. Class k sits at grid row kHeaderRows + k,
 * and several cases address rows 2 and on directly as the first class. Column 0 holds the lower
 * bound, column 1 a tilde, column 2 the upper limit and column 3 the name.
 */
#include "ui/haul/LengthGroupUnit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "ui/entry/EntryGrid.h"

namespace kavelto::ui {
namespace {

// The default classes: 60 ブルドーザ, 250 スクレープドーザ, 1200 自走式スクレーパ, 9999 ダンプトラック.
struct LengthGroupDialog : testing::Test {
    TInputData Doc;
    TLengthGroupForm Form;

    void SetUp() override {
        // Class 3 is the last default class. Its colour is set before Fill so the form reads it,
        // and the new-class test can then see it copied to a fifth class.
        Doc.SetLengthGroupColor(3, 0x123456);
        Form.SetInputData(&Doc);
        Form.Fill();
    }
    TEntryGrid& Grid() { return *Form.LengthGrid(); }
    // Translates a class index into a grid row. For example, Cell(1, 0) reads the lower bound of
    // the second class at row kHeaderRows + 1.
    QString Cell(int k, int col) { return Grid().CellText(TLengthGroupForm::kHeaderRows + k, col); }
    // Types into a limit cell and leaves it, as the user does.
    void TypeLimit(int k, const QString& text) {
        // The cursor goes to the limit cell before the text changes and then moves on to the name
        // cell, so the edit is made and left in that order.
        const int row = TLengthGroupForm::kHeaderRows + k;
        Grid().setCurrentCell(row, 2);
        Grid().item(row, 2)->setText(text);
        Grid().setCurrentCell(row, 3);
    }
    // Reads the document in its stored order and converts each name to UTF-8, so the result
    // compares directly with the string literals.
    std::vector<std::pair<double, std::string>> Classes() {
        std::vector<std::pair<double, std::string>> out;
        for (std::int32_t k = 0; k < Doc.LengthGroupCount(); ++k) {
            out.emplace_back(Doc.GetLengthGroup(k)->Length, RecordTextToUtf8(Doc.GetLengthGroup(k)->Name));
        }
        return out;
    }
};

// The range heading spans the first three columns, and the name heading spans both header rows.
// The grid has 32 rows although only four classes are filled.
TEST_F(LengthGroupDialog, ShowsTheClassesUnderTheirMergedHeader) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("距離区分設定"));
    EXPECT_EQ(Grid().rowCount(), 32);
    EXPECT_EQ(Grid().columnSpan(0, 0), 3);
    EXPECT_EQ(Grid().rowSpan(0, 3), 2);
    EXPECT_EQ(Grid().CellText(0, 3), QStringLiteral("名　　称"));
    const QString row1[] = {QStringLiteral("0.000"), QStringLiteral("～"), QStringLiteral("60.000"),
                            QStringLiteral("ブルドーザ")};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Cell(0, c), row1[c]) << c;
    }
    // A lower bound repeats the previous class's limit: class 3 starts at 1200.000. The row after
    // the last class is blank.
    EXPECT_EQ(Cell(3, 0), QStringLiteral("1200.000"));
    EXPECT_EQ(Cell(4, 2), QString());
    // Only the limit and the name take the cursor; Enter goes from one to the next.
    Grid().setCurrentCell(2, 2);
    for (const auto& [row, col] : {std::pair{2, 3}, std::pair{3, 2}, std::pair{3, 3}}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&Grid(), &enter);
        EXPECT_EQ(Grid().currentRow(), row);
        EXPECT_EQ(Grid().currentColumn(), col);
    }
    // The lower-bound cells cannot be selected at all, not merely skipped by Enter.
    EXPECT_EQ(Grid().item(2, 0)->flags() & Qt::ItemIsSelectable, Qt::NoItemFlags);
}

// The limits 500, 100 and 300, plus the refused "lots", give the order 100, 300, 500, 9999. Each
// name moves with its own limit when the form sorts the classes.
TEST_F(LengthGroupDialog, OkStoresTheClassesInAscendingOrder) {
    TypeLimit(0, QStringLiteral("500"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("500.000"));
    // Leaving the first limit rewrites the next row's lower bound at once, before OK is pressed.
    EXPECT_EQ(Cell(1, 0), QStringLiteral("500.000")) << "the next lower bound follows";
    TypeLimit(1, QStringLiteral("100"));
    TypeLimit(2, QStringLiteral("300"));
    TypeLimit(3, QStringLiteral("lots")); // not a number: the class keeps 9999
    EXPECT_EQ(Cell(3, 2), QStringLiteral("9999.000"));
    Form.BitBtn1()->click();
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    const std::vector<std::pair<double, std::string>> expected = {
        {100, "スクレープドーザ"}, {300, "自走式スクレーパ"}, {500, "ブルドーザ"}, {9999, "ダンプトラック"}};
    EXPECT_EQ(Classes(), expected);
}

TEST_F(LengthGroupDialog, RowsAfterAnEmptyLimitAndCancelAreLeftOut) {
    struct Case {
        const char* what;
        std::function<void(LengthGroupDialog&)> edit;
        std::vector<double> limits;
        bool ok;
    };
    // Row 3 is the second class. Clearing its limit drops it and every row after it. Clearing row
    // 2, the first limit, drops every row, and the document keeps its classes unchanged.
    const Case cases[] = {
        {"the second limit cleared keeps the first class",
         [](LengthGroupDialog& t) { t.Grid().item(3, 2)->setText(QString()); },
         {60},
         true},
        {"a fifth class",
         [](LengthGroupDialog& t) { t.TypeLimit(4, QStringLiteral("20000")); },
         {60, 250, 1200, 9999, 20000},
         true},
        {"deleting the first row moves the others up",
         [](LengthGroupDialog& t) {
             // Row 2 is the first class. Deleting it moves the 250 class to the top, and the top
             // row's lower bound stays 0.000.
             t.Grid().setCurrentCell(2, 3);
             t.Form.BitBtn3()->click();
             EXPECT_EQ(t.Cell(0, 0), QStringLiteral("0.000"));
             EXPECT_EQ(t.Cell(0, 2), QStringLiteral("250.000"));
             EXPECT_EQ(t.Cell(1, 0), QStringLiteral("250.000"));
             EXPECT_EQ(t.Cell(3, 0), QStringLiteral("9999.000"));
             EXPECT_EQ(t.Cell(3, 2), QString());
         },
         {250, 1200, 9999},
         true},
        {"every limit cleared changes nothing",
         [](LengthGroupDialog& t) { t.Grid().item(2, 2)->setText(QString()); },
         {60, 250, 1200, 9999},
         true},
        {"cancel",
         [](LengthGroupDialog& t) { t.TypeLimit(0, QStringLiteral("5")); },
         {60, 250, 1200, 9999},
         false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document with the default classes 60, 250, 1200 and 9999, so one
        // case's edits cannot reach the next. SetInputData and Fill rebind the form to that
        // document.
        TInputData doc;
        Form.SetInputData(&doc);
        Form.Fill();
        c.edit(*this);
        (c.ok ? Form.BitBtn1() : Form.BitBtn2())->click();
        // Pressing OK or Cancel decides whether the edit reaches the document. The limits are read
        // back in stored order for the comparison.
        std::vector<double> limits;
        for (std::int32_t k = 0; k < doc.LengthGroupCount(); ++k) {
            limits.push_back(doc.GetLengthGroup(k)->Length);
        }
        EXPECT_EQ(limits, c.limits) << c.what;
    }
}

TEST_F(LengthGroupDialog, ANewClassTakesTheColourOfTheLastOne) {
    // A limit typed into the empty row after the last class adds a fifth class whose lower bound
    // is 9999.000. Row 6 is that class's name cell, kHeaderRows + 4.
    TypeLimit(4, QStringLiteral("20000"));
    EXPECT_EQ(Cell(4, 0), QStringLiteral("9999.000"));
    Grid().item(6, 3)->setText(QStringLiteral("ベルトコンベヤ"));
    Form.BitBtn1()->click();
    ASSERT_EQ(Doc.LengthGroupCount(), 5);
    EXPECT_EQ(Doc.GetLengthGroup(4)->Color, TColor(0x123456));
    EXPECT_EQ(Doc.GetLengthGroup(3)->Color, TColor(0x123456));
    EXPECT_EQ(RecordTextToUtf8(Doc.GetLengthGroup(4)->Name), "ベルトコンベヤ");
}

// A class keeps its colour through the dialog: deleting one above it, or typing a limit that
// sorts it elsewhere, must not hand it another class's colour in the plans.
TEST_F(LengthGroupDialog, EveryClassKeepsItsColourWhenAnotherIsDeletedOrItMoves) {
    // Four distinct colours make any swap visible. Fill runs again so the grid picks up these
    // colours instead of the ones read in SetUp.
    const TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
    for (int k = 0; k < 4; ++k) {
        Doc.SetLengthGroupColor(k, colours[k]);
    }
    Form.Fill();
    // Deleting the 250 class leaves 60, 1200 and 9999. Raising 60 to 5000 then gives the order
    // 1200, 5000, 9999, and each colour must follow its name.
    Grid().setCurrentCell(TLengthGroupForm::kHeaderRows + 1, 2); // 250 スクレープドーザ
    Form.BitBtn3()->click();
    TypeLimit(0, QStringLiteral("5000")); // ブルドーザ now sorts after 自走式スクレーパ
    Form.BitBtn1()->click();
    ASSERT_EQ(Doc.LengthGroupCount(), 3);
    const std::pair<std::string, TColor> expected[] = {
        {"自走式スクレーパ", 0xFF0000}, {"ブルドーザ", 0x0000FF}, {"ダンプトラック", 0x123456}};
    for (int k = 0; k < 3; ++k) {
        const TLengthGroup& g = *Doc.GetLengthGroup(k);
        EXPECT_EQ(RecordTextToUtf8(g.Name), expected[k].first) << k;
        EXPECT_EQ(g.Color, expected[k].second) << k;
    }
}

} // namespace
} // namespace kavelto::ui
