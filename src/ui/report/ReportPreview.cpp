/*
 * A print-preview dialog for report jobs, plus the stored paper settings it starts from.
 * TReportPreviewForm keeps the job, a QPrinter whose page layout is the current paper, and the
 * pages LayoutJob makes for that paper. TReportPageView asks the form to render only the page on
 * screen, at the zoom's scale. Picking a paper size or orientation, or accepting page setup,
 * stores the layout and calls Relayout, which lays the job out again and shows the current page.
 * Printing and PDF export pass the job and the printer's layout to PrintReport and WriteReportPdf,
 * which lay it out again themselves.
 */
#include "ui/report/ReportPreview.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "ui/app/Guard.h"
#include "ui/app/QtPrompter.h"
#include "ui/report/ReportPainter.h"
#include "ui/report/ReportPdf.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

namespace kavelto::ui {

namespace {

// Process-wide path of an INI file. While it is empty, OpenSettings uses the user-scope store
// instead.
QString& SettingsFile() {
    static QString path;
    return path;
}

// Each call opens its own QSettings, which the caller owns; the load and save functions below each
// open one.
std::unique_ptr<QSettings> OpenSettings() {
    if (SettingsFile().isEmpty())
        return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Quorm"),
                                           QStringLiteral("PreView"));
    return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
}

// A caption for the paper combo box and the Qt size id stored as its item data.
struct TPaperChoice {
    const char* Caption;
    QPageSize::PageSizeId Id;
};
// The papers of a Japanese office; B sizes are the JIS ones.
constexpr std::array<TPaperChoice, 6> kPapers = {{
    {"A3", QPageSize::A3},
    {"A4", QPageSize::A4},
    {"A5", QPageSize::A5},
    {"B4", QPageSize::JisB4},
    {"B5", QPageSize::JisB5},
    {"レター", QPageSize::Letter},
}};

// Shows the job in a modal preview dialog. Show returns only when the dialog is closed, and the
// job is moved into it.
class TWindowPreviewer : public IReportPreviewer {
public:
    void Show(QWidget* parent, TReportJob job) override {
        TReportPreviewForm form(parent);
        form.SetJob(std::move(job));
        form.exec();
    }
};

// Returns a reference to the static pointer so that SetReportPreviewer can replace it; null means
// the window previewer.
IReportPreviewer*& CurrentPreviewer() {
    static IReportPreviewer* previewer = nullptr;
    return previewer;
}

} // namespace

// Plans start on A3 landscape with 15 mm margins.
QPageLayout DefaultPlanPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

std::string PageCountQuestion(int pages) {
    return std::to_string(pages) + " ページを印刷します。よろしいですか？";
}

// Starts from the default paper. Each stored value replaces a default only if it parses and is in
// range. Plan papers are read from the "Plan" group, so they are kept apart from the report paper.
QPageLayout LoadReportPageLayout(bool plans) {
    QPageLayout layout = plans ? DefaultPlanPageLayout() : DefaultReportPageLayout();
    const std::unique_ptr<QSettings> s = OpenSettings();
    if (plans)
        s->beginGroup(QStringLiteral("Plan"));
    bool ok = false;
    const int id = s->value(QStringLiteral("PaperSize")).toInt(&ok);
    // The stored number must lie inside Qt's page-size enum.
    if (ok && id >= 0 && id <= int(QPageSize::LastPageSize))
        layout.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
    bool known = false;
    const int orientation = s->value(QStringLiteral("Orientation")).toInt(&known);
    // A stored 1 means landscape; any other stored number means portrait.
    if (known)
        layout.setOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const auto margin = [&](const char* key, double fallback) {
        bool good = false;
        const double v = s->value(QString::fromLatin1(key)).toDouble(&good);
        // Margins in millimetres must lie in [0, 100); a stored −3 or 120, or text that does not
        // parse, falls back to 15.
        return good && v >= 0 && v < 100 ? v : fallback;
    };
    layout.setMargins(QMarginsF(margin("MarginLeft", 15), margin("MarginTop", 15), margin("MarginRight", 15),
                                margin("MarginBottom", 15)));
    return layout;
}

