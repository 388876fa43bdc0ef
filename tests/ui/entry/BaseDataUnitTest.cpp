/*
 * Tests for TBaseInputForm: SetInputData fills the controls from a TInputData, the two grids open
 * and close their cells as the on-screen choices change, Enter moves between editable cells or
 * controls, and DataRenewal either writes every control back or throws before writing anything.
 * The document is only read when the form opens and only written by DataRenewal. Each test builds
 * its own document and form, so no state is shared between tests.
 */
#include "ui/entry/BaseDataUnit.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/entry/EntryGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace kavelto::ui {
namespace {

// Scans every row of column col and keeps those whose CellKind is Editable, in ascending order. It
// returns an empty vector when no row is open, and the tests compare that directly.
std::vector<int> EditableRows(TEntryGrid* g, int col) {
    std::vector<int> rows;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->CellKind(r, col) == TCellKind::Editable)
            rows.push_back(r);
    return rows;
}

// Sends only a Return KeyPress, with no release, through sendEvent. The call is synchronous, so
// the widget's key handling has finished when this returns.
void PressEnter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Several expected texts come from TInputData defaults that the test never sets: the mesh span 20
// shown as " 20.00" with a leading space, the grid's layer name and rate in row 3, and block size
// 3.
TEST(BaseInputForm, LoadsTheDocument) {
    TInputData doc;
    doc.SetTitle("造成工事");
    doc.SetLayer(3);
    doc.SetFumikomi(true);
    doc.SetGridDirect(1);
    doc.SetRateType(1);
    TBaseInputForm form;
    form.SetInputData(&doc);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("基本データ入力"));
    EXPECT_EQ(form.Edit1()->text(), QStringLiteral("造成工事"));
    EXPECT_EQ(form.ComboBox1()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(form.MeshSpanEdit()->text(), QStringLiteral(" 20.00"));
    EXPECT_EQ(form.StringGrid1()->CellText(3, 1), QStringLiteral("軟岩Ⅰ"));
    EXPECT_EQ(form.StringGrid1()->CellText(3, 2), QStringLiteral("1.050"));
    EXPECT_EQ(form.StringGrid2()->CellText(7, 0), QStringLiteral("圧密沈下"));
    EXPECT_TRUE(form.FumikomiCheck()->isChecked());
    EXPECT_TRUE(form.GridDirectionBtn(1)->isChecked());
    EXPECT_TRUE(form.RateTypeItem(1)->isChecked());
    EXPECT_EQ(form.BlockSizeXEdit()->text(), QStringLiteral("3"));
}

