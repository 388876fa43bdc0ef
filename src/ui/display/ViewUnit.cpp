#include "ui/display/ViewUnit.h"

#include "core/common/NumberFormat.h"
#include "ui/app/Guard.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/common/Error.h"
#include "core/common/Text.h"
#include "core/display/PlanDetail.h"
#include "core/display/PlanKind.h"
#include "core/display/PlanOverlays.h"
#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"
#include "ui/display/DepthMapUnit.h"
#include "ui/survey/TinVolumeLayer.h"
#include "ui/display/EditHistoryUnit.h"
#include "ui/display/FeedbackOverlay.h"
#include "ui/display/PlanOverlayUnit.h"
#include "ui/display/QPainterCanvas.h"

namespace kavelto::ui {

namespace {

// Smallest text cell, in pixels, that the plan view draws (see QPainterCanvas).
constexpr std::int32_t kLegibleTextHeight = 6;

const char* const kDisplaySizeHint = "表示サイズは、メッシュサイズに対する比率指定になります。";
const char* const kTextSizeHint = "文字サイズは、メッシュサイズに対する比率指定になります。";
const char* const kMarkSizeHint = "記号サイズは、メッシュサイズに対する比率指定になります。";

// The image menu's brightening: OR-ed onto the drawn image.
const TColor kThickColors[6] = {0, 0x5F5F5F, 0x8F8F8F, 0xBFBFBF, 0x3FFF3F, 0xFF7F7F};

// Size boxes: the display setting each tag writes.
int SizeIndex(int tag, int meshTab) {
    switch (tag) {
    case 101:
        return VI_MeshPointSize;
    case 102:
        return meshTab == 1 ? VI_MeshCOValueSize : VI_MeshValueSize;
    case 103:
        return VI_MeshBalancePointSize;
    case 104:
        return VI_MeshBalanceValueSize;
    case 105:
        return VI_BlockValueNoSize;
    case 106:
        return VI_BlockValueSize;
    case 107:
        return VI_BlockBalanceNoSize;
    case 108:
        return VI_BlockBalancePointSize;
    case 109:
        return VI_BlockBalanceValueSize;
    case 110:
        return VI_BlockCarryNoSize;
    case 111:
        return VI_BlockCarryValueSize;
    default:
        return -1;
    }
}

QString FromSjis(const std::string& sjis) {
    return QString::fromStdString(SjisToUtf8(sjis));
}

} // namespace

// --- the drawing area ------------------------------------------------------------------------

TPlanArea::TPlanArea(TViewForm& form, QWidget* parent) : QWidget(parent), FForm(form) {
    setObjectName(QStringLiteral("PaintPanel"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(100, 100);
}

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

    // Left panel: the page buttons above the options of the page shown.
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("LeftPanel"));
    left->setFixedWidth(230);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    FPageButtons = new QButtonGroup(this);
    FPageButtons->setExclusive(true);
    const char* const pageNames[] = {"メッシュ図", "メッシュ内重心", "ブロック土量", "ブロック重心図",
                                     "運土図(搬土図)"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(left);
        b->setObjectName(QStringLiteral("PageBtn%1").arg(i));
        b->setText(QString::fromUtf8(pageNames[i]));
        b->setCheckable(true);
        b->setChecked(i == 0);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        FPageButtons->addButton(b, i);
        leftLayout->addWidget(b);
    }
    // Toggled rather than clicked: a screen reader or a script presses the page buttons by
    // toggling them.
    connect(FPageButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && id != FDrawPage) {
            SetDrawPage(id);
        }
    });
    FPages = new QStackedWidget(left);
    FPages->addWidget(BuildPage0());
    FPages->addWidget(BuildPage1());
    FPages->addWidget(BuildPage2());
    FPages->addWidget(BuildPage3());
    FPages->addWidget(BuildPage4());
    leftLayout->addWidget(FPages, 1);
    middle->addWidget(left);

    FArea = new TPlanArea(*this, this);
    middle->addWidget(FArea, 1);
    FOverlay = new TFeedbackOverlay(*this, FArea);
    FHistory = std::make_unique<TEditHistory>();
    FHistory->OnChange = [this] { UpdateUndoActions(); };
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
    FAreaPointDelete = FEditMenu->addAction(QStringLiteral("構成点削除"));
    FAreaPointDelete->setObjectName(QStringLiteral("NpPointDeleteItem"));
    connect(FAreaPointDelete, &QAction::triggered, this,
            [this] { Guard([this] { FCommands->DeletePickedPoint(false); }); });
    FRootPointDelete = FEditMenu->addAction(QStringLiteral("構成点削除"));
    FRootPointDelete->setObjectName(QStringLiteral("RootPointDeleteItem"));
    connect(FRootPointDelete, &QAction::triggered, this,
            [this] { Guard([this] { FCommands->DeletePickedPoint(true); }); });

    SetMouseCommand(CS_FREE);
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
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char* const names[] = {"作図位置変更",         "角度変更",
                                 "スケール変更",         "通行不可能エリア作成",
                                 "通行不可能エリア編集", "通行不可能エリア削除"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = bar->addAction(QString::fromUtf8(names[i]));
        a->setObjectName(QStringLiteral("CommandBtn%1").arg(i + 1));
        a->setCheckable(true);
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
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(FUndoAction, &QAction::triggered, this, [this] { Guard([this] { Undo(); }); });
    connect(FRedoAction, &QAction::triggered, this, [this] { Guard([this] { Redo(); }); });
    QAction* help = bar->addAction(QStringLiteral("?"));
    // A screen reader says the button's name; "?" alone tells nothing.
    help->setToolTip(QStringLiteral("ヘルプ"));
    bar->widgetForAction(help)->setAccessibleName(QStringLiteral("ヘルプ"));
    connect(help, &QAction::triggered, this, [this] {
        if (FMain != nullptr) {
            FMain->OpenHelp(QStringLiteral("ToolBar"), QString());
        }
    });
    FNPViewCheck = new QCheckBox(QStringLiteral("通行不能エリアを表示"), bar);
    FNPViewCheck->setObjectName(QStringLiteral("NPViewCheck"));
    bar->addWidget(FNPViewCheck);
    connect(FNPViewCheck, &QCheckBox::toggled, this, [this] { ReView(); });
}

