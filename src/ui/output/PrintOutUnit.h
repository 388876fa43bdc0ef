#pragma once

#include "core/output/FigurePages.h"
#include "core/output/Printouts.h"
#include "ui/report/ReportJob.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QVBoxLayout;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// "計算書選択ダイアログ": what to print. Five tabs — the calculation reports and four kinds
// of plan figure — each listing its printouts, offered as far as the project's calculations
// have come. The figure tabs share one background option and one strength; the centroid and
// haul tabs may draw the impassable areas. 印刷 shows the chosen printouts of the active tab
// in the preview.
class TPrintoutForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintoutForm(QWidget* parent = nullptr);
    ~TPrintoutForm() override;

    // Stores the project and rebuilds the tabs from its phases and background image.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }
    // The project's file: named in the page header and by the print job.
    void SetFileName(const QString& path) { FFileName = path; }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // Shows the dialog modally with tab `page` active.
    int Execute(int page);

    // --- what the user sees and acts on -------------------------------------------------------
    QTabWidget* PageControl() const { return FTabs; }
    // The check box of a printout (nullptr before SetInputData).
    QCheckBox* Check(TPrintoutId id) const;
    std::vector<QCheckBox*> Checks(int tab) const;
    // The background option and strength of a figure tab (1..4).
    QCheckBox* BackgroundCheck(int tab) const;
    QSlider* StrengthSlider(int tab) const;
    // "通行不能領域" of the centroid (3) and haul (4) tabs; nullptr on the others.
    QCheckBox* AreaCheck(int tab) const;
    QPushButton* PrintButton() const { return FPrintButton; }
    bool NPAreaEnabled() const { return FNPAreaEnabled; }

    // --- the dialog's work -------------------------------------------------------------------
    // The print button: the chosen printouts of the active tab to the previewer.
    void PrintOut();
    // The job the print button shows for the active tab.
    TReportJob MakeJob();
    void UpdatePrintButton();

private:
    void BuildChecks();
    void SetBackground(bool checked);
    void SetStrength(int value);
    TFigureOptions FigureOptions(int tab);
    void Guard(const std::function<void()>& body);

    TInputData* FInputData = nullptr;
    QString FFileName;
    std::function<void(const QString&, const QString&)> FHelp;
    bool FNPAreaEnabled = false;

    QTabWidget* FTabs;
    std::array<QVBoxLayout*, kPrintoutTabCount> FLists{};
    std::vector<std::pair<TPrintoutId, QCheckBox*>> FChecks;
    std::array<QCheckBox*, kPrintoutTabCount> FBackgroundChecks{};
    std::array<QSlider*, kPrintoutTabCount> FSliders{};
    std::array<QLabel*, kPrintoutTabCount> FStrengthLabels{};
    std::array<QCheckBox*, kPrintoutTabCount> FAreaChecks{};
    QPushButton* FPrintButton;
};

} // namespace kavelto::ui
