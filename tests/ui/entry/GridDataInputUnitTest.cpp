/*
 * Tests TMeshInputForm against a TInputData. The checks cover which input columns open for the
 * layer settings, how the tree of X and Y groups is built (with progress) and filters the list,
 * and how leaving the ＹNo cell fills the input row. They also cover Register and Delete, Enter on
 * buttons and in the grid, CSV output and input, print error messages and header sorting. The
 * fixture holds the document, a recording progress and a guarded pointer to the form, which may
 * delete itself.
 */
#include "ui/entry/GridDataInputUnit.h"

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/EntryGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>

namespace kavelto::ui {
namespace {

// Sets only X, Y, GH and FH; every other field keeps TGridData's default.
TGridData Point(std::int32_t x, std::int32_t y, double gh = 10, double fh = 9) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = gh;
    d.FH = fh;
    return d;
}

// Collects the column-0 text of direct children in tree order, so the expected lists also check
// the sort.
QStringList Children(QTreeWidgetItem* root) {
    QStringList t;
    for (int i = 0; i < root->childCount(); ++i)
        t << root->child(i)->text(0);
    return t;
}

// Row 1 of StringGrid1 is the input row; each of its kMeshInputColumns cells is tested for being
// editable.
std::vector<int> OpenInputColumns(TMeshInputForm& form) {
    std::vector<int> open;
    for (int c = 0; c < kMeshInputColumns; ++c)
        if (form.StringGrid1()->CellKind(1, c) == TCellKind::Editable)
            open.push_back(c);
    return open;
}

// The editor on a small project; the window frees itself on close, so the
// fixture owns it through a guarded pointer.
class MeshInputForm : public ::testing::Test {
protected:
    // SetProgress comes before SetInputData because loading the document rebuilds the tree and
    // reports to the progress; RebuildGroupsThePointsWithProgress reads that report after Open.
    void Open() {
        form = new TMeshInputForm;
        form->SetProgress(&progress, nullptr);
        form->SetInputData(&doc);
    }
    // If the form already freed itself, or a test deleted it, the QPointer is null and the delete
    // does nothing.
    void TearDown() override { delete form.data(); }

    // Moving the current cell from column 1 to column 2 is the leave that the tests call leaving
    // ＹNo. It makes the form look up the typed X and Y.
    void TypeAndLeaveYNo(const QString& x, const QString& y) {
        TEntryGrid* g = form->StringGrid1();
        g->setCurrentCell(1, 1);
        form->SetInputText(0, x);
        form->SetInputText(1, y);
        g->setCurrentCell(1, 2);
    }

    TInputData doc;
    TRecordingProgress progress;
    QPointer<TMeshInputForm> form;
};

// With one layer only columns 0–3 open. With five layers and Atumitu on, columns 4 and 9 stay
// closed.
TEST_F(MeshInputForm, OpenColumnsByLayerCount) {
    doc.SetLayer(1);
    Open();
    EXPECT_EQ(OpenInputColumns(*form), (std::vector<int>{0, 1, 2, 3}));
    delete form.data();
    doc.SetLayer(5);
    doc.SetAtumitu(true);
    Open();
    EXPECT_EQ(OpenInputColumns(*form), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 10}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("メッシュデータ編集"));
    EXPECT_EQ(form->StringGrid1()->CellText(0, 5), QStringLiteral("１層厚\n(m)"));
    EXPECT_EQ(form->minimumWidth(), 650);
    // No printout was given here. PrintErrorsAreToldInTheProgramsWords provides one through
    // SetPrintOut before clicking.
    EXPECT_FALSE(form->PrintButton()->isEnabled());
}