QPushButton* TViewForm::MakeHelpButton(const QString& topic, const QString& anchor) {
    auto* b = new QPushButton(QStringLiteral("?"));
    b->setFixedWidth(28);
    b->setToolTip(QStringLiteral("ヘルプ"));
    b->setAccessibleName(QStringLiteral("ヘルプ"));
    connect(b, &QPushButton::clicked, this, [this, topic, anchor] {
        if (FMain != nullptr) {
            FMain->OpenHelp(topic, anchor);
        }
    });
    return b;
}

QCheckBox* TViewForm::MakeCheck(const QString& text, int tag) {
    auto* c = new QCheckBox(text);
    c->setObjectName(QStringLiteral("Check%1_%2").arg(tag).arg(FChecks.size()));
    c->setProperty("tag", tag);
    c->setChecked(true);
    connect(c, &QCheckBox::toggled, this, [this, tag](bool on) { CheckClicked(tag, on); });
    FChecks.push_back(c);
    return c;
}

QCheckBox* TViewForm::MakeDepthMapCheck() {
    auto* c = new QCheckBox(QStringLiteral("切盛図"));
    c->setObjectName(QStringLiteral("DepthMapCheck%1").arg(FDepthMapChecks.size()));
    c->setToolTip(QStringLiteral("切盛図"));
    c->setChecked(DepthMapShown());
    connect(c, &QCheckBox::toggled, this, [this](bool on) { SetDepthMapView(on); });
    FDepthMapChecks.push_back(c);
    return c;
}

QWidget* TViewForm::MakeSizeBox(int tag, const QString& label, int min, int max, int initial) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label), 1);
    auto* edit = new QLineEdit(QString::number(initial), row);
    edit->setObjectName(QStringLiteral("SizeEdit%1").arg(tag));
    edit->setFixedWidth(48);
    edit->setAlignment(Qt::AlignRight);
    const char* hint = tag == 101                   ? kDisplaySizeHint
                       : (tag == 103 || tag == 108) ? kMarkSizeHint
                                                    : kTextSizeHint;
    edit->setToolTip(QString::fromUtf8(hint));
    edit->setAccessibleName(label);
    layout->addWidget(edit);
    // The up-down control: steps within the box's range.
    auto* up = new QToolButton(row);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(row);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    up->setFixedSize(18, 11);
    down->setFixedSize(18, 11);
    up->setAccessibleName(label + QStringLiteral(" 増"));
    down->setAccessibleName(label + QStringLiteral(" 減"));
    layout->addLayout(arrows);
    const auto step = [edit, min, max](int d) {
        bool ok = false;
        int v = edit->text().trimmed().toInt(&ok);
        v = std::clamp(ok ? v + d : min, min, max);
        edit->setText(QString::number(v));
    };
    connect(up, &QToolButton::clicked, this, [step] { step(1); });
    connect(down, &QToolButton::clicked, this, [step] { step(-1); });
    connect(edit, &QLineEdit::textChanged, this, [this, tag] { SizeEdited(tag); });
    FSizeBoxes.push_back({tag, edit, min, max});
    return row;
}

QWidget* TViewForm::MakeItemList(QTableWidget*& table) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    table = new QTableWidget(0, 2, box);
    table->setAccessibleName(QStringLiteral("作図項目"));
    table->setHorizontalHeaderLabels({QStringLiteral("ON"), QStringLiteral("作図項目")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->setColumnWidth(0, 36);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(20);
    connect(table, &QTableWidget::cellClicked, this, [this](int r, int c) { ItemCellClicked(r, c); });
    layout->addWidget(table, 1);
    auto* buttons = new QVBoxLayout;
    const struct {
        int Tag;
        Qt::ArrowType Arrow;
        bool Double;
        const char* Name;
    } orders[] = {{-99, Qt::UpArrow, true, "先頭へ"},
                  {-1, Qt::UpArrow, false, "一つ上へ"},
                  {1, Qt::DownArrow, false, "一つ下へ"},
                  {99, Qt::DownArrow, true, "末尾へ"}};
    for (const auto& o : orders) {
        auto* b = new QToolButton(box);
        b->setObjectName(QStringLiteral("OrderBtn%1").arg(o.Tag));
        if (o.Double) {
            b->setText(o.Tag < 0 ? QStringLiteral("⤒") : QStringLiteral("⤓"));
        } else {
            b->setArrowType(o.Arrow);
        }
        b->setFixedSize(24, 24);
        b->setAccessibleName(QString::fromUtf8(o.Name));
        const int tag = o.Tag;
        connect(b, &QToolButton::clicked, this, [this, tag] { Guard([this, tag] { OrderButton(tag); }); });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return box;
}

QWidget* TViewForm::MakeMarkGroup(const QString& title, int firstTag, int colorTag, QButtonGroup*& group,
                                  QLabel*& swatch) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    auto* marks = new QHBoxLayout;
    group = new QButtonGroup(box);
    group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(box);
        b->setCheckable(true);
        b->setFixedSize(28, 28);
        b->setIconSize(QSize(20, 20));
        // The buttons show only the mark itself.
        b->setAccessibleName(title + QStringLiteral(" %1").arg(i + 1));
        group->addButton(b, firstTag + i);
        marks->addWidget(b);
    }
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            MarkPressed(id);
        }
    });
    layout->addLayout(marks);
    auto* colorRow = new QHBoxLayout;
    swatch = new QLabel(box);
    swatch->setFixedSize(40, 18);
    swatch->setFrameStyle(QFrame::Box);
    swatch->setAutoFillBackground(true);
    auto* colorButton = new QPushButton(QStringLiteral("色変更..."), box);
    colorButton->setObjectName(QStringLiteral("ColorBtn%1").arg(colorTag));
    connect(colorButton, &QPushButton::clicked, this, [this, colorTag] { ColorButton(colorTag); });
    colorRow->addWidget(swatch);
    colorRow->addWidget(colorButton);
    colorRow->addStretch(1);
    layout->addLayout(colorRow);
    return box;
}

