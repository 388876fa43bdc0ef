// The plan view window: the tool bar, the drawing area and its mouse and wheel plumbing, the
// viewport (scale, base point, zoom, fit), the background image and its lightening, and the
// whole paint sequence into a buffered image. It binds the window to the project and composes
// the settings panel, whose controls live in ViewPanel.cpp; the two halves are one class
// because they share the project, the page shown and the repaint.

#include "ui/display/ViewUnit.h"

#include "core/common/NumberFormat.h"
#include "ui/app/Guard.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/common/Error.h"
#include "core/display/PlanDetail.h"
#include "core/display/PlanKind.h"
#include "core/display/PlanOverlays.h"
#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"
#include "ui/display/DepthMapUnit.h"
#include "ui/display/EditHistoryUnit.h"
#include "ui/display/FeedbackOverlay.h"
#include "ui/display/PlanOverlayUnit.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/survey/TinVolumeLayer.h"

namespace kavelto::ui {

namespace {

// Smallest text cell, in pixels, that the plan view draws (see QPainterCanvas).
constexpr std::int32_t kLegibleTextHeight = 6;

// The image menu's brightening: OR-ed onto the drawn image.
const TColor kThickColors[6] = {0, 0x5F5F5F, 0x8F8F8F, 0xBFBFBF, 0x3FFF3F, 0xFF7F7F};

} // namespace

// --- the drawing area ------------------------------------------------------------------------

TPlanArea::TPlanArea(TViewForm& form, QWidget* parent) : QWidget(parent), FForm(form) {
    setObjectName(QStringLiteral("PaintPanel"));
    // Mouse tracking sends move events even with no button held, so AreaMouseMove can keep the
    // position panel and the command's feedback current while the pointer only hovers.
    setMouseTracking(true);
    // AreaPaint covers the whole widget with a buffer rendered at the widget's own size, so Qt
    // need not erase the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Wheel focus lets the area take keyboard focus from a click, a tab or a wheel turn, which
    // keeps the view's undo and redo shortcuts reachable.
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(100, 100);
}

// Only blits the buffered plan; the real rendering happens in the form when the buffer is dirty or
// the size changed.
void TPlanArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FForm.AreaPaint(painter);
}

void TPlanArea::mousePressEvent(QMouseEvent* event) {
    FForm.AreaMousePress(event);
}

void TPlanArea::mouseMoveEvent(QMouseEvent* event) {
    FForm.AreaMouseMove(event);
}

void TPlanArea::mouseReleaseEvent(QMouseEvent* event) {
    FForm.AreaMouseRelease(event);
}

