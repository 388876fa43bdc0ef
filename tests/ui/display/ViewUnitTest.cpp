/*
 * Tests for the plan view form and the pieces around it. Each ViewForm fixture binds a fresh empty
 * document to a view, then drives widgets found by object name or by a "tag" property and checks
 * what reaches the document or the view. The other tests cover loading a background image, the
 * QPainter-backed canvas (XOR feedback, hatching, turned text, clip rectangle, minimum text
 * height), haul line colours and the main window's child view. Where a test records the document's
 * change notifications, the recorder is declared before the document so it is destroyed after it.
 */
#include "ui/display/ViewUnit.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/display/DisplayWindows.h"
#include "ui/display/LengthColorUnit.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/display/RasterFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

// Doc is declared before Form, so members are destroyed in reverse order and the form, which holds
// a pointer to Doc, goes first.
struct ViewForm : testing::Test {
    TInputData Doc;
    TViewForm Form{nullptr};

    void SetUp() override {
        Form.SetZoomPause(0);
        Form.SetInputData(&Doc);
    }
    // Looks up the box by object name, e.g. tag 101 gives "SizeEdit101"; callers dereference the
    // result unchecked, so a renamed box crashes the test instead of failing it.
    QLineEdit* SizeEdit(int tag) { return Form.findChild<QLineEdit*>(QStringLiteral("SizeEdit%1").arg(tag)); }
    QTabBar* MeshTab() { return Form.findChild<QTabBar*>(QStringLiteral("MeshViewTab")); }
    // Collects every checkbox whose dynamic "tag" property equals tag, in findChildren order;
    // callers rely on that order to pick index 0 or 1.
    std::vector<QCheckBox*> Checks(int tag) {
        std::vector<QCheckBox*> result;
        for (QCheckBox* c : Form.findChildren<QCheckBox*>()) {
            if (c->property("tag").toInt() == tag) {
                result.push_back(c);
            }
        }
        return result;
    }
};

// Value-position buttons are enabled on tab 0 for every calc type, but on tab 1 only for calc type
// 0.
TEST_F(ViewForm, ResultTabOffersValuePositionsOnlyForThePointMethod) {
    const struct {
        int CalcType;
        int Tab;
        bool Enabled;
    } cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, true}, {0, 1, true}, {1, 1, false}, {2, 1, false}};
    // Each case sets the calc type first and then the tab, and all four buttons MeshBasePosBtn1 to
    // MeshBasePosBtn4 must agree with the expected state.
    for (const auto& c : cases) {
        Doc.SetCalcType(c.CalcType);
        MeshTab()->setCurrentIndex(c.Tab);
        EXPECT_EQ(Form.MeshViewSubIndex(), c.Tab);
        for (int i = 1; i <= 4; ++i) {
            auto* b = Form.findChild<QToolButton*>(QStringLiteral("MeshBasePosBtn%1").arg(i));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isEnabled(), c.Enabled) << "CalcType " << c.CalcType << " tab " << c.Tab;
        }
    }
}

// Each box writes its setting as soon as its text changes; text that is not a whole number, such
// as "1x", writes the box's fallback instead: 5 for the point size, 10 for the rest.
TEST_F(ViewForm, SizeBoxesWriteTheirSettingAndAFallbackForNonNumbers) {
    const struct {
        int Tag;
        int Index;
        int Fallback;
    } cases[] = {{101, VI_MeshPointSize, 5},          {102, VI_MeshValueSize, 10},
                 {103, VI_MeshBalancePointSize, 10},  {105, VI_BlockValueNoSize, 10},
                 {108, VI_BlockBalancePointSize, 10}, {111, VI_BlockCarryValueSize, 10}};
    for (const auto& c : cases) {
        SizeEdit(c.Tag)->setText(QStringLiteral("17"));
        EXPECT_EQ(Doc.GetViewInt(c.Index), 17) << c.Tag;
        SizeEdit(c.Tag)->setText(QStringLiteral("1x"));
        EXPECT_EQ(Doc.GetViewInt(c.Index), c.Fallback) << c.Tag;
    }
    // The text size of page 0 belongs to the tab shown.
    MeshTab()->setCurrentIndex(1);
    // With tab 1 shown, box 102 writes MeshCOValueSize, and MeshValueSize keeps the 10 left by the
    // loop's fallback.
    SizeEdit(102)->setText(QStringLiteral("22"));
    EXPECT_EQ(Doc.MeshCOValueSize(), 22);
    EXPECT_EQ(Doc.MeshValueSize(), 10);
}

