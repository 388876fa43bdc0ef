// The settings panel of the plan view: the page buttons on the left and, for each of the five
// pages, the option controls (size boxes, check boxes, item lists, mark groups, colour
// buttons, the haul classes). Every control here writes one display setting of the project and
// is filled back from it, with events suppressed while filling. These are member functions of
// `TViewForm` kept apart from the drawing code in ViewUnit.cpp: the panel is the bulk of the
// form's code but shares its state (the project, the page shown, the repaint), so it stays one
// class in two files rather than two classes talking through signals.

#include "ui/display/ViewUnit.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "ui/app/Guard.h"
#include "ui/display/DepthMapUnit.h"
#include "ui/display/QPainterCanvas.h"

namespace kavelto::ui {

namespace {

// Tooltips for the size boxes: MakeSizeBox gives tag 101 the display-size hint, tags 103 and 108
// the mark-size hint, and every other tag the text-size hint.
const char* const kDisplaySizeHint = "表示サイズは、メッシュサイズに対する比率指定になります。";
const char* const kTextSizeHint = "文字サイズは、メッシュサイズに対する比率指定になります。";
const char* const kMarkSizeHint = "記号サイズは、メッシュサイズに対する比率指定になります。";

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

// Names of items and haul classes are held in Shift-JIS in the project, so they pass through UTF-8
// on the way to a QString.
QString FromSjis(const std::string& sjis) {
    return QString::fromStdString(SjisToUtf8(sjis));
}

} // namespace

// --- the panel and its pages ----------------------------------------------------------------

// The page buttons above the options of the page shown; the form places it left of the plan.
QWidget* TViewForm::BuildSettingsPanel() {
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("LeftPanel"));
    left->setFixedWidth(230);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    // Button ids 0 to 4 are the page numbers, and the stacked pages are added in the same order,
    // so one number selects the button, the stacked page and FillPage's case.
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
    return left;
}

QPushButton* TViewForm::MakeHelpButton(const QString& topic, const QString& anchor) {
    auto* b = new QPushButton(QStringLiteral("?"));
    b->setFixedWidth(28);
    b->setToolTip(QStringLiteral("ヘルプ"));
    b->setAccessibleName(QStringLiteral("ヘルプ"));
    // With no main window the button does nothing.
    connect(b, &QPushButton::clicked, this, [this, topic, anchor] {
        if (FMain != nullptr) {
            FMain->OpenHelp(topic, anchor);
        }
    });
    return b;
}

// The check starts ticked, and the connection is made only after that, so building it writes
// nothing. FillPage later sets it from the project. Tags 10, 11 and 12 pick the setting in
// CheckClicked.
QCheckBox* TViewForm::MakeCheck(const QString& text, int tag) {
    auto* c = new QCheckBox(text);
    // Pages 3 and 4 both make a tag-12 check, so the running count keeps object names distinct:
    // Check10_0, Check11_1, Check12_2 and Check12_3 in build order.
    c->setObjectName(QStringLiteral("Check%1_%2").arg(tag).arg(FChecks.size()));
    c->setProperty("tag", tag);
    c->setChecked(true);
    connect(c, &QCheckBox::toggled, this, [this, tag](bool on) { CheckClicked(tag, on); });
    FChecks.push_back(c);
    return c;
}

// Pages 0 and 1 each carry one of these. All of them are kept in FDepthMapChecks so that
// SetDepthMapView can tick every copy.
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
    // Steps the number in the box by d and clamps it to the box's range. For example, "20" with
    // max 20 stays at 20 on an up press, and text that is not a number becomes min. Setting the
    // text fires textChanged, so each step also writes the setting through SizeEdited.
    const auto step = [edit, min, max](int d) {
        bool ok = false;
        int v = edit->text().trimmed().toInt(&ok);
        v = std::clamp(ok ? v + d : min, min, max);
        edit->setText(QString::number(v));
    };
    connect(up, &QToolButton::clicked, this, [step] { step(1); });
    connect(down, &QToolButton::clicked, this, [step] { step(-1); });
    // Every text change writes the setting at once, including a half-typed number. SetSizeText
    // therefore avoids overwriting a focused box.
    connect(edit, &QLineEdit::textChanged, this, [this, tag] { SizeEdited(tag); });
    // SetSizeText and SizeEdited find a box by its tag in this list.
    FSizeBoxes.push_back({tag, edit, min, max});
    return row;
}

