/*
 * Exports one plan of the project as a DXF file. Export first parses the typed scale, then does a
 * dry run through CheckDxfPlan, confirms an unusual scale, asks for a path and finally writes
 * through SaveDxfPlan; any step can stop the export. SetInputData fills the distance-class list,
 * and LengthFlags turns its checks into the bit set passed to both core calls. FFileName and
 * FConfirmedScale keep their values between exports for as long as the dialog lives.
 */
#include "ui/output/DXFOutUnit.h"

#include "core/common/Parse.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/output/DxfWriter.h"
#include "core/output/PlanVector.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/FileDialogs.h"
#include "ui/app/Guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <string_view>

namespace kavelto::ui {

namespace {

// The same words as the core's refusal of a scale too small to draw.
constexpr std::string_view kScaleError = kDxfScaleErrorText;
constexpr const char* kScaleErrorCaption = "入力エラー";
constexpr const char* kDone = "DXFファイルを作成しました。";
constexpr const char* kDoneCaption = "DXF出力";
constexpr const char* kSaveTitle = "DXFファイル名を入力してください。";
// Scales of site plans: anything outside is more likely a slip of the keyboard (text
// micrometres or metres high on the paper), though still drawn when the user means it.
constexpr double kUsualScaleMin = 10;
constexpr double kUsualScaleMax = 100000;
// The %s is replaced textually with the typed scale; it is not printf formatting.
constexpr const char* kUnusualScale = "縮尺 1/%s で作図します。よろしいですか？";

} // namespace

TDXFOutForm::TDXFOutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DXFOutForm"));
    setWindowTitle(QStringLiteral("DXF出力"));

    auto* scaleRow = new QHBoxLayout;
    auto* scaleLabel = new QLabel(QStringLiteral("作図スケール：１／"), this);
    FScaleEdit = new QLineEdit(this);
    FScaleEdit->setObjectName(QStringLiteral("ScaleEdit"));
    FScaleEdit->setAccessibleName(QStringLiteral("作図スケール"));
    scaleLabel->setBuddy(FScaleEdit);
    scaleRow->addWidget(scaleLabel);
    scaleRow->addWidget(FScaleEdit);
    scaleRow->addStretch();

    auto* types = new QGroupBox(QStringLiteral("図面種別"), this);
    auto* typeLayout = new QVBoxLayout(types);
    FPlanTypeItem = new QButtonGroup(this);
    // Each button's id equals its index, so checkedId gives the plan pattern passed to the core
    // calls.
    for (std::int32_t i = 0; i < kDxfPlanTypeCount; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kDxfPlanTypes[std::size_t(i)].Name.data(),
                                                     qsizetype(kDxfPlanTypes[std::size_t(i)].Name.size())),
                                   types);
        b->setObjectName(QStringLiteral("PlanType%1").arg(i));
        FPlanTypeItem->addButton(b, i);
        typeLayout->addWidget(b);
    }
    // Checking the first type means the exclusive group always has a checked id.
    FPlanTypeItem->button(0)->setChecked(true);

    auto* classes = new QGroupBox(QStringLiteral("距離種別"), this);
    auto* classLayout = new QVBoxLayout(classes);
    FLengthListBox = new QListWidget(classes);
    FLengthListBox->setObjectName(QStringLiteral("LengthListBox"));
    FLengthListBox->setAccessibleName(QStringLiteral("距離種別"));
    classLayout->addWidget(FLengthListBox);

    FNonCarryAreaPlot = new QCheckBox(QStringLiteral("通行不能領域を出力する。"), this);
    FNonCarryAreaPlot->setObjectName(QStringLiteral("NonCarryAreaPlot"));

    FBitBtn1 = new QPushButton(QStringLiteral("DXF出力"), this);
    FBitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    FBitBtn1->setDefault(true);
    FBitBtn2 = new QPushButton(QStringLiteral("閉じる"), this);
    FBitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    FBitBtn2->setAutoDefault(false);
    // The export runs through Guarded. Closing simply rejects the dialog.
    connect(FBitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { Export(); }); });
    connect(FBitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* choices = new QHBoxLayout;
    choices->addWidget(types);
    choices->addWidget(classes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FBitBtn1);
    buttons->addWidget(FBitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scaleRow);
    layout->addLayout(choices);
    layout->addWidget(FNonCarryAreaPlot);
    layout->addLayout(buttons);
}

TDXFOutForm::~TDXFOutForm() {
    // QPointer reads null if Qt already deleted the picker as a child of this dialog, and deleting
    // null does nothing.
    delete FSaveDialog.data();
}

void TDXFOutForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    // The list is cleared even for a null project, which leaves no classes and LengthFlags at 0.
    FLengthListBox->clear();
    if (!doc)
        return;
    for (std::int32_t i = 0; i < doc->LengthGroupCount(); ++i) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(RecordTextToUtf8(doc->GetLengthGroup(i)->Name)), FLengthListBox);
        // Row order is class order, so row k maps to bit k in LengthFlags. Every class starts
        // checked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

int TDXFOutForm::Execute() {
    return exec();
}

// For example, three classes with the second unchecked give bits 0 and 2, which is 5. Rows from
// index 31 on are never represented.
std::int32_t TDXFOutForm::LengthFlags() const {
    std::int32_t flags = 0;
    // A bit per class: the 32-bit set holds the thirty classes a project can have.
    for (int i = 0; i < FLengthListBox->count() && i < 31; ++i)
        if (FLengthListBox->item(i)->checkState() == Qt::Checked)
            flags |= std::int32_t(1) << i;
    return flags;
}

QString TDXFOutForm::AskPath(const QString& proposed) {
    // The test hook bypasses the picker entirely.
    if (FAskPath)
        return FAskPath(proposed);
    if (!FSaveDialog) {
        FSaveDialog = new QFileDialog(this, QString::fromUtf8(kSaveTitle));
        FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        FSaveDialog->setFileMode(QFileDialog::AnyFile);
        FSaveDialog->setDefaultSuffix(QStringLiteral("dxf"));
        FSaveDialog->setNameFilters(NameFilters(QString::fromUtf8(kDxfFilter)));
        FSaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    // The last file written reopens the picker in its folder with its name. On the first export
    // the proposal is empty, so the picker keeps its own location.
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        FSaveDialog->setDirectory(info.absolutePath());
        FSaveDialog->selectFile(info.fileName());
    }
    if (FSaveDialog->exec() != QDialog::Accepted || FSaveDialog->selectedFiles().isEmpty())
        return {};
    return FSaveDialog->selectedFiles().constFirst();
}

void TDXFOutForm::Export() {
    if (!FInputData)
        return;
    const auto refuseScale = [this] {
        FInputData->Prompter().Notify(std::string(kScaleError), kScaleErrorCaption, TMsgIcon::Error);
        FScaleEdit->setFocus();
    };
    // Text that does not parse gives 0. The negated test also refuses NaN.
    const double x = RealOrDefault(FScaleEdit->text().toStdString(), 0);
    if (!(x > 0)) {
        refuseScale();
        return;
    }
    // The plan type and the area choice are read once, so the check and the save use the same
    // values.
    const std::int32_t pattern = FPlanTypeItem->checkedId();
    const bool areas = FNonCarryAreaPlot->isChecked();
    try {
        TBusyCursor busy;
        // This dry run refuses an undrawable scale before the user is asked for a file. The core
        // receives 1000 divided by the typed denominator, so 1/500 gives 2.
        CheckDxfPlan(*FInputData, pattern, 1000 / x, LengthFlags(), areas);
    } catch (const EDxfScaleError&) {
        // A positive scale so small that the plan's coordinates leave the numbers a file holds.
        refuseScale();
        return;
    }
    // A scale that can be drawn but is unusual for a site plan is asked about, once for each
    // scale typed; the same one again is taken as meant.
    const QString typed = FScaleEdit->text().trimmed();
    // The comparison uses trimmed text, so " 500" matches "500". Typing a different unusual value
    // asks again.
    if ((x < kUsualScaleMin || x > kUsualScaleMax) && typed != FConfirmedScale) {
        const std::string question =
            QString::fromUtf8(kUnusualScale).replace(QStringLiteral("%s"), typed).toStdString();
        // Any answer but Yes returns focus to the scale box. FConfirmedScale changes only on Yes.
        if (FInputData->Prompter().Ask(question, kDoneCaption, TMsgIcon::Question,
                                       TMsgButton::Yes | TMsgButton::No) != TMsgButton::Yes) {
            FScaleEdit->setFocus();
            return;
        }
        FConfirmedScale = typed;
    }
    // The previous file written is offered as the starting point.
    const QString path = AskPath(FFileName);
    if (path.isEmpty())
        return;
    try {
        TBusyCursor busy;
        // The save uses the same inputs as the dry run, with the path in the local file-name
        // encoding.
        SaveDxfPlan(*FInputData, QFile::encodeName(path).toStdString(), pattern, 1000 / x, LengthFlags(),
                    areas);
    } catch (const EDxfScaleError&) {
        // The write can still hit the scale limit; it is refused the same way.
        refuseScale();
        return;
    }
    // FFileName is updated only after a successful write.
    FFileName = path;
    FInputData->Prompter().Notify(kDone, kDoneCaption, TMsgIcon::Information);
}

void TDXFOutForm::Guarded(const std::function<void()>& body) {
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

} // namespace kavelto::ui
