/*
 * Builds the change-rate dialog and connects it to a TRateAdjust made from the project, which does
 * all the arithmetic. SetInputData must come before Execute: it copies the project's totals into
 * the adjust, fills the fields and layer boxes, and then shows the amended values. After that,
 * each change to the target mode, the target text or a layer box is passed to the adjust, and the
 * amended rate and volume fields are read back from it. The two apply buttons write the adjust
 * into the project and close with a result code. Cancel closes without writing.
 */
#include "ui/volumes/RateCalcUnit.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavelto::ui {

namespace {

// Shared by the window title and the caption of the warning about an unreadable target.
constexpr const char* kCaption = "変化率調整";
// The %s receives the target text exactly as typed.
constexpr const char* kTargetNotANumber = "目標値「%s」は数値ではありません。\r\n整数で入力してください。";

// The adjust returns its display texts as UTF-8 std::string, and this turns them into QString for
// the fields.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Display-only fields. Without focus, tabbing moves only between the target controls, the layer
// boxes and the buttons. Right alignment lines the numbers up.
QLineEdit* ReadOnlyField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// The order of the cases must match the order of the items added to TargetMode. Index -1 (no
// current item) and any index past 2 give None.
TRateTarget ModeOf(int index) {
    switch (index) {
    case 0:
        return TRateTarget::Volume;
    case 1:
        return TRateTarget::Difference;
    case 2:
        return TRateTarget::Change;
    default:
        return TRateTarget::None;
    }
}

} // namespace

TTargetRateCalcForm::TTargetRateCalcForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TargetRateCalcForm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    // One font object, with an explicit pixel size, is shared by all five number fields.
    QFont numbers(QStringLiteral("ＭＳ ゴシック"));
    numbers.setPixelSize(13);

    FCurrentRate = ReadOnlyField(this, "CurrentRate");
    FCurrentVolume = ReadOnlyField(this, "CurrentVolume");
    FAmendedRate = ReadOnlyField(this, "AmendedRate");
    FAmendedVolume = ReadOnlyField(this, "AmendedVolume");
    FTargetMode = new QComboBox(this);
    FTargetMode->setObjectName(QStringLiteral("TargetMode"));
    FTargetMode->addItems(
        {QStringLiteral("目標土量"), QStringLiteral("目標切盛差"), QStringLiteral("目標増減")});
    FTargetEdit = new QLineEdit(this);
    FTargetEdit->setObjectName(QStringLiteral("TargetEdit"));
    FTargetEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* e : {FCurrentRate, FCurrentVolume, FAmendedRate, FAmendedVolume, FTargetEdit})
        e->setFont(numbers);

    // Row 0 holds the headings, row 1 the current values, row 2 the target mode and its text under
    // the volume heading, and row 3 the amended values. The rate column stays empty in row 2.
    auto* grid = new QGridLayout;
    auto* rateHead = new QLabel(QStringLiteral("変化率"), this);
    auto* volumeHead = new QLabel(QStringLiteral("土量"), this);
    rateHead->setAlignment(Qt::AlignCenter);
    volumeHead->setAlignment(Qt::AlignCenter);
    grid->addWidget(rateHead, 0, 1);
    grid->addWidget(volumeHead, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("現在"), this), 1, 0);
    grid->addWidget(FCurrentRate, 1, 1);
    grid->addWidget(FCurrentVolume, 1, 2);
    grid->addWidget(FTargetMode, 2, 0);
    grid->addWidget(FTargetEdit, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("修正"), this), 3, 0);
    grid->addWidget(FAmendedRate, 3, 1);
    grid->addWidget(FAmendedVolume, 3, 2);
    grid->setColumnMinimumWidth(1, 70);
    grid->setColumnMinimumWidth(2, 120);

    auto* group = new QGroupBox(QStringLiteral("切土変更対象"), this);
    group->setObjectName(QStringLiteral("LayerGroup"));
    auto* boxes = new QGridLayout(group);
    const QString names[5] = {QStringLiteral("１層変化率"), QStringLiteral("２層変化率"),
                              QStringLiteral("３層変化率"), QStringLiteral("４層変化率"),
                              QStringLiteral("５層変化率")};
    // k counts from 1 to match LayerBox(k) and the layer numbers of the adjust. The boxes sit
    // three to a row, so k = 4 goes to row 1, column 0.
    for (int k = 1; k <= 5; ++k) {
        auto* box = new QCheckBox(names[k - 1], group);
        box->setObjectName(QStringLiteral("Layer%1Box").arg(k));
        FLayerBoxes[std::size_t(k - 1)] = box;
        boxes->addWidget(box, (k - 1) / 3, (k - 1) % 3);
        // Toggled, not clicked: the accessibility action toggles without a click.
        connect(box, &QCheckBox::toggled, this, [this, k] { LayerClicked(k); });
    }

    auto* note = new QLabel(QStringLiteral("切り土補正の場合変化率は平均値が表示されています。"), this);
    note->setObjectName(QStringLiteral("NoteLabel"));

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, this one is triggered by Enter in the target text.
    FApplyRecalc = buttons->addButton(QStringLiteral("適用後再計算"), QDialogButtonBox::AcceptRole);
    FApplyRecalc->setObjectName(QStringLiteral("ApplyRecalcButton"));
    FApplyRecalc->setDefault(true);
    FApply = buttons->addButton(QStringLiteral("適用"), QDialogButtonBox::ApplyRole);
    FApply->setObjectName(QStringLiteral("ApplyButton"));
    FCancel = buttons->addButton(QDialogButtonBox::Cancel);
    FCancel->setObjectName(QStringLiteral("CancelButton"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("HelpButton"));
    // Every button closes by its own route: the box must not accept or reject
    // on its own.
    connect(FApplyRecalc, &QPushButton::clicked, this, [this] { ApplyAndClose(Reopen); });
    connect(FApply, &QPushButton::clicked, this, [this] { ApplyAndClose(Applied); });
    // Cancel leaves the adjust unwritten and returns 0 from exec.
    connect(FCancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
    // Without a help callback the button does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (FHelp)
            FHelp(QStringLiteral("HelpFunction"), QStringLiteral("RateCalc"));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(group);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);

    // These are connected after the combo has been filled, so the index change caused by addItems
    // never reaches TargetChanged.
    connect(FTargetMode, &QComboBox::currentIndexChanged, this, [this] { TargetChanged(); });
    connect(FTargetEdit, &QLineEdit::textChanged, this, [this] { TargetChanged(); });
}