// Four points give X values 3,1,3,2 and Y values 1,2,0,2. The tree keeps each value once, in
// ascending order. The deleted (9,9) point neither shows nor counts, so progress Max is 4.
TEST_F(MeshInputForm, RebuildGroupsThePointsWithProgress) {
    for (auto [x, y] : {std::pair{3, 1}, {1, 2}, {3, 0}, {2, 2}}) {
        TGridData p = Point(x, y);
        doc.SetMeshData(p);
    }
    TGridData gone = Point(9, 9);
    doc.SetMeshData(gone);
    doc.DeleteMeshData(9, 9);
    Open();
    EXPECT_EQ(Children(form->XTopNode()), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Children(form->YTopNode()), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(form->XTopNode()->text(0), QStringLiteral("全表示"));
    EXPECT_EQ(progress.CurrentTitle(), "メッシュ構成展開中");
    EXPECT_EQ(progress.Max(), 4);
    EXPECT_EQ(form->ListModel()->rowCount(), 0); // until a node is clicked
}

// Sorted by Y then X, the points run (3,0),(3,1),(1,2),(2,2), so row 0 has Y 0 and row 3 has X 2.
TEST_F(MeshInputForm, TreeClickFiltersAndSortsByThePage) {
    for (auto [x, y] : {std::pair{3, 1}, {1, 2}, {3, 0}, {2, 2}}) {
        TGridData p = Point(x, y);
        doc.SetMeshData(p);
    }
    Open();
    form->TreeClick(form->YTopNode());
    ASSERT_EQ(form->ListModel()->rowCount(), 4);
    EXPECT_EQ(form->ListModel()->Row(0).Y, 0); // Y page: by Y then X
    EXPECT_EQ(form->ListModel()->Row(3).X, 2);
    // Sorted by X then Y, they run (1,2),(2,2),(3,0),(3,1).
    form->ShowPage(true);
    EXPECT_EQ(form->ListModel()->Row(0).X, 1);   // X page: by X then Y
    // Child 2 is X=3 because the children are ascending; it holds (3,0) and (3,1).
    form->TreeClick(form->XTopNode()->child(2)); // X = 3
    ASSERT_EQ(form->ListModel()->rowCount(), 2);
    EXPECT_EQ(form->ListModel()->Row(0).Y, 0);
    EXPECT_EQ(form->ListModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("計画高(m)"));
}

// The stored point is found and its Index 1 taken. Input column 2 shows FH 11.25 as "11.250", and
// column 5 shows LAYER[1] 1.5 as "1.500".
TEST_F(MeshInputForm, LeavingYNoFillsAnExistingPoint) {
    TGridData p = Point(3, 4, 12.5, 11.25);
    p.LAYER = {0, 1.5, 0, 0, 0};
    doc.SetMeshData(p);
    Open();
    TypeAndLeaveYNo("3", "4");
    EXPECT_EQ(form->InputIndex(), 1);
    EXPECT_EQ(form->InputText(2), QStringLiteral("11.250"));
    EXPECT_EQ(form->InputText(5), QStringLiteral("1.500"));
}

// No point exists at (7,8), so the index stays 0 and column 5 takes layer rate (1,1), 0.8, as
// "0.800".
TEST_F(MeshInputForm, LeavingYNoFillsStandardValuesForANewPoint) {
    doc.SetLayerRate(1, 1, 0.8);
    Open();
    TypeAndLeaveYNo("7", "8");
    EXPECT_EQ(form->InputIndex(), 0);
    EXPECT_EQ(form->InputText(0), QStringLiteral("7"));
    EXPECT_EQ(form->InputText(5), QStringLiteral("0.800"));
}

// Typing new X and Y over a selected point and leaving ＹNo moves the row to the new point. The GH
// of 20 is stored at (5,5), and (1,1) keeps 10.
TEST_F(MeshInputForm, ElevationModeNewPointDoesNotOverwriteTheShownPoint) {
    TScriptedPrompter keep{TMsgButton::No};
    doc.SetPrompter(&keep);
    doc.SetSolidType(1);
    TGridData p = Point(1, 1, 10, 9);
    doc.SetMeshData(p);
    Open();
    form->TreeClick(form->YTopNode());
    form->SelectListRow(0);
    ASSERT_EQ(form->InputIndex(), 1);
    TypeAndLeaveYNo("5", "5");
    form->SetInputText(3, QStringLiteral("20"));
    form->Register();
    EXPECT_EQ(doc.GetXYToData(1, 1).GH, 10);
    EXPECT_EQ(doc.GetXYToData(5, 5).GH, 20);
}

// Points entered as (4,5),(2,0),(6,2) still appear in ascending order in both trees. Each Register
// empties the row and sets phase 1.
TEST_F(MeshInputForm, RegisterAddsGroupsInOrderAndEmptiesTheRow) {
    Open();
    for (auto [x, y] : {std::pair{4, 5}, {2, 0}, {6, 2}}) {
        form->SetInputText(0, QString::number(x));
        form->SetInputText(1, QString::number(y));
        form->SetInputText(3, QStringLiteral("12"));
        form->Register();
    }
    EXPECT_EQ(Children(form->YTopNode()), (QStringList{"0", "2", "5"}));
    EXPECT_EQ(Children(form->XTopNode()), (QStringList{"2", "4", "6"}));
    EXPECT_EQ(form->InputText(0), QString());
    EXPECT_EQ(form->InputIndex(), 0);
    EXPECT_EQ(doc.GetInputMeshCount(), 3);
    EXPECT_TRUE(doc.GetPhase(1));
    EXPECT_EQ(form->ListModel()->rowCount(), 3); // nothing filtered yet: every point shows
}

// Delete on an empty row leaves both points. List row 1 is (2,1) with Index 2; once it is deleted,
// GetXYToData(2,1).Index reads 0, meaning no point is there.
TEST_F(MeshInputForm, DeleteRemovesTheShownPointOnly) {
    TGridData a = Point(1, 1);
    TGridData b = Point(2, 1);
    doc.SetMeshData(a);
    doc.SetMeshData(b);
    Open();
    form->Delete(); // empty input row
    EXPECT_EQ(doc.GetInputMeshCount(), 2);
    form->TreeClick(form->YTopNode());
    form->SelectListRow(1);
    ASSERT_EQ(form->InputIndex(), 2);
    form->Delete();
    EXPECT_EQ(doc.GetInputMeshCount(), 1);
    EXPECT_EQ(doc.GetXYToData(2, 1).Index, 0);
    EXPECT_EQ(form->ListModel()->rowCount(), 1);
    EXPECT_EQ(form->InputIndex(), 0);
}

// 登 録 goes to the point whose X and Y the row shows when it is pressed, also when the
// user typed them over a selected point and never left ＹNo.
TEST_F(MeshInputForm, RegisterStoresThePointTheRowNames) {
    // What labels the case in SCOPED_TRACE output, and Count is the expected GetInputMeshCount.
    struct TCase {
        const char* What;
        const char* X;
        const char* Y;
        std::int32_t Count; // live points afterwards
    };
    // Each case uses a fresh document and form, so one case's Register cannot affect the next. The
    // form is deleted at the end of each iteration.
    for (const TCase c : {TCase{"the point shown", "1", "1", 2}, TCase{"another existing point", "2", "1", 2},
                          TCase{"a new point", "5", "6", 3}}) {
        SCOPED_TRACE(c.What);
        TInputData fresh;
        TGridData a = Point(1, 1, 10, 9);
        TGridData b = Point(2, 1, 11, 9);
        fresh.SetMeshData(a);
        fresh.SetMeshData(b);
        form = new TMeshInputForm;
        form->SetProgress(&progress, nullptr);
        form->SetInputData(&fresh);
        form->TreeClick(form->YTopNode());
        // Setting the list's current index selects row 0, the point (1,1), just as SelectListRow
        // does.
        form->ListView1()->setCurrentIndex(form->ListModel()->index(0, 1));
        ASSERT_EQ(form->InputIndex(), 1);
        form->SetInputText(0, QString::fromUtf8(c.X));
        form->SetInputText(1, QString::fromUtf8(c.Y));
        form->SetInputText(3, QStringLiteral("20"));
        form->Register();
        EXPECT_EQ(fresh.GetInputMeshCount(), c.Count);
        EXPECT_EQ(form->InputIndex(), 0);
        // The row is empty again: choosing the same list row shows its point anew.
        form->ListView1()->setCurrentIndex(form->ListModel()->index(0, 1));
        // List row 0 is still (1,1) in every case: its Y of 1 sorts before the new (5,6), and by X
        // it comes before (2,1).
        EXPECT_EQ(form->InputIndex(), 1);
        const std::int32_t x = std::atoi(c.X);
        const std::int32_t y = std::atoi(c.Y);
        EXPECT_EQ(fresh.GetXYToData(x, y).GH, 20);
        // Every point the row did not name must keep its own GH.
        for (const TGridData& other : {a, b}) {
            if (other.X != x || other.Y != y) {
                EXPECT_EQ(fresh.GetXYToData(other.X, other.Y).GH, other.GH) << other.X << "," << other.Y;
            }
        }
        delete form.data();
    }
}

// After a deletion the row shows nothing, as 削　除 would then delete nothing; the next
// point is deleted once the user has chosen it.
TEST_F(MeshInputForm, DeleteLeavesTheRowAsEmptyAsTheNextDeleteActsAndTheNextRowCanBeChosen) {
    // The points are (1,1), (2,1) and (3,1), with Index 1, 2 and 3.
    for (int x = 1; x <= 3; ++x) {
        TGridData p = Point(x, 1);
        doc.SetMeshData(p);
    }
    Open();
    form->TreeClick(form->YTopNode());
    form->ListView1()->setCurrentIndex(form->ListModel()->index(0, 1));
    ASSERT_EQ(form->InputIndex(), 1);
    form->Delete();
    EXPECT_EQ(form->InputIndex(), 0);
    for (int c = 0; c < kMeshInputColumns; ++c)
        EXPECT_EQ(form->InputText(c).toStdString(), "") << c;
    EXPECT_FALSE(form->ListView1()->currentIndex().isValid());
    // The row is empty, so this Delete removes nothing and two points remain.
    form->Delete();
    EXPECT_EQ(doc.GetInputMeshCount(), 2);

    form->ListView1()->setCurrentIndex(form->ListModel()->index(0, 1));
    // Index 2 still names (2,1): deleting Index 1 did not renumber the other points.
    ASSERT_EQ(form->InputIndex(), 2);
    EXPECT_EQ(form->InputText(0), QStringLiteral("2"));
    form->Delete();
    EXPECT_EQ(doc.GetXYToData(2, 1).Index, 0);
    EXPECT_EQ(doc.GetInputMeshCount(), 1);
}

// The focused button takes Enter as it takes Space.
TEST_F(MeshInputForm, EnterPressesTheFocusedButton) {
    TGridData p = Point(1, 1);
    doc.SetMeshData(p);
    Open();
    form->show();
    form->TreeClick(form->YTopNode());
    // Each round reselects row 0 and stores a different GH, 30 for Return and 31 for Enter. The
    // stored value therefore shows that this key's press was the one that registered.
    for (const auto& [key, gh] : {std::pair{Qt::Key_Return, 30}, std::pair{Qt::Key_Enter, 31}}) {
        form->SelectListRow(0);
        form->SetInputText(3, QString::number(gh));
        form->RegisterButton()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(form->RegisterButton(), &enter);
        EXPECT_EQ(doc.GetXYToData(1, 1).GH, gh);
    }
    form->SelectListRow(0);
    form->DeleteButton()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->DeleteButton(), &enter);
    EXPECT_EQ(doc.GetInputMeshCount(), 0);
}