// The grids open their cells as the choices change, before anything reaches
// the document.
TEST(BaseInputForm, CellsFollowTheChoicesOnScreen) {
    // The document starts at five layers, which opens rows 2–6 in column 2 of StringGrid1 and rows
    // 2–5 in column 1 of StringGrid2.
    TInputData doc;
    doc.SetLayer(5);
    TBaseInputForm form;
    form.SetInputData(&doc);
    EXPECT_EQ(EditableRows(form.StringGrid1(), 2), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(EditableRows(form.StringGrid2(), 1), (std::vector<int>{2, 3, 4, 5}));

    // Choosing rate type 1 leaves only row 1 editable in that column.
    form.RateTypeItem(1)->click(); // 盛土補正
    EXPECT_EQ(EditableRows(form.StringGrid1(), 2), (std::vector<int>{1}));
    form.ComboBox1()->setEditText(QStringLiteral("1"));
    EXPECT_EQ(form.LayerCount(), 1);
    EXPECT_EQ(EditableRows(form.StringGrid1(), 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(EditableRows(form.StringGrid2(), 1), (std::vector<int>{}));
    // With one layer StringGrid2 has no open row; turning on Hyoudo and Atumitu opens rows 1 and
    // 7.
    form.HyoudoItem(1)->click();
    form.AtumituCheck()->click();
    EXPECT_EQ(EditableRows(form.StringGrid2(), 1), (std::vector<int>{1, 7}));
    // Text that is not a number counts as zero layers. The document still holds 5, because nothing
    // reaches it until DataRenewal.
    form.ComboBox1()->setEditText(QStringLiteral("x"));
    EXPECT_EQ(form.LayerCount(), 0);
    EXPECT_EQ(doc.Layer(), 5);
}

// With two layers, cell (3,2) is the last open cell, so from (3,1) Enter first moves to (3,2).
TEST(BaseInputForm, EnterWalksTheEditableCellsThenLeavesTheGrid) {
    TInputData doc;
    doc.SetLayer(2);
    TBaseInputForm form;
    form.SetInputData(&doc);
    // The form must be shown, or the focus and key handling under test do not take effect.
    form.show();
    TEntryGrid* g = form.StringGrid1();
    g->setFocus();
    g->setCurrentCell(3, 1);
    PressEnter(g);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(g->currentColumn(), 2);
    PressEnter(g); // past the last open row: back to the first, and the focus moves on
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 1);
}

TEST(BaseInputForm, EnterInAFieldMovesToTheNextControl) {
    TInputData doc;
    TBaseInputForm form;
    form.SetInputData(&doc);
    form.show();
    // Making the form the active window is what lets hasFocus report the real focus.
    QApplication::setActiveWindow(&form);
    form.Edit1()->setFocus();
    PressEnter(form.Edit1());
    EXPECT_FALSE(form.Edit1()->hasFocus());
    EXPECT_FALSE(form.isHidden()); // Enter does not press OK
}

// Six layers is refused, and the mesh span of 10 is not stored either. Every check runs before any
// write, so the document keeps 5 layers, span 20 and phase 0 off.
TEST(BaseInputForm, SixLayersAreRefusedOnOk) {
    TInputData doc;
    TBaseInputForm form;
    form.SetInputData(&doc);
    form.ComboBox1()->setEditText(QStringLiteral("6"));
    form.MeshSpanEdit()->setText(QStringLiteral("10"));
    EXPECT_THROW(form.DataRenewal(), EKaveltoError);
    EXPECT_EQ(doc.Layer(), 5);
    EXPECT_EQ(doc.MeshSpan(), 20);
    EXPECT_FALSE(doc.GetPhase(0));
}

TEST(BaseInputForm, OkWritesTheControlsAndConfirmsTheSettings) {
    TInputData doc;
    // The settings chosen below raise exactly one question. The scripted No answers it, and the
    // write still completes.
    TScriptedPrompter prompter{TMsgButton::No};
    doc.SetPrompter(&prompter);
    TBaseInputForm form;
    form.SetInputData(&doc);
    form.ComboBox1()->setEditText(QStringLiteral("2"));
    form.StringGrid1()->SetCellText(2, 1, QStringLiteral("砂質土"));
    form.StringGrid2()->SetCellText(1, 1, QStringLiteral("0.25"));
    form.HyoudoItem(1)->click();
    form.SolidTypeItem(1)->click();
    form.GridDirectionBtn(2)->click();
    // A cleared block position field is stored as 1.
    form.BlockPositinXEdit()->clear();
    form.DataRenewal();
    EXPECT_EQ(doc.Layer(), 2);
    EXPECT_EQ(doc.GetLayerName(1), "砂質土");
    EXPECT_EQ(doc.GetLayerRate(0, 1), 0.25);
    EXPECT_TRUE(doc.Hyoudo());
    EXPECT_EQ(doc.SolidType(), 1);
    EXPECT_EQ(prompter.QuestionCount(), 1u);
    EXPECT_EQ(doc.GridDirect(), 2);
    EXPECT_EQ(doc.BlockXPoint(), 1);
    // A successful DataRenewal sets phase 0, which is what EntryWindows checks before it enables
    // mesh input.
    EXPECT_TRUE(doc.GetPhase(0));
}

} // namespace
} // namespace kavelto::ui
