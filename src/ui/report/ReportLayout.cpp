/*
 * Lays a report job out into pages of positioned blocks. LayoutJob passes each list document
 * through TListLayout, which takes the items in order and keeps a running Y on the last page. Each
 * page of a page document, rebuilt first for the figure paper or the job's geometry, becomes one
 * page of placed images. Tables are measured with TableRowHeight, grouped so that rows joined by
 * merges stay together, and cut into per-page slices that repeat the header rows.
 */
#include "ui/report/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kavelto::ui {

namespace {

constexpr double kTitleLine = 1.4; // a heading's line, as a multiple of its font height
// The gaps below a title and below a subtitle, in the tenths of a millimetre used by W and H.
constexpr double kTitleGap = 25;
constexpr double kSubtitleGap = 12;
// Rows of a lazy table made at once while it is measured.
constexpr std::int32_t kSliceRows = 1024;

// Pages always holds at least one page, added by the constructor, so Pages.back() is valid. Y is
// the top of the next block on that page.
class TListLayout {
public:
    TListLayout(double width, double height, const TReportText& text) : W(width), H(height), Text(text) {
        Pages.emplace_back();
    }

    void Item(const TReportItem& item) {
        if (const auto* t = std::get_if<TReportTable>(&item))
            Table(*t);
        else if (const auto* image = std::get_if<TReportImage>(&item))
            Image(*image);
        else if (std::holds_alternative<TReportNewPage>(item))
            NewPage();
        else if (const auto* space = std::get_if<TReportSpacer>(&item))
            Spacer(space->Height);
    }

    std::vector<TLaidPage> Pages;

private:
    bool PageEmpty() const { return Pages.back().Blocks.empty(); }

    // A break on an empty page is dropped, so repeated breaks make no blank pages.
    void NewPage() {
        if (PageEmpty())
            return;
        Pages.emplace_back();
        Y = 0;
    }

    // Space at the top of a page is dropped, and a negative height counts as zero. Example: with
    // Y=2700 and H=2770, a space of 100 gives Y=2800 >= H, so a new page starts at Y=0 and the
    // rest of the space is not carried over.
    void Spacer(double height) {
        if (PageEmpty())
            return;
        Y += std::max(height, 0.0);
        if (Y >= H)
            NewPage();
    }

    // This must add exactly what Headings adds to Y, or the fit test in Table would misjudge
    // whether the headings stay with the first rows.
    double HeadingsHeight(const TReportTable& t) const {
        double h = 0;
        if (!t.Title.empty())
            h += kReportTitleHeight * kTitleLine + kTitleGap;
        if (!t.Subtitle.empty())
            h += kReportSubtitleHeight * kTitleLine + kSubtitleGap;
        return h;
    }

    void Headings(const TReportTable& t, double tableLeft) {
        if (!t.Title.empty()) {
            Pages.back().Blocks.emplace_back(TLaidText{t.Title, 0, Y, W, kReportTitleHeight * kTitleLine,
                                                       double(kReportTitleHeight), true,
                                                       TReportAlign::Center});
            Y += kReportTitleHeight * kTitleLine + kTitleGap;
        }
        if (!t.Subtitle.empty()) {
            Pages.back().Blocks.emplace_back(
                TLaidText{t.Subtitle, tableLeft, Y, W - tableLeft, kReportSubtitleHeight * kTitleLine,
                          double(kReportSubtitleHeight), true, TReportAlign::Left});
            Y += kReportSubtitleHeight * kTitleLine + kSubtitleGap;
        }
    }

