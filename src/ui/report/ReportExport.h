#pragma once

#include "core/output/FigurePages.h"
#include "core/output/Printouts.h"
#include "ui/report/ReportJob.h"

#include <string>
#include <vector>

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// The reports of the tab 計算書 in one list document, each starting on a new page, in the
// order of the printout list.
std::shared_ptr<TListDocument> MakeReportDocument(const TInputData& doc,
                                                  const std::vector<TPrintoutId>& reports);

// The figures in one page document, rebuilt for every paper from the document.
std::shared_ptr<TPageDocument> MakeFigureDocument(TInputData& doc, const std::vector<TPrintoutId>& figures,
                                                  const TFigureOptions& options, const std::string& name);

// The header of a job: the project's title and its file's name.
TReportJob MakeReportJob(const TInputData& doc, const std::string& fileName);

// `kavelto --export-pdf OUT.pdf [--reports LIST] [--figures LIST] FILE.msh`: writes reports
// and figures of a project to PDF without opening a window, for offices that archive every
// calculation.
bool WantsReportExport(int argc, char** argv);
// Runs the export (with its own application on the offscreen platform); the exit status.
int RunReportExport(int argc, char** argv);

} // namespace kavelto::ui
