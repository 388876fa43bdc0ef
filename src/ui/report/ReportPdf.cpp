#include "ui/report/ReportPdf.h"

#include "core/common/Error.h"
#include "ui/report/ReportPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>

namespace kavelto::ui {

QPageLayout DefaultReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int WriteReportPdf(TReportJob& job, const QString& path, const QPageLayout& layout) {
    const std::string file = path.toStdString();
    {
        // Find out before drawing whether the file can be written at all: the printer
        // would fail without saying why.
        QFile probe(path);
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            RaiseWriteError(file, probe.errorString().toStdString());
        probe.close();
        if (!existed)
            probe.remove();
    }
    const QString temporary = path + QStringLiteral(".part");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temporary);
    printer.setPageLayout(layout);
    printer.setDocName(QString::fromStdString(job.DocumentName));
    printer.setCreator(QStringLiteral("Kavelto"));
    const int pages = PrintReport(job, printer);
    // The printer writes the file when its painter ends, which PrintReport has done.
    if (pages == 0) {
        QFile::remove(temporary);
        throw EKaveltoError("印刷するページがありません。");
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        RaiseWriteError(file, "");
    }
    return pages;
}

} // namespace kavelto::ui