// With two layers and SetFumikomi(true), Enter from column 3 skips closed column 4 to reach 5,
// then skips 6–8 to reach 9.
TEST_F(MeshInputForm, EnterSkipsClosedColumns) {
    doc.SetLayer(2);
    doc.SetFumikomi(true);
    Open();
    form->show();
    TEntryGrid* g = form->StringGrid1();
    g->setFocus();
    g->setCurrentCell(1, 3);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(g, &enter);
    EXPECT_EQ(g->currentColumn(), 5);
    QApplication::sendEvent(g, &enter);
    EXPECT_EQ(g->currentColumn(), 9);
}

// Point(1,2,3,4) has GH 3 and FH 4, so the line is written X, Y, FH, GH, with three decimals and
// CRLF.
TEST_F(MeshInputForm, CsvOutputWritesTheFile) {
    doc.SetLayer(1);
    TGridData p = Point(1, 2, 3, 4);
    doc.SetMeshData(p);
    Open();
    const auto path = std::filesystem::temp_directory_path() / "kavelto_mesh_form_out.csv";
    form->SetSavePicker([&] { return QString::fromStdString(path.string()); });
    form->CsvOutput();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("1,2,4.000,3.000\r\n"), std::string::npos);
    std::filesystem::remove(path);
}

// CSV入力 of something that cannot be read as a file (here a folder, which
// reads as an empty file) is an error before the preview, and imports nothing.
TEST_F(MeshInputForm, CsvInputOfAFolderIsAnErrorAndImportsNothing) {
    // The message gives the path, then the system's reason on a second line.
    TScriptedPrompter prompter;
    doc.SetPrompter(&prompter);
    Open();
    TCSVInputForm csv;
    form->SetCsvInput(&csv);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    csv.SetFilePicker([&] { return QString::fromStdString(folder.string()); });
    bool previewShown = false;
    csv.SetPreviewRunner([&] { return previewShown = true; });
    form->CsvInput();
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(doc.MeshCount(), 0);
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text,
              "ファイル「" + folder.string() + "」を読み込めません。\nIs a directory");
    EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Error);
    // The prompter is local to the test body and ends before the fixture's document, so the
    // document must not keep pointing at it.
    doc.SetPrompter(nullptr);
}

