#pragma once

#include "ui/report/ReportJob.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;
class QWidget;

namespace kavelto {
class IPrompter;
}

namespace kavelto::ui {

class TQtPrompter;

// The page setup of the preview, kept for the user between runs of the program (paper,
// orientation, margins).
QPageLayout LoadReportPageLayout();
void SaveReportPageLayout(const QPageLayout& layout);
// Where the page setup is kept; tests point it at a file of their own. Empty: the user's.
void SetReportSettingsFile(const QString& path);

// "印刷プレビュー": the pages of a report as they will print, with page navigation and zoom,
// paper size, orientation and margins, printing to any printer of the system and "PDF出力"
// to a file. Every page is drawn by the same routine that prints it.
class TReportPreviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportPreviewForm(QWidget* parent = nullptr);
    ~TReportPreviewForm() override;

    // The job to show; its pages are laid out for the current paper.
    void SetJob(TReportJob job);

    QPrintPreviewWidget* Preview() const { return FPreview; }
    QPrinter& Printer() const { return *FPrinter; }
    int PageCount() const;
    int CurrentPage() const;
    QComboBox* PaperBox() const { return FPaperBox; }
    QComboBox* OrientationBox() const { return FOrientationBox; }

    // --- the commands of the tool bar ----------------------------------------------------
    void GoToPage(int page);
    void ZoomIn();
    void ZoomOut();
    void FitToWidth();
    void FitInView();
    void SetPageLayout(const QPageLayout& layout);
    void PageSetup();
    // Raises "印刷を開始できません。" when the chosen printer cannot be opened.
    void Print();
    void ExportPdf();

    // Tests answer the pickers instead of a user: the PDF file name (empty: cancelled) and
    // the print dialog (false: cancelled).
    void SetPdfPicker(std::function<QString()> pick) { FPickPdf = std::move(pick); }
    void SetPrintDialog(std::function<bool(QPrinter&)> ask) { FAskPrint = std::move(ask); }
    void SetPrompter(IPrompter* prompter) { FPrompter = prompter; }

private:
    void Paint(QPrinter* printer);
    void UpdatePageLabel();
    void ShowLayout();
    IPrompter* Prompter() const;

    TReportJob FJob;
    std::unique_ptr<QPrinter> FPrinter;
    QPrintPreviewWidget* FPreview;
    QToolBar* FToolBar;
    QLabel* FPageLabel;
    QComboBox* FPaperBox;
    QComboBox* FOrientationBox;
    std::function<QString()> FPickPdf;
    std::function<bool(QPrinter&)> FAskPrint;
    std::unique_ptr<TQtPrompter> FQtPrompter;
    IPrompter* FPrompter = nullptr;
    int FPageCount = 0;
};

// Who shows a report: the preview window, or in tests a recorder of the jobs.
class IReportPreviewer {
public:
    virtual ~IReportPreviewer() = default;
    // Shows the job and returns when the user has closed it.
    virtual void Show(QWidget* parent, TReportJob job) = 0;
};

// The previewer the program's windows use: the modal preview window unless one was set.
IReportPreviewer& ReportPreviewer();
void SetReportPreviewer(IReportPreviewer* previewer);

} // namespace kavelto::ui