// Builds a two-column ON/name table and returns it through the reference, so the caller's member
// (FMeshItems or FBlockItems) points at it before the caller sets its object name.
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
    // A click in column 0 toggles the item. Clicks on the name only select the row for the order
    // buttons.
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
            // QToolButton has no double-arrow type, so the to-first and to-last buttons show a
            // text arrow instead.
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

// Makes five exclusive mark buttons with ids firstTag to firstTag+4, plus a colour swatch and a
// colour button that passes colorTag to ColorButton. MarkPressed decodes the ids by range (1, 11,
// 21 and 31 as used), so every group must start at one of those values.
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
        // The icons are drawn later by UpdateMarkIcons, which relies on these same ids.
        group->addButton(b, firstTag + i);
        marks->addWidget(b);
    }
    // Only the button turning on writes the setting. The button turning off in the same exclusive
    // change is ignored.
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
    // The swatch shows its palette's Window colour, which SetSwatch replaces; without auto-fill
    // the colour would not be painted.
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

// Each button mirrors a main-window action. If there is no main window or no action for a command,
// a disabled, captionless button still takes its place in the layout.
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
            // chopped(3) drops the trailing "...". A caption "X..." gives the accessible name and
            // tooltip "Xダイアログを開く".
            const QString leads = action->text().chopped(3) + QStringLiteral("ダイアログを開く");
            b->setAccessibleName(leads);
            b->setToolTip(leads);
        }
        b->setEnabled(action->isEnabled());
        // The button is the context of this connection, so the connection ends when the button is
        // destroyed, even if the action outlives it.
        connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
        // A click runs the action itself, so the button and the menu entry share one handler.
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
    // Tab 0 is the input data and tab 1 the results. The tab index becomes FMeshViewSubIndex,
    // which is also the item-list number for the mesh table and picks the setting for box 102.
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
        // The button ids are 0 to 3, matching the stored VI_MeshValueBase value, while the object
        // names count from 1.
        b->setObjectName(QStringLiteral("MeshBasePosBtn%1").arg(i + 1));
        b->setText(QString::fromUtf8(arrows[i]));
        b->setCheckable(true);
        b->setChecked(i == 0);
        FPosButtons->addButton(b, i);
        posLayout->addWidget(b);
    }
    // The button id is written unchanged as the mesh value position. FillPage0 checks the button
    // of the same id when reading the setting back.
    connect(FPosButtons, &QButtonGroup::idToggled, this, [this](int tag, bool on) {
        if (on && Ready()) {
            Guard([this, tag] { FInputData->SetViewInt(VI_MeshValueBase, tag); });
        }
    });
    layout->addWidget(posBox);
    // The mesh table shows item list 0 or 1, depending on the tab; FillPage0 refills it whenever
    // the tab changes.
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
    // The group ids run 1 to 5 for cut marks and 11 to 15 for bank marks; swatch 0 and 1 and
    // colour tags 0 and 1 go with them.
    layout->addWidget(MakeMarkGroup(QStringLiteral("切土重心記号"), 1, 0, FCutMarks, FSwatches[0]));
    layout->addWidget(MakeMarkGroup(QStringLiteral("盛土重心記号"), 11, 1, FBankMarks, FSwatches[1]));
    // Default marks before any project is filled: cut button 2 (stored mark 1) and bank button 11
    // (stored mark 0).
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
    // Block items are list 2, the number CurrentItemListNo uses on this page.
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
    // Default block marks: cut button 22 (stored mark 1) and bank button 31 (stored mark 0),
    // matching page 1's defaults.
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
    // The same tag 12 as page 3's check, so both write and show one setting.
    layout->addWidget(MakeCheck(QStringLiteral("ブロック番号表示"), 12));
    layout->addWidget(MakeSizeBox(110, QStringLiteral("文字サイズ"), 2, 100, 10));
    layout->addWidget(MakeSizeBox(111, QStringLiteral("文字サイズ"), 5, 50, 15));
    // The group is exclusive by default for radio buttons. Ids 0 to 3 are the haul view types,
    // with type 2 ticked at first; FCarryViewType is not updated from here until a user toggle
    // reaches SetCarryViewType.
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
        // SetCarryViewType checks the button after storing the type, so that re-entry sees id
        // equal to FCarryViewType and stops.
        if (on && id != FCarryViewType) {
            SetCarryViewType(id);
        }
    });
    // Lists the distance classes with a check box each. It is enabled only for type 3, the
    // distance-based view, by SetCarryViewType. CheckedClassBits reads the ticks.
    FClassList = new QListWidget(page);
    FClassList->setObjectName(QStringLiteral("LengthCheckList"));
    FClassList->setEnabled(false);
    // Building or refilling the list also emits itemChanged for each new item. FillAll and
    // SetDrawPage fill with FNotEvent set, so those changes do not redraw the plan once per item.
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
    // The selector command is looked up only among the main window's direct children and only
    // once, here, so the button's enabled state is fixed at build time.
    QAction* selector = FMain != nullptr ? FMain->findChild<QAction*>(QLatin1String(kRouteSelectorCommand),
                                                                      Qt::FindDirectChildrenOnly)
                                         : nullptr;
    FRouteButton->setEnabled(selector != nullptr);
    // The QPointer turns a deleted action into null rather than a dangling pointer. If the
    // selector has not been handed over yet, the click triggers the command that hands it over and
    // stops there. Otherwise the selector already held is shown.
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