// The two checkboxes tagged 12 share one flag: clearing the one at index 1 while page 4 is drawn
// shows up as cleared at index 0 on page 3, and checking that one sets both BlockBalanceNoPloted
// and BlockNoPloted.
TEST_F(ViewForm, CentroidAndHaulPagesShareTheBlockNumberSwitch) {
    const std::vector<QCheckBox*> checks = Checks(12);
    ASSERT_EQ(checks.size(), 2u);
    Form.SetDrawPage(4);
    checks[1]->setChecked(false);
    EXPECT_FALSE(Doc.BlockBalanceNoPloted());
    Form.SetDrawPage(3);
    EXPECT_FALSE(checks[0]->isChecked());
    checks[0]->setChecked(true);
    EXPECT_TRUE(Doc.BlockBalanceNoPloted());
    EXPECT_TRUE(Doc.BlockNoPloted());
}

// Moving the raster only marks the plan out of date: the page is not refilled, so box 101 keeps
// text the document never saw and the mesh area is unchanged.
TEST_F(ViewForm, ImagePlacementChangeRepaintsWithoutRefilling) {
    Form.resize(800, 600);
    Form.show();
    QApplication::processEvents();
    EXPECT_FALSE(Form.PlanOutdated());
    // Signals are blocked so "3" never reaches the document; box and document then disagree, which
    // reveals whether a refill happened.
    SizeEdit(101)->blockSignals(true);
    SizeEdit(101)->setText(QStringLiteral("3"));
    SizeEdit(101)->blockSignals(false);
    const TIntRect area = Form.MeshArea();
    Doc.SetRasterPos(TIntPoint{40, 30});
    EXPECT_TRUE(Form.PlanOutdated());
    EXPECT_EQ(SizeEdit(101)->text(), QStringLiteral("3"));
    EXPECT_EQ(Form.MeshArea(), area);
    // A change of a display setting refills the page.
    Doc.SetViewInt(VI_MeshValueSize, 20);
    // The refill reloads box 101 from the document and the unwritten "3" is gone.
    EXPECT_EQ(SizeEdit(101)->text(), QStringLiteral("10"));
}

// ZoomIn doubles 1.5 to 3.0 and ZoomOut halves it back, and the raster point under the draw area's
// centre must return to within 1e-6.
TEST_F(ViewForm, ZoomInThenOutKeepsScaleAndCentre) {
    Form.resize(800, 600);
    Form.show();
    QApplication::processEvents();
    Form.SetScale(1.5);
    Form.SetBasePoint(TDoublePoint{120, -40});
    const QPoint centre(Form.DrawArea()->width() / 2, Form.DrawArea()->height() / 2);
    // Raster point under the centre is base plus centre divided by scale: with base (120, -40),
    // scale 1.5 and a centre of (400, 300) it would be (386.67, 160).
    const auto rasterAtCentre = [&] {
        return TDoublePoint{Form.BasePoint().X + centre.x() / Form.Scale(),
                            Form.BasePoint().Y + centre.y() / Form.Scale()};
    };
    const TDoublePoint before = rasterAtCentre();
    Form.ZoomIn();
    EXPECT_NEAR(Form.Scale(), 3.0, 1e-9);
    Form.ZoomOut();
    EXPECT_NEAR(Form.Scale(), 1.5, 1e-9);
    EXPECT_NEAR(rasterAtCentre().X, before.X, 1e-6);
    EXPECT_NEAR(rasterAtCentre().Y, before.Y, 1e-6);
}