// Writes the six keys that LoadReportPageLayout reads, with margins in millimetres, into the plan
// group when plans is set.
void SaveReportPageLayout(const QPageLayout& layout, bool plans) {
    const std::unique_ptr<QSettings> s = OpenSettings();
    if (plans)
        s->beginGroup(QStringLiteral("Plan"));
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    s->setValue(QStringLiteral("PaperSize"), int(layout.pageSize().id()));
    s->setValue(QStringLiteral("Orientation"), layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    s->setValue(QStringLiteral("MarginLeft"), m.left());
    s->setValue(QStringLiteral("MarginTop"), m.top());
    s->setValue(QStringLiteral("MarginRight"), m.right());
    s->setValue(QStringLiteral("MarginBottom"), m.bottom());
}

void SetReportSettingsFile(const QString& path) {
    SettingsFile() = path;
}

// The page shown in the preview: drawn into an image when it is shown or the zoom changes,
// never for the pages the user does not look at.
class TReportPageView : public QScrollArea {
public:
    enum class TZoom { FitPage, FitWidth, Fixed };

    explicit TReportPageView(TReportPreviewForm* form) : QScrollArea(form), FForm(form) {
        FLabel = new QLabel(this);
        FLabel->setAlignment(Qt::AlignCenter);
        setWidget(FLabel);
        setWidgetResizable(true);
        setAlignment(Qt::AlignCenter);
        setBackgroundRole(QPalette::Dark);
        setAccessibleName(QStringLiteral("印刷プレビュー"));
    }

    // Forces a new drawing even for the same page and scale, because the pages may just have been
    // laid out again.
    void Show(int page, const TPageGeometry& paper) {
        FPage = page;
        FPaper = paper;
        Render(true);
    }
    void SetZoom(TZoom mode, double factor = 1) {
        // A fixed zoom multiplies the scale currently shown, even one from a fit mode, and clamps
        // it to 0.02–4 pixels per unit. For example, a fitted 0.25 zoomed in becomes 0.3125.
        if (mode == TZoom::Fixed)
            FPixels = std::clamp(Pixels() * factor, 0.02, 4.0);
        FMode = mode;
        Render();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        // Fit modes follow the viewport size; a fixed zoom keeps its scale when the window is
        // resized.
        if (FMode != TZoom::Fixed)
            Render();
    }

private:
    // Screen pixels per tenth of a millimetre.
    double Pixels() const {
        // Keeps 16 pixels of slack and at least 50 pixels per side. For example, a 1016 × 816
        // viewport and a 2100 × 2970 sheet give w ≈ 0.476 and h ≈ 0.269, so fitting the page uses
        // 0.269.
        const QSize room = viewport()->size() - QSize(16, 16);
        const double w = std::max(room.width(), 50) / double(std::max(FPaper.PaperWidth, 1));
        const double h = std::max(room.height(), 50) / double(std::max(FPaper.PaperHeight, 1));
        switch (FMode) {
        case TZoom::FitPage:
            return std::min(w, h);
        case TZoom::FitWidth:
            return w;
        case TZoom::Fixed:
            break;
        }
        return FPixels;
    }

    // A page is drawn again only when another page, another zoom or new pages are shown: the
    // plan of a large site takes a while.
    void Render(bool anew = false) {
        // A negative page means there are no pages. FShown is reset so that the next page shown is
        // drawn.
        if (FPage < 0) {
            FLabel->clear();
            FShown = -1;
            return;
        }
        const double pixels = Pixels();
        if (!anew && FShown == FPage && pixels == FShownPixels)
            return;
        FShown = FPage;
        FShownPixels = pixels;
        // The form numbers pages from 1; the view keeps a 0-based index.
        FLabel->setPixmap(QPixmap::fromImage(FForm->RenderPage(FPage + 1, pixels)));
    }

    TReportPreviewForm* FForm;
    QLabel* FLabel;
    TZoom FMode = TZoom::FitPage;
    double FPixels = 0.3;
    int FPage = -1;
    TPageGeometry FPaper;
    int FShown = -1;
    double FShownPixels = 0;
};

// The printer starts on the stored report paper in full-page mode, so its layout matches the
// geometry that PaintPage uses.
TReportPreviewForm::TReportPreviewForm(QWidget* parent)
    : QDialog(parent), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FQtPrompter(std::make_unique<TQtPrompter>(this)) {
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    FPrinter->setPageLayout(LoadReportPageLayout());
    FPrinter->setFullPage(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FToolBar = new QToolBar(this);
    FView = new TReportPageView(this);
    layout->addWidget(FToolBar);
    layout->addWidget(FView, 1);

    // Tool actions run inside RunGuarded, so an exception from a slot is reported through
    // Prompter() rather than escaping the event loop.
    const auto action = [this](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = FToolBar->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this,
                [this, slot] { RunGuarded(Prompter(), [&] { (this->*slot)(); }); });
        return a;
    };
    const auto go = [this](const QString& text, const QKeySequence& key, auto page) {
        QAction* a = FToolBar->addAction(text);
        a->setShortcut(key);
        // Each page function reads the form's state when the action fires; GoToPage clamps
        // whatever it returns.
        connect(a, &QAction::triggered, this, [this, page] { GoToPage(page(*this)); });
    };
    go(QStringLiteral("最初"), QKeySequence(Qt::CTRL | Qt::Key_Home), [](TReportPreviewForm&) { return 1; });
    go(QStringLiteral("前へ"), QKeySequence(Qt::Key_PageUp),
       [](TReportPreviewForm& f) { return f.CurrentPage() - 1; });
    FPageLabel = new QLabel(this);
    FPageLabel->setMinimumWidth(70);
    FPageLabel->setAlignment(Qt::AlignCenter);
    FToolBar->addWidget(FPageLabel);
    go(QStringLiteral("次へ"), QKeySequence(Qt::Key_PageDown),
       [](TReportPreviewForm& f) { return f.CurrentPage() + 1; });
    go(QStringLiteral("最後"), QKeySequence(Qt::CTRL | Qt::Key_End),
       [](TReportPreviewForm& f) { return f.PageCount(); });
    FToolBar->addSeparator();
    action(QStringLiteral("拡大"), QKeySequence::ZoomIn, &TReportPreviewForm::ZoomIn);
    action(QStringLiteral("縮小"), QKeySequence::ZoomOut, &TReportPreviewForm::ZoomOut);
    action(QStringLiteral("幅に合わせる"), QKeySequence(), &TReportPreviewForm::FitToWidth);
    action(QStringLiteral("ページ全体"), QKeySequence(), &TReportPreviewForm::FitInView);
    FToolBar->addSeparator();

    FPaperBox = new QComboBox(this);
    FPaperBox->setAccessibleName(QStringLiteral("用紙サイズ"));
    for (const TPaperChoice& p : kPapers)
        FPaperBox->addItem(QString::fromUtf8(p.Caption), int(p.Id));
    FOrientationBox = new QComboBox(this);
    FOrientationBox->setAccessibleName(QStringLiteral("印刷の向き"));
    FOrientationBox->addItem(QStringLiteral("縦"), int(QPageLayout::Portrait));
    FOrientationBox->addItem(QStringLiteral("横"), int(QPageLayout::Landscape));
    FToolBar->addWidget(new QLabel(QStringLiteral(" 用紙 "), this));
    FToolBar->addWidget(FPaperBox);
    FToolBar->addWidget(new QLabel(QStringLiteral(" 向き "), this));
    FToolBar->addWidget(FOrientationBox);
    action(QStringLiteral("ページ設定..."), QKeySequence(), &TReportPreviewForm::PageSetup);
    FToolBar->addSeparator();
    action(QStringLiteral("印刷..."), QKeySequence::Print, &TReportPreviewForm::Print);
    action(QStringLiteral("PDF出力"), QKeySequence(), &TReportPreviewForm::ExportPdf);
    FToolBar->addSeparator();
    QAction* close = FToolBar->addAction(QStringLiteral("閉じる"));
    connect(close, &QAction::triggered, this, &QDialog::accept);

    // activated fires only on a user's choice, not when ShowLayout sets the index, so updating the
    // boxes does not loop back into SetPageLayout.
    connect(FPaperBox, &QComboBox::activated, this, [this](int index) {
        QPageLayout l = FPrinter->pageLayout();
        l.setPageSize(QPageSize(QPageSize::PageSizeId(FPaperBox->itemData(index).toInt())));
        SetPageLayout(l);
    });
    connect(FOrientationBox, &QComboBox::activated, this, [this](int index) {
        QPageLayout l = FPrinter->pageLayout();
        l.setOrientation(QPageLayout::Orientation(FOrientationBox->itemData(index).toInt()));
        SetPageLayout(l);
    });

    // Puts the loaded paper and orientation into the boxes before any job is set.
    ShowLayout();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The dialog opens at 80% of the screen's width and 90% of its height.
        resize(area.width() * 4 / 5, area.height() * 9 / 10);
    }
}

