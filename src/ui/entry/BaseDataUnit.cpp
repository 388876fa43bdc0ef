/*
 * Runs the modal dialog for a project's basic data. The 入力条件 page holds the title, mesh spacing,
 * layer count, mesh orientation, axis assignment, settlement kinds, topsoil and how layers are
 * entered, plus a grid of standard values. The 計算条件 page holds the calculation and correction
 * methods, the soil-layer grid, rounding, and block size and base point. SetInputData fills the
 * controls through LoadBaseInput. DataRenewal reads them back through Values and writes them with
 * RenewBaseData. Whenever a choice that affects the grids changes, UpdateGrids opens or closes the
 * grid cells through IsSoilCellEditable and IsStandardCellEditable. An event filter on every
 * control turns a plain Enter into a move to the next editable cell or control.
 */
#include "ui/entry/BaseDataUnit.h"

#include "core/document/DataUnit.h"
#include "ui/entry/EntryGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavelto::ui {

namespace {

// Each button's id in the group and its index in out follow the order of items, so out must have
// room for every item. The group belongs to the box, which keeps the buttons exclusive only within
// this box.
QGroupBox* RadioGroup(const QString& title, std::initializer_list<const char*> items, QRadioButton** out,
                      QWidget* parent, bool horizontal = false) {
    auto* box = new QGroupBox(title, parent);
    QBoxLayout* lay = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int i = 0;
    for (const char* text : items) {
        auto* b = new QRadioButton(QString::fromUtf8(text), box);
        group->addButton(b, i);
        lay->addWidget(b);
        out[i++] = b;
    }
    return box;
}

QLabel* Label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// An index outside 0..count-1 leaves the current check unchanged.
void SetChecked(QRadioButton* const* items, int count, int index) {
    if (index >= 0 && index < count)
        items[index]->setChecked(true);
}

// Returns -1 when no button of the set is checked.
int CheckedIndex(QRadioButton* const* items, int count) {
    for (int i = 0; i < count; ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

// Arrow from `from` to `to` with a filled head.
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double h = 5;
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - u * h + n * h * 0.6);
    head.lineTo(to - u * h - n * h * 0.6);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

} // namespace

// Used for the mesh-orientation buttons. For size 48, m = 10.56, so the grid runs from 10.56 to
// 37.44, and each arrow reaches 0.6*m (about 6.3 pixels) beyond it. A red dot marks the corner
// where the mesh starts.
QPixmap OrientationPicture(int direct, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = size * 0.22;
    const double a = m;
    const double b = size - m;
    // A 3 x 3 mesh in light grey.
    p.setPen(QPen(QColor(170, 170, 170), 1));
    for (int i = 0; i <= 3; ++i) {
        const double t = a + (b - a) * i / 3.0;
        p.drawLine(QPointF(a, t), QPointF(b, t));
        p.drawLine(QPointF(t, a), QPointF(t, b));
    }
    // Where the mesh starts and where its axes run, as the plan shows them:
    // 0 right/up, 1 left/up, 2 left/down, 3 right/down.
    const bool right = direct == 0 || direct == 3;
    const bool up = direct == 0 || direct == 1;
    const QPointF origin(right ? a : b, up ? b : a);
    const QPointF hEnd(right ? b + m * 0.6 : a - m * 0.6, origin.y());
    const QPointF vEnd(origin.x(), up ? a - m * 0.6 : b + m * 0.6);
    p.setPen(QPen(Qt::black, 1.6));
    Arrow(p, origin, hEnd);
    Arrow(p, origin, vEnd);
    p.setBrush(Qt::red);
    p.setPen(Qt::NoPen);
    p.drawEllipse(origin, 3, 3);
    QFont f = p.font();
    // Labels are a fifth of the picture, and never below 8 pixels.
    f.setPixelSize(std::max(8, size / 5));
    p.setFont(f);
    p.setPen(Qt::black);
    const double off = m * 0.55;
    // ① beside the vertical arrow, ② beside the horizontal one.
    const QRectF v(vEnd.x() + (right ? 2 : -2 - off * 2), up ? 0 : size - off * 2, off * 2, off * 2);
    const QRectF h(right ? size - off * 2 : 0, hEnd.y() + (up ? -2 - off * 2 : 2), off * 2, off * 2);
    p.drawText(v, Qt::AlignCenter, QStringLiteral("①"));
    p.drawText(h, Qt::AlignCenter, QStringLiteral("②"));
    return pm;
}

TBaseInputForm::TBaseInputForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("基本データ入力"));
    auto* root = new QVBoxLayout(this);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Label("工事名：", this));
    FEdit1 = new QLineEdit(this);
    FEdit1->setAccessibleName(QStringLiteral("工事名"));
    titleRow->addWidget(FEdit1, 1);
    root->addLayout(titleRow);

    FPages = new QTabWidget(this);
    root->addWidget(FPages, 1);

    // --- 入力条件 ---------------------------------------------------------------
    auto* page1 = new QWidget;
    auto* p1 = new QGridLayout(page1);
    auto* spanRow = new QHBoxLayout;
    spanRow->addWidget(Label("メッシュ間隔：", page1));
    FMeshSpanEdit = new QLineEdit(page1);
    FMeshSpanEdit->setAlignment(Qt::AlignRight);
    FMeshSpanEdit->setFixedWidth(70);
    FMeshSpanEdit->setAccessibleName(QStringLiteral("メッシュ間隔"));
    spanRow->addWidget(FMeshSpanEdit);
    spanRow->addWidget(Label("(m)", page1));
    spanRow->addSpacing(16);
    spanRow->addWidget(Label("地層数(1～5)：", page1));
    FComboBox1 = new QComboBox(page1);
    // Editable, so the layer count can be typed as well as picked. LayerTextChanged turns the text
    // into FLayer.
    FComboBox1->setEditable(true);
    FComboBox1->addItems({"1", "2", "3", "4", "5"});
    FComboBox1->setFixedWidth(60);
    FComboBox1->setAccessibleName(QStringLiteral("地層数"));
    FComboBox1->lineEdit()->setAccessibleName(QStringLiteral("地層数"));
    spanRow->addWidget(FComboBox1);
    spanRow->addStretch(1);
    p1->addLayout(spanRow, 0, 0, 1, 2);

    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(Label("メッシュの方向：", page1));
    FGridDirectionGroup = new QButtonGroup(this);
    // Exclusive, so at most one orientation is down. LoadControls checks the one stored in the
    // project.
    FGridDirectionGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(page1);
        b->setCheckable(true);
        b->setIcon(QIcon(OrientationPicture(i, 48)));
        b->setIconSize(QSize(48, 48));
        b->setObjectName(QStringLiteral("GridDirectionBtn%1").arg(i));
        // The buttons show only a picture of the orientation.
        b->setAccessibleName(QStringLiteral("メッシュの方向 %1").arg(i + 1));
        FGridDirectionGroup->addButton(b, i);
        FGridDirectionBtn[std::size_t(i)] = b;
        dirRow->addWidget(b);
    }
    dirRow->addStretch(1);
    p1->addLayout(dirRow, 1, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(
        RadioGroup(QStringLiteral("座標軸"), {"①=Y，②=X", "①=X，②=Y"}, FArrowStyle.data(), page1));
    auto* sink = new QGroupBox(QStringLiteral("沈下量入力"), page1);
    auto* sinkLay = new QVBoxLayout(sink);
    FFumikomiCheck = new QCheckBox(QStringLiteral("踏込沈下"), sink);
    FAtumituCheck = new QCheckBox(QStringLiteral("圧密沈下"), sink);
    sinkLay->addWidget(FFumikomiCheck);
    sinkLay->addWidget(FAtumituCheck);
    left->addWidget(sink);
    left->addWidget(RadioGroup(QStringLiteral("表土厚"), {"なし", "あり"}, FHyoudo.data(), page1, true));
    left->addWidget(
        RadioGroup(QStringLiteral("各層の入力"), {"層厚", "標高"}, FSolidType.data(), page1, true));
    left->addStretch(1);
    p1->addLayout(left, 2, 0);

    auto* stdBox = new QGroupBox(QStringLiteral("標準値"), page1);
    auto* stdLay = new QVBoxLayout(stdBox);
    auto* unit = Label("(m)", stdBox);
    unit->setAlignment(Qt::AlignRight);
    stdLay->addWidget(unit);
    // The values in column 1 follow the item names in column 0, and Values reads seven rows
    // starting at row 1.
    FStringGrid2 = new TEntryGrid(kStandardGridRows, kStandardGridCols, 1, 1, stdBox);
    FStringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    FStringGrid2->setAccessibleName(QStringLiteral("標準値"));
    FStringGrid2->SetCellText(0, 0, QStringLiteral("項 目 名"));
    FStringGrid2->SetCellText(0, 1, QStringLiteral("標準値"));
    const char* items[] = {"表土厚", "１層厚", "２層厚", "３層厚", "４層厚", "踏込沈下", "圧密沈下"};
    for (int r = 1; r < kStandardGridRows; ++r) {
        FStringGrid2->SetCellText(r, 0, QString::fromUtf8(items[r - 1]));
        FStringGrid2->SetCellAlignment(r, 0, Qt::AlignCenter);
        FStringGrid2->SetCellAlignment(r, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    FStringGrid2->SetCellAlignment(0, 0, Qt::AlignCenter);
    FStringGrid2->SetCellAlignment(0, 1, Qt::AlignCenter);
    FStringGrid2->setColumnWidth(0, 90);
    FStringGrid2->setColumnWidth(1, 80);
    for (int r = 0; r < kStandardGridRows; ++r)
        FStringGrid2->setRowHeight(r, 22);
    FStringGrid2->FitToCells();
    stdLay->addWidget(FStringGrid2);
    stdLay->addStretch(1);
    p1->addWidget(stdBox, 2, 1);
    FPages->addTab(page1, QStringLiteral("入力条件"));

    // --- 計算条件 ---------------------------------------------------------------
    auto* page2 = new QWidget;
    auto* p2 = new QGridLayout(page2);
    auto* methods = new QVBoxLayout;
    methods->addWidget(RadioGroup(QStringLiteral("計算方法"),
                                  {"１点法（点高法）", "４点柱状法", "４点平均標高法"}, FCalcType.data(),
                                  page2));
    methods->addWidget(
        RadioGroup(QStringLiteral("補正方法"), {"切土補正", "盛土補正"}, FRateType.data(), page2));
    methods->addStretch(1);
    p2->addLayout(methods, 0, 0);

    auto* soilBox = new QGroupBox(QStringLiteral("各層情報"), page2);
    auto* soilLay = new QVBoxLayout(soilBox);
    FStringGrid1 = new TEntryGrid(kSoilGridRows, kSoilGridCols, 1, 1, soilBox);
    FStringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    FStringGrid1->setAccessibleName(QStringLiteral("各層情報"));
    const char* heads[] = {"No", "層　名　称", "変化率"};
    for (int c = 0; c < kSoilGridCols; ++c) {
        FStringGrid1->SetCellText(0, c, QString::fromUtf8(heads[c]));
        FStringGrid1->SetCellAlignment(0, c, Qt::AlignCenter);
    }
    for (int r = 1; r < kSoilGridRows; ++r) {
        FStringGrid1->SetCellText(r, 0, QString::number(r));
        FStringGrid1->SetCellAlignment(r, 0, Qt::AlignCenter);
        FStringGrid1->SetCellAlignment(r, 1, Qt::AlignLeft | Qt::AlignVCenter);
        FStringGrid1->SetCellAlignment(r, 2, Qt::AlignRight | Qt::AlignVCenter);
    }
    FStringGrid1->setColumnWidth(0, 36);
    FStringGrid1->setColumnWidth(1, 150);
    FStringGrid1->setColumnWidth(2, 70);
    for (int r = 0; r < kSoilGridRows; ++r)
        FStringGrid1->setRowHeight(r, 22);
    FStringGrid1->FitToCells();
    soilLay->addWidget(FStringGrid1);
    p2->addWidget(soilBox, 0, 1);

    auto* bottom = new QGridLayout;
    bottom->addWidget(Label("丸め方法：", page2), 0, 0);
    FRoundCombo = new QComboBox(page2);
    FRoundCombo->addItems(
        {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")});
    bottom->addWidget(FRoundCombo, 0, 1, 1, 4);
    // The accessible names are built from the label without spaces or the full-width colon. For
    // example, "ブロック基準  ：" gives "ブロック基準 Ｘ" and "ブロック基準 Ｙ".
    auto blockRow = [&](int row, const char* label, QLineEdit*& x, QLineEdit*& y, const char* unitText) {
        bottom->addWidget(Label(label, page2), row, 0);
        x = new QLineEdit(page2);
        y = new QLineEdit(page2);
        for (QLineEdit* e : {x, y}) {
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(50);
        }
        const QString name = QString::fromUtf8(label).remove(QLatin1Char(' ')).remove(QStringLiteral("："));
        x->setAccessibleName(name + QStringLiteral(" Ｘ"));
        y->setAccessibleName(name + QStringLiteral(" Ｙ"));
        auto* cell = new QHBoxLayout;
        cell->addWidget(Label("Ｘ", page2));
        cell->addWidget(x);
        cell->addWidget(Label("×", page2));
        cell->addWidget(Label("Ｙ", page2));
        cell->addWidget(y);
        cell->addWidget(Label(unitText, page2));
        cell->addStretch(1);
        bottom->addLayout(cell, row, 1, 1, 4);
    };
    blockRow(1, "ブロックサイズ：", FBlockSizeXEdit, FBlockSizeYEdit, "(メッシュ)");
    blockRow(2, "ブロック基準  ：", FBlockPositinXEdit, FBlockPositinYEdit, "(メッシュNo)");
    p2->addLayout(bottom, 1, 0, 1, 2);
    p2->setRowStretch(2, 1);
    FPages->addTab(page2, QStringLiteral("計算条件"));

    auto* buttons = new QHBoxLayout;
    FHelpButton = new QPushButton(QStringLiteral("ヘルプ"), this);
    FHelpButton->setAutoDefault(false);
    buttons->addWidget(FHelpButton);
    buttons->addStretch(1);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Without autoDefault, Enter in a control does not press OK, so the event filter can use it to
    // move on.
    FOk->setAutoDefault(false);
    FCancel->setAutoDefault(false);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    root->addLayout(buttons);

    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelpButton, &QPushButton::clicked, this, [this] {
        if (FHelp)
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("BaseInput"));
    });
    // Every text change, typed or picked, recounts the layers and reopens the matching grid rows.
    connect(FComboBox1, &QComboBox::currentTextChanged, this, [this] { LayerTextChanged(); });
    // These groups have two buttons each, and only they and the two check boxes feed Choices. The
    // calculation method does not change which cells are open.
    for (auto* group : {FHyoudo.data(), FSolidType.data(), FRateType.data(), FArrowStyle.data()})
        for (int i = 0; i < 2; ++i)
            connect(group[i], &QRadioButton::toggled, this, [this] { UpdateGrids(); });
    // Toggled, not clicked: the accessibility action toggles without a click.
    connect(FFumikomiCheck, &QCheckBox::toggled, this, [this] { UpdateGrids(); });
    connect(FAtumituCheck, &QCheckBox::toggled, this, [this] { UpdateGrids(); });

    // The dialog sees Enter before any of its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    FStringGrid1->SetEditorEventFilter(this);
    FStringGrid2->SetEditorEventFilter(this);
    // Sets the cell kinds before anything is loaded, so closed cells are never editable on the
    // first show.
    UpdateGrids();
}

// A nullptr document leaves the controls as they are, and DataRenewal then writes nothing.
void TBaseInputForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    if (FInputData)
        LoadControls();
}

void TBaseInputForm::LoadControls() {
    const TBaseInputValues v = LoadBaseInput(*FInputData);
    FEdit1->setText(Q(v.Title));
    // setEditText can fire LayerTextChanged, which sets FLayer from the text. The next line then
    // overwrites it with the project's own layer count.
    FComboBox1->setEditText(Q(v.Layer));
    FLayer = FInputData->Layer();
    FMeshSpanEdit->setText(Q(v.MeshSpan));
    // The soil grid holds six layer rows and the standard grid seven value rows, below their
    // header rows.
    for (int i = 0; i < 6; ++i) {
        FStringGrid1->SetCellText(i + 1, 1, Q(v.SoilNames[std::size_t(i)]));
        FStringGrid1->SetCellText(i + 1, 2, Q(v.SoilRates[std::size_t(i)]));
    }
    for (int j = 0; j < 7; ++j)
        FStringGrid2->SetCellText(j + 1, 1, Q(v.StandardValues[std::size_t(j)]));
    FHyoudo[v.Hyoudo ? 1 : 0]->setChecked(true);
    FFumikomiCheck->setChecked(v.Fumikomi);
    FAtumituCheck->setChecked(v.Atumitu);
    // A stored rounding type outside 0 to 2 leaves the combo with no selection.
    FRoundCombo->setCurrentIndex(v.RoundType >= 0 && v.RoundType < 3 ? v.RoundType : -1);
    SetChecked(FRateType.data(), 2, v.RateType);
    SetChecked(FCalcType.data(), 3, v.CalcType);
    SetChecked(FSolidType.data(), 2, v.SolidType);
    SetChecked(FArrowStyle.data(), 2, v.ArrowStyle);
    // A direction outside 0 to 3 leaves the previous button checked.
    if (v.GridDirect >= 0 && v.GridDirect < 4)
        FGridDirectionBtn[std::size_t(v.GridDirect)]->setChecked(true);
    FBlockSizeXEdit->setText(Q(v.BlockXSize));
    FBlockSizeYEdit->setText(Q(v.BlockYSize));
    FBlockPositinXEdit->setText(Q(v.BlockXPoint));
    FBlockPositinYEdit->setText(Q(v.BlockYPoint));
    FPages->setCurrentIndex(0);
    // Each setChecked above may already have run UpdateGrids with only part of the values loaded.
    // This last call closes and opens the cells for the complete state.
    UpdateGrids();
}

bool TBaseInputForm::Execute() {
    return exec() == QDialog::Accepted;
}

// Copies the texts as they stand, without checking them. An unchecked radio set or orientation
// gives -1, and the topsoil choice is true only when its "あり" button is checked.
TBaseInputValues TBaseInputForm::Values() const {
    TBaseInputValues v;
    v.Title = S(FEdit1->text());
    v.Layer = S(FComboBox1->currentText());
    v.MeshSpan = S(FMeshSpanEdit->text());
    for (int i = 0; i < 6; ++i) {
        v.SoilNames[std::size_t(i)] = S(FStringGrid1->CellText(i + 1, 1));
        v.SoilRates[std::size_t(i)] = S(FStringGrid1->CellText(i + 1, 2));
    }
    for (int j = 0; j < 7; ++j)
        v.StandardValues[std::size_t(j)] = S(FStringGrid2->CellText(j + 1, 1));
    v.Hyoudo = FHyoudo[1]->isChecked();
    v.Fumikomi = FFumikomiCheck->isChecked();
    v.Atumitu = FAtumituCheck->isChecked();
    v.RoundType = FRoundCombo->currentIndex();
    v.CalcType = CheckedIndex(FCalcType.data(), 3);
    v.SolidType = CheckedIndex(FSolidType.data(), 2);
    v.RateType = CheckedIndex(FRateType.data(), 2);
    v.ArrowStyle = CheckedIndex(FArrowStyle.data(), 2);
    v.GridDirect = -1;
    for (int i = 0; i < 4; ++i)
        if (FGridDirectionBtn[std::size_t(i)]->isChecked()) {
            v.GridDirect = i;
            break;
        }
    v.BlockXSize = S(FBlockSizeXEdit->text());
    v.BlockYSize = S(FBlockSizeYEdit->text());
    v.BlockXPoint = S(FBlockPositinXEdit->text());
    v.BlockYPoint = S(FBlockPositinYEdit->text());
    return v;
}

void TBaseInputForm::DataRenewal() {
    if (!FInputData)
        return;
    // Committing first puts a cell that is still being edited into the grid, so its text reaches
    // Values.
    FStringGrid1->CommitEditor();
    FStringGrid2->CommitEditor();
    RenewBaseData(*FInputData, Values());
}

TBaseInputChoices TBaseInputForm::Choices() const {
    TBaseInputChoices c;
    c.Layers = FLayer;
    // Unlike Values, these never give -1. RateType is 1 only when 盛土補正 is checked, and SolidType
    // is 0 only when 層厚 is checked.
    c.RateType = FRateType[1]->isChecked() ? 1 : 0;
    c.SolidType = FSolidType[0]->isChecked() ? 0 : 1;
    c.Hyoudo = FHyoudo[1]->isChecked();
    c.Fumikomi = FFumikomiCheck->isChecked();
    c.Atumitu = FAtumituCheck->isChecked();
    return c;
}

void TBaseInputForm::LayerTextChanged() {
    FLayer = DialogLayerCount(S(FComboBox1->currentText()));
    UpdateGrids();
}

void TBaseInputForm::UpdateGrids() {
    const TBaseInputChoices c = Choices();
    // Column 0 (numbers and item names) is never touched. Only the data columns open or close.
    for (int r = 1; r < kSoilGridRows; ++r)
        for (int col = 1; col < kSoilGridCols; ++col)
            FStringGrid1->SetCellKind(
                r, col, IsSoilCellEditable(c, col, r) ? TCellKind::Editable : TCellKind::Closed);
    for (int r = 1; r < kStandardGridRows; ++r)
        FStringGrid2->SetCellKind(r, 1,
                                  IsStandardCellEditable(c, 1, r) ? TCellKind::Editable : TCellKind::Closed);
    // The cursor never rests on a closed cell.
    for (TEntryGrid* g : {FStringGrid1, FStringGrid2}) {
        const QModelIndex cur = g->currentIndex();
        // Clearing the current cell keeps a later Enter or edit from starting on a cell that has
        // just closed.
        if (cur.isValid() && g->CellKind(cur.row(), cur.column()) != TCellKind::Editable)
            g->setCurrentItem(nullptr);
    }
}

TEntryGrid* TBaseInputForm::GridOf(QWidget* w) const {
    for (TEntryGrid* g : {FStringGrid1, FStringGrid2})
        if (w == g || (w && g->isAncestorOf(w)))
            return g;
    return nullptr;
}

// Focus leaves the grid when no editable cell remains or when the step wrapped past the last one.
// So Enter runs through the open cells once and then moves to the next control.
void TBaseInputForm::GridEnter(TEntryGrid* grid) {
    const TCellStep step = grid->StepToNextEditableCell();
    if (!step.Found || step.Wrapped)
        focusNextChild();
}

void TBaseInputForm::EnterPressed(QWidget* from) {
    // Matches the grid itself and any widget inside it, such as a cell editor.
    if (TEntryGrid* grid = GridOf(from)) {
        GridEnter(grid);
        return;
    }
    (void)from;
    focusNextChild();
}

// A plain Enter is consumed here, so neither a control nor the dialog's default handling sees it.
// Every other event goes on as usual.
bool TBaseInputForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsPlainEnterKey(event)) {
        EnterPressed(qobject_cast<QWidget*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kavelto::ui
