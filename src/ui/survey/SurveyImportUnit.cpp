/*
 * A dialog that gathers survey files, the surface each should fill and the mesh's georeference,
 * then previews and applies the import on the document given to SetInputData. Each grid row keeps
 * a file path, an optional LandXML surface choice and a target. Request turns the rows and edits
 * into a TSurveyImportRequest and throws on unreadable numbers. Preview passes that request to
 * PlanSurveyImport, shows the plan in TCoverageView and as text, and marks it current. Any user
 * edit, surface or target change, or added or removed row clears that mark through InputsChanged,
 * so Import previews again before applying. Button work runs inside RunGuarded with the prompter.
 */
#include "ui/survey/SurveyImportUnit.h"

#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/survey/DemRaster.h"
#include "ui/app/Guard.h"
#include "ui/app/MessageProgressUnit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kavelto::ui {

namespace {

using namespace kavelto::survey;

constexpr const char* kCaption = "測量データ取込";
constexpr const char* kFileFilter =
    "測量データ (*.xml *.landxml *.tif *.tiff *.asc *.csv *.txt *.xyz *.pts *.las);;"
    "LandXML (*.xml *.landxml);;DEM ラスター (*.tif *.tiff *.asc);;"
    "点群 (*.csv *.txt *.xyz *.pts *.las);;全てのファイル (*)";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Shows the progress window for as long as it lives, fresh for this operation.
class TShownProgress {
public:
    // A null window gives no progress and shows nothing. Otherwise the window is reset, and the
    // shown guard is released when this object leaves scope, also when a cancel exception leaves
    // the try block.
    explicit TShownProgress(TMessageProgressForm* window) : FWindow(window) {
        if (FWindow == nullptr)
            return;
        FWindow->Init();
        FShown = std::make_unique<TProgressShown>(*FWindow);
    }
    IProgress* Progress() const { return FWindow; }

private:
    TMessageProgressForm* FWindow;
    std::unique_ptr<TProgressShown> FShown;
};

// Blanks around the number are ignored; anything else that does not parse throws, with the field's
// caption put in front of the message.
double Number(const QLineEdit* edit, const char* what) {
    const std::optional<double> v = ParseRealTrimmed(edit->text().toStdString());
    if (!v)
        throw EKaveltoError(std::string(what) + "を数値で入力してください。");
    return *v;
}

// Ground and plan are always offered. The layers from 2 up to Layer() are added only when
// SolidType() is 1, so a Layer() of 4 adds 2, 3 and 4.
std::vector<TSurfaceTarget> TargetsOf(const TInputData& doc) {
    std::vector<TSurfaceTarget> t = {TSurfaceTarget::Ground, TSurfaceTarget::Plan};
    if (doc.SolidType() == 1)
        for (int n = 2; n <= doc.Layer(); ++n)
            t.push_back(TSurfaceTarget(n));
    return t;
}

} // namespace

TCoverageView::TCoverageView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 220);
    setAccessibleName(QStringLiteral("取込範囲"));
}

void TCoverageView::SetPlan(const TSurveyImportPlan* plan) {
    FPlan = plan;
    update();
}

void TCoverageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (FPlan == nullptr || FPlan->Window.Empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("プレビューで取込範囲を表示します"));
        return;
    }
    const TMeshWindow& w = FPlan->Window;
    // One pixel per mesh point, with pixel (0,0) for point (MinX, MinY); the site transform below
    // places and rotates the image.
    QImage image(int(w.Width()), int(w.Rows()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (std::int32_t y = w.MinY; y <= w.MaxY; ++y)
        for (std::int32_t x = w.MinX; x <= w.MaxX; ++x) {
            const std::uint8_t c = FPlan->Coverage[w.Offset(x, y)];
            // Cells coded 2 are green, 1 orange and 0 grey; when the plan creates points, only
            // cells coded 2 are drawn and the rest are left clear.
            const bool made = FPlan->CreatePoints ? c == 2 : c != 0;
            QColor colour = c == 2   ? QColor(40, 160, 60)
                            : c == 1 ? QColor(230, 160, 20)
                                     : QColor(170, 170, 170);
            if (FPlan->CreatePoints && !made)
                colour = QColor(0, 0, 0, 0);
            image.setPixelColor(int(x - w.MinX), int(y - w.MinY), colour);
        }
    // Mesh index → site (east, north) → widget, north up, fitted with a margin.
    const TGeoreference& g = FPlan->Request.Geo;
    double minE = 1e300, maxE = -1e300, minN = 1e300, maxN = -1e300;
    // The four outer corners, half a mesh step beyond the end points, bound the image in site
    // coordinates whatever the rotation.
    for (const double x : {w.MinX - 0.5, w.MaxX + 0.5})
        for (const double y : {w.MinY - 0.5, w.MaxY + 0.5}) {
            const TSitePos s = g.MeshToSite(x, y);
            minE = std::min(minE, s.E);
            maxE = std::max(maxE, s.E);
            minN = std::min(minN, s.N);
            maxN = std::max(maxN, s.N);
        }
    // One scale serves both axes and keeps 10 px free on each side: a 100 m by 50 m extent in a
    // 360 by 220 widget gives min(3.4, 4) = 3.4 px per metre.
    const double scale =
        std::min((width() - 20) / std::max(maxE - minE, 1e-9), (height() - 20) / std::max(maxN - minN, 1e-9));
    const TSitePos o = g.MeshToSite(w.MinX - 0.5, w.MinY - 0.5);
    const TSitePos ex = g.MeshToSite(w.MinX + 0.5, w.MinY - 0.5);
    const TSitePos ey = g.MeshToSite(w.MinX - 0.5, w.MinY + 0.5);
    const auto toWidget = [&](const TSitePos& s) {
        // Widget y grows downward, so north is measured up from the bottom edge.
        return QPointF(10 + (s.E - minE) * scale, height() - 10 - (s.N - minN) * scale);
    };
    // px and py are the widget steps of one mesh index in x and in y, and po is the outer corner
    // of pixel (0,0); together they map image pixels straight onto the widget, rotation included.
    const QPointF po = toWidget(o), px = toWidget(ex) - po, py = toWidget(ey) - po;
    p.setTransform(QTransform(px.x(), px.y(), py.x(), py.y(), po.x(), po.y()));
    p.drawImage(QPointF(0, 0), image);
    p.resetTransform();
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, width() - 6, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("↑北"));
}

TSurveyImportForm::TSurveyImportForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setObjectName(QStringLiteral("SurveyImportForm"));
    auto* layout = new QVBoxLayout(this);

    auto* files = new QGroupBox(QStringLiteral("ファイルと取込先"), this);
    auto* filesLayout = new QVBoxLayout(files);
    FGrid = new QTableWidget(0, 3, files);
    FGrid->setHorizontalHeaderLabels(
        {QStringLiteral("ファイル"), QStringLiteral("面"), QStringLiteral("取込先")});
    FGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setAccessibleName(QStringLiteral("ファイルと取込先"));
    FGrid->setMinimumHeight(120);
    filesLayout->addWidget(FGrid);
    auto* fileButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("ファイル追加(&A)..."), files);
    auto* remove = new QPushButton(QStringLiteral("削除(&D)"), files);
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    fileButtons->addStretch();
    filesLayout->addLayout(fileButtons);
    layout->addWidget(files);

    auto* geo = new QGroupBox(QStringLiteral("メッシュの位置（原点はメッシュ点 (0,0) の位置）"), this);
    auto* form = new QFormLayout(geo);
    const auto edit = [&](const char* caption) {
        auto* e = new QLineEdit(geo);
        e->setAccessibleName(QString::fromUtf8(caption));
        form->addRow(QString::fromUtf8(caption), e);
        // textEdited fires only when the user types, not on setText, so filling the fields from
        // code leaves the plan's current mark alone.
        connect(e, &QLineEdit::textEdited, this, [this] { InputsChanged(); });
        return e;
    };
    FOriginE = edit("原点の東距 (m)");
    FOriginN = edit("原点の北距 (m)");
    FAngle = edit("回転角 (度、反時計回り)");
    FSpan = edit("メッシュ間隔 (m)");
    FExtent = edit("作る範囲 (東距,北距,東距,北距 m、空欄は面の重なり全体)");
    auto* fromSurfaces = new QPushButton(QStringLiteral("面の範囲から原点を決める(&O)"), geo);
    form->addRow(QString(), fromSurfaces);
    layout->addWidget(geo);

    auto* previewRow = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("プレビュー(&P)"), this);
    previewRow->addWidget(preview);
    previewRow->addStretch();
    layout->addLayout(previewRow);
    FCoverage = new TCoverageView(this);
    layout->addWidget(FCoverage, 1);
    FSummary = new QLabel(this);
    FSummary->setAccessibleName(QStringLiteral("取込の結果"));
    FSummary->setWordWrap(true);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FSummary);

    auto* buttons = new QDialogButtonBox(this);
    FImport = buttons->addButton(QStringLiteral("取込(&I)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        RunGuarded(FPrompter, [this] {
            // FPickFiles, when set, replaces the file dialog.
            const QStringList paths =
                FPickFiles
                    ? FPickFiles()
                    : QFileDialog::getOpenFileNames(this,
                                                    QStringLiteral("取り込む測量データを指定してください。"),
                                                    QString(), QString::fromUtf8(kFileFilter));
            for (const QString& p : paths)
                AddFile(p);
        });
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(fromSurfaces, &QPushButton::clicked, this,
            [this] { RunGuarded(FPrompter, [this] { OriginFromSurfaces(); }); });
    connect(preview, &QPushButton::clicked, this, [this] { RunGuarded(FPrompter, [this] { Preview(); }); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        RunGuarded(FPrompter, [this] {
            // The dialog closes only when the import ran; a cancelled preview keeps it open.
            if (Import())
                accept();
        });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 640);
}

void TSurveyImportForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    // Everything from the previous document is dropped, the plan included, before the fields are
    // filled again.
    FGrid->setRowCount(0);
    FPlan.reset();
    FPlanCurrent = false;
    FCoverage->SetPlan(nullptr);
    FSummary->clear();
    if (doc == nullptr)
        return;
    const std::optional<TSurveySettings> stored = LoadSurveySettings(*doc);
    // Without stored settings, the defaults of TSurveySettings fill the origin and the angle.
    const TSurveySettings s = stored.value_or(TSurveySettings{});
    FOriginE->setText(Q(FormatNumber("%.3f", s.OriginE)));
    FOriginN->setText(Q(FormatNumber("%.3f", s.OriginN)));
    FAngle->setText(Q(FormatNumber("%.3f", s.AngleDeg)));
    FSpan->setText(Q(FormatNumber("%.3f", doc->MeshSpan())));
    // The span of a project with points is its own: changing it would move every point.
    FSpan->setEnabled(doc->GetInputMeshCount() == 0);
    FExtent->clear();
    // The extent, like the span, is offered only while the project has no mesh points.
    FExtent->setEnabled(doc->GetInputMeshCount() == 0);
}

QComboBox* TSurveyImportForm::SurfaceBox(int row) const {
    // Returns null for a row without a surface choice, where the cell holds the "－" item instead
    // of a combo box.
    return qobject_cast<QComboBox*>(FGrid->cellWidget(row, 1));
}

QComboBox* TSurveyImportForm::TargetBox(int row) const {
    return qobject_cast<QComboBox*>(FGrid->cellWidget(row, 2));
}