    void Table(const TReportTable& t) {
        const std::int32_t rows = t.RowCount();
        const double total = t.TotalWidth();
        // The table shrinks only when it asks for it and is wider than the page. Example: W=1800
        // and a total of 2400 give scale 0.75, applied to columns, row heights and fonts.
        const double scale = t.AutoWidth && total > W && total > 0 ? W / total : 1.0;
        TLaidTable slice;
        slice.Table = &t;
        slice.Scale = scale;
        slice.ColLeft.reserve(std::size_t(t.ColCount()) + 1);
        double x = 0;
        for (std::int32_t c = 0; c <= t.ColCount(); ++c) {
            slice.ColLeft.push_back(x);
            x += t.ColWidth(c) * scale;
        }
        // The table is centred; one still wider than W starts at the left edge.
        slice.Left = std::max((W - x) / 2, 0.0);

        // A table that is all header (a summary) stays in one piece and repeats nothing.
        const std::int32_t header = t.FixedRow < rows ? std::max(t.FixedRow, 0) : 0;
        const bool keepWhole = t.FixedRow >= rows;
        // Row heights and the rows a merged cell joins to the next one; a lazy table is
        // read a slice at a time and none of it is kept.
        std::vector<double> heights(std::size_t(std::max(rows, 0)), 1.0);
        // joined[r] keeps row r with row r+1. The vector has at least one entry even when the
        // table has no rows.
        std::vector<char> joined(std::size_t(std::max(rows, 1)), keepWhole ? 1 : 0);
        const auto measure = [&](const TReportTable& part) {
            // Only the head rows and the rows this part holds are measured, so for a lazy table
            // each kSliceRows slice is dropped once measured. Merges are not joined above the
            // header.
            const auto [first, end] = part.HeldRows(part.HeadRows(), rows);
            for (std::int32_t r = 0; r < part.HeadRows(); ++r)
                heights[std::size_t(r)] = TableRowHeight(part, r, scale, Text);
            for (std::int32_t r = first; r < end; ++r)
                heights[std::size_t(r)] = TableRowHeight(part, r, scale, Text);
            for (const TCellRange& m : part.Merges())
                for (std::int32_t r = std::max(m.Top, header); r < m.Bottom; ++r)
                    joined[std::size_t(r)] = 1;
        };
        if (t.IsLazy()) {
            measure(t);
            for (std::int32_t first = t.HeadRows(); first < rows; first += kSliceRows)
                measure(t.Slice(first, kSliceRows));
        } else {
            measure(t);
        }
        double headerHeight = 0;
        for (std::int32_t r = 0; r < header; ++r)
            headerHeight += heights[std::size_t(r)];

        // A group runs from a row through every following joined row, and ends with the first row
        // that is not joined. Example: with only rows 4 and 5 joined, one group is (4, 6).
        std::vector<std::pair<std::int32_t, std::int32_t>> groups;
        for (std::int32_t r = header; r < rows;) {
            std::int32_t end = r;
            while (end + 1 < rows && joined[std::size_t(end)])
                ++end;
            groups.emplace_back(r, end);
            r = end + 1;
        }
        const auto groupHeight = [&](std::pair<std::int32_t, std::int32_t> g) {
            double h = 0;
            for (std::int32_t r = g.first; r <= g.second; ++r)
                h += heights[std::size_t(r)];
            return h;
        };

        const double first = groups.empty() ? 0 : groupHeight(groups.front());
        // The headings, header rows and first group must fit together, or the table moves to a
        // fresh page. A table on an empty page stays there whatever its size.
        if (!PageEmpty() && Y + HeadingsHeight(t) + headerHeight + first > H)
            NewPage();
        Headings(t, slice.Left);

        double sliceY = 0;
        const auto startSlice = [&] {
            slice.Top = Y;
            slice.Rows.clear();
            slice.ContinuesBelow = false;
            sliceY = 0;
            for (std::int32_t r = 0; r < header; ++r) {
                slice.Rows.push_back({r, sliceY, heights[std::size_t(r)]});
                sliceY += heights[std::size_t(r)];
            }
        };
        // `slice` is copied into the page, so it can be reset for the next page afterwards.
        const auto closeSlice = [&](bool continues) {
            slice.ContinuesBelow = continues;
            Y = slice.Top + sliceY;
            Pages.back().Blocks.emplace_back(slice);
        };
        const auto breakPage = [&] {
            closeSlice(true);
            Pages.emplace_back();
            Y = 0;
            startSlice();
        };
        const auto bodyRows = [&] { return slice.Rows.size() > std::size_t(header); };
        const auto addRow = [&](std::int32_t r) {
            slice.Rows.push_back({r, sliceY, heights[std::size_t(r)]});
            sliceY += heights[std::size_t(r)];
        };

        startSlice();
        for (const auto& g : groups) {
            const double gh = groupHeight(g);
            // A break happens only after the slice holds body rows, so an oversized first group
            // never leaves a page with headers alone.
            if (bodyRows() && slice.Top + sliceY + gh > H)
                breakPage();
            if (slice.Top + sliceY + gh <= H) {
                for (std::int32_t r = g.first; r <= g.second; ++r)
                    addRow(r);
                continue;
            }
            // Taller than a whole page: it has to break, between rows at least.
            for (std::int32_t r = g.first; r <= g.second; ++r) {
                // A single row taller than the page still goes in, overflowing H, since every
                // slice takes at least one body row.
                if (bodyRows() && slice.Top + sliceY + heights[std::size_t(r)] > H)
                    breakPage();
                addRow(r);
            }
        }
        closeSlice(false);
    }

    void Image(const TReportImage& image) {
        const double band = image.TitleBand();
        const double w = std::max(image.Width, 1);
        const double h = std::max(image.Height, 1);
        // Sizes of at least 1 avoid dividing by zero, and images are only ever shrunk. Example:
        // W=1800, H=2700, a band of 100 and a 3600×1000 image give scale min(1, 0.5, 2.6)=0.5 and
        // a total height of 600.
        const double scale = std::min({1.0, W / w, std::max(H - band, 1.0) / h});
        const double total = band + h * scale;
        if (!PageEmpty() && Y + total > H)
            NewPage();
        Pages.back().Blocks.emplace_back(TLaidImage{&image, 0, Y, W, total});
        Y += total;
    }

