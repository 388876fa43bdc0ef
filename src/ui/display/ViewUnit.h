#pragma once

#include <array>
#include <functional>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "core/display/PlanView.h"
#include "core/document/Records.h"
#include "ui/app/MainUnit.h"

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

// What a click on the plan does. The numbers are those the tool bar and the route window
// use.
enum TMouseCommandStyle : int {
    CS_FREE = 0,
    CS_SETPOS1,
    CS_SETPOS2,
    CS_ROTATE1,
    CS_ROTATE2,
    CS_ROTATE3,
    CS_SIZE1,
    CS_SIZE2,
    CS_SIZE3,
    CS_MAKE_NPAREA,
    CS_EDIT_NPPOINT,
    CS_DELETE_NPAREA,
    CS_MAKE_POINT,
    CS_SEARCH_ROOT,
    CS_EDIT_ROOT,
};

// The instruction shown in the status bar while the command is active.
QString MouseCommandInstruction(TMouseCommandStyle command);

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
// the view repaints when the project announces a change.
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

    TMouseCommandStyle MouseCommand() const { return FMouseCommand; }
    void SetMouseCommand(TMouseCommandStyle command);
    void ReleaseMouseCommand();
    // The next click on the plan reports its mesh point to func.
    void PickPoint(TPickPointFunc func);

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
    // Pause between the animated steps of the zoom buttons, in milliseconds.
    void SetZoomPause(int ms) { FZoomPause = ms; }

    // The whole paint sequence into an image of the given size: background, plan, feedback.
    QImage RenderPlan(QSize size);
    // True while the drawing area's picture waits to be drawn again.
    bool PlanOutdated() const { return FBufferDirty; }
    QWidget* DrawArea() const;
    QStatusBar* StatusBar() const { return FStatusBar; }
    QMenu* ImageMenu() const { return FImageMenu; }
    // The bit set of the distance classes ticked in the class list of page 4.
    std::int32_t CheckedClassBits() const;

private:
    friend class TPlanArea;

    struct TSizeBox {
        int Tag = 0;
        QLineEdit* Edit = nullptr;
        int Min = 0;
        int Max = 0;
    };

    void BuildToolBar(QToolBar* bar);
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

    // Filling the controls from the project (events suppressed).
    void FillAll();
    void FillPage(int page);
    void FillPage0(int tab);
    void FillItemList(QTableWidget* table, int list);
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

    TMainForm* FMain;
    TInputData* FInputData = nullptr;
    TPlanViewState FView;
    int FDrawPage = 0;
    int FMeshViewSubIndex = 0;
    int FCarryViewType = 2;
    bool FNotEvent = false;
    TMouseCommandStyle FMouseCommand = CS_FREE;
    TPickPointFunc FOnPickPoint;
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

    bool FDragging = false;
    QPoint FDragPos;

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
    std::array<QAction*, 6> FThickActions{};

    std::vector<TSizeBox> FSizeBoxes;
    std::vector<QCheckBox*> FChecks; // by tag 10, 11, 12 (two of tag 12)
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
