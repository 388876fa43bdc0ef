// The plan view's mouse commands driven by synthetic mouse events, as a user drives them: the
// three-step placement commands, impassable areas, routes, the adjustment point, and undo.

#include "ui/display/MouseCommandUnit.h"

#include <cmath>
#include <numbers>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "ui/display/EditHistoryUnit.h"
#include "ui/display/FeedbackOverlay.h"
#include "ui/display/ViewUnit.h"

namespace kavelto::ui {
namespace {

class MouseCommands : public testing::Test {
protected:
    void SetUp() override {
        Doc.SetPrompter(&Prompter);
        Doc.SetMeshSpan(10);
        Form.SetZoomPause(0);
        Form.SetInputData(&Doc);
        Form.resize(900, 700);
        Form.show();
        // Two view pixels per metre: vertices and edges of a 10 m mesh lie well apart.
        Form.SetScale(2);
        Settle();
    }

    // Lets the plan paint, as it does between two user actions.
    static void Settle() { QApplication::processEvents(); }

    QWidget* Area() { return Form.DrawArea(); }
    QPoint At(double x, double y) {
        const TIntPoint p = Form.MeshToView(x, y);
        return {p.X, p.Y};
    }
    // A hover (or, with held buttons, a drag) to view pixel p.
    void MoveTo(QPoint p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(Area()->mapToGlobal(p)), Qt::NoButton, held,
                      mods);
        QApplication::sendEvent(Area(), &e);
    }
    // Moves there first and clicks, as a hand on the mouse does.
    void ClickAt(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 Qt::MouseButton button = Qt::LeftButton) {
        MoveTo(p, Qt::NoButton, mods);
        QTest::mouseClick(Area(), button, mods, p);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        MoveTo(from);
        QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, from);
        MoveTo((from + to) / 2, Qt::LeftButton, mods);
        MoveTo(to, Qt::LeftButton, mods);
        QTest::mouseRelease(Area(), Qt::LeftButton, mods, to);
    }
    // Mesh points 0..n in both directions: a site of n × 10 m square.
    void AddMesh(int n) {
        for (int y = 0; y <= n; ++y) {
            for (int x = 0; x <= n; ++x) {
                TGridData g = Doc.DefaultGridData();
                g.Index = 0;
                g.X = x;
                g.Y = y;
                g.GH = 12;
                g.FH = 10;
                Doc.SetMeshData(g);
            }
        }
    }
    void PressButton(int tag) { Form.CommandButton(tag)->trigger(); }
    QString Instruction() { return Form.findChild<QLabel*>(QStringLiteral("CommandPanel"))->text(); }
    std::vector<TDoublePoint> AreaPoints(int a) { return Doc.NotPassageAreas()[std::size_t(a)].Points; }
    static void ExpectNear(TDoublePoint p, TDoublePoint q, double tolerance = 1e-9) {
        EXPECT_NEAR(p.X, q.X, tolerance);
        EXPECT_NEAR(p.Y, q.Y, tolerance);
    }

    // Declared before the document: it still reports its reset to them as it goes.
    TScriptedPrompter Prompter;
    TInputData Doc;
    TViewForm Form{nullptr};
};

// --- the tool bar as assistive technology works it ------------------------------------------