// Twenty points on the line y = 2x, each with GH 1, give the mesh its extent; a FitAll right after
// ResetPlacement must leave scale and base unchanged, so the reset fits the whole mesh.
TEST_F(ViewForm, ResetPlacementShowsTheWholeMesh) {
    for (std::int32_t i = 0; i < 20; ++i) {
        TGridData p = Doc.GetXYToData(i, 2 * i);
        p.X = i;
        p.Y = 2 * i;
        p.GH = 1;
        Doc.SetMeshData(p);
    }
    Form.resize(800, 600);
    Form.show();
    QApplication::processEvents();
    Form.SetScale(8);
    Form.SetBasePoint(TDoublePoint{500, 500});
    TScriptedPrompter ok{TMsgButton::Ok};
    // The scripted prompter answers Ok to the single prompt and is removed right after, so the
    // fixture's document keeps no pointer to this local.
    Doc.SetPrompter(&ok);
    Form.ResetPlacement();
    Doc.SetPrompter(nullptr);
    ASSERT_EQ(ok.Prompts().size(), 1u);
    const double scale = Form.Scale();
    const TDoublePoint base = Form.BasePoint();
    Form.FitAll();
    EXPECT_DOUBLE_EQ(Form.Scale(), scale);
    EXPECT_DOUBLE_EQ(Form.BasePoint().X, base.X);
    EXPECT_DOUBLE_EQ(Form.BasePoint().Y, base.Y);
}

// The first button named OrderBtn99 belongs to page 0; clicking it moves the selected row 0 to row
// 8, where Num 1 now sits, and the selection moves with it.
TEST_F(ViewForm, OrderButtonsMoveTheSelectedItemAndFollowIt) {
    auto* table = Form.findChild<QTableWidget*>(QStringLiteral("MeshItemList"));
    ASSERT_NE(table, nullptr);
    table->setCurrentCell(0, 1);
    Form.findChild<QToolButton*>(QStringLiteral("OrderBtn99"))->click(); // the first of them is page 0's
    EXPECT_EQ(Doc.GetMeshViewList(0, 8)->Num, 1);
    EXPECT_EQ(table->currentRow(), 8);
    EXPECT_EQ(table->item(8, 1)->text(), QStringLiteral("計 画 高"));
    // The ON cell switches an item; a deleted item (topsoil, now first) keeps its flag.
    emit table->cellClicked(1, 0);
    EXPECT_FALSE(Doc.GetMeshViewListOnOff(1, 0));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("OFF"));
    emit table->cellClicked(0, 0);
    EXPECT_TRUE(Doc.GetMeshViewListOnOff(0, 0));
}

// After FirstShow the MDI area holds exactly one child, the plan view, bound to the main window's
// own document.
TEST(DisplayWindows, PlanViewIsTheMainWindowsChildAndOutlivesNoDocument) {
    auto form = std::make_unique<TMainForm>();
    TScriptedPrompter prompter;
    form->SetPrompter(&prompter);
    InstallDisplayWindows(*form);
    form->FirstShow();
    const QList<QMdiSubWindow*> children = form->MdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    auto* view = qobject_cast<TViewForm*>(children[0]->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->InputData(), &form->InputData());
    EXPECT_TRUE(form->Action(TCommand::RasterLoadItem)->isEnabled());
    EXPECT_TRUE(form->Action(TCommand::CarryColorItem)->isEnabled());
    // The main window frees the document before its children: the view must not touch it
    // on its way out (the sanitizer build sees it if it does).
    form.reset();
}

// --- background image ------------------------------------------------------------------------

TEST(OpenRaster, LoadingAnImageIsAnEditAndAFailureKeepsThePreviousOne) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("plan.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(png));
    std::vector<TChangeDataType> kinds; // outlives the document, which notifies as it goes
    TInputData doc;
    doc.OnDataChange = [&](TInputData&, TChangeDataType k) { kinds.push_back(k); };
    // A successful load sets the edit flag and sends exactly one CDT_Raster notification.
    OpenRaster(doc, png);
    EXPECT_EQ(doc.Raster().Width(), 30);
    EXPECT_EQ(doc.Raster().Height(), 20);
    EXPECT_TRUE(doc.EditFlg());
    EXPECT_EQ(kinds, std::vector<TChangeDataType>{CDT_Raster});

    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Both an unreadable file and a missing one throw an error whose text holds the Japanese
    // phrase, and the 30-pixel-wide image stays in place.
    for (const QString& path : {broken, dir.filePath(QStringLiteral("missing.png"))}) {
        try {
            OpenRaster(doc, path);
            ADD_FAILURE() << path.toStdString();
        } catch (const EKaveltoError& e) {
            EXPECT_NE(std::string(e.what()).find("を読み込めません。"), std::string::npos);
        }
        EXPECT_EQ(doc.Raster().Width(), 30);
    }
}

