/*
 * Lets the user pick a ground file and a plan file, loads both as TIN surfaces against the mesh
 * site's extent, compares TIN and mesh-method cut and fill over the mesh cells, and stores the
 * resulting record in the project. The table and the notes are always rebuilt from that stored
 * record, so figures from an earlier session reappear as soon as SetInputData binds the project.
 * The difference map needs the in-memory result instead, which only Calculate produces and which
 * SetInputData drops for another document. SetInputData must come before Calculate, which returns
 * false without a project.
 */
#include "ui/survey/TinVolumeUnit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/survey/Georeference.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/TinVolumeSite.h"
#include "core/survey/TinVolumeStore.h"
#include "ui/app/MessageProgressUnit.h"
#include "ui/survey/TinVolumeLayer.h"

namespace kavelto::ui {

namespace {

// The length is passed explicitly, so the conversion does not depend on a terminating zero.
QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Read-only cells: the flags leave out ItemIsEditable, and vertical centring is added to whatever
// horizontal alignment is asked for.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TTinVolumeForm::TTinVolumeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("TIN法による土量比較"));
    setObjectName(QStringLiteral("TinVolumeForm"));

    auto* sources = new QGridLayout;
    // Builds one source row; the label is the edit's buddy, so the &G or &P mnemonic focuses the
    // field.
    auto addSource = [&](int row, const QString& caption, const QString& name, QLineEdit*& edit) {
        auto* label = new QLabel(caption);
        edit = new QLineEdit;
        edit->setMinimumWidth(380);
        edit->setAccessibleName(name);
        label->setBuddy(edit);
        auto* browse = new QPushButton(QStringLiteral("参照..."));
        browse->setAccessibleName(name + QStringLiteral("の参照"));
        // The click handler outlives this call, so it keeps a copy of the new edit's pointer
        // rather than the reference parameter.
        QLineEdit* target = edit;
        connect(browse, &QPushButton::clicked, this, [this, target] {
            // With a guard set, errors from Browse are reported by the window's guard; without one
            // Browse runs directly.
            if (FGuard)
                FGuard([this, target] { Browse(target); });
            else
                Browse(target);
        });
        sources->addWidget(label, row, 0);
        sources->addWidget(edit, row, 1);
        sources->addWidget(browse, row, 2);
    };
    addSource(0, QStringLiteral("地盤面(&G):"), QStringLiteral("地盤面"), FGround);
    addSource(1, QStringLiteral("計画面(&P):"), QStringLiteral("計画面"), FPlan);

    FCalcButton = new QPushButton(QStringLiteral("計算(&C)"));
    FCalcButton->setDefault(true);
    connect(FCalcButton, &QPushButton::clicked, this, [this] {
        if (FGuard)
            FGuard([this] { Calculate(); });
        else
            Calculate();
    });

    // Two rows (cut, fill) and five columns, matching the indices that FillTable's row lambda
    // writes.
    FTable = new QTableWidget(2, 5);
    FTable->setAccessibleName(QStringLiteral("TIN法による土量比較"));
    FTable->setHorizontalHeaderLabels({QStringLiteral("TIN法 (m³)"),
                                       QStringLiteral("メッシュ法 (m³)\n同じセル"), QStringLiteral("差 (m³)"),
                                       QStringLiteral("差率"), QStringLiteral("メッシュ法 (m³)\n集計表")});
    FTable->setVerticalHeaderLabels({QStringLiteral("切土量"), QStringLiteral("盛土量")});
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->verticalHeader()->setDefaultSectionSize(28);
    FTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two header lines and two rows, all of them in view.
    FTable->setFixedHeight(2 * FTable->fontMetrics().lineSpacing() + 12 + 2 * 28 + 2 * FTable->frameWidth());

    FInfo = new QLabel;
    FInfo->setWordWrap(true);
    FInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FInfo->setAccessibleName(QStringLiteral("計算の説明"));

    FMapCheck = new QCheckBox(QStringLiteral("差分図を平面図に表示(&M)"));
    FMapCheck->setChecked(true);
    FMapCheck->setToolTip(QStringLiteral("セルごとの (TIN法の盛土−切土) − (メッシュ法の盛土−切土)"));
    // Toggling only publishes or hides the map; it never recalculates.
    connect(FMapCheck, &QCheckBox::toggled, this, [this] { ShowMap(); });