// A screen reader (any accessibility client) toggles a tool-bar button through its action,
// which checks the button without clicking it: the command starts all the same, and toggling
// again or toggling another button ends it as a click would.
TEST_F(MouseCommands, ToolBarCommandsStartThroughTheAccessibleAction) {
    const TMouseCommandStyle commands[] = {CS_SETPOS1,     CS_ROTATE1,      CS_SIZE1,
                                           CS_MAKE_NPAREA, CS_EDIT_NPPOINT, CS_DELETE_NPAREA};
    const auto toggle = [this](int tag) {
        QWidget* button = nullptr;
        for (QToolBar* bar : Form.findChildren<QToolBar*>()) {
            if (QWidget* w = bar->widgetForAction(Form.CommandButton(tag))) {
                button = w;
            }
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        ASSERT_TRUE(
            iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()))
            << iface->actionInterface()->actionNames().join(u',').toStdString();
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    for (int tag = 1; tag <= 6; ++tag) {
        toggle(tag);
        EXPECT_TRUE(Form.CommandButton(tag)->isChecked()) << tag;
        EXPECT_EQ(Form.MouseCommand(), commands[tag - 1]) << tag;
        EXPECT_EQ(Instruction(), MouseCommandInstruction(commands[tag - 1])) << tag;
        EXPECT_EQ(Doc.NpPickPosEnabled, tag >= 4) << tag;
        // The button before it went up with it.
        if (tag > 1) {
            EXPECT_FALSE(Form.CommandButton(tag - 1)->isChecked()) << tag;
        }
    }
    toggle(6);
    EXPECT_FALSE(Form.CommandButton(6)->isChecked());
    EXPECT_EQ(Form.MouseCommand(), CS_FREE);
    EXPECT_FALSE(Doc.NpPickPosEnabled);

    // A command so started works: a click on the plan makes an impassable area.
    toggle(4);
    ClickAt(At(100, 100));
    EXPECT_EQ(Doc.NotPassageAreaCount(), 1);
}

// --- placing the mesh on the image ----------------------------------------------------------

TEST_F(MouseCommands, MoveTakesTheBasePointToTheTarget) {
    PressButton(1);
    EXPECT_EQ(Form.MouseCommand(), CS_SETPOS1);
    EXPECT_EQ(Instruction(), MouseCommandInstruction(CS_SETPOS1));
    // Shift: the base point is the mesh intersection nearest to the cursor.
    ClickAt(At(101.2, 98.9), Qt::ShiftModifier);
    EXPECT_EQ(Form.MouseCommand(), CS_SETPOS2);
    EXPECT_EQ(Form.MouseCommands().MemoryMeshPos(), (TDoublePoint{100, 100}));
    ClickAt(At(137, 88));
    EXPECT_EQ(Doc.RasterPos(), (TIntPoint{37, -12}));
    EXPECT_EQ(Form.MouseCommand(), CS_FREE);
    EXPECT_FALSE(Form.CommandButton(1)->isChecked());
}

TEST_F(MouseCommands, RotationWithShiftTurnsTheAxisToA45DegreeScreenDirection) {
    AddMesh(20);
    // Whatever the rotation before, the axis ends up at 45° on the screen, and the centre
    // stays on its image pixel.
    for (const double before : {0.0, 0.3}) {
        Doc.SetRasterRotate(before);
        Doc.SetRasterPos({0, 0});
        Settle();
        PressButton(2);
        ClickAt(At(101, 97)); // centres are always mesh intersections
        const TDoublePoint c = Form.MouseCommands().MemoryMeshPos();
        EXPECT_EQ(c, (TDoublePoint{100, 100})) << before;
        const TDoublePoint centreOnImage = Doc.MeshToRasterPos(c.X, c.Y);
        EXPECT_EQ(Form.MouseCommand(), CS_ROTATE2);
        ClickAt(At(180, 103)); // nearer to the mesh X direction: the X axis
        const TDoubleLine axis = Form.MouseCommands().RotateMeshPos();
        // Across the whole site and as far again on either side.
        const TIntRect site = Form.MeshArea();
        const double g = std::max(site.Right - site.Left, site.Bottom - site.Top);
        EXPECT_EQ(axis.Pos1, (TDoublePoint{(site.Left - g) * 10, 100}));
        EXPECT_EQ(axis.Pos2, (TDoublePoint{(site.Right + g) * 10, 100}));
        EXPECT_EQ(Form.MouseCommand(), CS_ROTATE3);
        // 41° below the horizontal on the screen: Shift makes it 45°.
        ClickAt(At(c.X, c.Y) + QPoint(80, 70), Qt::ShiftModifier);
        EXPECT_EQ(Form.MouseCommand(), CS_FREE);
        EXPECT_NEAR(Doc.RasterRotate(), std::numbers::pi / 4, 1e-12) << before;
        const TDoublePoint centreNow = Doc.MeshToRasterPos(c.X, c.Y);
        EXPECT_LE(std::abs(centreNow.X - centreOnImage.X), 0.5);
        EXPECT_LE(std::abs(centreNow.Y - centreOnImage.Y), 0.5);
    }
    // From rotation 0 the exact position: the centre (100, 100) turned by 45° lies at
    // (0, 141.42), so the image moves by (100, -41).
    Doc.SetRasterRotate(0);
    Doc.SetRasterPos({0, 0});
    PressButton(2);
    ClickAt(At(100, 100));
    ClickAt(At(180, 100));
    ClickAt(At(100, 100) + QPoint(80, 70), Qt::ShiftModifier);
    EXPECT_EQ(Doc.RasterPos(), (TIntPoint{100, -41}));
}

TEST_F(MouseCommands, ScaleMovesTheReferencePointToTheTarget) {
    PressButton(3);
    ClickAt(At(99, 101));
    ClickAt(At(152, 98)); // reference: the intersection (150, 100)
    EXPECT_EQ(Form.MouseCommands().ScaleMeshPos(), (TDoublePoint{150, 100}));
    EXPECT_EQ(Form.MouseCommand(), CS_SIZE3);
    ClickAt(At(200, 100));
    EXPECT_DOUBLE_EQ(Doc.RasterScale(), 2);
    // The base point (100, 100) stays on image pixel (100, 100).
    EXPECT_EQ(Doc.RasterPos(), (TIntPoint{-100, -100}));
    EXPECT_EQ(Form.MouseCommand(), CS_FREE);
}

TEST_F(MouseCommands, AScaleStepOnTheBasePointIsRefusedAndChangesNothing) {
    PressButton(3);
    ClickAt(At(100, 100));
    ClickAt(At(101, 99)); // the same intersection as the base point
    ASSERT_EQ(Prompter.NoticeCount(), 1u);
    EXPECT_EQ(Prompter.Prompts()[0].text, kScaleReferenceOnBaseText);
    EXPECT_EQ(Form.MouseCommand(), CS_SIZE2);
    ClickAt(At(120, 100));
    ClickAt(At(101, 99), Qt::ShiftModifier); // the target snapped onto the base point
    ASSERT_EQ(Prompter.NoticeCount(), 2u);
    EXPECT_EQ(Prompter.Prompts()[1].text, kScaleTargetOnBaseText);
    EXPECT_EQ(Form.MouseCommand(), CS_SIZE3);
    EXPECT_EQ(Doc.RasterScale(), 1);
    EXPECT_EQ(Doc.RasterPos(), (TIntPoint{0, 0}));
    EXPECT_FALSE(Form.History().CanUndo());
    // Another target still completes the step.
    ClickAt(At(130, 100));
    EXPECT_DOUBLE_EQ(Doc.RasterScale(), 1.5);
}

TEST_F(MouseCommands, MiddleButtonPansInEveryCommandAndTheLeftOnlyWhenFree) {
    for (const TMouseCommandStyle command : {CS_FREE, CS_MAKE_NPAREA, CS_EDIT_NPPOINT}) {
        Form.SetMouseCommand(command);
        for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::LeftButton}) {
            Form.SetBasePoint({0, 0});
            const int areas = Doc.NotPassageAreaCount();
            MoveTo({300, 300});
            QTest::mousePress(Area(), button, Qt::NoModifier, {300, 300});
            MoveTo({320, 290}, button);
            QTest::mouseRelease(Area(), button, Qt::NoModifier, {340, 280});
            const bool pans = button == Qt::MiddleButton || command == CS_FREE;
            // Two view pixels per image pixel: 40 pixels right is 20 image pixels.
            EXPECT_EQ(Form.BasePoint(), pans ? (TDoublePoint{-20, 10}) : (TDoublePoint{0, 0}))
                << command << " " << button;
            EXPECT_EQ(Doc.NotPassageAreaCount(), areas + (command == CS_MAKE_NPAREA && !pans ? 1 : 0));
        }
    }
}