TReportPreviewForm::~TReportPreviewForm() = default;

// A prompter set from outside takes precedence over the dialog's own Qt prompter.
IPrompter* TReportPreviewForm::Prompter() const {
    return FPrompter != nullptr ? FPrompter : FQtPrompter.get();
}

void TReportPreviewForm::SetJob(TReportJob job) {
    FJob = std::move(job);
    // A job of plan sheets alone opens on the paper of plans.
    FPlans = !FJob.Parts.empty() && std::all_of(FJob.Parts.begin(), FJob.Parts.end(), [](const auto& part) {
        return std::holds_alternative<std::shared_ptr<TPageDocument>>(part);
    });
    if (FPlans) {
        FPrinter->setPageLayout(LoadReportPageLayout(true));
        ShowLayout();
    }
    FPrinter->setDocName(QString::fromStdString(FJob.DocumentName));
    // A new job opens on its first page; Relayout clamps this index to the pages it makes.
    FCurrent = 0;
    Relayout();
}

QWidget* TReportPreviewForm::PageView() const {
    return FView;
}

int TReportPreviewForm::PageCount() const {
    return int(FPages.size());
}

int TReportPreviewForm::CurrentPage() const {
    // 1-based, and 0 when there are no pages.
    return FPages.empty() ? 0 : FCurrent + 1;
}

