#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "core/display/PlanView.h"
#include "core/document/Records.h"
#include "ui/app/MainUnit.h"
#include "ui/display/MouseCommandUnit.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class TDepthMapLayer;
class TEditHistory;
class TFeedbackOverlay;
class TViewForm;

// The drawing area of the plan view: white, with the plan over its background image. It
// forwards its events to the form.
class TPlanArea : public QWidget {
    Q_OBJECT
public:
    explicit TPlanArea(TViewForm& form, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TViewForm& FForm;
};

// The plan view: the main window's one child. Shows the project's plan over the background
// image on one of five pages, offers the display settings of each page, zooms and pans.
// Holds no project data: every option control writes a display setting of the project, and
// the view repaints when the project announces a change. The settings panel's members are
// defined in ViewPanel.cpp, the rest in ViewUnit.cpp.
class TViewForm : public QWidget, public IPlanView {
    Q_OBJECT

public:
    using TPickPointFunc = std::function<void(QObject* sender, double X, double Y)>;
    // The main window's command that opens the route selector (運土線表示切替 on the haul
    // page runs it); without it the button is not offered.
    static constexpr const char* kRouteSelectorCommand = "RootSelectAction";

    // `main` gives the commands, the help and the error box; it may be nullptr (tests).
    explicit TViewForm(TMainForm* main, QWidget* parent = nullptr);
    ~TViewForm() override;

    // Shows `doc`, becomes the receiver of its data-change notification and fills every
    // option control from it.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }

    double Scale() const { return FView.Scale(); }
    void SetScale(double value);
    TDoublePoint BasePoint() const { return FView.BasePoint(); }
    void SetBasePoint(TDoublePoint p);
    TIntRect MeshArea() const { return FView.MeshArea(); }

    // The mouse command (MouseCommandUnit.h). Setting one shows its instruction, starts it
    // over and lets go of a tool-bar button that belongs to another command.
    TMouseCommandStyle MouseCommand() const;
    void SetMouseCommand(TMouseCommandStyle command);
    // Back to the free state with every tool-bar button up, and repaints.
    void ReleaseMouseCommand();
    // The next click on the plan stores the adjustment point and reports it to func.
    void PickPoint(TPickPointFunc func);
    TMouseCommandUnit& MouseCommands() const { return *FCommands; }

    // Undo and redo of the mouse edits (Ctrl+Z, Ctrl+Y).
    TEditHistory& History() const { return *FHistory; }
    void Undo();
    void Redo();

    // The route selector (運土線表示切替 on page 4): the window that chooses the routes shown
    // and switches route editing on and off. `assign` gives it the project before it is
    // shown. Until one is set the button is not offered.
    void SetRouteSelector(QWidget* window, std::function<void(TInputData*)> assign);
    QWidget* RouteSelector() const;
    bool RouteSelectorShowing() const;
    // 運土線表示切替: the tool-bar commands give way to looking at routes.
    void ShowRouteSelector();

    void ReView() override;
    // Highlights the route of the haul from cut block CNo to fill block BNo in red; a second
    // call takes the highlight away again.
    void CarryLineDraw(std::int32_t CNo, std::int32_t BNo);
    // "X=%.1f,Y=%.1f" of a mesh position in status panel 0.
    void ViewMousePos(TDoublePoint Pos);

    // View operations.
    void ZoomAt(double newScale, QPoint p);
    void ZoomIn();
    void ZoomOut();
    void FitAll();
    // Asks, then places the mesh over the whole image again.
    void ResetPlacement();
    TIntPoint MeshToView(double X, double Y) const;
    TDoublePoint ViewToMesh(QPoint p) const;

    // Window state.
    int DrawPage() const { return FDrawPage; }
    void SetDrawPage(int page);
    int MeshViewSubIndex() const { return FMeshViewSubIndex; }
    void SetMeshViewSubIndex(int index);
    int CarryViewType() const { return FCarryViewType; }
    void SetCarryViewType(int type);
    int RasterThick() const { return FRasterThick; }
    void SetRasterThick(int thick);
    // The cut/fill map under the mesh pages (the check box "切盛図" of pages 0 and 1): the
    // engineer's choice for every project, kept in the program's settings.
    bool DepthMapView() const;
    void SetDepthMapView(bool shown);
    TDepthMapLayer& DepthMap() const { return *FDepthMap; }
    // Pause between the animated steps of the zoom buttons, in milliseconds.
    void SetZoomPause(int ms) { FZoomPause = ms; }

    // The whole paint sequence into an image of the given size: background, plan, feedback.
    QImage RenderPlan(QSize size);
    // True while the drawing area's picture waits to be drawn again.
    bool PlanOutdated() const { return FBufferDirty; }
    QWidget* DrawArea() const;
    QStatusBar* StatusBar() const { return FStatusBar; }
    QMenu* ImageMenu() const { return FImageMenu; }
    // The pop-up menu with "構成点削除" for areas and for routes.
    QMenu* EditMenu() const { return FEditMenu; }
    TFeedbackOverlay* Overlay() const { return FOverlay; }
    QAction* CommandButton(int tag) const { return FCommandButtons[std::size_t(tag - 1)]; }
    // The bit set of the distance classes ticked in the class list of page 4.
    std::int32_t CheckedClassBits() const;

private:
    friend class TPlanArea;
    friend class TMouseCommandUnit;

    struct TSizeBox {
        int Tag = 0;
        QLineEdit* Edit = nullptr;
        int Min = 0;
        int Max = 0;
    };

    void BuildToolBar(QToolBar* bar);