// --- impassable areas --------------------------------------------------------------------------

TEST_F(MouseCommands, StatusBarShowsTheSitePositionInEveryCommand) {
    AddMesh(10);
    Settle();
    QLabel* pos = Form.findChild<QLabel*>(QStringLiteral("PosPanel"));
    ASSERT_NE(pos, nullptr);
    for (int c = CS_FREE; c <= CS_EDIT_ROOT; ++c) {
        SCOPED_TRACE(c);
        Form.SetMouseCommand(TMouseCommandStyle(c));
        pos->clear();
        MoveTo(At(30, 40));
        EXPECT_EQ(pos->text(), QStringLiteral("X=30.0,Y=40.0"));
        // A drag with the middle button pans in every command; the position keeps up.
        QTest::mousePress(Area(), Qt::MiddleButton, Qt::NoModifier, At(30, 40));
        MoveTo(At(30, 40) + QPoint(10, 0), Qt::MiddleButton);
        EXPECT_FALSE(pos->text().isEmpty());
        QTest::mouseRelease(Area(), Qt::MiddleButton, Qt::NoModifier, At(30, 40) + QPoint(10, 0));
    }
    Form.SetMouseCommand(CS_FREE);
}

TEST_F(MouseCommands, AreasAreCreatedEditedAndDeletedWithTheMouse) {
    PressButton(4);
    EXPECT_EQ(Form.MouseCommand(), CS_MAKE_NPAREA);
    EXPECT_TRUE(Doc.NpPickPosEnabled);
    MoveTo(At(200, 200));
    EXPECT_EQ(Form.Overlay()->Figures(), std::vector{TFeedbackFigure::Triangle({200, 200})});
    ClickAt(At(200, 200));
    ASSERT_EQ(Doc.NotPassageAreaCount(), 1);
    EXPECT_EQ(AreaPoints(0)[0], (TDoublePoint{200, 190}));
    EXPECT_EQ(Form.MouseCommand(), CS_MAKE_NPAREA); // the command stays for the next area
    Settle();

    // A vertex dragged: it lands where the mouse lets go.
    PressButton(5);
    EXPECT_FALSE(Form.CommandButton(4)->isChecked());
    EXPECT_TRUE(Doc.NpPickPosEnabled);
    Drag(At(200, 190), At(200, 170));
    EXPECT_EQ(AreaPoints(0)[0], (TDoublePoint{200, 170}));
    Settle();

    // A click on an edge without moving: a new vertex there, after the edge's start.
    ClickAt(At(200, 205));
    ASSERT_EQ(AreaPoints(0).size(), 4u);
    EXPECT_EQ(AreaPoints(0)[2], (TDoublePoint{200, 205}));
    Settle();

    // The right button on a vertex offers "構成点削除" for areas.
    ClickAt(At(200, 205), Qt::NoModifier, Qt::RightButton);
    QMenu* menu = Form.EditMenu();
    QAction* areaItem = menu->findChild<QAction*>(QStringLiteral("NpPointDeleteItem"));
    QAction* routeItem = menu->findChild<QAction*>(QStringLiteral("RootPointDeleteItem"));
    ASSERT_NE(areaItem, nullptr);
    EXPECT_TRUE(areaItem->isVisible());
    EXPECT_TRUE(areaItem->isEnabled());
    EXPECT_FALSE(routeItem->isVisible());
    areaItem->trigger();
    menu->hide();
    ASSERT_EQ(AreaPoints(0).size(), 3u);
    EXPECT_EQ(AreaPoints(0)[2].X, -0.866 * 10 + 200);
    Settle();

    // Deleting the area asks first; Cancel keeps it.
    PressButton(6);
    MoveTo(At(200, 195));
    EXPECT_EQ(Form.Overlay()->Figures(), std::vector{TFeedbackFigure::Area(0)});
    Prompter.AddAnswer(TMsgButton::Cancel);
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, At(200, 195));
    EXPECT_EQ(Doc.NotPassageAreaCount(), 1);
    Prompter.AddAnswer(TMsgButton::Ok);
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, At(200, 195));
    EXPECT_EQ(Doc.NotPassageAreaCount(), 0);
    ASSERT_EQ(Prompter.QuestionCount(), 2u);
    EXPECT_EQ(Prompter.Prompts()[1].text, "指定の通行不能エリアを削除します。");
    EXPECT_EQ(Prompter.Prompts()[1].caption, "削除確認");
    EXPECT_EQ(Prompter.Prompts()[1].icon, TMsgIcon::Question);

    // Letting the button go ends the command and the vertex marks.
    PressButton(6);
    EXPECT_EQ(Form.MouseCommand(), CS_FREE);
    EXPECT_FALSE(Doc.NpPickPosEnabled);
}