void TPlanArea::wheelEvent(QWheelEvent* event) {
    // A wheel turn the form did not use is ignored so that Qt passes it on to the parent widgets.
    if (FForm.AreaWheel(event)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TPlanArea::enterEvent(QEnterEvent*) {
    FForm.AreaEnter();
}

void TPlanArea::leaveEvent(QEvent*) {
    FForm.AreaLeave();
}

// The form only marks the buffer dirty and resizes the overlay; the new image is rendered at the
// next paint.
void TPlanArea::resizeEvent(QResizeEvent*) {
    FForm.AreaResized();
}

// --- construction ----------------------------------------------------------------------------

TViewForm::TViewForm(TMainForm* main, QWidget* parent)
    : QWidget(parent), FMain(main), FDepthMap(std::make_unique<TDepthMapLayer>()) {
    setObjectName(QStringLiteral("ViewForm"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    BuildToolBar(FToolBar);
    outer->addWidget(FToolBar);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    outer->addLayout(middle, 1);

    // Left the settings panel (ViewPanel.cpp), right the plan.
    middle->addWidget(BuildSettingsPanel());

    // Built after the settings panel, so the plan sits to its right and takes all the stretch.
    FArea = new TPlanArea(*this, this);
    middle->addWidget(FArea, 1);
    // The feedback overlay is a child of the area; AreaResized keeps it over the whole area.
    FOverlay = new TFeedbackOverlay(*this, FArea);
    FHistory = std::make_unique<TEditHistory>();
    // Every change to the history updates the enabled state of the undo and redo actions.
    FHistory->OnChange = [this] { UpdateUndoActions(); };
    // The command unit holds references to the form, the overlay and the history, so both of those
    // must exist before it is made.
    FCommands = std::make_unique<TMouseCommandUnit>(*this, *FOverlay, *FHistory);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setSizeGripEnabled(false);
    FPosPanel = new QLabel(FStatusBar);
    FPosPanel->setObjectName(QStringLiteral("PosPanel"));
    FPosPanel->setFixedWidth(160);
    FPosPanel->setAlignment(Qt::AlignCenter);
    FCommandPanel = new QLabel(FStatusBar);
    FCommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    FStatusBar->addWidget(FPosPanel);
    FStatusBar->addWidget(FCommandPanel, 1);
    outer->addWidget(FStatusBar);

    // The image menu: how strongly the background is lightened under the plan.
    FImageMenu = new QMenu(this);
    auto* thickGroup = new QActionGroup(this);
    thickGroup->setExclusive(true);
    const char* const thickNames[] = {"基準色", "少し明るい色", "明るい色", "かなり明るい色", "緑色", "青色"};
    // Index i is passed to SetRasterThick and also indexes kThickColors; entry 0 is checked first,
    // and DrawRaster skips the lightening for 0.
    for (int i = 0; i < 6; ++i) {
        QAction* a = FImageMenu->addAction(QString::fromUtf8(thickNames[i]));
        a->setCheckable(true);
        a->setChecked(i == 0);
        thickGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { SetRasterThick(i); });
        FThickActions[std::size_t(i)] = a;
    }

    // The edit menu: one item for area vertices, one for route points; a click shows the one
    // its command works on.
    FEditMenu = new QMenu(this);
    // Both delete items carry the same text; PopupEditMenu shows only one, so the click reaches
    // the right command through its bool argument.
    FAreaPointDelete = FEditMenu->addAction(QStringLiteral("構成点削除"));
    FAreaPointDelete->setObjectName(QStringLiteral("NpPointDeleteItem"));
    connect(FAreaPointDelete, &QAction::triggered, this,
            [this] { Guard([this] { FCommands->DeletePickedPoint(false); }); });
    FRootPointDelete = FEditMenu->addAction(QStringLiteral("構成点削除"));
    FRootPointDelete->setObjectName(QStringLiteral("RootPointDeleteItem"));
    connect(FRootPointDelete, &QAction::triggered, this,
            [this] { Guard([this] { FCommands->DeletePickedPoint(true); }); });

    // No tool button is down yet, so this only hands the free command to the command unit.
    SetMouseCommand(CS_FREE);
    // The history is empty here, so both actions start disabled.
    UpdateUndoActions();
    resize(1000, 700);
}

// The document may already be gone when the view goes (the main window frees it before its
// children): the view leaves it alone here, and its subscription checks that the view lives.
TViewForm::~TViewForm() = default;

QWidget* TViewForm::DrawArea() const {
    return FArea;
}

void TViewForm::BuildToolBar(QToolBar* bar) {
    QAction* fit = bar->addAction(QStringLiteral("全体表示"));
    fit->setObjectName(QStringLiteral("AllViewBtn"));
    // Each tool-bar action runs through Guard, which hands the main window's prompter, or none, to
    // RunGuarded with the body.
    connect(fit, &QAction::triggered, this, [this] { Guard([this] { FitAll(); }); });
    QAction* zoomIn = bar->addAction(QStringLiteral("拡大"));
    zoomIn->setObjectName(QStringLiteral("ZoomInBtn"));
    connect(zoomIn, &QAction::triggered, this, [this] { Guard([this] { ZoomIn(); }); });
    QAction* zoomOut = bar->addAction(QStringLiteral("縮小"));
    zoomOut->setObjectName(QStringLiteral("ZoomOutBtn"));
    connect(zoomOut, &QAction::triggered, this, [this] { Guard([this] { ZoomOut(); }); });
    bar->addSeparator();

    // The placement and impassable-area commands: any or none of them down.
    auto* group = new QActionGroup(this);
    // At most one command button is down, and the one that is down can be released by clicking it
    // again.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char* const names[] = {"作図位置変更",         "角度変更",
                                 "スケール変更",         "通行不可能エリア作成",
                                 "通行不可能エリア編集", "通行不可能エリア削除"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = bar->addAction(QString::fromUtf8(names[i]));
        a->setObjectName(QStringLiteral("CommandBtn%1").arg(i + 1));
        a->setCheckable(true);
        // The tag runs 1 to 6; CommandButtonTriggered maps it to the first step of its command,
        // and SetMouseCommand maps command steps back to it.
        a->setProperty("tag", i + 1);
        group->addAction(a);
        FCommandButtons[std::size_t(i)] = a;
        const int tag = i + 1;
        // Toggled rather than triggered: a screen reader's toggle action checks the button
        // without triggering it, and the command must start all the same.
        connect(a, &QAction::toggled, this,
                [this, tag](bool down) { Guard([this, tag, down] { CommandButtonTriggered(tag, down); }); });
        // The button may be toggled on its own (an accessibility client's toggle action):
        // the command follows the button.
        if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(a))) {
            // The check stops the echo: setting the action checks the button again, which would
            // otherwise toggle the action once more.
            connect(button, &QAbstractButton::toggled, a, [a](bool on) {
                if (a->isChecked() != on) {
                    a->setChecked(on);
                }
            });
        }
    }
    bar->addSeparator();
    QAction* reset = bar->addAction(QStringLiteral("メッシュ描画情報初期化"));
    reset->setObjectName(QStringLiteral("ResetBtn"));
    connect(reset, &QAction::triggered, this, [this] { Guard([this] { ResetPlacement(); }); });
    // Taking back a mouse edit: on the tool bar for the mouse, Ctrl+Z and Ctrl+Y anywhere in
    // the view (a size box being typed into keeps its own undo).
    FUndoAction = bar->addAction(QStringLiteral("元に戻す"));
    FUndoAction->setObjectName(QStringLiteral("UndoBtn"));
    FUndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    FUndoAction->setToolTip(QStringLiteral("元に戻す (Ctrl+Z)"));
    FRedoAction = bar->addAction(QStringLiteral("やり直し"));
    FRedoAction->setObjectName(QStringLiteral("RedoBtn"));
    FRedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    FRedoAction->setToolTip(QStringLiteral("やり直し (Ctrl+Y)"));
    for (QAction* a : {FUndoAction, FRedoAction}) {
        // The shortcuts work while focus is anywhere in this view; adding the actions to the form
        // registers them outside the tool bar too.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(FUndoAction, &QAction::triggered, this, [this] { Guard([this] { Undo(); }); });
    connect(FRedoAction, &QAction::triggered, this, [this] { Guard([this] { Redo(); }); });
    QAction* help = bar->addAction(QStringLiteral("?"));
    // A screen reader says the button's name; "?" alone tells nothing.
    help->setToolTip(QStringLiteral("ヘルプ"));
    // widgetForAction gives the tool button made for the action, which is what an accessibility
    // client reads.
    bar->widgetForAction(help)->setAccessibleName(QStringLiteral("ヘルプ"));
    connect(help, &QAction::triggered, this, [this] {
        // Without a main window the help button does nothing.
        if (FMain != nullptr) {
            FMain->OpenHelp(QStringLiteral("ToolBar"), QString());
        }
    });
    FNPViewCheck = new QCheckBox(QStringLiteral("通行不能エリアを表示"), bar);
    FNPViewCheck->setObjectName(QStringLiteral("NPViewCheck"));
    bar->addWidget(FNPViewCheck);
    // Only a repaint is needed: RenderPlan reads the check box each time it draws.
    connect(FNPViewCheck, &QCheckBox::toggled, this, [this] { ReView(); });
}

// --- the project ------------------------------------------------------------------------------

void TViewForm::SetInputData(TInputData* doc) {
    // The old document's callback is cut so it no longer reaches this view; giving the same
    // document again keeps it, and it is reassigned below.
    if (FInputData != nullptr && FInputData != doc) {
        FInputData->OnDataChange = nullptr;
    }
    FInputData = doc;
    // Undo steps, the cached depth map and the route marks belong to the old document, so they go
    // even when no new one is given.
    FHistory->Clear();
    FDepthMap->Invalidate();
    FOverlay->ClearRouteMarks();
    if (doc == nullptr) {
        return;
    }
    // The QPointer turns a change reported after the view is gone into a no-op.
    doc->OnDataChange = [view = QPointer<TViewForm>(this)](TInputData&, TChangeDataType kind) {
        if (view) {
            view->DataChange(kind);
        }
    };
    // Mesh area, marks and the settings controls are set under Guard; the image is loaded outside
    // it, and a failure inside still leaves the view repainted.
    Guard([this] {
        FView.SetMeshArea(FInputData->GetMeshArea());
        UpdateMarkIcons();
        FillAll();
    });
    LoadRasterImage();
    ReView();
}

void TViewForm::DataChange(TChangeDataType kind) {
    // Every subscriber hears of the change before the page is refilled, whatever the kind.
    FHistory->DataChanged(kind);
    FDepthMap->DataChanged(kind);
    TinVolumeMapDataChanged(kind);
    if (kind == CDT_AllData) {
        FOverlay->ClearRouteMarks();
    }
    Guard([this, kind] {
        if (kind == CDT_AllData) {
            FillAll();
        } else if (kind == CDT_BaseData || kind == CDT_ViewStyle) {
            // FNotEvent stays raised while FillPage refills the page's controls; it is lowered
            // once more after the guarded block, so an exception caught by Guard cannot leave it
            // raised.
            FNotEvent = true;
            FillPage(FDrawPage);
            FNotEvent = false;
        }
        // Only these kinds can move the mesh, so only they reset the mesh area in the viewport.
        if (kind == CDT_AllData || kind == CDT_BaseData || kind == CDT_MeshData) {
            FView.SetMeshArea(FInputData->GetMeshArea());
        }
    });
    FNotEvent = false;
    ReView();
}

// --- window state --------------------------------------------------------------------------------

void TViewForm::SetRasterThick(int thick) {
    // The clamp keeps the index inside kThickColors and FThickActions; for example 9 becomes 5 and
    // -1 becomes 0.
    FRasterThick = std::clamp(thick, 0, 5);
    // Checking the action keeps the menu in step when the thickness is set from code; setChecked
    // does not emit triggered, so this does not call back here.
    FThickActions[std::size_t(FRasterThick)]->setChecked(true);
    ReView();
}

TMouseCommandStyle TViewForm::MouseCommand() const {
    return FCommands->Command();
}

void TViewForm::SetMouseCommand(TMouseCommandStyle command) {
    // A tool-bar button stays down only while one of its own steps is active.
    const auto tagOf = [](TMouseCommandStyle c) {
        switch (c) {
        case CS_SETPOS1:
        case CS_SETPOS2:
            return 1;
        case CS_ROTATE1:
        case CS_ROTATE2:
        case CS_ROTATE3:
            return 2;
        case CS_SIZE1:
        case CS_SIZE2:
        case CS_SIZE3:
            return 3;
        case CS_MAKE_NPAREA:
            return 4;
        case CS_EDIT_NPPOINT:
            return 5;
        case CS_DELETE_NPAREA:
            return 6;
        default:
            return 0;
        }
    };
    const int tag = tagOf(command);
    // A button is released only when it belongs to another command: with the rotate button down,
    // CS_ROTATE2 keeps it down, while CS_FREE gives tag 0 and releases all of them.
    for (QAction* a : FCommandButtons) {
        if (a->isChecked() && a->property("tag").toInt() != tag) {
            ReleaseToolButtons();
            ReView();
            break;
        }
    }
    // The command is set after the buttons, whose release (signals blocked) does not touch the
    // command itself.
    FCommands->SetCommand(command);
}

void TViewForm::ReleaseMouseCommand() {
    ReleaseToolButtons();
    SetMouseCommand(CS_FREE);
    ReView();
}

void TViewForm::PickPoint(TPickPointFunc func) {
    // The pick function is stored before the command starts, so the first click already finds it.
    FCommands->SetPickPointFunc(std::move(func));
    SetMouseCommand(CS_MAKE_POINT);
}

void TViewForm::ReleaseToolButtons() {
    // The caller sets the command that follows.
    for (QAction* a : FCommandButtons) {
        // Blocked so the release does not reach CommandButtonTriggered, which would set a command
        // of its own.
        const QSignalBlocker quiet(a);
        a->setChecked(false);
    }
    if (FInputData != nullptr) {
        // With no area command down, the area vertices are no longer marked.
        FInputData->NpPickPosEnabled = false;
    }
}

void TViewForm::CommandButtonTriggered(int tag, bool down) {
    // The first step of each button's command, indexed by tag minus one.
    static constexpr TMouseCommandStyle kCommands[] = {CS_SETPOS1,     CS_ROTATE1,      CS_SIZE1,
                                                       CS_MAKE_NPAREA, CS_EDIT_NPPOINT, CS_DELETE_NPAREA};
    // Released because another button went down: that button's command follows.
    if (!down && std::any_of(FCommandButtons.begin(), FCommandButtons.end(),
                             [](const QAction* a) { return a->isChecked(); })) {
        return;
    }
    if (down) {
        FCommands->SetCommand(kCommands[tag - 1]);
    } else {
        // A released button with nothing else down returns to the route search while the route
        // selector is open, and to the free command otherwise.
        FCommands->SetCommand(RouteSelectorShowing() ? CS_SEARCH_ROOT : CS_FREE);
    }
    if (FInputData != nullptr) {
        // The vertices of the areas are marked while an area command is down.
        FInputData->NpPickPosEnabled = down && tag >= 4;
    }
    ReView();
}

void TViewForm::ShowInstruction(const QString& text) {
    FCommandPanel->setText(text);
}

void TViewForm::PopupImageMenu(QPoint global) {
    FImageMenu->popup(global);
}

void TViewForm::PopupEditMenu(bool route, bool enabled, QPoint global) {
    // Only one of the two delete items is shown; the enabled state is set on the shown one alone.
    FAreaPointDelete->setVisible(!route);
    FRootPointDelete->setVisible(route);
    (route ? FRootPointDelete : FAreaPointDelete)->setEnabled(enabled);
    FEditMenu->popup(global);
}

IPrompter& TViewForm::Prompter() const {
    // Without a main window the document's prompter is used, so FInputData must then be set.
    return FMain != nullptr ? FMain->Prompter() : FInputData->Prompter();
}

// --- undo ------------------------------------------------------------------------------------------

void TViewForm::Undo() {
    // The pick state is reset only when the history actually applied a step to the document.
    if (FInputData != nullptr && FHistory->Undo(*FInputData)) {
        FCommands->ResetPickState();
    }
}

void TViewForm::Redo() {
    if (FInputData != nullptr && FHistory->Redo(*FInputData)) {
        FCommands->ResetPickState();
    }
}

void TViewForm::UpdateUndoActions() {
    FUndoAction->setEnabled(FHistory->CanUndo());
    FRedoAction->setEnabled(FHistory->CanRedo());
}

// --- the route selector ------------------------------------------------------------------------

void TViewForm::SetRouteSelector(QWidget* window, std::function<void(TInputData*)> assign) {
    FRouteSelector = window;
    // The assign function is called with the current document each time the selector is shown.
    FAssignRouteSelector = std::move(assign);
    // The route button can be used only while a selector window is known.
    FRouteButton->setEnabled(window != nullptr);
}

QWidget* TViewForm::RouteSelector() const {
    return FRouteSelector;
}

bool TViewForm::RouteSelectorShowing() const {
    return FRouteSelector != nullptr && FRouteSelector->isVisible();
}

void TViewForm::ShowRouteSelector() {
    // The route search command starts even when no selector window is set.
    ReleaseToolButtons();
    ReView();
    SetMouseCommand(CS_SEARCH_ROOT);
    if (FRouteSelector == nullptr) {
        return;
    }
    if (FAssignRouteSelector) {
        FAssignRouteSelector(FInputData);
    }
    FRouteSelector->show();
    FRouteSelector->raise();
}

// Routes are shown on the haul page only: away from it the selector goes, and with it the
// route commands, so that no route hidden from view is picked or bent.
void TViewForm::LeaveRoutes() {
    if (RouteSelectorShowing()) {
        FRouteSelector->close();
    }
    const TMouseCommandStyle command = FCommands->Command();
    if (command == CS_SEARCH_ROOT || command == CS_EDIT_ROOT) {
        if (FInputData != nullptr) {
            // RenderPlan draws the areas while this flag is set, so clearing it removes the route
            // picking marks.
            FInputData->RootPickPosEnabled = false;
        }
        SetMouseCommand(CS_FREE);
    }
}

void TViewForm::ViewMousePos(TDoublePoint Pos) {
    // Mesh coordinates with one decimal each, for example X=12.34 and Y=5 give "X=12.3,Y=5.0".
    FPosPanel->setText(
        QString::fromStdString("X=" + FormatNumber("%.1f", Pos.X) + ",Y=" + FormatNumber("%.1f", Pos.Y)));
}

// --- view operations -----------------------------------------------------------------------------

TIntPoint TViewForm::MeshToView(double X, double Y) const {
    // Needs a document: FInputData is dereferenced without a check, as it is in ViewToMesh.
    return FView.MeshToView(*FInputData, X, Y);
}

TDoublePoint TViewForm::ViewToMesh(QPoint p) const {
    return FView.ViewToMesh(*FInputData, TIntPoint{p.x(), p.y()});
}

void TViewForm::SetScale(double value) {
    // The reduced image is rebuilt only when FView.SetScale reports true; the view repaints either
    // way.
    if (FView.SetScale(value)) {
        RebuildReduced();
    }
    ReView();
}

void TViewForm::SetBasePoint(TDoublePoint p) {
    FView.SetBasePoint(p);
    ReView();
}

void TViewForm::ZoomAt(double newScale, QPoint p) {
    const double before = FView.Scale();
    // The scale is compared before and after because the reduced image is rebuilt only when it
    // really moved.
    FView.ZoomAt(newScale, TIntPoint{p.x(), p.y()});
    if (FView.Scale() != before) {
        RebuildReduced();
    }
    ReView();
}

void TViewForm::AnimatedZoom(bool zoomIn) {
    // Each of the kZoomSteps steps multiplies the scale by f about the centre of the area; two
    // steps of 1.25, for example, give 1.5625 times the start.
    const double f = TPlanViewState::ZoomStepFactor(zoomIn);
    for (int i = 0; i < kZoomSteps; ++i) {
        QElapsedTimer timer;
        timer.start();
        ZoomAt(FView.Scale() * f, QPoint(FArea->width() / 2, FArea->height() / 2));
        // repaint paints at once, unlike update, so each step is on the screen before the pause.
        FArea->repaint();
        // Each step stays on the screen long enough to be seen, while the window keeps
        // painting; input waits until the zoom is over.
        while (timer.elapsed() < FZoomPause) {
            // Paint and timer events run during the pause, each call for at most 5 ms, while
            // clicks and keys wait in the queue.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        }
    }
}

void TViewForm::ZoomIn() {
    AnimatedZoom(true);
}

void TViewForm::ZoomOut() {
    AnimatedZoom(false);
}

void TViewForm::FitAll() {
    if (FInputData == nullptr) {
        return;
    }
    const double before = FView.Scale();
    // The fit is computed for the area's current size in pixels.
    FView.FitAll(*FInputData, FArea->width(), FArea->height());
    if (FView.Scale() != before) {
        RebuildReduced();
    }
    ReView();
}

void TViewForm::ResetPlacement() {
    if (FInputData == nullptr) {
        return;
    }
    IPrompter& prompter = FMain != nullptr ? FMain->Prompter() : FInputData->Prompter();
    // Anything but OK leaves the placement as it was.
    if (prompter.Ask("メッシュの表示位置・回転角度・スケールを初期化します。", "初期化確認",
                     TMsgIcon::Information, TMsgButton::Ok | TMsgButton::Cancel) != TMsgButton::Ok) {
        return;
    }
    FInputData->ResetRasterPlacement(FView.MeshArea());
    // The mesh now lies somewhere else on the image: show all of it.
    FitAll();
}

void TViewForm::ReView() {
    // update coalesces repeated requests, so several ReView calls in one event give one render at
    // the next paint.
    FBufferDirty = true;
    FArea->update();
}

// --- drawing -------------------------------------------------------------------------------------

void TViewForm::LoadRasterImage() {
    if (FInputData == nullptr) {
        // Without a document the decoded image, its bytes and the reduced copy all go, so nothing
        // of the old raster is drawn.
        FImage = QImage();
        FRasterBytes.clear();
        FRaster = QImage();
        return;
    }
    const std::vector<std::uint8_t>& bytes = FInputData->Raster().Bytes();
    // Unchanged bytes are not decoded again once an image exists; bytes that once failed to decode
    // are tried again on every call.
    if (bytes == FRasterBytes && (!FImage.isNull() || bytes.empty())) {
        return;
    }
    FRasterBytes = bytes;
    // The document's raster is decoded as a BMP; bytes in any other format leave FImage null and
    // nothing is drawn.
    FImage = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    RebuildReduced();
}

void TViewForm::RebuildReduced() {
    const double s = FView.Scale();
    // At a scale of 1 or more the full image is drawn directly, so no reduced copy is kept.
    if (s >= 1 || FImage.isNull()) {
        FRaster = QImage();
        return;
    }
    // Below 1 a smoothly scaled copy is made once per scale, for example 2000 by 1000 at 0.25
    // gives 500 by 250; max keeps each side at least one pixel.
    const int w = std::max(1, PixelRound(FImage.width() * s));
    const int h = std::max(1, PixelRound(FImage.height() * s));
    FRaster = FImage.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TViewForm::DrawRaster(QPainter& painter, int w, int h) {
    // Called on each render so the drawn image follows the document's raster bytes.
    LoadRasterImage();
    // Only an image smaller than 2 on both sides is skipped; a 1 by 100 image is still drawn.
    if (FImage.isNull() || (FImage.width() < 2 && FImage.height() < 2)) {
        return;
    }
    const double s = FView.Scale();
    const TDoublePoint base = FView.BasePoint();
    QRect src;
    QRect dest;
    if (s >= 1) {
        // The source starts at the image pixel under the base point, and the offset shifts it left
        // by the fraction: base X 10.4 at scale 2 gives pixel 10 at about -0.8 screen pixels.
        int sx = int(std::trunc(base.X));
        int sy = int(std::trunc(base.Y));
        int ox = PixelRound((sx - base.X) * s);
        int oy = PixelRound((sy - base.Y) * s);
        // A base point left of the image starts at pixel 0 further in: base X -5 at scale 2 puts
        // the image 10 screen pixels from the left edge.
        if (sx < 0) {
            sx = 0;
            ox = -PixelRound(base.X * s);
        }
        if (sy < 0) {
            sy = 0;
            oy = -PixelRound(base.Y * s);
        }
        // Two extra pixels cover the partly shown pixels at the far edges; the intersection clips
        // the source to the image.
        src = QRect(sx, sy, PixelRound(w / s) + 2, PixelRound(h / s) + 2).intersected(FImage.rect());
        if (src.isEmpty()) {
            return;
        }
        dest = QRect(ox, oy, PixelRound(src.width() * s), PixelRound(src.height() * s));
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // drawImage stretches the source rectangle into dest, here with smoothing.
        painter.drawImage(dest, FImage, src);
        painter.restore();
    } else {
        if (FRaster.isNull()) {
            RebuildReduced();
        }
        // In the reduced copy one pixel is one screen pixel, so the offsets are in screen pixels:
        // base X -30 at scale 0.5 puts the copy 15 pixels in.
        int sx = int(std::trunc(base.X * s));
        int sy = int(std::trunc(base.Y * s));
        int ox = 0;
        int oy = 0;
        if (sx < 0) {
            ox = -sx;
            sx = 0;
        }
        if (sy < 0) {
            oy = -sy;
            sy = 0;
        }
        src = QRect(sx, sy, w + 2, h + 2).intersected(FRaster.rect());
        if (src.isEmpty()) {
            return;
        }
        dest = QRect(ox, oy, src.width(), src.height());
        // Drawn without scaling, source pixel for screen pixel.
        painter.drawImage(dest.topLeft(), FRaster, src);
    }
    if (FRasterThick > 0) {
        painter.save();
        // The OR raster op sets the colour's bits in every pixel under the image's footprint, one
        // pixel wider and taller, and never clears one.
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.fillRect(dest.adjusted(0, 0, 1, 1), ToQColor(kThickColors[FRasterThick]));
        painter.restore();
    }
}

QImage TViewForm::RenderPlan(QSize size) {
    // Always returns an image at least 1 by 1, white; without a document nothing else is drawn on
    // it.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (FInputData == nullptr) {
        return image;
    }
    QPainter painter(&image);
    std::string error;
    try {
        // Later steps paint over earlier ones: image, fills, the plan, the banner, legends, scale
        // and north, then the command marks on top.
        DrawRaster(painter, size.width(), size.height());
        TInputData& doc = *FInputData;
        // The areas are drawn when the check box asks for them or while either kind of point
        // picking is on.
        const bool npView = FNPViewCheck->isChecked() || doc.NpPickPosEnabled || doc.RootPickPosEnabled;
        QPainterCanvas canvas(painter);
        canvas.SetMinimumTextHeight(kLegibleTextHeight);
        // The map lies on the image, under the grid, lightened as the image is.
        const bool depthMap = FDrawPage <= 1 && DepthMapShown();
        const TColor brighten = kThickColors[FRasterThick];
        // Results whose calculation was undone by an edit are drawn faded under a banner.
        const std::string_view outOfDate = OutOfDateBanner(doc, {FDrawPage, FMeshViewSubIndex});
        TPlanDetail detail = kScreenDetail;
        detail.DrawOutOfDate = !outOfDate.empty();
        if (depthMap) {
            FDepthMap->DrawFills(canvas, doc, FView.Scale(), FView.BasePoint(), brighten);
        }
        if (FDrawPage <= 1) {
            DrawTinVolumeFills(canvas, doc, FView.Scale(), FView.BasePoint(), brighten);
        }
        const TPlanKind kind = PlanKindOfPage(FDrawPage, FMeshViewSubIndex, FCarryViewType);
        DrawPlanKind(doc, canvas, kind, FView.Scale(), FView.BasePoint(), npView,
                     kind == TPlanKind::ClassHaul ? CheckedClassBits() : -1, &detail);
        if (!outOfDate.empty()) {
            PaintOutOfDate(painter, size, outOfDate);
            // The areas are current: they stay clear over the faded plan.
            if (npView) {
                doc.DrawNotPassageAreas(canvas, FView.BasePoint(), FView.Scale());
            }
        }
        if (depthMap) {
            FDepthMap->DrawLegend(canvas, doc, {0, 0, size.width(), size.height()},
                                  MeshViewExtent(doc, FView.Scale(), FView.BasePoint()), brighten);
        }
        PaintScaleAndNorth(painter, size, doc, std::abs(doc.RasterScale() * FView.Scale()));
        if (FDrawPage <= 1) {
            DrawTinVolumeLegendBox(canvas, doc, {size.width(), size.height()});
        }
        FCommands->PaintCommandMarks(canvas);
    } catch (const EKaveltoError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = UserMessage(e);
    }
    // The painter is closed before the error is reported.
    painter.end();
    if (!error.empty()) {
        ReportPaintError(error);
    }
    return image;
}

void TViewForm::ReportPaintError(const std::string& message) {
    // The box opens after the paint: a modal loop inside a paint event would repaint into
    // the painter still open.
    if (FPaintErrorPending) {
        // Only one report waits at a time; errors during a paint that comes while one waits are
        // dropped.
        return;
    }
    FPaintErrorPending = true;
    // A zero timeout runs the box from the event loop after the paint has returned.
    QTimer::singleShot(0, this, [this, message] {
        FPaintErrorPending = false;
        if (FMain != nullptr) {
            FMain->ShowError(message);
        }
    });
}

void TViewForm::RenderBuffer() {
    // Rendered at the area's size, so the buffer always covers the whole area.
    FBuffer = RenderPlan(FArea->size());
    FBufferDirty = false;
    // The figures of the commands were drawn over the plan as it was: they start over.
    FCommands->ResetPickState();
}

void TViewForm::AreaResized() {
    FBufferDirty = true;
    // The overlay follows the area so its feedback lines up with the plan.
    FOverlay->setGeometry(FArea->rect());
}

void TViewForm::AreaPaint(QPainter& painter) {
    // The size check also catches a paint that comes before the resize has been handled.
    if (FBufferDirty || FBuffer.size() != FArea->size()) {
        RenderBuffer();
    }
    painter.drawImage(0, 0, FBuffer);
}

void TViewForm::CarryLineDraw(std::int32_t CNo, std::int32_t BNo) {
    // Only the overlay changes; the buffered plan is not rendered again.
    FOverlay->ToggleRouteMark(CNo, BNo);
}

void TViewForm::Guard(const std::function<void()>& body) {
    // Without a main window RunGuarded gets no prompter.
    RunGuarded(FMain != nullptr ? &FMain->Prompter() : nullptr, body);
}

// --- mouse ---------------------------------------------------------------------------------------

TMouseInput TViewForm::MouseInput(QMouseEvent* event) const {
    // Of the modifiers only Shift is passed on to the commands.
    return {event->position().toPoint(), event->button(), (event->modifiers() & Qt::ShiftModifier) != 0,
            event->globalPosition().toPoint()};
}

void TViewForm::PanBy(int dx, int dy) {
    // The viewport moves by the pixel distance; the image follows at the next paint.
    FView.Pan(dx, dy);
    ReView();
}

void TViewForm::AreaMousePress(QMouseEvent* event) {
    const TMouseInput in = MouseInput(event);
    // The command unit decides what a press means in the current command.
    Guard([this, &in] { FCommands->Press(in); });
}

void TViewForm::AreaMouseMove(QMouseEvent* event) {
    const TMouseInput in = MouseInput(event);
    // The site position is shown first, in every mouse command, whatever the command makes of
    // the move.
    Guard([this, &in] {
        if (FInputData != nullptr) {
            ViewMousePos(ViewToMesh(in.Pos));
        }
    });
    Guard([this, &in] { FCommands->Move(in); });
}

void TViewForm::AreaMouseRelease(QMouseEvent* event) {
    const TMouseInput in = MouseInput(event);
    Guard([this, &in] { FCommands->Release(in); });
}

bool TViewForm::AreaWheel(QWheelEvent* event) {
    const QPoint p = event->position().toPoint();
    // Zooms only while the pointer is inside the area, from the enter until the leave, and only
    // for a vertical turn; a horizontal-only wheel is passed on.
    if (!FMouseScroll || !FArea->rect().contains(p) || event->angleDelta().y() == 0) {
        return false;
    }
    // The viewport turns the wheel delta into the new scale; the zoom keeps the point under the
    // pointer.
    Guard([this, event, p] { ZoomAt(FView.WheelScale(event->angleDelta().y()), p); });
    return true;
}

void TViewForm::AreaEnter() {
    // Set only here, so a wheel turn before the pointer enters the area is passed on.
    FMouseScroll = true;
}

void TViewForm::AreaLeave() {
    FMouseScroll = false;
    // The position shown no longer belongs to any point under the pointer, so it is cleared.
    FPosPanel->clear();
}

} // namespace kavelto::ui