void TSurveyImportForm::AddFile(const QString& path) {
    if (FInputData == nullptr)
        return;
    const std::string p = path.toStdString();
    std::vector<std::string> surfaces;
    if (SurfaceFormatOf(p) == TSurfaceFormat::LandXml)
        surfaces = ListLandXmlSurfaces(p); // a broken file is refused here, before it is listed
    // The row is inserted only after the surface listing has returned.
    const int row = FGrid->rowCount();
    FGrid->insertRow(row);
    auto* name = new QTableWidgetItem(QFileInfo(path).fileName());
    // The full path lives in the item's user data, where Request reads it; the cell shows only the
    // file name.
    name->setData(Qt::UserRole, path);
    name->setToolTip(path);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    FGrid->setItem(row, 0, name);
    if (surfaces.empty()) {
        auto* none = new QTableWidgetItem(QStringLiteral("－"));
        none->setFlags(none->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(row, 1, none);
    } else {
        auto* box = new QComboBox(FGrid);
        box->setAccessibleName(QStringLiteral("面"));
        for (const std::string& s : surfaces)
            box->addItem(Q(s));
        connect(box, &QComboBox::currentIndexChanged, this, [this] { InputsChanged(); });
        FGrid->setCellWidget(row, 1, box);
    }
    auto* target = new QComboBox(FGrid);
    target->setAccessibleName(QStringLiteral("取込先"));
    for (const TSurfaceTarget t : TargetsOf(*FInputData))
        target->addItem(Q(TargetName(t)), int(t));
    // The first target no other row has: ground, then plan, then the layers.
    for (int i = 0; i < target->count(); ++i) {
        // If every target is already taken, the combo keeps its first item, ground. With rows on
        // ground and plan, the next row gets layer 2 where the project has layers.
        bool taken = false;
        for (int r = 0; r < row; ++r)
            taken = taken || (TargetBox(r) != nullptr && TargetBox(r)->currentData() == target->itemData(i));
        if (!taken) {
            target->setCurrentIndex(i);
            break;
        }
    }
    connect(target, &QComboBox::currentIndexChanged, this, [this] { InputsChanged(); });
    FGrid->setCellWidget(row, 2, target);
    // Adding a row makes any earlier preview stale.
    InputsChanged();
}

void TSurveyImportForm::RemoveSelected() {
    const int row = FGrid->currentRow();
    // currentRow is -1 when no row is current.
    if (row < 0)
        return;
    FGrid->removeRow(row);
    InputsChanged();
}

void TSurveyImportForm::InputsChanged() {
    FPlanCurrent = false;
}

TSurveyImportRequest TSurveyImportForm::Request() const {
    TSurveyImportRequest r;
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        TSurfaceRequest s;
        s.Source.Path = FGrid->item(row, 0)->data(Qt::UserRole).toString().toStdString();
        if (QComboBox* box = SurfaceBox(row))
            s.Source.SurfaceName = box->currentText().toStdString();
        // AddFile gives every row a target combo, whose item data holds the target as an int.
        s.Target = TSurfaceTarget(TargetBox(row)->currentData().toInt());
        r.Surfaces.push_back(s);
    }
    r.Geo.OriginE = Number(FOriginE, "原点の東距");
    r.Geo.OriginN = Number(FOriginN, "原点の北距");
    r.Geo.AngleDeg = Number(FAngle, "回転角");
    // A locked span is taken from the document rather than from the edit.
    r.Geo.MeshSpan = FSpan->isEnabled() ? Number(FSpan, "メッシュ間隔") : FInputData->MeshSpan();
    r.Geo.Orientation = FInputData->OrientationCode();
    const QString extent = FExtent->text().trimmed();
    if (FExtent->isEnabled() && !extent.isEmpty()) {
        const QStringList parts = extent.split(QLatin1Char(','));
        std::vector<double> v;
        for (const QString& part : parts)
            if (const std::optional<double> x = ParseRealTrimmed(part.toStdString()))
                v.push_back(*x);
        // The extent needs exactly four comma-separated parts, all numbers, and the corners may
        // come in either order: "100,200,50,80" gives MinE 50, MinN 80, MaxE 100, MaxN 200.
        if (parts.size() != 4 || v.size() != 4)
            throw EKaveltoError("作る範囲は「東距,北距,東距,北距」の4つの数値で入力してください。");
        r.Extent = TSiteExtent{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                               std::max(v[1], v[3])};
    }
    return r;
}

bool TSurveyImportForm::Preview() {
    if (FInputData == nullptr)
        return false;
    // The request is built before anything is cleared, so an invalid entry throws while the
    // previous plan and its coverage stay shown.
    const TSurveyImportRequest request = Request();
    FPlan.reset();
    FCoverage->SetPlan(nullptr);
    FSummary->clear();
    try {
        TShownProgress progress(FProgressWindow);
        FPlan = PlanSurveyImport(*FInputData, request, progress.Progress());
    } catch (const ESurfaceCancelled&) {
        return false;
    }
    FPlanCurrent = true;
    FCoverage->SetPlan(&*FPlan);
    FSummary->setText(SummaryText());
    return true;
}