TEST_F(MouseCommands, ARepaintDuringADragCancelsTheGrab) {
    Doc.CreateNotPassageArea(200, 200);
    Form.SetMouseCommand(CS_EDIT_NPPOINT);
    Settle();
    MoveTo(At(200, 190));
    QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, At(200, 190));
    EXPECT_EQ(Form.MouseCommands().PickNpData().Point, 0);
    MoveTo(At(200, 160), Qt::LeftButton);
    EXPECT_FALSE(Form.Overlay()->Figures().empty());
    // Another window changes the project: the plan is drawn anew under the drag.
    Doc.SetViewInt(VI_MeshPointSize, 12);
    Settle();
    EXPECT_TRUE(Form.Overlay()->Figures().empty());
    EXPECT_EQ(Form.MouseCommands().PickNpData().Area, -1);
    QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, At(200, 160));
    EXPECT_EQ(AreaPoints(0)[0], (TDoublePoint{200, 190}));
}

// --- routes ----------------------------------------------------------------------------------------

class RouteCommands : public MouseCommands {
protected:
    void SetUp() override {
        MouseCommands::SetUp();
        // An impassable area whose corner (200, 90) a route can be bent onto, then one route
        // of cut block 1, shown, with the haul plan computed on it.
        Doc.CreateNotPassageArea(200, 100);
        TCarrySoilData route = NewCarrySoilData(2, 1, {150, 50}, {50, 50});
        route.LineList = {{50, 50}, {100, 60}, {150, 50}};
        route.Lng = 111;
        THaulTestAccess::Routes(Doc).push_back(route);
        Doc.BlockOutCarryAllSet({1});
        for (int i = 0; i <= 6; ++i) {
            Doc.SetPhase(i, true);
        }
        Doc.RootPickPosEnabled = true;
        Settle();
    }
    std::vector<TDoublePoint> Route() { return Doc.RootData(0)->LineList; }
    // The keys go to the plan, as after a click into it.
    bool FocusThePlan() {
        Form.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&Form);
        Area()->setFocus();
        return active;
    }
    // Route point 1 dragged from (100, 60) to (100, 75).
    void BendTheRoute() {
        Form.SetMouseCommand(CS_EDIT_ROOT);
        Drag(At(100, 60), At(100, 75));
        Settle();
    }
};

