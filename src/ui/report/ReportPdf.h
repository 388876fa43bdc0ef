#pragma once

#include "ui/report/ReportJob.h"

#include <QPageLayout>
#include <QString>

#include <functional>

namespace kavelto::ui {

// The paper reports start on: A4 portrait, 15 mm margins.
QPageLayout DefaultReportPageLayout();

// Writes every page of a job to a PDF file, laid out for the given paper
// exactly as the preview and the printer show it. Returns the page count. A
// PDF already there is replaced only once the new one is complete; a file that
// cannot be written (in full) raises the program's write error and leaves it as
// it was; a job without a single page raises "印刷するページがありません。" and
// writes nothing. pageCount hears the number of pages before the first is written.
int WriteReportPdf(TReportJob& job, const QString& path, const QPageLayout& layout,
                   const std::function<void(int)>& pageCount = {});

} // namespace kavelto::ui
