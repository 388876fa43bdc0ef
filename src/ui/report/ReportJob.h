#pragma once

#include "core/output/ReportDocument.h"

#include <QPageLayout>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kavelto::ui {

// What goes to the preview, the printer or a PDF file in one go: one or more
// documents printed one after the other, numbered through, under one header
// line naming the project.
struct TReportJob {
    std::string ProjectTitle; // UTF-8, left in the header line
    std::string FileName;     // UTF-8, right in the header line (without folder)
    std::string DocumentName; // the print job's name
    std::vector<std::variant<std::shared_ptr<TListDocument>, std::shared_ptr<TPageDocument>>> Parts;
    // The paper of the plan sheets when it is not the job's paper (a PDF that holds the
    // reports on A4 and the plans on A3); none: every page on the printer's paper.
    std::optional<QPageLayout> FigurePaper;

    void Add(std::shared_ptr<TListDocument> list) { Parts.emplace_back(std::move(list)); }
    void Add(std::shared_ptr<TPageDocument> pages) { Parts.emplace_back(std::move(pages)); }
};

} // namespace kavelto::ui