TEST_F(RouteCommands, SearchHighlightsTheRouteUnderTheCursor) {
    Form.SetMouseCommand(CS_SEARCH_ROOT);
    MoveTo(At(75, 55));
    EXPECT_EQ(Form.Overlay()->Figures(), std::vector{TFeedbackFigure::Route(0)});
    MoveTo(At(75, 90));
    EXPECT_TRUE(Form.Overlay()->Figures().empty());
}

TEST_F(RouteCommands, EditingMovesAndAddsPointsAndClearsTheHaulPlan) {
    Form.SetMouseCommand(CS_EDIT_ROOT);
    Drag(At(100, 60), At(100, 80));
    EXPECT_EQ(Route()[1], (TDoublePoint{100, 80}));
    EXPECT_TRUE(Doc.GetPhase(5));
    EXPECT_FALSE(Doc.GetPhase(6));
    EXPECT_EQ(Doc.RootData(0)->Lng, 111);
    Settle();

    // A click on a segment without moving adds a point there.
    ClickAt(At(125, 65));
    ASSERT_EQ(Route().size(), 4u);
    EXPECT_EQ(Route()[2], (TDoublePoint{125, 65}));
    Settle();

    // Shift: the point goes onto the nearest corner of an impassable area.
    Drag(At(125, 65), At(190, 80), Qt::ShiftModifier);
    EXPECT_EQ(Route()[2], (TDoublePoint{200, 90}));
    Settle();

    // The pop-up menu's route item removes a bend point.
    ClickAt(At(100, 80), Qt::NoModifier, Qt::RightButton);
    QAction* routeItem = Form.EditMenu()->findChild<QAction*>(QStringLiteral("RootPointDeleteItem"));
    EXPECT_TRUE(routeItem->isVisible());
    EXPECT_FALSE(Form.EditMenu()->findChild<QAction*>(QStringLiteral("NpPointDeleteItem"))->isVisible());
    routeItem->trigger();
    Form.EditMenu()->hide();
    EXPECT_EQ(Route(), (std::vector<TDoublePoint>{{50, 50}, {200, 90}, {150, 50}}));
}

