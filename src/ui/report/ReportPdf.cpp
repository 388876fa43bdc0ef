#include "ui/report/ReportPdf.h"

#include "core/common/Error.h"
#include "core/document/ReplaceFile.h"
#include "ui/report/ReportPainter.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdint>
#include <span>
#include <string>

namespace kavelto::ui {

namespace {

// Qt's PDF writer ends every file it completes with this trailer.
constexpr char kPdfEnd[] = "%%EOF";

// The printer says nothing when its file cannot be written in full (a full disk): a file
// it completed ends in the PDF trailer.
bool EndsAsPdf(QFile& file) {
    constexpr qint64 kTail = 64;
    if (file.size() < kTail || !file.seek(file.size() - kTail))
        return false;
    return file.read(kTail).contains(kPdfEnd);
}

} // namespace

QPageLayout DefaultReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int WriteReportPdf(TReportJob& job, const QString& path, const QPageLayout& layout,
                   const std::function<void(int)>& pageCount) {
    const std::string file = path.toStdString();
    int pages = 0;
    // The printer writes a scratch file of its own; its bytes take the PDF's name only once
    // they are complete, as project files and drawings do, so a report written there before
    // stays until then.
    ReplaceFile(file, [&](const TByteWriter::TFlush& sink) {
        QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/kavelto-report-XXXXXX.pdf"));
        if (!scratch.open())
            RaiseWriteError(file, scratch.errorString().toStdString());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch.fileName());
        printer.setPageLayout(layout);
        printer.setDocName(QString::fromStdString(job.DocumentName));
        printer.setCreator(QStringLiteral("Kavelto"));
        // The printer writes the file when its painter ends, which PrintReport has done.
        pages = PrintReport(job, printer, pageCount);
        if (pages == kPrinterNotOpened)
            RaiseWriteError(file, "");
        if (pages == 0)
            throw EKaveltoError("印刷するページがありません。");
        if (!EndsAsPdf(scratch) || !scratch.seek(0))
            RaiseWriteError(file, "");
        char chunk[65536];
        for (;;) {
            const qint64 k = scratch.read(chunk, sizeof chunk);
            if (k < 0)
                RaiseWriteError(file, scratch.errorString().toStdString());
            if (k == 0)
                break;
            sink(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(chunk), std::size_t(k)));
        }
    });
    return pages;
}

} // namespace kavelto::ui