// --- canvas ------------------------------------------------------------------------------------

TEST(QPainterCanvas, XorFeedbackVanishesWhenDrawnTwiceAndHatchesShowTheBackground) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    const QImage original = image.copy();
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter);
        canvas.Pen().Mode = TPenMode::Xor;
        canvas.Pen().Color = clRed;
        canvas.Pen().Width = 3;
        const TCanvasPoint line[] = {{2, 2}, {35, 30}, {5, 36}};
        canvas.Polyline(line);
        painter.end();
    }
    EXPECT_NE(image, original);
    {
        // The painter is ended by its destructor at the brace, before the comparison; drawing the
        // same polyline again with the XOR pen restores every pixel.
        QPainter painter(&image);
        QPainterCanvas canvas(painter);
        canvas.Pen().Mode = TPenMode::Xor;
        canvas.Pen().Color = clRed;
        canvas.Pen().Width = 3;
        const TCanvasPoint line[] = {{2, 2}, {35, 30}, {5, 36}};
        canvas.Polyline(line);
    }
    EXPECT_EQ(image, original);

    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    // A clear pen with a black diagonal-cross brush fills only the hatch lines: over 100 of the
    // 1600 pixels change, and fewer than the ones left in the background colour.
    canvas.Pen().Style = TPenStyle::Clear;
    canvas.Brush() = {clBlack, TBrushStyle::DiagCross};
    const TCanvasPoint square[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    canvas.Polygon(square);
    painter.end();
    int background = 0;
    int hatch = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            (image.pixelColor(x, y) == QColor(10, 200, 30) ? background : hatch) += 1;
        }
    }
    EXPECT_GT(background, hatch);
    EXPECT_GT(hatch, 100);
}

TEST(QPainterCanvas, TextTurnsWithTheFontOrientation) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    canvas.Brush().Style = TBrushStyle::Clear;
    canvas.Font().Name = "ＭＳ ゴシック";
    canvas.Font().Height = 16;
    // 900 turns the text a quarter turn, so it runs upward from the anchor.
    canvas.Font().Orientation = 900;
    canvas.TextOut(100, 150, "計画高 12.50");
    painter.end();
    QRect ink;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // Written upwards from (100, 150): the ink lies above the anchor and is tall, not wide.
    ASSERT_FALSE(ink.isEmpty());
    // One pixel of slack around the anchor (100, 150), below it and to its left.
    EXPECT_LE(ink.bottom(), 151);
    EXPECT_GE(ink.left(), 99);
    EXPECT_GT(ink.height(), 3 * ink.width());
}