// A null project also drops the adjust, so Execute then returns Cancelled without showing the
// window.
void TTargetRateCalcForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    if (!doc) {
        FAdjust.reset();
        return;
    }
    // emplace replaces any earlier adjust, so calling this again starts over from the project's
    // current state.
    FAdjust.emplace(RateAdjustInputOf(*doc));
    // setChecked, setCurrentIndex and setText all emit the signals connected above. While this
    // flag is set, their handlers return early, so the half-filled dialog pushes nothing into the
    // adjust.
    FFilling = true;
    const bool cut = FAdjust->CutCorrection();
    for (int k = 1; k <= 5; ++k) {
        QCheckBox* box = LayerBox(k);
        box->setEnabled(FAdjust->LayerEnabled(k));
        // A box is checked only in cut correction, even when the adjust marks its layer as
        // selected.
        box->setChecked(cut && FAdjust->LayerSelected(k));
    }
    FCurrentRate->setText(Q(FAdjust->CurrentRateText()));
    FCurrentVolume->setText(Q(FAdjust->CurrentVolumeText()));
    // Each fill starts again from the first target mode.
    FTargetMode->setCurrentIndex(0);
    FTargetEdit->setText(Q(FAdjust->InitialTargetText()));
    FFilling = false;
    // The handlers were silenced during the fill, so the amendment is shown here once.
    ShowAmendment();
}

int TTargetRateCalcForm::Execute() {
    if (!FAdjust)
        return Cancelled;
    // Closing the window counts as cancelling.
    return exec();
}

void TTargetRateCalcForm::ApplyAndClose(TResult result) {
    // The text is checked before anything is written. On failure the method returns without
    // done(), so the dialog stays open with focus on the target text.
    if (FAdjust && FInputData && !FAdjust->TargetReadable()) {
        // Applying would write the rates of an older target: say so and let
        // the user mend the text, which stays as typed.
        FInputData->Prompter().Notify(FormatMessage(kTargetNotANumber, FTargetEdit->text().toStdString()),
                                      kCaption, TMsgIcon::Warning);
        FTargetEdit->setFocus();
        return;
    }
    // With no project or no adjust, the dialog closes without writing anything.
    if (FAdjust && FInputData)
        FAdjust->Apply(*FInputData);
    // The result becomes the return value of exec() in Execute.
    done(result);
}

void TTargetRateCalcForm::TargetChanged() {
    if (FFilling || !FAdjust)
        return;
    // This runs on every keystroke. The raw text goes to the adjust, and whether it parses is
    // checked again at apply through TargetReadable.
    FAdjust->SetTarget(ModeOf(FTargetMode->currentIndex()), FTargetEdit->text().toStdString());
    ShowAmendment();
}

void TTargetRateCalcForm::LayerClicked(int k) {
    if (FFilling || !FAdjust)
        return;
    // The box's state is read back rather than taken from the toggled argument, which the lambda
    // ignores.
    FAdjust->SetLayerSelected(k, LayerBox(k)->isChecked());
    ShowAmendment();
}

// Dereferences FAdjust. Both handlers and SetInputData call it only after the adjust has been set.
void TTargetRateCalcForm::ShowAmendment() {
    FAmendedRate->setText(Q(FAdjust->AmendedRateText()));
    FAmendedVolume->setText(Q(FAdjust->AmendedVolumeText()));
}

} // namespace kavelto::ui