    double W;
    double H;
    const TReportText& Text;
    double Y = 0;
};

} // namespace

double TableRowHeight(const TReportTable& table, std::int32_t r, double scale, const TReportText& text) {
    const std::int32_t given = table.RowHeight(r);
    // A negative height is fixed at its absolute value; a positive one is a minimum that grows
    // with the text.
    double h = std::abs(given) * scale;
    if (given > 0) {
        // A row that may grow: as high as the texts of its own cells need.
        for (std::int32_t c = 0; c < table.ColCount(); ++c) {
            const TCellRange m = table.MergeOf(c, r);
            // Only cells that span one row and sit in the leftmost column of their merge are
            // measured, at the full merged width.
            if (m.Top != m.Bottom || m.Left != c)
                continue;
            const TReportCell& cell = table.Cell(c, r);
            if (cell.Text.empty())
                continue;
            double width = 0;
            for (std::int32_t cc = m.Left; cc <= m.Right; ++cc)
                width += table.ColWidth(cc) * scale;
            const double font = (cell.FontHeight > 0 ? cell.FontHeight : table.FontHeight) * scale;
            const TFittedText fitted = text.Fit(cell.Text, font, cell.Bold, width - 2 * kCellPadX * scale);
            h = std::max(h, fitted.Height() + 2 * kCellPadY * scale);
        }
    }
    return std::max(h, 1.0);
}

std::vector<double> TableRowHeights(const TReportTable& table, double scale, const TReportText& text) {
    std::vector<double> heights(std::size_t(std::max(table.RowCount(), 0)));
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
        heights[std::size_t(r)] = TableRowHeight(table, r, scale, text);
    return heights;
}

std::vector<TLaidPage> LayoutList(const TListDocument& list, double width, double height,
                                  const TReportText& text) {
    TListLayout layout(width, height, text);
    for (const TReportItem& item : list.Items())
        layout.Item(item);
    // A trailing empty page, left by a final break or space, is dropped unless it is the only
    // page.
    if (layout.Pages.size() > 1 && layout.Pages.back().Blocks.empty())
        layout.Pages.pop_back();
    return std::move(layout.Pages);
}

std::vector<TLaidPage> LayoutJob(TReportJob& job, const TPageGeometry& geometry, const TReportText& text) {
    std::vector<TLaidPage> pages;
    for (auto& part : job.Parts) {
        if (const auto* list = std::get_if<std::shared_ptr<TListDocument>>(&part)) {
            if (*list == nullptr)
                continue;
            std::vector<TLaidPage> laid =
                LayoutList(**list, geometry.ContentWidth(), geometry.ContentHeight(), text);
            for (TLaidPage& p : laid)
                pages.push_back(std::move(p));
            continue;
        }
        const auto& doc = std::get<std::shared_ptr<TPageDocument>>(part);
        if (doc == nullptr)
            continue;
        // The paper is set before Pages() is read, so the pages come out built for the paper they
        // print on.
        doc->SetPaper(job.FigurePaper ? GeometryOf(*job.FigurePaper) : geometry);
        for (const TReportPage& page : doc->Pages()) {
            TLaidPage laid;
            // When the job has a figure paper, every page from a page document is marked, so that
            // PageGeometry gives it that paper.
            laid.FigurePaper = job.FigurePaper.has_value();
            for (const TPlacedImage& placed : page.Images) {
                const TCanvasRect& r = placed.Rect;
                laid.Blocks.emplace_back(TLaidImage{placed.Image.get(), double(r.Left), double(r.Top),
                                                    double(r.Right - r.Left), double(r.Bottom - r.Top)});
            }
            pages.push_back(std::move(laid));
        }
    }
    return pages;
}

TPageGeometry PageGeometry(const TReportJob& job, const TLaidPage& page, const TPageGeometry& geometry) {
    return page.FigurePaper && job.FigurePaper ? GeometryOf(*job.FigurePaper) : geometry;
}

TPageGeometry GeometryOf(const QPageLayout& layout) {
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // Millimetres are rounded to tenths. Example: A4 with 15 mm margins gives 2100, 2970 and 150
    // on each side.
    const auto tenths = [](double mm) { return std::int32_t(std::lround(mm * 10)); };
    return {tenths(paper.width()), tenths(paper.height()), tenths(m.left()),
            tenths(m.top()),       tenths(m.right()),      tenths(m.bottom())};
}

} // namespace kavelto::ui