// The plan leaves out what the painter cannot show: the device, narrowed by a
// clipping and seen through a transform (a printed page draws scaled).
TEST(QPainterCanvas, ClipRectIsWhatThePainterShows) {
    // ClipRect is in the painter's logical units, with exclusive right and bottom edges: clip
    // QRect(10, 5, 20, 30) gives 10, 5, 30, 35, and after scale(2, 2) the 100 × 50 device shows 50
    // × 25.
    QImage image(100, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    {
        QPainterCanvas canvas(painter);
        EXPECT_EQ(canvas.ClipRect(), (TCanvasRect{0, 0, 100, 50}));
    }
    painter.setClipRect(QRect(10, 5, 20, 30));
    {
        QPainterCanvas canvas(painter);
        EXPECT_EQ(canvas.ClipRect(), (TCanvasRect{10, 5, 30, 35}));
    }
    // Clipping is turned off first, so the third case measures the device through the transform
    // alone.
    painter.setClipping(false);
    painter.scale(2, 2);
    {
        QPainterCanvas canvas(painter);
        EXPECT_EQ(canvas.ClipRect(), (TCanvasRect{0, 0, 50, 25}));
    }
    painter.end();
}

TEST(QPainterCanvas, TextsBelowTheLegibleHeightAreLeftOutOnlyWhenAsked) {
    // One row per case: the cell height asked for, the canvas's threshold, ink expected.
    const struct {
        std::int32_t Height;
        std::int32_t Minimum;
        bool Ink;
    } cases[] = {{3, 0, true}, {3, 6, false}, {6, 6, true}, {16, 6, true}};
    for (const auto& c : cases) {
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterCanvas canvas(painter);
        canvas.SetMinimumTextHeight(c.Minimum);
        canvas.Brush().Style = TBrushStyle::Solid; // a solid cell shows even a one-pixel text
        canvas.Brush().Color = 0x000000;
        canvas.Font().Height = c.Height;
        canvas.TextOut(10, 10, "12.50");
        painter.end();
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_EQ(ink, c.Ink) << c.Height << " " << c.Minimum;
    }
}

// --- haul line colours ---------------------------------------------------------------------------

TEST(LineColorChangeForm, EveryColourIsAnEditThePlanShows) {
    int notified = 0; // outlives the document, which notifies as it goes
    TInputData doc;
    doc.LengthGroupAllSet({{100, "近距離", 0x0000FF}, {300, "遠距離", 0x00FF00}});
    // As if just opened: nothing changed yet.
    std::vector<std::uint8_t> bytes;
    // A save and reload round trip clears the edit flag, so the later EditFlg comes from the
    // colour change alone.
    doc.SaveToBytes(bytes);
    doc.LoadFromBytes(bytes);
    ASSERT_FALSE(doc.EditFlg());
    TViewForm view(nullptr);
    view.SetInputData(&doc);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    TLineColorChangeForm form;
    form.SetInputData(&doc);
    // The stub picker always accepts and returns (1, 2, 3); stored as a TColor, red sits in the
    // low byte, giving 0x030201.
    form.SetColorPicker([](QColor& c) {
        c = QColor(1, 2, 3);
        return true;
    });
    // The view's handler is kept and wrapped so the view still marks its plan out of date while
    // the wrapper counts calls; it is put back at the end.
    const auto viewChange = doc.OnDataChange;
    doc.OnDataChange = [&](TInputData& d, TChangeDataType k) {
        ++notified;
        viewChange(d, k);
    };
    form.ChangeClassColor(1);
    EXPECT_EQ(doc.GetLengthGroup(1)->Color, TColor(0x030201));
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(doc.EditFlg());
    EXPECT_TRUE(view.PlanOutdated());
    EXPECT_EQ(form.ClassTable()->item(1, 1)->background().color(), QColor(1, 2, 3));
    // The same colour again is no change.
    form.ChangeClassColor(1);
    // Picking the colour the class already has sends no notification and the count stays 1.
    EXPECT_EQ(notified, 1);

    form.ChangeCarryColor(1);
    EXPECT_EQ(doc.BlockOutCarryColor(), TColor(0x030201));
    EXPECT_EQ(notified, 2);

    // When the picker declines, the in-carry colour stays 0.
    form.SetColorPicker([](QColor&) { return false; });
    form.ChangeCarryColor(0);
    EXPECT_EQ(doc.BlockInCarryColor(), TColor(0));
    doc.OnDataChange = viewChange;
}

// CheckedClassBits holds one bit per class, so unchecking item 1 of three gives 0b101; replacing
// the classes with two new ones checks them all again, giving 0b11.
TEST_F(ViewForm, ClassChoiceOfTheHaulPageOutlivesDisplayChanges) {
    Doc.LengthGroupAllSet({{100, "近距離", 0x0000FF}, {300, "中距離", 0x00FF00}, {900, "遠距離", 0xFF0000}});
    Form.SetDrawPage(4);
    Form.SetCarryViewType(3);
    auto* list = Form.findChild<QListWidget*>(QStringLiteral("LengthCheckList"));
    ASSERT_EQ(list->count(), 3);
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Form.CheckedClassBits(), 0b101);
    // Typing a text size is a display change: the choice stays.
    SizeEdit(111)->setText(QStringLiteral("20"));
    EXPECT_EQ(Form.CheckedClassBits(), 0b101);
    // New classes start with every one of them drawn.
    Doc.LengthGroupAllSet({{100, "近距離", 0x0000FF}, {500, "遠距離", 0xFF0000}});
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(Form.CheckedClassBits(), 0b11);
}

} // namespace
} // namespace kavelto::ui