TEST_F(RouteCommands, TheDistanceTableHighlightStaysUntilAskedAgain) {
    const QPoint onRoute = At(75, 55);
    const auto red = [&] { return Area()->grab().toImage().pixelColor(onRoute) == QColor(Qt::red); };
    EXPECT_FALSE(red());
    Form.CarryLineDraw(1, 2);
    EXPECT_TRUE(red());
    // Zooming redraws the plan; the highlight follows the route.
    Form.SetScale(3);
    Settle();
    EXPECT_TRUE(Area()->grab().toImage().pixelColor(At(75, 55)) == QColor(Qt::red));
    Form.CarryLineDraw(1, 2);
    EXPECT_TRUE(Form.Overlay()->RouteMarks().empty());
    Form.CarryLineDraw(3, 2); // no such haul: nothing drawn, nothing breaks
    Settle();
}

TEST_F(RouteCommands, RouteSelectorTakesOverFromTheToolBarAndLeavesWithTheHaulPage) {
    auto* routeButton = Form.findChild<QPushButton*>(QStringLiteral("RootViewBtn"));
    EXPECT_FALSE(routeButton->isEnabled());
    QWidget selector;
    TInputData* given = nullptr;
    Form.SetRouteSelector(&selector, [&](TInputData* d) { given = d; });
    EXPECT_TRUE(routeButton->isEnabled());

    Form.SetDrawPage(4);
    PressButton(5);
    EXPECT_TRUE(Doc.NpPickPosEnabled);
    routeButton->click();
    EXPECT_FALSE(Form.CommandButton(5)->isChecked());
    EXPECT_FALSE(Doc.NpPickPosEnabled);
    EXPECT_EQ(Form.MouseCommand(), CS_SEARCH_ROOT);
    EXPECT_EQ(given, &Doc);
    EXPECT_TRUE(selector.isVisible());
    // While the selector shows, letting a tool-bar button go returns to the routes.
    PressButton(4);
    PressButton(4);
    EXPECT_EQ(Form.MouseCommand(), CS_SEARCH_ROOT);

    // The selector has switched route editing on; another page takes it all away.
    Form.SetMouseCommand(CS_EDIT_ROOT);
    Form.SetDrawPage(3);
    EXPECT_FALSE(selector.isVisible());
    EXPECT_EQ(Form.MouseCommand(), CS_FREE);
    EXPECT_FALSE(Doc.RootPickPosEnabled);
}

// --- the adjustment point ---------------------------------------------------------------------------

TEST_F(MouseCommands, PickPointStoresTheAdjustmentPointAndTellsTheCaller) {
    int calls = 0;
    TDoublePoint told;
    Form.PickPoint([&](QObject*, double X, double Y) {
        ++calls;
        told = {X, Y};
    });
    EXPECT_EQ(Form.MouseCommand(), CS_MAKE_POINT);
    EXPECT_EQ(Instruction(), QStringLiteral("ブロック土量調整重心をクリックしてください。"));
    ClickAt(At(61.5, 40));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(told, (TDoublePoint{61.5, 40}));
    EXPECT_EQ(Doc.BlockControlPosX(), 61.5);
    EXPECT_EQ(Doc.BlockControlPosY(), 40);
    EXPECT_EQ(Form.MouseCommand(), CS_FREE);
    // Shift puts it on a mesh intersection.
    Form.PickPoint([&](QObject*, double X, double Y) { told = {X, Y}; });
    ClickAt(At(61.5, 43), Qt::ShiftModifier);
    EXPECT_EQ(told, (TDoublePoint{60, 40}));
}

// --- undo ----------------------------------------------------------------------------------------------