QWidget* TViewForm::MakeCommandButtons(std::initializer_list<TCommand> commands) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (TCommand command : commands) {
        auto* b = new QPushButton(box);
        b->setObjectName(QStringLiteral("CommandButton%1").arg(int(command)));
        QAction* action = FMain != nullptr ? FMain->Action(command) : nullptr;
        if (action == nullptr) {
            b->setEnabled(false);
            layout->addWidget(b);
            continue;
        }
        // The button is the menu command itself: same caption, same enabling. A command that
        // opens a dialog of the same name says so to a screen reader, which would otherwise
        // announce two buttons of one name.
        b->setText(action->text());
        if (action->text().endsWith(QStringLiteral("..."))) {
            const QString leads = action->text().chopped(3) + QStringLiteral("ダイアログを開く");
            b->setAccessibleName(leads);
            b->setToolTip(leads);
        }
        b->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        layout->addWidget(b);
    }
    return box;
}

QWidget* TViewForm::BuildPage0() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeCheck(QStringLiteral("メッシュ基準点表示"), 10));
    layout->addWidget(MakeDepthMapCheck());
    layout->addWidget(MakeSizeBox(101, QStringLiteral("表示サイズ"), 2, 20, 10));
    FMeshTab = new QTabBar(page);
    FMeshTab->setObjectName(QStringLiteral("MeshViewTab"));
    FMeshTab->addTab(QStringLiteral("入力データ"));
    FMeshTab->addTab(QStringLiteral("計算結果"));
    connect(FMeshTab, &QTabBar::currentChanged, this, [this](int tab) { SetMeshViewSubIndex(tab); });
    layout->addWidget(FMeshTab);
    layout->addWidget(MakeSizeBox(102, QStringLiteral("文字サイズ"), 5, 30, 15));
    auto* posBox = new QGroupBox(QStringLiteral("メッシュ情報作図位置"), page);
    auto* posLayout = new QHBoxLayout(posBox);
    FPosButtons = new QButtonGroup(posBox);
    FPosButtons->setExclusive(true);
    // Corners of the values around the point as seen on the screen: below right, below left,
    // above right, above left.
    const char* const arrows[] = {"↘", "↙", "↗", "↖"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(posBox);
        b->setObjectName(QStringLiteral("MeshBasePosBtn%1").arg(i + 1));
        b->setText(QString::fromUtf8(arrows[i]));
        b->setCheckable(true);
        b->setChecked(i == 0);
        FPosButtons->addButton(b, i);
        posLayout->addWidget(b);
    }
    connect(FPosButtons, &QButtonGroup::idToggled, this, [this](int tag, bool on) {
        if (on && Ready()) {
            Guard([this, tag] { FInputData->SetViewInt(VI_MeshValueBase, tag); });
        }
    });
    layout->addWidget(posBox);
    layout->addWidget(MakeItemList(FMeshItems), 1);
    FMeshItems->setObjectName(QStringLiteral("MeshItemList"));
    layout->addWidget(
        MakeCommandButtons({TCommand::InputBaseItem, TCommand::InputMeshItem, TCommand::CalcPhase1Item}));
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    // One help button for both tabs; the help page covers them under one anchor.
    auto* help = new QPushButton(QStringLiteral("?"));
    help->setFixedWidth(28);
    help->setToolTip(QStringLiteral("ヘルプ"));
    help->setAccessibleName(QStringLiteral("ヘルプ"));
    connect(help, &QPushButton::clicked, this, [this] {
        if (FMain != nullptr) {
            FMain->OpenHelp(QStringLiteral("OPMeshPanel1"), QStringLiteral("Mesh1"));
        }
    });
    helpRow->addWidget(help);
    layout->addLayout(helpRow);
    return page;
}