// --- filling from the project -----------------------------------------------------------------

void TViewForm::FillAll() {
    // Keeps every control change caused by filling from being taken as a user edit, for all five
    // pages at once.
    FNotEvent = true;
    for (int page = 0; page < 5; ++page) {
        FillPage(page);
    }
    FNotEvent = false;
}

// Writes the text only when it differs, so filling does not fire textChanged, and the resulting
// SizeEdited write, for an unchanged value.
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
    // A value with no button (a mark number outside 0 to 4 plus the group's first tag) leaves the
    // group as it is.
    if (QAbstractButton* b = group->button(tag)) {
        b->setChecked(true);
    }
}

void TViewForm::SetSwatch(QLabel* swatch, TColor color) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    swatch->setPalette(palette);
}

// Does nothing until a project is set, because the marks are drawn by the project's own PlotDraw.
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
            // Mark i is drawn in black at the icon's centre (10, 10) with size 7, so a 20×20 icon
            // holds it.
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
    // The index is stored before the tab is moved. A change of tab emits currentChanged, which
    // calls SetMeshViewSubIndex and this function again; the second pass finds the tab already
    // current and goes no further.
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
    // Matches SizeIndex for tag 102: results size on tab 1, input size on tab 0.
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
        // Stored mark numbers start at 0 and button ids at 1, 11, 21 and 31, hence the offsets.
        // Stored cut mark 1 checks button 2, for example.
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
    // Pages 3 and 4 both set every tag-12 check, so whichever page is filled, the other page's
    // copy also shows the current value.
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