// A printout that fails is told in the program's words, as every command's error is: the
// engineer never reads a library's bare text.
TEST_F(MeshInputForm, PrintErrorsAreToldInTheProgramsWords) {
    // A std::out_of_range shows the internal error text followed by its what(). A bad_alloc shows
    // only the memory message. An EKaveltoError shows its own text unchanged, and each case uses
    // the program's caption and the Error icon.
    TScriptedPrompter prompter;
    doc.SetPrompter(&prompter);
    Open();
    const struct {
        std::function<void()> Fail;
        std::string Text;
    } cases[] = {
        {[] { throw std::out_of_range("vector::_M_range_check"); },
         "内部エラーが発生しました。\nvector::_M_range_check"},
        {[] { throw std::bad_alloc(); }, "メモリが不足しています。"},
        {[] { throw EKaveltoError("印刷するページがありません。"); }, "印刷するページがありません。"},
    };
    for (const auto& c : cases) {
        // Clearing the prompts lets each case expect exactly one message.
        prompter.ClearPrompts();
        form->SetPrintOut([&](TInputData&) { c.Fail(); });
        form->PrintButton()->click();
        ASSERT_EQ(prompter.Prompts().size(), 1u) << c.Text;
        EXPECT_EQ(prompter.Prompts()[0].text, c.Text);
        EXPECT_EQ(prompter.Prompts()[0].caption, "Kavelto");
        EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Error);
    }
    doc.SetPrompter(nullptr);
}

// The LAYER[1] values 2.0, 0.5, 1.0 belong to X 0, 1, 2. Sorting ascending by column 5 orders them
// X 1, 2, 0.
TEST_F(MeshInputForm, HeaderClickSortsByTheColumnValue) {
    doc.SetLayer(3);
    const double layer1[] = {2.0, 0.5, 1.0};
    for (int i = 0; i < 3; ++i) {
        TGridData p = Point(i, 0);
        p.LAYER[1] = layer1[i];
        doc.SetMeshData(p);
    }
    Open();
    form->TreeClick(form->YTopNode());
    // Columns: index, Ｘ, Ｙ, 計画高, 地盤高, １層厚 (no topsoil column).
    emit form->ListView1()->header()->sectionClicked(5);
    EXPECT_EQ(form->ListModel()->Row(0).X, 1);
    EXPECT_EQ(form->ListModel()->Row(2).X, 0);
}

} // namespace
} // namespace kavelto::ui