QWidget* TViewForm::BuildPage1() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeDepthMapCheck());
    layout->addWidget(MakeSizeBox(103, QStringLiteral("記号サイズ"), 5, 30, 10));
    layout->addWidget(MakeSizeBox(104, QStringLiteral("文字サイズ"), 5, 30, 15));
    layout->addWidget(MakeMarkGroup(QStringLiteral("切土重心記号"), 1, 0, FCutMarks, FSwatches[0]));
    layout->addWidget(MakeMarkGroup(QStringLiteral("盛土重心記号"), 11, 1, FBankMarks, FSwatches[1]));
    FCutMarks->button(2)->setChecked(true);
    FBankMarks->button(11)->setChecked(true);
    layout->addStretch(1);
    layout->addWidget(
        MakeCommandButtons({TCommand::InputBaseItem, TCommand::InputMeshItem, TCommand::CalcPhase1Item}));
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(MakeHelpButton(QStringLiteral("OPMeshPanel1"), QStringLiteral("Mesh2")));
    layout->addLayout(helpRow);
    return page;
}

QWidget* TViewForm::BuildPage2() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeCheck(QStringLiteral("ブロック番号表示"), 11));
    layout->addWidget(MakeSizeBox(105, QStringLiteral("文字サイズ"), 2, 100, 30));
    layout->addWidget(MakeSizeBox(106, QStringLiteral("文字サイズ"), 5, 50, 15));
    layout->addWidget(MakeItemList(FBlockItems), 1);
    FBlockItems->setObjectName(QStringLiteral("BlockItemList"));
    layout->addWidget(new QLabel(QStringLiteral("文字サイズ等は、メッシュ幅\nに対する比率で指定します。")));
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(MakeHelpButton(QStringLiteral("OPBlockPanel1"), QStringLiteral("Block1")));
    layout->addLayout(helpRow);
    return page;
}

QWidget* TViewForm::BuildPage3() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeCheck(QStringLiteral("ブロック番号表示"), 12));
    layout->addWidget(MakeSizeBox(107, QStringLiteral("文字サイズ"), 2, 100, 10));
    layout->addWidget(MakeSizeBox(108, QStringLiteral("記号サイズ"), 5, 50, 10));
    layout->addWidget(MakeSizeBox(109, QStringLiteral("文字サイズ"), 5, 50, 15));
    layout->addWidget(MakeMarkGroup(QStringLiteral("切土重心記号"), 21, 2, FBlockCutMarks, FSwatches[2]));
    layout->addWidget(MakeMarkGroup(QStringLiteral("盛土重心記号"), 31, 3, FBlockBankMarks, FSwatches[3]));
    FBlockCutMarks->button(22)->setChecked(true);
    FBlockBankMarks->button(31)->setChecked(true);
    layout->addWidget(new QLabel(QStringLiteral("文字サイズ等は、メッシュ幅\nに対する比率で指定します。")));
    layout->addStretch(1);
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(MakeHelpButton(QStringLiteral("OPBlockPanel1"), QStringLiteral("Block2")));
    layout->addLayout(helpRow);
    return page;
}

QWidget* TViewForm::BuildPage4() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeCheck(QStringLiteral("ブロック番号表示"), 12));
    layout->addWidget(MakeSizeBox(110, QStringLiteral("文字サイズ"), 2, 100, 10));
    layout->addWidget(MakeSizeBox(111, QStringLiteral("文字サイズ"), 5, 50, 15));
    FCarryTypes = new QButtonGroup(page);
    const char* const kinds[] = {"ブロック内運土図", "ブロック外運土図", "ブロック内外運土図",
                                 "距離別運土図"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kinds[i]), page);
        r->setObjectName(QStringLiteral("CarryTypeRadio%1").arg(i));
        r->setChecked(i == 2);
        FCarryTypes->addButton(r, i);
        layout->addWidget(r);
    }
    connect(FCarryTypes, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && id != FCarryViewType) {
            SetCarryViewType(id);
        }
    });
    FClassList = new QListWidget(page);
    FClassList->setObjectName(QStringLiteral("LengthCheckList"));
    FClassList->setEnabled(false);
    connect(FClassList, &QListWidget::itemChanged, this, [this] {
        if (!FNotEvent) {
            ReView();
        }
    });
    layout->addWidget(FClassList, 1);
    // Offered once a route selector is plugged in: either handed over directly
    // (SetRouteSelector) or through the main window's command of that name, which hands it over.
    FRouteButton = new QPushButton(QStringLiteral("運土線表示切替"), page);
    FRouteButton->setObjectName(QStringLiteral("RootViewBtn"));
    QAction* selector = FMain != nullptr ? FMain->findChild<QAction*>(QLatin1String(kRouteSelectorCommand),
                                                                      Qt::FindDirectChildrenOnly)
                                         : nullptr;
    FRouteButton->setEnabled(selector != nullptr);
    connect(FRouteButton, &QPushButton::clicked, this, [this, selector = QPointer<QAction>(selector)] {
        if (selector != nullptr && FRouteSelector == nullptr) {
            selector->trigger();
            return;
        }
        Guard([this] { ShowRouteSelector(); });
    });
    layout->addWidget(FRouteButton);
    auto* colors = new QPushButton(QStringLiteral("運土線色変更"), page);
    colors->setObjectName(QStringLiteral("CarryColorBtn"));
    connect(colors, &QPushButton::clicked, this, [this] {
        if (FMain != nullptr) {
            FMain->CarryLineColorChange();
        }
    });
    layout->addWidget(colors);
    layout->addWidget(MakeCommandButtons({TCommand::CalcPhase2Item}));
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(MakeHelpButton(QStringLiteral("OPCarryPanel1"), QStringLiteral("Carry1")));
    layout->addLayout(helpRow);
    return page;
}

// --- the project ------------------------------------------------------------------------------

