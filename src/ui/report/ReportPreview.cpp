#include "ui/report/ReportPreview.h"

#include "core/common/Error.h"
#include "ui/app/Guard.h"
#include "ui/app/QtPrompter.h"
#include "ui/report/ReportPainter.h"
#include "ui/report/ReportPdf.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace kavelto::ui {

namespace {

QString& SettingsFile() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> OpenSettings() {
    if (SettingsFile().isEmpty())
        return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Quorm"),
                                           QStringLiteral("PreView"));
    return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
}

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

class TWindowPreviewer : public IReportPreviewer {
public:
    void Show(QWidget* parent, TReportJob job) override {
        TReportPreviewForm form(parent);
        form.SetJob(std::move(job));
        form.exec();
    }
};

IReportPreviewer*& CurrentPreviewer() {
    static IReportPreviewer* previewer = nullptr;
    return previewer;
}

} // namespace

QPageLayout LoadReportPageLayout() {
    QPageLayout layout = DefaultReportPageLayout();
    const std::unique_ptr<QSettings> s = OpenSettings();
    bool ok = false;
    const int id = s->value(QStringLiteral("PaperSize")).toInt(&ok);
    if (ok && id >= 0 && id <= int(QPageSize::LastPageSize))
        layout.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
    if (s->value(QStringLiteral("Orientation")).toInt() == 1)
        layout.setOrientation(QPageLayout::Landscape);
    const auto margin = [&](const char* key, double fallback) {
        bool good = false;
        const double v = s->value(QString::fromLatin1(key)).toDouble(&good);
        return good && v >= 0 && v < 100 ? v : fallback;
    };
    layout.setMargins(QMarginsF(margin("MarginLeft", 15), margin("MarginTop", 15), margin("MarginRight", 15),
                                margin("MarginBottom", 15)));
    return layout;
}

void SaveReportPageLayout(const QPageLayout& layout) {
    const std::unique_ptr<QSettings> s = OpenSettings();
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

TReportPreviewForm::TReportPreviewForm(QWidget* parent)
    : QDialog(parent), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FQtPrompter(std::make_unique<TQtPrompter>(this)) {
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    FPrinter->setPageLayout(LoadReportPageLayout());
    FPrinter->setFullPage(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FToolBar = new QToolBar(this);
    FPreview = new QPrintPreviewWidget(FPrinter.get(), this);
    FPreview->setAccessibleName(QStringLiteral("印刷プレビュー"));
    layout->addWidget(FToolBar);
    layout->addWidget(FPreview, 1);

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
    connect(FPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { Paint(printer); });
    connect(FPreview, &QPrintPreviewWidget::previewChanged, this, [this] { UpdatePageLabel(); });

    ShowLayout();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 4 / 5, area.height() * 9 / 10);
    }
}

TReportPreviewForm::~TReportPreviewForm() = default;

IPrompter* TReportPreviewForm::Prompter() const {
    return FPrompter != nullptr ? FPrompter : FQtPrompter.get();
}

void TReportPreviewForm::SetJob(TReportJob job) {
    FJob = std::move(job);
    FPrinter->setDocName(QString::fromStdString(FJob.DocumentName));
    FPreview->updatePreview();
    FPreview->setCurrentPage(1);
    UpdatePageLabel();
}

int TReportPreviewForm::PageCount() const {
    return FPageCount;
}

int TReportPreviewForm::CurrentPage() const {
    return FPreview->currentPage();
}

void TReportPreviewForm::Paint(QPrinter* printer) {
    RunGuarded(Prompter(), [&] { FPageCount = std::max(0, PrintReport(FJob, *printer)); });
}

void TReportPreviewForm::UpdatePageLabel() {
    FPageLabel->setText(QStringLiteral("%1 / %2").arg(FPageCount == 0 ? 0 : CurrentPage()).arg(FPageCount));
}

void TReportPreviewForm::ShowLayout() {
    const QPageLayout l = FPrinter->pageLayout();
    for (int i = 0; i < FPaperBox->count(); ++i)
        if (FPaperBox->itemData(i).toInt() == int(l.pageSize().id()))
            FPaperBox->setCurrentIndex(i);
    FOrientationBox->setCurrentIndex(l.orientation() == QPageLayout::Landscape ? 1 : 0);
}

void TReportPreviewForm::GoToPage(int page) {
    if (FPageCount == 0)
        return;
    FPreview->setCurrentPage(std::clamp(page, 1, FPageCount));
    UpdatePageLabel();
}

void TReportPreviewForm::ZoomIn() {
    FPreview->zoomIn();
}

void TReportPreviewForm::ZoomOut() {
    FPreview->zoomOut();
}

void TReportPreviewForm::FitToWidth() {
    FPreview->fitToWidth();
}

void TReportPreviewForm::FitInView() {
    FPreview->fitInView();
}

void TReportPreviewForm::SetPageLayout(const QPageLayout& layout) {
    FPrinter->setPageLayout(layout);
    SaveReportPageLayout(FPrinter->pageLayout());
    ShowLayout();
    // A new paper: the figures are fitted to it again and the lists broken anew.
    FPreview->updatePreview();
    GoToPage(CurrentPage());
}

void TReportPreviewForm::PageSetup() {
    QPageSetupDialog dialog(FPrinter.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        SetPageLayout(FPrinter->pageLayout());
}

void TReportPreviewForm::Print() {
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
    QString path;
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
    if (path.isEmpty())
        return;
    WriteReportPdf(FJob, path, FPrinter->pageLayout());
}

IReportPreviewer& ReportPreviewer() {
    static TWindowPreviewer window;
    IReportPreviewer* current = CurrentPreviewer();
    return current != nullptr ? *current : window;
}

void SetReportPreviewer(IReportPreviewer* previewer) {
    CurrentPreviewer() = previewer;
}

} // namespace kavelto::ui