bool TSurveyImportForm::OriginFromSurfaces() {
    TSurveyImportRequest request = Request();
    if (request.Surfaces.empty())
        throw EKaveltoError("取り込むファイルを選んでください。");
    // The extent starts unbounded, and each surface's extent narrows it to what all of them cover.
    TSiteExtent common{-1e300, -1e300, 1e300, 1e300};
    try {
        TShownProgress progress(FProgressWindow);
        for (const TSurfaceRequest& s : request.Surfaces) {
            TSiteExtent e;
            const TSurfaceFormat format = SurfaceFormatOf(s.Source.Path);
            if (format == TSurfaceFormat::Raster)
                e = TDemRaster(s.Source.Path).CentreExtent();
            else if (IsPointFormat(format))
                // The cloud's extent is its points': no triangulation needed to tell it.
                e = ExtentOf(LoadSurfacePoints(s.Source.Path, progress.Progress()));
            else
                e = ExtentOf(LoadTinSurface(s.Source, progress.Progress()));
            common = {std::max(common.MinE, e.MinE), std::max(common.MinN, e.MinN),
                      std::min(common.MaxE, e.MaxE), std::min(common.MaxN, e.MaxN)};
        }
    } catch (const ESurfaceCancelled&) {
        return false;
    }
    // An empty intersection, where a minimum passes its maximum, is an error rather than an
    // origin.
    if (common.MinE > common.MaxE || common.MinN > common.MaxN)
        throw EKaveltoError("選んだ面の範囲が重なっていません。");
    // The corner where the mesh's indices start counting up for the project's orientation
    // (south-west for X east and Y north, north-west when Y runs south), in whole metres
    // inside the common extent, so that the mesh begins on the surfaces with X, Y ≥ 0.
    TSitePos ax, ay;
    OrientationAxes(FInputData->OrientationCode(), ax, ay);
    // The signs of the summed axis components pick the side. With a common extent of E 1000.4 to
    // 1500.2 and N 200.7 to 400.0, and both sums non-negative, the origin becomes 1001.000,
    // 201.000.
    const bool east = ax.E + ay.E >= 0, north = ax.N + ay.N >= 0;
    FOriginE->setText(Q(FormatNumber("%.3f", east ? std::ceil(common.MinE) : std::floor(common.MaxE))));
    FOriginN->setText(Q(FormatNumber("%.3f", north ? std::ceil(common.MinN) : std::floor(common.MaxN))));
    // The angle is set to 0 to match. Since setText raises no textEdited, InputsChanged is called
    // explicitly after.
    FAngle->setText(QStringLiteral("0.000"));
    InputsChanged();
    return true;
}

bool TSurveyImportForm::Import() {
    if (FInputData == nullptr)
        return false;
    // A current plan is applied as it is; otherwise a fresh preview must succeed first.
    if (!FPlanCurrent && !Preview())
        return false;
    ApplySurveyImport(*FInputData, *FPlan);
    return true;
}

QString TSurveyImportForm::SummaryText() const {
    if (!FPlan)
        return {};
    QString text;
    for (const TTargetSummary& s : FPlan->Summary) {
        // One line per target: filled and uncovered point counts, the height range only when
        // something was filled, and the source's file name.
        text += Q(TargetName(s.Target) + "：" + FormatNumber("%.0n", std::int64_t(s.Filled)) +
                  " 点に標高、範囲外 " + FormatNumber("%.0n", std::int64_t(s.NotCovered)) + " 点");
        if (s.Filled > 0)
            text += Q("、" + FormatNumber("%.3f", s.Min) + "～" + FormatNumber("%.3f", s.Max) + " m");
        text += Q("（" + std::string(QFileInfo(Q(s.Source)).fileName().toStdString()) + "）\n");
    }
    // The closing total is worded by whether the plan creates the mesh points or only fills
    // heights on them.
    text += Q(std::string(FPlan->CreatePoints ? "作成するメッシュ点：" : "標高を入れるメッシュ点：") +
              FormatNumber("%.0n", std::int64_t(FPlan->Points)) + " 点");
    return text;
}

} // namespace kavelto::ui
