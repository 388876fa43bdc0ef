#pragma once

// Breaking a report job into pages for one paper. Positions are tenths of a
// millimetre from the top-left of the content area (inside the margins,
// below the header line).
//
// The rules of a list document:
//   - items print from top to bottom in the order appended; a page break item
//     starts a new page (none is started for a page that is still empty);
//   - a title or subtitle stays on the page of the table's first rows;
//   - a table breaks only between rows, and its header rows print again at
//     the top of every following page;
//   - rows joined by a merged cell move to the next page together; only a
//     group taller than a whole page is broken;
//   - a table wider than the page is shrunk as a whole (texts with it);
//   - a vertical space that reaches the end of a page ends that page;
//   - an image larger than the page is shrunk to fit it.
//
// A laid page keeps no cell text and no drawing: the rows of a lazy table are
// made again, and a figure drawn, only when the page itself is painted, so a
// report of thousands of pages is laid out, shown and printed one page at a
// time.

#include "core/output/ReportDocument.h"
#include "ui/report/ReportJob.h"
#include "ui/report/ReportText.h"

#include <QPageLayout>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kavelto::ui {

struct TLaidRow {
    std::int32_t Row = 0;
    double Top = 0; // from the slice's top
    double Height = 0;
};

// The part of a table on one page. A lazy table is sliced for the rows of the
// page when it is painted.
struct TLaidTable {
    const TReportTable* Table = nullptr;
    double Left = 0;
    double Top = 0;
    double Scale = 1;            // of widths, heights and fonts
    std::vector<double> ColLeft; // ColCount + 1 edges from Left, scaled
    std::vector<TLaidRow> Rows;  // the header rows again, then the body rows on this page
    bool ContinuesBelow = false; // the table goes on on the next page
};

struct TLaidText {
    std::string Text;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double FontHeight = 0;
    bool Bold = false;
    TReportAlign Align = TReportAlign::Left;
};

struct TLaidImage {
    const TReportImage* Image = nullptr;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0; // title band included
};

using TLaidBlock = std::variant<TLaidTable, TLaidText, TLaidImage>;

struct TLaidPage {
    std::vector<TLaidBlock> Blocks;
    bool FigurePaper = false; // on the job's figure paper rather than the printer's
};

// Paper size and margins of a page layout in tenths of a millimetre.
TPageGeometry GeometryOf(const QPageLayout& layout);

// The pages of a list document on a content area of width × height.
std::vector<TLaidPage> LayoutList(const TListDocument& list, double width, double height,
                                  const TReportText& text);

// The pages of a whole job: page documents are rebuilt for the paper first
// (the job's figure paper where it has one).
std::vector<TLaidPage> LayoutJob(TReportJob& job, const TPageGeometry& geometry, const TReportText& text);
// The paper a laid page of the job is printed on.
TPageGeometry PageGeometry(const TReportJob& job, const TLaidPage& page, const TPageGeometry& geometry);

// The height of each row of a table at a scale: fixed rows as given, the
// others at least as given and as high as their texts need.
double TableRowHeight(const TReportTable& table, std::int32_t r, double scale, const TReportText& text);
std::vector<double> TableRowHeights(const TReportTable& table, double scale, const TReportText& text);

} // namespace kavelto::ui