    // The settings panel (ViewPanel.cpp): the page buttons and the option controls of each
    // page, filled from the project's display settings and writing them back.
    QWidget* BuildSettingsPanel();
    QWidget* BuildPage0();
    QWidget* BuildPage1();
    QWidget* BuildPage2();
    QWidget* BuildPage3();
    QWidget* BuildPage4();
    QWidget* MakeSizeBox(int tag, const QString& label, int min, int max, int initial);
    QWidget* MakeItemList(QTableWidget*& table);
    QWidget* MakeMarkGroup(const QString& title, int firstTag, int colorTag, QButtonGroup*& group,
                           QLabel*& swatch);
    QWidget* MakeCommandButtons(std::initializer_list<TCommand> commands);
    QPushButton* MakeHelpButton(const QString& topic, const QString& anchor);
    QCheckBox* MakeCheck(const QString& text, int tag);
    QCheckBox* MakeDepthMapCheck();

    // Filling the controls from the project (events suppressed).
    void FillAll();
    void FillPage(int page);
    void FillPage0(int tab);
    void FillItemList(QTableWidget* table, int list);
    void FillClassList();
    void SetSizeText(int tag, std::int32_t value);
    void SetMarkButton(QButtonGroup* group, int tag);
    void SetSwatch(QLabel* swatch, TColor color);
    void UpdateMarkIcons();

    // Control events.
    void SizeEdited(int tag);
    void CheckClicked(int tag, bool checked);
    void MarkPressed(int tag);
    void ColorButton(int tag);
    void ItemCellClicked(int row, int column);
    void OrderButton(int tag);
    QTableWidget* CurrentItemList() const;
    int CurrentItemListNo() const;

    // The plan view (ViewUnit.cpp): the project, the drawing area, the viewport and the
    // background image.
    void DataChange(TChangeDataType kind);
    bool Ready() const { return FInputData != nullptr && !FNotEvent; }

    // Drawing.
    void LoadRasterImage();
    void RebuildReduced();
    void DrawRaster(QPainter& painter, int w, int h);
    void RenderBuffer();
    void ReportPaintError(const std::string& message);
    void Guard(const std::function<void()>& body);

    // Drawing-area events.
    void AreaPaint(QPainter& painter);
    void AreaMousePress(QMouseEvent* event);
    void AreaMouseMove(QMouseEvent* event);
    void AreaMouseRelease(QMouseEvent* event);
    bool AreaWheel(QWheelEvent* event);
    void AreaEnter();
    void AreaLeave();
    void AnimatedZoom(bool zoomIn);
    void AreaResized();
    TMouseInput MouseInput(QMouseEvent* event) const;

    // What the mouse commands ask of the window.
    void PanBy(int dx, int dy);
    void ShowInstruction(const QString& text);
    // Every tool-bar command button up; the area vertices are no longer offered for picking.
    void ReleaseToolButtons();
    void CommandButtonTriggered(int tag, bool down);
    void PopupImageMenu(QPoint global);
    void PopupEditMenu(bool route, bool enabled, QPoint global);
    IPrompter& Prompter() const;
    void UpdateUndoActions();
    void LeaveRoutes();

    TMainForm* FMain;
    TInputData* FInputData = nullptr;
    TPlanViewState FView;
    int FDrawPage = 0;
    int FMeshViewSubIndex = 0;
    int FCarryViewType = 2;
    bool FNotEvent = false;
    int FRasterThick = 0;
    bool FMouseScroll = false;
    int FZoomPause = 30;

    // The background as decoded from the project, and its reduced copy for scales below 1.
    std::vector<std::uint8_t> FRasterBytes;
    QImage FImage;
    QImage FRaster;

    QImage FBuffer;
    bool FBufferDirty = true;
    bool FPaintErrorPending = false;

    std::unique_ptr<TEditHistory> FHistory;
    std::unique_ptr<TDepthMapLayer> FDepthMap;
    TFeedbackOverlay* FOverlay = nullptr;
    std::unique_ptr<TMouseCommandUnit> FCommands;
    QPointer<QWidget> FRouteSelector;
    std::function<void(TInputData*)> FAssignRouteSelector;

    // Widgets.
    QToolBar* FToolBar = nullptr;
    std::array<QAction*, 6> FCommandButtons{};
    QCheckBox* FNPViewCheck = nullptr;
    QButtonGroup* FPageButtons = nullptr;
    QStackedWidget* FPages = nullptr;
    TPlanArea* FArea = nullptr;
    QStatusBar* FStatusBar = nullptr;
    QLabel* FPosPanel = nullptr;
    QLabel* FCommandPanel = nullptr;
    QMenu* FImageMenu = nullptr;
    QMenu* FEditMenu = nullptr;
    QAction* FAreaPointDelete = nullptr;
    QAction* FRootPointDelete = nullptr;
    QAction* FUndoAction = nullptr;
    QAction* FRedoAction = nullptr;
    QPushButton* FRouteButton = nullptr;
    std::array<QAction*, 6> FThickActions{};

    std::vector<TSizeBox> FSizeBoxes;
    std::vector<QCheckBox*> FChecks;         // by tag 10, 11, 12 (two of tag 12)
    std::vector<QCheckBox*> FDepthMapChecks; // "切盛図" on pages 0 and 1
    QTabBar* FMeshTab = nullptr;
    QButtonGroup* FPosButtons = nullptr;
    QTableWidget* FMeshItems = nullptr;
    QTableWidget* FBlockItems = nullptr;
    QButtonGroup* FCutMarks = nullptr;
    QButtonGroup* FBankMarks = nullptr;
    QButtonGroup* FBlockCutMarks = nullptr;
    QButtonGroup* FBlockBankMarks = nullptr;
    std::array<QLabel*, 4> FSwatches{};
    QButtonGroup* FCarryTypes = nullptr;
    QListWidget* FClassList = nullptr;
};

} // namespace kavelto::ui