// Each item stores its class length in Qt::UserRole, so a class renamed or with a new length
// counts as a different set. A missing group makes the set differ too and is listed with an empty
// name and length 0.
void TViewForm::FillClassList() {
    TInputData& doc = *FInputData;
    // The engineer's choice of classes stays as long as the classes are the same ones; a
    // new set of classes starts with all of them drawn.
    const std::int32_t count = doc.LengthGroupCount();
    bool same = FClassList->count() == count;
    // For example, three classes with unchanged names and lengths keep the user's ticks. Adding a
    // fourth clears the list and ticks all four.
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

// The number of items is not asked for. It is found by probing GetMeshViewList from 0 until it
// returns null, so the table matches exactly the items the project yields.
void TViewForm::FillItemList(QTableWidget* table, int list) {
    TInputData& doc = *FInputData;
    // The selected row is read before setRowCount and setItem replace the rows, and is restored
    // afterwards only if it still exists.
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
        // A deleted item's ON cell gets no flags at all, so it cannot be selected, and the name is
        // greyed on dark grey. An item switched off gets the button colour as background.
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
            // Text that is not a number stores 5 for the display size and 10 for every other box.
            // The text itself is left as typed.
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
    // Tag 10 and 11 have their own settings, and any other tag (12, on pages 3 and 4) writes the
    // block-balance number switch.
    const int index = tag == 10 ? VB_MeshPointPloted : tag == 11 ? VB_BlockNoPloted : VB_BlockBalanceNoPloted;
    Guard([this, index, checked] { FInputData->SetViewBool(index, checked); });
}

void TViewForm::MarkPressed(int tag) {
    if (!Ready()) {
        return;
    }
    // Ids are decoded by range from the top. For example, 23 gives the block cut mark with value
    // 2, and 3 falls through to the mesh cut mark with value 2.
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
    // The colour tag (0 to 3, from MakeMarkGroup) is used directly as the view-colour index for
    // both reading and writing. A cancelled dialog returns an invalid colour, and nothing is
    // written.
    const QColor chosen = QColorDialog::getColor(ToQColor(FInputData->GetViewColor(tag)), this);
    if (chosen.isValid()) {
        Guard([this, tag, chosen] { FInputData->SetViewColor(tag, FromQColor(chosen)); });
    }
}

int TViewForm::CurrentItemListNo() const {
    // Page 2 uses block list 2. Every other page uses the mesh tab's list 0 or 1, which is the one
    // that matters on page 0.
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
    // The project takes the list first when reading an item but the row first in
    // SetMeshViewListOnOff below.
    const TMeshViewList* item = FInputData->GetMeshViewList(list, row);
    if (item == nullptr || item->Del) {
        return;
    }
    // The new state is the opposite of the project's current state, not of the cell's text, so a
    // table that lags the project still toggles the right way.
    const bool value = !item->Enabled;
    Guard([this, row, list, value] { FInputData->SetMeshViewListOnOff(row, list, value); });
}

void TViewForm::OrderButton(int tag) {
    if (!Ready()) {
        return;
    }
    // Works on the table shown for the current page and its selected row; with no row selected,
    // nothing moves.
    QTableWidget* table = CurrentItemList();
    const int row = table->currentRow();
    if (row < 0) {
        return;
    }
    // The target is the row plus the offset, for example row 3 and tag -99 give -96. The project
    // returns where the item ended up, which is selected if it is within the table.
    const int moved = FInputData->MeshViewOrderChange(CurrentItemListNo(), row, row + tag);
    if (moved >= 0 && moved < table->rowCount()) {
        table->setCurrentCell(moved, 1);
    }
}

// --- page and panel state ---------------------------------------------------------------------

void TViewForm::SetDrawPage(int page) {
    // An out-of-range page is clamped, so 7 shows page 4.
    page = std::clamp(page, 0, 4);
    FDrawPage = page;
    if (QAbstractButton* b = FPageButtons->button(page)) {
        b->setChecked(true);
    }
    FPages->setCurrentIndex(page);
    if (page != 4) {
        // Leaving the haul page ends any route display.
        LeaveRoutes();
    }
    // Pages 3 and 4 share a switch, and a change notice refills only the page shown: the
    // page coming into view is filled again so that it never offers a stale value.
    FNotEvent = true;
    Guard([this, page] { FillPage(page); });
    FNotEvent = false;
    ReView();
}

// The tab has already moved when this comes from the tab bar. With a project, FillPage0 records
// the index and refills the page; without one, only the index and tab are set.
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
    // Out-of-range types are clamped to 0 to 3. FClassList is enabled only for the distance-based
    // type 3.
    FCarryViewType = std::clamp(type, 0, 3);
    if (QAbstractButton* b = FCarryTypes->button(FCarryViewType)) {
        b->setChecked(true);
    }
    FClassList->setEnabled(FCarryViewType == 3);
    ReView();
}

bool TViewForm::DepthMapView() const {
    return DepthMapShown();
}

void TViewForm::SetDepthMapView(bool shown) {
    SetDepthMapShown(shown);
    for (QCheckBox* c : FDepthMapChecks) {
        // The blocker keeps each synchronised check from emitting toggled and calling this
        // function again.
        const QSignalBlocker quiet(c);
        c->setChecked(shown);
    }
    ReView();
}

// Bit i is set when class i is ticked. Only the first 31 classes count, so the sign bit is never
// set. For example, classes 0 and 2 ticked give 5.
std::int32_t TViewForm::CheckedClassBits() const {
    std::int32_t bits = 0;
    for (int i = 0; i < FClassList->count() && i < 31; ++i) {
        if (FClassList->item(i)->checkState() == Qt::Checked) {
            bits |= std::int32_t(1) << i;
        }
    }
    return bits;
}

} // namespace kavelto::ui