void TReportPreviewForm::Relayout() {
    FGeometry = GeometryOf(FPrinter->pageLayout());
    // If LayoutJob throws, the guard reports it and FPages keeps its previous pages, because the
    // assignment is never made.
    RunGuarded(Prompter(), [&] { FPages = LayoutJob(FJob, FGeometry, FText); });
    // The upper bound is never below 0, so an empty layout leaves FCurrent at 0.
    FCurrent = std::clamp(FCurrent, 0, std::max(PageCount() - 1, 0));
    FView->Show(FPages.empty() ? -1 : FCurrent, FGeometry);
    UpdatePageLabel();
}

// The page number is 1-based; a number outside 1..PageCount draws the no-pages note on the general
// paper. The image is sized from the page's own geometry, so a figure-paper page gets its own
// sheet; for example, 2100 × 2970 units at 0.3 pixels per unit gives 630 × 891 pixels.
QImage TReportPreviewForm::RenderPage(int page, double pixelsPerUnit) {
    const bool any = page >= 1 && page <= PageCount();
    const TPageGeometry paper =
        any ? PageGeometry(FJob, FPages[std::size_t(page - 1)], FGeometry) : FGeometry;
    QImage image(std::max(1, int(paper.PaperWidth * pixelsPerUnit)),
                 std::max(1, int(paper.PaperHeight * pixelsPerUnit)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The painter is created once and kept, so its background cache is reused for every page and
    // zoom.
    if (!FPainter)
        FPainter = std::make_unique<TReportPainter>(FText);
    RunGuarded(Prompter(), [&] {
        if (any)
            FPainter->PaintPage(painter, FPages[std::size_t(page - 1)], paper, FJob, page, PageCount(),
                                pixelsPerUnit);
        else
            FPainter->PaintNothingToPrint(painter, paper, pixelsPerUnit);
    });
    return image;
}

void TReportPreviewForm::UpdatePageLabel() {
    FPageLabel->setText(QStringLiteral("%1 / %2").arg(CurrentPage()).arg(PageCount()));
}

void TReportPreviewForm::ShowLayout() {
    const QPageLayout l = FPrinter->pageLayout();
    for (int i = 0; i < FPaperBox->count(); ++i)
        if (FPaperBox->itemData(i).toInt() == int(l.pageSize().id()))
            FPaperBox->setCurrentIndex(i);
    FOrientationBox->setCurrentIndex(l.orientation() == QPageLayout::Landscape ? 1 : 0);
}

void TReportPreviewForm::GoToPage(int page) {
    if (FPages.empty())
        return;
    // Clamps the 1-based request to 1..PageCount, then stores it 0-based.
    FCurrent = std::clamp(page, 1, PageCount()) - 1;
    FView->Show(FCurrent, FGeometry);
    UpdatePageLabel();
}

void TReportPreviewForm::ZoomIn() {
    // 1.25 and 0.8 multiply to 1, so zooming in and then out returns to the same scale unless the
    // clamp intervened.
    FView->SetZoom(TReportPageView::TZoom::Fixed, 1.25);
}

void TReportPreviewForm::ZoomOut() {
    FView->SetZoom(TReportPageView::TZoom::Fixed, 0.8);
}

void TReportPreviewForm::FitToWidth() {
    FView->SetZoom(TReportPageView::TZoom::FitWidth);
}

void TReportPreviewForm::FitInView() {
    FView->SetZoom(TReportPageView::TZoom::FitPage);
}

void TReportPreviewForm::SetPageLayout(const QPageLayout& layout) {
    FPrinter->setPageLayout(layout);
    // Stores the layout as the printer holds it after setPageLayout, in the plan group when the
    // job is plans.
    SaveReportPageLayout(FPrinter->pageLayout(), FPlans);
    ShowLayout();
    // A new paper: the figures are fitted to it again and the lists broken anew.
    Relayout();
}

bool TReportPreviewForm::ConfirmPageCount() {
    // Only jobs with more than kLargePrintPages pages ask for confirmation.
    if (PageCount() <= kLargePrintPages)
        return true;
    return Prompter()->Ask(PageCountQuestion(PageCount()), "印刷確認", TMsgIcon::Question,
                           TMsgButton::Yes | TMsgButton::No) == TMsgButton::Yes;
}

void TReportPreviewForm::PageSetup() {
    QPageSetupDialog dialog(FPrinter.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        SetPageLayout(FPrinter->pageLayout());
}

// Prints on a separate printer that copies the preview's paper and name. A FAskPrint hook, when
// set, replaces the print dialog.
void TReportPreviewForm::Print() {
    if (!ConfirmPageCount())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(FPrinter->pageLayout());
    printer.setDocName(QString::fromStdString(FJob.DocumentName));
    bool accepted = false;
    if (FAskPrint) {
        accepted = FAskPrint(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("印刷"));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // The guard of the command shows the error: a printer that is gone or refuses the job
    // prints nothing, and the user must know.
    if (accepted && PrintReport(FJob, printer) == kPrinterNotOpened)
        throw EKaveltoError("印刷を開始できません。");
}

void TReportPreviewForm::ExportPdf() {
    if (!ConfirmPageCount())
        return;
    QString path;
    // A FPickPdf hook, when set, replaces the save dialog. Otherwise the suggested name comes from
    // the job's file base name, or the document name when that is empty, and .pdf is added to a
    // name with no suffix.
    if (FPickPdf) {
        path = FPickPdf();
    } else {
        QString name = QFileInfo(QString::fromStdString(FJob.FileName)).completeBaseName();
        if (name.isEmpty())
            name = QString::fromStdString(FJob.DocumentName);
        path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF出力"), name + QStringLiteral(".pdf"),
                                            QStringLiteral("PDFファイル (*.pdf)"));
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
    }
    // An empty path means the choice was cancelled.
    if (path.isEmpty())
        return;
    // Errors from writing the PDF reach the guard around this action.
    WriteReportPdf(FJob, path, FPrinter->pageLayout());
}

IReportPreviewer& ReportPreviewer() {
    static TWindowPreviewer window;
    IReportPreviewer* current = CurrentPreviewer();
    // The dialog-backed previewer serves whenever none has been set.
    return current != nullptr ? *current : window;
}

void SetReportPreviewer(IReportPreviewer* previewer) {
    // Passing null restores the dialog-backed previewer.
    CurrentPreviewer() = previewer;
}

} // namespace kavelto::ui
