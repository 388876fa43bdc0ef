/*
 * Builds a tabbed dialog with one tab per printout group. After SetInputData, each tab holds a
 * check box for each of its entries in Printouts(), checked and enabled only when PrintoutReady
 * finds the project ready for it. Figure tabs (index above 0) get a background check and a
 * strength slider, and these stay in step across every figure tab. The centroid and haul tabs also
 * get an impassable-areas check. UpdatePrintButton enables printing only when the active tab has a
 * box that is both checked and enabled, and PrintOut sends a job for that tab to the previewer.
 */
#include "ui/output/PrintOutUnit.h"

#include "core/document/DataUnit.h"
#include "ui/app/Guard.h"
#include "ui/report/ReportExport.h"
#include "ui/report/ReportPreview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kavelto::ui {

TPrintoutForm::TPrintoutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintoutForm"));
    setWindowTitle(QStringLiteral("計算書選択ダイアログ"));

    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("PageControl"));
    // Tab 0 gets no background controls; its array entries stay null, so BackgroundCheck and
    // StrengthSlider return nullptr for it.
    for (int tab = 0; tab < kPrintoutTabCount; ++tab) {
        auto* page = new QWidget(FTabs);
        auto* layout = new QVBoxLayout(page);
        auto* box = new QGroupBox(QStringLiteral("印刷する項目"), page);
        // BuildChecks later adds each printout's check box to the layout of its p.Tab.
        FLists[std::size_t(tab)] = new QVBoxLayout(box);
        layout->addWidget(box);
        if (tab > 0) {
            auto* background = new QCheckBox(QStringLiteral("背景図を印刷する。"), page);
            auto* slider = new QSlider(Qt::Horizontal, page);
            slider->setRange(0, 100);
            // The slider starts at 100, matching the label. SetStrength keeps every label current.
            slider->setValue(100);
            slider->setAccessibleName(QStringLiteral("背景図の濃さ"));
            auto* label = new QLabel(QStringLiteral("背景図の濃さ 100"), page);
            auto* row = new QHBoxLayout;
            row->addWidget(label);
            row->addWidget(slider, 1);
            layout->addWidget(background);
            layout->addLayout(row);
            FBackgroundChecks[std::size_t(tab)] = background;
            FSliders[std::size_t(tab)] = slider;
            FStrengthLabels[std::size_t(tab)] = label;
            // A change on any figure tab goes to SetBackground or SetStrength, which apply it to
            // all figure tabs.
            connect(background, &QCheckBox::toggled, this, [this](bool on) { SetBackground(on); });
            connect(slider, &QSlider::valueChanged, this, [this](int v) { SetStrength(v); });
        }
        // Only these two tabs get an area check. The other entries stay null, so AreaCheck returns
        // nullptr for them.
        if (tab == int(TPrintoutTab::CentroidFigures) || tab == int(TPrintoutTab::HaulFigures)) {
            auto* areas = new QCheckBox(QStringLiteral("通行不能領域"), page);
            areas->setChecked(true);
            layout->addWidget(areas);
            FAreaChecks[std::size_t(tab)] = areas;
        }
        layout->addStretch(1);
        const std::string_view caption = kPrintoutTabCaptions[std::size_t(tab)];
        FTabs->addTab(page, QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }

    FPrintButton = new QPushButton(QStringLiteral("印刷(&P)"), this);
    FPrintButton->setObjectName(QStringLiteral("PrintButton"));
    FPrintButton->setDefault(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    // Because the print button has ActionRole, pressing it does not close the dialog.
    box->addButton(FPrintButton, QDialogButtonBox::ActionRole);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        if (FHelp)
            FHelp(QStringLiteral("FileMenu"), QStringLiteral("print"));
    });
    connect(FPrintButton, &QPushButton::clicked, this, [this] { Guard([this] { PrintOut(); }); });
    // The print button depends on the active tab's checks, so a tab change re-evaluates it.
    connect(FTabs, &QTabWidget::currentChanged, this, [this] { UpdatePrintButton(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTabs, 1);
    layout->addWidget(box);
    resize(420, 380);
    // Until SetInputData runs, FChecks is empty, so printing starts disabled.
    UpdatePrintButton();
}

TPrintoutForm::~TPrintoutForm() = default;

void TPrintoutForm::Guard(const std::function<void()>& body) {
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

void TPrintoutForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    // Each newly set project starts on the first tab.
    FTabs->setCurrentIndex(0);
    BuildChecks();
    // A background exists when the image is more than the 1 × 1 placeholder.
    const bool image = doc != nullptr && doc->Raster().Width() > 1;
    // The signal blocker stops setChecked from re-entering SetBackground. Without an image, every
    // figure tab's box is unchecked and disabled.
    for (int tab = 1; tab < kPrintoutTabCount; ++tab) {
        QCheckBox* check = FBackgroundChecks[std::size_t(tab)];
        const QSignalBlocker block(check);
        check->setChecked(image);
        check->setEnabled(image);
        FSliders[std::size_t(tab)]->setEnabled(image);
    }
    UpdatePrintButton();
}

void TPrintoutForm::BuildChecks() {
    // Deleting a check box removes it from its layout and drops its connections before the list is
    // rebuilt.
    for (auto& [id, check] : FChecks)
        delete check;
    FChecks.clear();
    for (const TPrintout& p : Printouts()) {
        QVBoxLayout* list = FLists[std::size_t(p.Tab)];
        auto* check = new QCheckBox(QString::fromUtf8(p.Caption.data(), qsizetype(p.Caption.size())),
                                    list->parentWidget());
        // A printout that is not ready, or every printout when there is no project, stays
        // unchecked and disabled.
        const bool ready = FInputData != nullptr && PrintoutReady(p, *FInputData);
        check->setChecked(ready);
        check->setEnabled(ready);
        list->addWidget(check);
        // Toggled, not clicked: the accessibility action toggles without a click.
        connect(check, &QCheckBox::toggled, this, [this] { UpdatePrintButton(); });
        FChecks.emplace_back(p.Id, check);
    }
}

int TPrintoutForm::Execute(int page) {
    // An out-of-range page is clamped to a valid tab, so -1 becomes 0.
    FTabs->setCurrentIndex(std::clamp(page, 0, kPrintoutTabCount - 1));
    UpdatePrintButton();
    return exec();
}

// This is a linear search; it returns nullptr when the id has no box.
QCheckBox* TPrintoutForm::Check(TPrintoutId id) const {
    for (const auto& [pid, check] : FChecks)
        if (pid == id)
            return check;
    return nullptr;
}

std::vector<QCheckBox*> TPrintoutForm::Checks(int tab) const {
    std::vector<QCheckBox*> checks;
    for (const auto& [id, check] : FChecks)
        if (int(FindPrintout(id)->Tab) == tab)
            checks.push_back(check);
    return checks;
}

QCheckBox* TPrintoutForm::BackgroundCheck(int tab) const {
    return tab > 0 && tab < kPrintoutTabCount ? FBackgroundChecks[std::size_t(tab)] : nullptr;
}

QSlider* TPrintoutForm::StrengthSlider(int tab) const {
    return tab > 0 && tab < kPrintoutTabCount ? FSliders[std::size_t(tab)] : nullptr;
}

QCheckBox* TPrintoutForm::AreaCheck(int tab) const {
    return tab >= 0 && tab < kPrintoutTabCount ? FAreaChecks[std::size_t(tab)] : nullptr;
}

void TPrintoutForm::SetBackground(bool checked) {
    for (int tab = 1; tab < kPrintoutTabCount; ++tab) {
        QCheckBox* check = FBackgroundChecks[std::size_t(tab)];
        // Blocking matters here: without it, each setChecked would fire toggled and call
        // SetBackground again.
        const QSignalBlocker block(check);
        check->setChecked(checked);
    }
}

void TPrintoutForm::SetStrength(int value) {
    for (int tab = 1; tab < kPrintoutTabCount; ++tab) {
        QSlider* slider = FSliders[std::size_t(tab)];
        // Blocking matters here as well. Every tab's label is set, including the label of the
        // slider the user moved.
        const QSignalBlocker block(slider);
        slider->setValue(value);
        FStrengthLabels[std::size_t(tab)]->setText(QStringLiteral("背景図の濃さ %1").arg(value));
    }
}

void TPrintoutForm::UpdatePrintButton() {
    const int tab = FTabs->currentIndex();
    bool any = false;
    for (QCheckBox* check : Checks(tab))
        any = any || (check->isChecked() && check->isEnabled());
    FPrintButton->setEnabled(any);
}

TFigureOptions TPrintoutForm::FigureOptions(int tab) {
    TFigureOptions options;
    QCheckBox* background = BackgroundCheck(tab);
    // Requiring the box to be enabled keeps the background off whenever the project has no image.
    options.Background = background != nullptr && background->isEnabled() && background->isChecked();
    // Tab 0 has no slider and defaults to full strength, 100.
    options.Strength = StrengthSlider(tab) != nullptr ? StrengthSlider(tab)->value() : 100;
    QCheckBox* areas = AreaCheck(tab);
    // FNPAreaEnabled keeps the result of the latest call, which NPAreaEnabled reports.
    FNPAreaEnabled = areas != nullptr && areas->isChecked();
    options.NPArea = FNPAreaEnabled;
    return options;
}

TReportJob TPrintoutForm::MakeJob() {
    const int tab = FTabs->currentIndex();
    TReportJob job = MakeReportJob(*FInputData, FFileName.toStdString());
    std::vector<TPrintoutId> chosen;
    for (const auto& [id, check] : FChecks)
        if (int(FindPrintout(id)->Tab) == tab && check->isEnabled() && check->isChecked())
            chosen.push_back(id);
    // The Reports tab yields a report document. Every other tab yields a figure document using its
    // options and the job's document name.
    if (tab == int(TPrintoutTab::Reports))
        job.Add(MakeReportDocument(*FInputData, chosen));
    else
        job.Add(MakeFigureDocument(*FInputData, chosen, FigureOptions(tab), job.DocumentName));
    return job;
}

void TPrintoutForm::PrintOut() {
    // This repeats the button's own rule, so a direct call with nothing printable does nothing.
    if (FInputData == nullptr || !FPrintButton->isEnabled())
        return;
    ReportPreviewer().Show(this, MakeJob());
}

} // namespace kavelto::ui
