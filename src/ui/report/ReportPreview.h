#pragma once

#include "ui/report/ReportJob.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportText.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;
class QWidget;

namespace kavelto {
class IPrompter;
}

namespace kavelto::ui {

class TQtPrompter;

// The page setup of the preview, kept for the user between runs of the program (paper,
// orientation, margins): one for the reports (A4 portrait at first) and one for the plan
// sheets (A3 landscape at first).
QPageLayout LoadReportPageLayout(bool plans = false);
void SaveReportPageLayout(const QPageLayout& layout, bool plans = false);
// The paper plan sheets start on: A3 landscape, 15 mm margins.
QPageLayout DefaultPlanPageLayout();

// Reports longer than this many pages are printed only after the user has been told how
// many pages they take.
inline constexpr int kLargePrintPages = 1000;
// "%d ページを印刷します。よろしいですか？" with the count: the question before a large print.
std::string PageCountQuestion(int pages);

class TReportPageView;
class TReportPainter;
// Where the page setup is kept; tests point it at a file of their own. Empty: the user's.
void SetReportSettingsFile(const QString& path);

// "印刷プレビュー": the pages of a report as they will print, with page navigation and zoom,
// paper size, orientation and margins, printing to any printer of the system and "PDF出力"
// to a file. Every page is drawn by the same routine that prints it, and only when it is
// shown: a report of thousands of pages opens as fast as one of ten.
class TReportPreviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportPreviewForm(QWidget* parent = nullptr);
    ~TReportPreviewForm() override;

    // The job to show; its pages are laid out for the current paper.
    void SetJob(TReportJob job);

    QWidget* PageView() const;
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
    // Raises "印刷を開始できません。" when the chosen printer cannot be opened. Both ask
    // first, for a report of more than kLargePrintPages pages, whether to print that many.
    void Print();
    void ExportPdf();
    // The page shown, as the view draws it, at a zoom of `pixelsPerUnit` per tenth of a
    // millimetre.
    QImage RenderPage(int page, double pixelsPerUnit);

    // Tests answer the pickers instead of a user: the PDF file name (empty: cancelled) and
    // the print dialog (false: cancelled).
    void SetPdfPicker(std::function<QString()> pick) { FPickPdf = std::move(pick); }
    void SetPrintDialog(std::function<bool(QPrinter&)> ask) { FAskPrint = std::move(ask); }
    void SetPrompter(IPrompter* prompter) { FPrompter = prompter; }

private:
    void Relayout();
    void UpdatePageLabel();
    void ShowLayout();
    bool ConfirmPageCount();
    IPrompter* Prompter() const;

    TReportJob FJob;
    bool FPlans = false; // a job of plan sheets only: the plan page setup
    std::unique_ptr<QPrinter> FPrinter;
    TReportText FText;
    std::unique_ptr<TReportPainter> FPainter;
    std::vector<TLaidPage> FPages;
    TPageGeometry FGeometry;
    TReportPageView* FView;
    int FCurrent = 0;
    QToolBar* FToolBar;
    QLabel* FPageLabel;
    QComboBox* FPaperBox;
    QComboBox* FOrientationBox;
    std::function<QString()> FPickPdf;
    std::function<bool(QPrinter&)> FAskPrint;
    std::unique_ptr<TQtPrompter> FQtPrompter;
    IPrompter* FPrompter = nullptr;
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