void TViewForm::SetInputData(TInputData* doc) {
    if (FInputData != nullptr && FInputData != doc) {
        FInputData->OnDataChange = nullptr;
    }
    FInputData = doc;
    FHistory->Clear();
    FDepthMap->Invalidate();
    FOverlay->ClearRouteMarks();
    if (doc == nullptr) {
        return;
    }
    doc->OnDataChange = [view = QPointer<TViewForm>(this)](TInputData&, TChangeDataType kind) {
        if (view) {
            view->DataChange(kind);
        }
    };
    Guard([this] {
        FView.SetMeshArea(FInputData->GetMeshArea());
        UpdateMarkIcons();
        FillAll();
    });
    LoadRasterImage();
    ReView();
}

void TViewForm::DataChange(TChangeDataType kind) {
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
            FNotEvent = true;
            FillPage(FDrawPage);
            FNotEvent = false;
        }
        if (kind == CDT_AllData || kind == CDT_BaseData || kind == CDT_MeshData) {
            FView.SetMeshArea(FInputData->GetMeshArea());
        }
    });
    FNotEvent = false;
    ReView();
}

void TViewForm::FillAll() {
    FNotEvent = true;
    for (int page = 0; page < 5; ++page) {
        FillPage(page);
    }
    FNotEvent = false;
}

void TViewForm::SetSizeText(int tag, std::int32_t value) {
    for (const TSizeBox& box : FSizeBoxes) {
        if (box.Tag != tag) {
            continue;
        }
        const QString text = QString::number(value);
        // The box being typed into keeps the user's text: a half-typed number must not be
        // replaced under the cursor by its fallback.
        if (box.Edit->text() != text && !box.Edit->hasFocus()) {
            box.Edit->setText(text);
        }
    }
}

void TViewForm::SetMarkButton(QButtonGroup* group, int tag) {
    if (QAbstractButton* b = group->button(tag)) {
        b->setChecked(true);
    }
}

void TViewForm::SetSwatch(QLabel* swatch, TColor color) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    swatch->setPalette(palette);
}