    auto* close = new QPushButton(QStringLiteral("閉じる"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FMapCheck);
    buttons->addStretch();
    buttons->addWidget(FCalcButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sources);
    layout->addWidget(FTable);
    layout->addWidget(FInfo);
    layout->addLayout(buttons);
}

TTinVolumeForm::~TTinVolumeForm() = default;

void TTinVolumeForm::SetInputData(TInputData* doc) {
    // A result describes one project's cells, so binding a different document drops it; rebinding
    // the same document keeps it.
    if (doc != FInputData)
        FResult.reset();
    FInputData = doc;
    FTable->clearContents();
    FInfo->clear();
    if (doc == nullptr)
        return;
    // The surfaces of the last check, else those of the last survey import.
    std::string ground, plan;
    if (const auto stored = survey::StoredTinVolume(*doc)) {
        ground = stored->Ground;
        plan = stored->Plan;
    } else if (const auto survey = survey::LoadSurveySettings(*doc)) {
        // When several assignments share a target, the last one wins.
        for (const survey::TSurfaceAssignment& a : survey->Sources) {
            if (a.Target == survey::TSurfaceTarget::Ground)
                ground = a.Source;
            else if (a.Target == survey::TSurfaceTarget::Plan)
                plan = a.Source;
        }
    }
    // Only empty fields are filled, so paths already typed survive a rebind; ProjectReplaced
    // clears them first to force the new project's sources in.
    if (FGround->text().isEmpty())
        FGround->setText(Q(ground));
    if (FPlan->text().isEmpty())
        FPlan->setText(Q(plan));
    FillTable();
}

void TTinVolumeForm::ProjectReplaced() {
    // Result and fields are cleared before rebinding the same document, so nothing from the old
    // project remains in the fields, the table or the map state.
    FResult.reset();
    FGround->clear();
    FPlan->clear();
    SetInputData(FInputData);
}

void TTinVolumeForm::SetSources(const QString& ground, const QString& plan) {
    FGround->setText(ground);
    FPlan->setText(plan);
}

void TTinVolumeForm::Browse(QLineEdit* edit) {
    const QString caption =
        edit == FGround ? QStringLiteral("地盤面のファイル") : QStringLiteral("計画面のファイル");
    // A path asker, when set, replaces the file dialog; an empty answer leaves the field
    // unchanged.
    const QString path =
        FAskPath ? FAskPath(caption)
                 : QFileDialog::getOpenFileName(
                       this, caption, QString(),
                       QStringLiteral(
                           "測量データ (*.xml *.csv *.txt *.las *.tif *.tiff *.asc);;すべてのファイル (*)"));
    if (!path.isEmpty())
        edit->setText(path);
}

bool TTinVolumeForm::Calculate() {
    if (FInputData == nullptr)
        return false;
    const QString ground = FGround->text().trimmed();
    const QString plan = FPlan->text().trimmed();
    if (ground.isEmpty() || plan.isEmpty()) {
        FInfo->setText(QStringLiteral("地盤面と計画面のファイルを指定してください。"));
        return false;
    }
    TNullProgress quiet;
    // Without a progress object a null one is used, so the loaders and the calculation always
    // receive a valid reference.
    IProgress& progress = FProgress != nullptr ? *FProgress : static_cast<IProgress&>(quiet);
    FCalcButton->setEnabled(false);
    // Re-enables the button on every exit from here on: early returns, and exceptions other than
    // cancellation that propagate to the guard.
    struct TEnable {
        QPushButton* B;
        ~TEnable() { B->setEnabled(true); }
    } enable{FCalcButton};

    std::optional<TProgressShown> shown;
    // The progress window is involved only when one was set; `shown` lives until Calculate
    // returns.
    if (FProgressWindow != nullptr)
        shown.emplace(*FProgressWindow);
    progress.Init();
    // The same mesh site extent is passed to both loads.
    const survey::TSiteExtent extent = survey::MeshSiteExtent(*FInputData);
    survey::TTinSurface g, p;
    survey::TTinVolumeResult r;
    try {
        progress.Title("地盤面の読み込み");
        g = survey::LoadTinSurface(survey::ParseSurfaceSource(ground.toStdString()), &progress, &extent);
        progress.Title("計画面の読み込み");
        p = survey::LoadTinSurface(survey::ParseSurfaceSource(plan.toStdString()), &progress, &extent);
        r = survey::CalcTinVolume(*FInputData, g, p, survey::MeshToSiteOf(*FInputData), &progress);
    } catch (const survey::ESurfaceCancelled&) {
        r.Cancelled = true;
    }
    // Nothing is stored and FResult is untouched, so the table keeps the previous figures, as the
    // message says.
    if (r.Cancelled) {
        FInfo->setText(QStringLiteral("計算を中止しました。表示中の値は前回の計算のものです。"));
        return false;
    }
    // No computed cells: UncoveredCells > 0 means complete cells existed but the surfaces did not
    // cover them; zero means no cell had all four corner points.
    if (r.Cells.empty()) {
        FInfo->setText(
            r.UncoveredCells > 0
                ? QStringLiteral(
                      "地盤面と計画面の両方に覆われるセルがありません。面の範囲と座標系を確認してください。")
                : QStringLiteral("４隅の点がそろったセルがありません。"));
        return false;
    }
    // The record is stored before FillTable runs because FillTable reads the project's stored
    // record, not FResult.
    survey::StoreTinVolume(*FInputData, survey::RecordOf(r, ground.toStdString(), plan.toStdString()));
    FResult = std::move(r);
    FillTable();
    ShowMap();
    return true;
}

void TTinVolumeForm::FillTable() {
    // Without a stored record the table stays as SetInputData cleared it.
    const auto stored = FInputData != nullptr ? survey::StoredTinVolume(*FInputData) : std::nullopt;
    if (!stored)
        return;
    const survey::TTinVolumeRecord& r = *stored;
    // The difference over the same cells; the summary's totals beside it may also hold the
    // partial cells at the mesh's edge.
    auto row = [&](int y, double tin, double mesh, std::int64_t total) {
        const Qt::Alignment right = Qt::AlignRight;
        FTable->setItem(y, 0, Cell(Q(FormatNumber("%.3n", tin)), right));
        FTable->setItem(y, 1, Cell(Q(FormatNumber("%.3n", mesh)), right));
        // Columns 2 and 3 compare against the same-cell mesh volume: with TIN 120 and mesh 100,
        // column 2 shows 20.000.
        FTable->setItem(y, 2, Cell(Q(FormatNumber("%.3n", tin - mesh)), right));
        FTable->setItem(y, 3,
                        Cell(Q(FormatNumber("%.2f", survey::DifferencePercent(tin, mesh)) + "%"), right));
        // Column 4 is the summary table's integer total, which may include partial edge cells, so
        // it need not equal column 1.
        FTable->setItem(y, 4, Cell(Q(FormatNumber("%.0n", total)), right));
    };
    row(0, r.Cut, r.MeshCellCut, r.MeshCut);
    row(1, r.Fill, r.MeshCellFill, r.MeshFill);
    QString info = QStringLiteral("セル数 %1（４隅の点がそろい、地盤面と計画面の両方に覆われるセル）")
                       .arg(Q(FormatNumber("%.0n", r.Cells)));
    if (r.UncoveredCells > 0)
        info += QStringLiteral("。面に覆われず除いたセル %1").arg(Q(FormatNumber("%.0n", r.UncoveredCells)));
    info += QStringLiteral("。\n差と差率は同じセルのメッシュ法土量と比べた値です（差率 = 差 ÷ メッシュ法）。"
                           "集計表の土量は土量集計表の値（変化率適用前）です。");
    // The note appears only while an in-memory result exists; after a rebind with only a stored
    // record it is left out.
    if (FResult && FResult->MeshComputedHere)
        info += QStringLiteral(
            "\nメッシュ法の土量は比較のために計算しました（プロジェクトの計算結果は変わりません）。");
    FInfo->setText(info);
}

void TTinVolumeForm::ShowMap() {
    if (FInputData == nullptr)
        return;
    // The map needs both the check and an in-memory result; a stored record alone never brings the
    // map back. Passing nullptr hides any map shown for this document.
    if (FMapCheck->isChecked() && FResult)
        ShowTinVolumeMap(FInputData, std::make_shared<const TTinVolumeMap>(*FResult));
    else
        ShowTinVolumeMap(FInputData, nullptr);
}

} // namespace kavelto::ui