TEST_F(RouteCommands, EveryKindOfMouseEditIsTakenBackAndRedone) {
    const std::vector<TDoublePoint> route = Route();
    const std::vector<TNotPassageArea> areas = Doc.NotPassageAreas();
    ASSERT_TRUE(FocusThePlan());
    BendTheRoute();
    Form.SetMouseCommand(CS_MAKE_NPAREA);
    ClickAt(At(300, 300));
    Settle();
    PressButton(1);
    ClickAt(At(100, 100));
    ClickAt(At(110, 105));
    ASSERT_EQ(Doc.RasterPos(), (TIntPoint{10, 5}));
    ASSERT_EQ(Doc.NotPassageAreaCount(), 2);
    EXPECT_FALSE(Doc.GetPhase(5));

    QTest::keyClick(Area(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc.RasterPos(), (TIntPoint{0, 0}));
    QTest::keyClick(Area(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc.NotPassageAreaCount(), 1);
    // The routes were found around exactly these areas: they are back.
    EXPECT_TRUE(Doc.GetPhase(5));
    EXPECT_FALSE(Doc.GetPhase(6));
    QTest::keyClick(Area(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Route(), route);
    EXPECT_TRUE(Doc.GetPhase(6));
    EXPECT_FALSE(Form.History().CanUndo());

    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(Area(), Qt::Key_Y, Qt::ControlModifier);
    }
    EXPECT_EQ(Route()[1], (TDoublePoint{100, 75}));
    EXPECT_EQ(Doc.NotPassageAreaCount(), 2);
    EXPECT_EQ(Doc.RasterPos(), (TIntPoint{10, 5}));
    EXPECT_FALSE(Doc.GetPhase(5));
    EXPECT_FALSE(Form.History().CanRedo());

    // An area deleted through the pop-up menu comes back too.
    Form.SetMouseCommand(CS_EDIT_NPPOINT);
    ClickAt(At(300, 290), Qt::NoModifier, Qt::RightButton);
    Prompter.AddAnswer(TMsgButton::Ok); // the last three corners: the whole area goes
    Form.EditMenu()->findChild<QAction*>(QStringLiteral("NpPointDeleteItem"))->trigger();
    Form.EditMenu()->hide();
    EXPECT_EQ(Doc.NotPassageAreaCount(), 1);
    Form.Undo();
    EXPECT_EQ(Doc.NotPassageAreaCount(), 2);
}

TEST_F(RouteCommands, EditsMadeAnotherWayEndTheHistory) {
    Form.SetMouseCommand(CS_EDIT_ROOT);
    Drag(At(100, 60), At(100, 75));
    ASSERT_TRUE(Form.History().CanUndo());
    // Any change of the project other than a display setting: no more undo.
    Doc.SetViewInt(VI_MeshPointSize, 12);
    EXPECT_TRUE(Form.History().CanUndo());
    Doc.SetBlockXSize(4);
    EXPECT_FALSE(Form.History().CanUndo());

    // A calculation only changes phases: it leaves the history alone (below).
    Settle();
    Drag(At(100, 75), At(100, 85));
    ASSERT_TRUE(Form.History().CanUndo());
    Doc.SetPhase(6, true);
    EXPECT_TRUE(Form.History().CanUndo());
}

// After 運土計算 the bend is still taken back; the plan computed on the bent route goes, as it
// would for a new edit. The same for an area after a route calculation.
TEST_F(RouteCommands, AnEditIsTakenBackAfterACalculationAndClearsWhatItInvalidates) {
    THaulTestAccess::Cuts(Doc).push_back({1, {100, 100}, 50, 50});
    THaulTestAccess::Fills(Doc).push_back({2, 100, 150, 50});
    ASSERT_TRUE(FocusThePlan());
    BendTheRoute();
    ASSERT_FALSE(Doc.GetPhase(6));
    ASSERT_TRUE(Doc.CalcEfficiency()); // the main window's phase listener tells the history:
    Form.History().PhaseChanged();
    ASSERT_TRUE(Doc.GetPhase(6));
    ASSERT_TRUE(Form.History().CanUndo());

    QTest::keyClick(Area(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Route()[1], (TDoublePoint{100, 60}));
    EXPECT_FALSE(Doc.GetPhase(6));
    EXPECT_TRUE(Doc.GetPhase(5));
    EXPECT_EQ(Doc.RootData(0)->Lng, 111);
    // Redone, the bend is a new edit again: the plan stays cleared.
    QTest::keyClick(Area(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Route()[1], (TDoublePoint{100, 75}));
    EXPECT_FALSE(Doc.GetPhase(6));

    // An area moved, the routes computed again (phase 5 set and cleared by a calculation that
    // stopped): the phases read as they did after the move, but the routes of before are gone,
    // so taking the move back must not bring them back.
    Form.SetMouseCommand(CS_EDIT_NPPOINT);
    Drag(At(200, 90), At(200, 80));
    Settle();
    ASSERT_FALSE(Doc.GetPhase(5));
    Doc.SetPhase(5, true);
    Form.History().PhaseChanged();
    Doc.SetPhase(5, false);
    Form.History().PhaseChanged();
    Form.Undo();
    EXPECT_EQ(Doc.NotPassageAreas()[0].Points[0], (TDoublePoint{200, 90}));
    EXPECT_FALSE(Doc.GetPhase(5));
}

} // namespace
} // namespace kavelto::ui