void TViewForm::UpdateMarkIcons() {
    if (FInputData == nullptr) {
        return;
    }
    // The five centroid marks as the plan draws them.
    const auto paint = [this](QButtonGroup* group, int firstTag) {
        for (int i = 0; i < 5; ++i) {
            QImage icon(20, 20, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
            QPainter painter(&icon);
            QPainterCanvas canvas(painter);
            canvas.Pen().Color = clBlack;
            canvas.Brush().Color = clBlack;
            FInputData->PlotDraw(canvas, TIntPoint{10, 10}, i, 7);
            painter.end();
            group->button(firstTag + i)->setIcon(QIcon(QPixmap::fromImage(icon)));
        }
    };
    paint(FCutMarks, 1);
    paint(FBankMarks, 11);
    paint(FBlockCutMarks, 21);
    paint(FBlockBankMarks, 31);
}

void TViewForm::FillPage0(int tab) {
    TInputData& doc = *FInputData;
    FMeshViewSubIndex = tab;
    if (FMeshTab->currentIndex() != tab) {
        FMeshTab->setCurrentIndex(tab);
    }
    SetSizeText(101, doc.MeshPointSize());
    // With a column or average method the results have no corner to write them at.
    const bool positions = !(tab == 1 && doc.CalcType() != 0);
    for (QAbstractButton* b : FPosButtons->buttons()) {
        b->setEnabled(positions);
    }
    if (positions) {
        SetMarkButton(FPosButtons, doc.MeshValueBase());
    }
    for (QCheckBox* c : FChecks) {
        if (c->property("tag").toInt() == 10) {
            c->setChecked(doc.MeshPointPloted());
        }
    }
    SetSizeText(102, tab == 1 ? doc.MeshCOValueSize() : doc.MeshValueSize());
    FillItemList(FMeshItems, tab);
}

void TViewForm::FillPage(int page) {
    if (FInputData == nullptr) {
        return;
    }
    TInputData& doc = *FInputData;
    switch (page) {
    case 0:
        FillPage0(FMeshViewSubIndex);
        break;
    case 1:
        SetMarkButton(FCutMarks, doc.MeshCutMarkNo() + 1);
        SetMarkButton(FBankMarks, doc.MeshBankMarkNo() + 11);
        SetSizeText(103, doc.MeshBalancePointSize());
        SetSizeText(104, doc.MeshBalanceValueSize());
        SetSwatch(FSwatches[0], doc.MeshCutMarkColor());
        SetSwatch(FSwatches[1], doc.MeshBankMarkColor());
        break;
    case 2:
        for (QCheckBox* c : FChecks) {
            if (c->property("tag").toInt() == 11) {
                c->setChecked(doc.BlockNoPloted());
            }
        }
        SetSizeText(105, doc.BlockValueNoSize());
        SetSizeText(106, doc.BlockValueSize());
        FillItemList(FBlockItems, 2);
        break;
    case 3:
        for (QCheckBox* c : FChecks) {
            if (c->property("tag").toInt() == 12) {
                c->setChecked(doc.BlockBalanceNoPloted());
            }
        }
        SetMarkButton(FBlockCutMarks, doc.BlockCutMarkNo() + 21);
        SetMarkButton(FBlockBankMarks, doc.BlockBankMarkNo() + 31);
        SetSizeText(107, doc.BlockBalanceNoSize());
        SetSizeText(108, doc.BlockBalancePointSize());
        SetSizeText(109, doc.BlockBalanceValueSize());
        SetSwatch(FSwatches[2], doc.BlockCutMarkColor());
        SetSwatch(FSwatches[3], doc.BlockBankMarkColor());
        break;
    case 4: {
        for (QCheckBox* c : FChecks) {
            if (c->property("tag").toInt() == 12) {
                c->setChecked(doc.BlockBalanceNoPloted());
            }
        }
        SetSizeText(110, doc.BlockCarryNoSize());
        SetSizeText(111, doc.BlockCarryValueSize());
        FillClassList();
        break;
    }
    default:
        break;
    }
}

void TViewForm::FillClassList() {
    TInputData& doc = *FInputData;
    // The engineer's choice of classes stays as long as the classes are the same ones; a
    // new set of classes starts with all of them drawn.
    const std::int32_t count = doc.LengthGroupCount();
    bool same = FClassList->count() == count;
    for (std::int32_t i = 0; same && i < count; ++i) {
        const TLengthGroup* group = doc.GetLengthGroup(i);
        const QListWidgetItem* item = FClassList->item(i);
        same = group != nullptr && item->text() == FromSjis(group->Name) &&
               item->data(Qt::UserRole).toDouble() == group->Length;
    }
    if (same) {
        return;
    }
    FClassList->clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const TLengthGroup* group = doc.GetLengthGroup(i);
        auto* item = new QListWidgetItem(group != nullptr ? FromSjis(group->Name) : QString(), FClassList);
        item->setData(Qt::UserRole, group != nullptr ? group->Length : 0.0);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TViewForm::FillItemList(QTableWidget* table, int list) {
    TInputData& doc = *FInputData;
    const int selected = table->currentRow();
    std::int32_t count = 0;
    while (doc.GetMeshViewList(list, count) != nullptr) {
        ++count;
    }
    table->setRowCount(count);
    const QPalette palette = table->palette();
    for (int r = 0; r < count; ++r) {
        const TMeshViewList* item = doc.GetMeshViewList(list, r);
        auto* on = new QTableWidgetItem(item->Enabled ? QStringLiteral("ON") : QStringLiteral("OFF"));
        on->setTextAlignment(Qt::AlignCenter);
        on->setFlags(item->Del ? Qt::ItemFlags() : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* name = new QTableWidgetItem(FromSjis(item->Name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setForeground(item->Del ? QColor(0xC0, 0xC0, 0xC0) : palette.color(QPalette::WindowText));
        name->setBackground(item->Del       ? QColor(0x80, 0x80, 0x80)
                            : item->Enabled ? palette.color(QPalette::Base)
                                            : palette.color(QPalette::Button));
        table->setItem(r, 0, on);
        table->setItem(r, 1, name);
    }
    if (selected >= 0 && selected < count) {
        table->setCurrentCell(selected, 1);
    }
}

// --- control events ------------------------------------------------------------------------------

void TViewForm::SizeEdited(int tag) {
    if (!Ready()) {
        return;
    }
    for (const TSizeBox& box : FSizeBoxes) {
        if (box.Tag != tag) {
            continue;
        }
        bool ok = false;
        int value = box.Edit->text().trimmed().toInt(&ok);
        if (!ok) {
            value = tag == 101 ? 5 : 10;
        }
        const int index = SizeIndex(tag, FMeshViewSubIndex);
        Guard([this, index, value] { FInputData->SetViewInt(index, value); });
        return;
    }
}

void TViewForm::CheckClicked(int tag, bool checked) {
    if (!Ready()) {
        return;
    }
    const int index = tag == 10 ? VB_MeshPointPloted : tag == 11 ? VB_BlockNoPloted : VB_BlockBalanceNoPloted;
    Guard([this, index, checked] { FInputData->SetViewBool(index, checked); });
}

void TViewForm::MarkPressed(int tag) {
    if (!Ready()) {
        return;
    }
    int index = VI_MeshCutMarkNo;
    int value = tag - 1;
    if (tag >= 31) {
        index = VI_BlockBankMarkNo;
        value = tag - 31;
    } else if (tag >= 21) {
        index = VI_BlockCutMarkNo;
        value = tag - 21;
    } else if (tag >= 11) {
        index = VI_MeshBankMarkNo;
        value = tag - 11;
    }
    Guard([this, index, value] { FInputData->SetViewInt(index, value); });
}

void TViewForm::ColorButton(int tag) {
    if (!Ready()) {
        return;
    }
    const QColor chosen = QColorDialog::getColor(ToQColor(FInputData->GetViewColor(tag)), this);
    if (chosen.isValid()) {
        Guard([this, tag, chosen] { FInputData->SetViewColor(tag, FromQColor(chosen)); });
    }
}

int TViewForm::CurrentItemListNo() const {
    return FDrawPage == 2 ? 2 : FMeshViewSubIndex;
}

QTableWidget* TViewForm::CurrentItemList() const {
    return FDrawPage == 2 ? FBlockItems : FMeshItems;
}

void TViewForm::ItemCellClicked(int row, int column) {
    if (!Ready() || column != 0) {
        return;
    }
    const int list = CurrentItemListNo();
    const TMeshViewList* item = FInputData->GetMeshViewList(list, row);
    if (item == nullptr || item->Del) {
        return;
    }
    const bool value = !item->Enabled;
    Guard([this, row, list, value] { FInputData->SetMeshViewListOnOff(row, list, value); });
}

void TViewForm::OrderButton(int tag) {
    if (!Ready()) {
        return;
    }
    QTableWidget* table = CurrentItemList();
    const int row = table->currentRow();
    if (row < 0) {
        return;
    }
    const int moved = FInputData->MeshViewOrderChange(CurrentItemListNo(), row, row + tag);
    if (moved >= 0 && moved < table->rowCount()) {
        table->setCurrentCell(moved, 1);
    }
}

// --- window state --------------------------------------------------------------------------------

void TViewForm::SetDrawPage(int page) {
    page = std::clamp(page, 0, 4);
    FDrawPage = page;
    if (QAbstractButton* b = FPageButtons->button(page)) {
        b->setChecked(true);
    }
    FPages->setCurrentIndex(page);
    if (page != 4) {
        LeaveRoutes();
    }
    // Pages 3 and 4 share a switch, and a change notice refills only the page shown: the
    // page coming into view is filled again so that it never offers a stale value.
    FNotEvent = true;
    Guard([this, page] { FillPage(page); });
    FNotEvent = false;
    ReView();
}

void TViewForm::SetMeshViewSubIndex(int index) {
    FNotEvent = true;
    if (FInputData != nullptr) {
        Guard([this, index] { FillPage0(index); });
    } else {
        FMeshViewSubIndex = index;
        FMeshTab->setCurrentIndex(index);
    }
    FNotEvent = false;
    ReView();
}

void TViewForm::SetCarryViewType(int type) {
    FCarryViewType = std::clamp(type, 0, 3);
    if (QAbstractButton* b = FCarryTypes->button(FCarryViewType)) {
        b->setChecked(true);
    }
    FClassList->setEnabled(FCarryViewType == 3);
    ReView();
}

void TViewForm::SetRasterThick(int thick) {
    FRasterThick = std::clamp(thick, 0, 5);
    FThickActions[std::size_t(FRasterThick)]->setChecked(true);
    ReView();
}

bool TViewForm::DepthMapView() const {
    return DepthMapShown();
}

void TViewForm::SetDepthMapView(bool shown) {
    SetDepthMapShown(shown);
    for (QCheckBox* c : FDepthMapChecks) {
        const QSignalBlocker quiet(c);
        c->setChecked(shown);
    }
    ReView();
}

std::int32_t TViewForm::CheckedClassBits() const {
    std::int32_t bits = 0;
    for (int i = 0; i < FClassList->count() && i < 31; ++i) {
        if (FClassList->item(i)->checkState() == Qt::Checked) {
            bits |= std::int32_t(1) << i;
        }
    }
    return bits;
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
    for (QAction* a : FCommandButtons) {
        if (a->isChecked() && a->property("tag").toInt() != tag) {
            ReleaseToolButtons();
            ReView();
            break;
        }
    }
    FCommands->SetCommand(command);
}

void TViewForm::ReleaseMouseCommand() {
    ReleaseToolButtons();
    SetMouseCommand(CS_FREE);
    ReView();
}

void TViewForm::PickPoint(TPickPointFunc func) {
    FCommands->SetPickPointFunc(std::move(func));
    SetMouseCommand(CS_MAKE_POINT);
}

void TViewForm::ReleaseToolButtons() {
    // The caller sets the command that follows.
    for (QAction* a : FCommandButtons) {
        const QSignalBlocker quiet(a);
        a->setChecked(false);
    }
    if (FInputData != nullptr) {
        FInputData->NpPickPosEnabled = false;
    }
}

void TViewForm::CommandButtonTriggered(int tag, bool down) {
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
    FAreaPointDelete->setVisible(!route);
    FRootPointDelete->setVisible(route);
    (route ? FRootPointDelete : FAreaPointDelete)->setEnabled(enabled);
    FEditMenu->popup(global);
}

IPrompter& TViewForm::Prompter() const {
    return FMain != nullptr ? FMain->Prompter() : FInputData->Prompter();
}

// --- undo ------------------------------------------------------------------------------------------

void TViewForm::Undo() {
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
    FAssignRouteSelector = std::move(assign);
    FRouteButton->setEnabled(window != nullptr);
}

QWidget* TViewForm::RouteSelector() const {
    return FRouteSelector;
}

bool TViewForm::RouteSelectorShowing() const {
    return FRouteSelector != nullptr && FRouteSelector->isVisible();
}

void TViewForm::ShowRouteSelector() {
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
            FInputData->RootPickPosEnabled = false;
        }
        SetMouseCommand(CS_FREE);
    }
}

void TViewForm::ViewMousePos(TDoublePoint Pos) {
    FPosPanel->setText(
        QString::fromStdString("X=" + FormatNumber("%.1f", Pos.X) + ",Y=" + FormatNumber("%.1f", Pos.Y)));
}

// --- view operations -----------------------------------------------------------------------------

TIntPoint TViewForm::MeshToView(double X, double Y) const {
    return FView.MeshToView(*FInputData, X, Y);
}

TDoublePoint TViewForm::ViewToMesh(QPoint p) const {
    return FView.ViewToMesh(*FInputData, TIntPoint{p.x(), p.y()});
}

void TViewForm::SetScale(double value) {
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
    FView.ZoomAt(newScale, TIntPoint{p.x(), p.y()});
    if (FView.Scale() != before) {
        RebuildReduced();
    }
    ReView();
}

void TViewForm::AnimatedZoom(bool zoomIn) {
    const double f = TPlanViewState::ZoomStepFactor(zoomIn);
    for (int i = 0; i < kZoomSteps; ++i) {
        QElapsedTimer timer;
        timer.start();
        ZoomAt(FView.Scale() * f, QPoint(FArea->width() / 2, FArea->height() / 2));
        FArea->repaint();
        // Each step stays on the screen long enough to be seen, while the window keeps
        // painting; input waits until the zoom is over.
        while (timer.elapsed() < FZoomPause) {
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
    if (prompter.Ask("メッシュの表示位置・回転角度・スケールを初期化します。", "初期化確認",
                     TMsgIcon::Information, TMsgButton::Ok | TMsgButton::Cancel) != TMsgButton::Ok) {
        return;
    }
    FInputData->ResetRasterPlacement(FView.MeshArea());
    // The mesh now lies somewhere else on the image: show all of it.
    FitAll();
}

void TViewForm::ReView() {
    FBufferDirty = true;
    FArea->update();
}

// --- drawing -------------------------------------------------------------------------------------

void TViewForm::LoadRasterImage() {
    if (FInputData == nullptr) {
        FImage = QImage();
        FRasterBytes.clear();
        FRaster = QImage();
        return;
    }
    const std::vector<std::uint8_t>& bytes = FInputData->Raster().Bytes();
    if (bytes == FRasterBytes && (!FImage.isNull() || bytes.empty())) {
        return;
    }
    FRasterBytes = bytes;
    FImage = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    RebuildReduced();
}

void TViewForm::RebuildReduced() {
    const double s = FView.Scale();
    if (s >= 1 || FImage.isNull()) {
        FRaster = QImage();
        return;
    }
    const int w = std::max(1, PixelRound(FImage.width() * s));
    const int h = std::max(1, PixelRound(FImage.height() * s));
    FRaster = FImage.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TViewForm::DrawRaster(QPainter& painter, int w, int h) {
    LoadRasterImage();
    if (FImage.isNull() || (FImage.width() < 2 && FImage.height() < 2)) {
        return;
    }
    const double s = FView.Scale();
    const TDoublePoint base = FView.BasePoint();
    QRect src;
    QRect dest;
    if (s >= 1) {
        int sx = int(std::trunc(base.X));
        int sy = int(std::trunc(base.Y));
        int ox = PixelRound((sx - base.X) * s);
        int oy = PixelRound((sy - base.Y) * s);
        if (sx < 0) {
            sx = 0;
            ox = -PixelRound(base.X * s);
        }
        if (sy < 0) {
            sy = 0;
            oy = -PixelRound(base.Y * s);
        }
        src = QRect(sx, sy, PixelRound(w / s) + 2, PixelRound(h / s) + 2).intersected(FImage.rect());
        if (src.isEmpty()) {
            return;
        }
        dest = QRect(ox, oy, PixelRound(src.width() * s), PixelRound(src.height() * s));
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(dest, FImage, src);
        painter.restore();
    } else {
        if (FRaster.isNull()) {
            RebuildReduced();
        }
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
        painter.drawImage(dest.topLeft(), FRaster, src);
    }
    if (FRasterThick > 0) {
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.fillRect(dest.adjusted(0, 0, 1, 1), ToQColor(kThickColors[FRasterThick]));
        painter.restore();
    }
}

QImage TViewForm::RenderPlan(QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (FInputData == nullptr) {
        return image;
    }
    QPainter painter(&image);
    std::string error;
    try {
        DrawRaster(painter, size.width(), size.height());
        TInputData& doc = *FInputData;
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
        return;
    }
    FPaintErrorPending = true;
    QTimer::singleShot(0, this, [this, message] {
        FPaintErrorPending = false;
        if (FMain != nullptr) {
            FMain->ShowError(message);
        }
    });
}

void TViewForm::RenderBuffer() {
    FBuffer = RenderPlan(FArea->size());
    FBufferDirty = false;
    // The figures of the commands were drawn over the plan as it was: they start over.
    FCommands->ResetPickState();
}

void TViewForm::AreaResized() {
    FBufferDirty = true;
    FOverlay->setGeometry(FArea->rect());
}

void TViewForm::AreaPaint(QPainter& painter) {
    if (FBufferDirty || FBuffer.size() != FArea->size()) {
        RenderBuffer();
    }
    painter.drawImage(0, 0, FBuffer);
}

void TViewForm::CarryLineDraw(std::int32_t CNo, std::int32_t BNo) {
    FOverlay->ToggleRouteMark(CNo, BNo);
}

void TViewForm::Guard(const std::function<void()>& body) {
    RunGuarded(FMain != nullptr ? &FMain->Prompter() : nullptr, body);
}

// --- mouse ---------------------------------------------------------------------------------------

TMouseInput TViewForm::MouseInput(QMouseEvent* event) const {
    return {event->position().toPoint(), event->button(), (event->modifiers() & Qt::ShiftModifier) != 0,
            event->globalPosition().toPoint()};
}

void TViewForm::PanBy(int dx, int dy) {
    FView.Pan(dx, dy);
    ReView();
}

void TViewForm::AreaMousePress(QMouseEvent* event) {
    const TMouseInput in = MouseInput(event);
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
    if (!FMouseScroll || !FArea->rect().contains(p) || event->angleDelta().y() == 0) {
        return false;
    }
    Guard([this, event, p] { ZoomAt(FView.WheelScale(event->angleDelta().y()), p); });
    return true;
}

void TViewForm::AreaEnter() {
    FMouseScroll = true;
}

void TViewForm::AreaLeave() {
    FMouseScroll = false;
    FPosPanel->clear();
}

} // namespace kavelto::ui
