// The document model of printed reports. A table keeps its cells, merges and
// ruled lines in flat arrays over the rows it holds: all of a small table, the
// header and one slice of a lazy one.

#include "core/output/ReportDocument.h"

#include <algorithm>

namespace kavelto {

// A whole table is a window with Head equal to rows and an empty body, so every row is a header
// slot. For (4, 10) the window is {10, 10, 0} with 10 slots. Negative sizes count as zero.
TReportTable::TReportTable(std::int32_t cols, std::int32_t rows)
    : TReportTable(cols, rows, TRowWindow{std::max(rows, 0), std::max(rows, 0), 0}) {}

TReportTable::TReportTable(std::int32_t cols, std::int32_t rows, const TRowWindow& window)
    : FCols(std::max(cols, 0)), FRows(std::max(rows, 0)) {
    // The clamps keep 0 <= Head <= First <= First + Count <= FRows, so Slot always lands in
    // 0..FSlots-1. With 100 rows and {2, 50, 80}, Count becomes 50 and FSlots 52.
    FWindow.Head = std::clamp(window.Head, 0, FRows);
    FWindow.First = std::clamp(window.First, FWindow.Head, FRows);
    FWindow.Count = std::clamp(window.Count, 0, FRows - FWindow.First);
    FSlots = FWindow.Head + FWindow.Count;
    const auto c = std::size_t(FCols);
    const auto r = std::size_t(FSlots);
    FColWidths.assign(c, 100);
    FRowHeights.assign(r, 60);
    FCells.resize(c * r);
    FMergeOf.assign(c * r, -1);
    // One vertical rule per column boundary (FCols + 1) for each held row.
    FVRules.resize((c + 1) * r);
    // Above every held row, below each of the two held runs, and the bottom edge.
    FHRules.resize(c * (r + 3));
}

// Only the header is held at first (First = head, Count = 0), and fill runs once to write it. The
// callable sits behind a shared_ptr, so copies of this table share it.
TReportTable TReportTable::Lazy(std::int32_t cols, std::int32_t rows, std::int32_t head, TFill fill) {
    TReportTable t(cols, rows, TRowWindow{head, head, 0});
    t.FFill = std::make_shared<const TFill>(std::move(fill));
    (*t.FFill)(t);
    return t;
}

// A lazy table reruns fill on a fresh table holding the header plus the requested window. The
// result gets no FFill, so it is not lazy. Title, FixedRow and the other public fields come only
// from what fill writes.
TReportTable TReportTable::Slice(std::int32_t first, std::int32_t count) const {
    if (!IsLazy())
        return *this;
    TReportTable t(FCols, FRows, TRowWindow{FWindow.Head, first, count});
    (*FFill)(t);
    return t;
}

// The window starts right after the header and covers every remaining row, so a lazy table fills
// all of its rows in one pass.
TReportTable TReportTable::Whole() const {
    return Slice(FWindow.Head, FRows - FWindow.Head);
}

// The window is intersected with [from, to), and an empty result has first == end. With First 50
// and Count 50, (2, 100) gives {50, 100} and (0, 30) gives {50, 50}.
std::pair<std::int32_t, std::int32_t> TReportTable::HeldRows(std::int32_t from, std::int32_t to) const {
    const std::int32_t first = std::max(from, FWindow.First);
    const std::int32_t end = std::min(to, FWindow.First + FWindow.Count);
    return {first, std::max(first, end)};
}

// Header rows keep their own index, and body rows follow the header slots. With Head 2 and First
// 50, row 51 maps to slot 3 and row 10 to -1.
std::int32_t TReportTable::Slot(std::int32_t r) const {
    if (r >= 0 && r < FWindow.Head)
        return r;
    if (r >= FWindow.First && r < FWindow.First + FWindow.Count)
        return FWindow.Head + (r - FWindow.First);
    return -1;
}

// A held row's top boundary shares its slot. Three extra slots, FSlots to FSlots + 2, hold the
// boundary at Head, the one after the body window, and the bottom edge at FRows, matching the c *
// (r + 3) size. Slot is tried first, so a boundary that is also a held row uses the row slot.
std::int32_t TReportTable::BoundarySlot(std::int32_t r) const {
    if (const std::int32_t s = Slot(r); s >= 0)
        return s;
    if (r == FWindow.Head)
        return FSlots;
    if (r == FWindow.First + FWindow.Count)
        return FSlots + 1;
    if (r == FRows)
        return FSlots + 2;
    return -1;
}

// The bounds are ordered and clamped to the table, then the header part and the body part are
// visited in ascending order. Rows between them are skipped, and because First >= Head no row is
// visited twice.
template <typename F>
void TReportTable::ForHeldRows(std::int32_t r1, std::int32_t r2, F f) const {
    const std::int32_t lo = std::max(std::min(r1, r2), 0);
    const std::int32_t hi = std::min(std::max(r1, r2), FRows - 1);
    for (std::int32_t r = lo; r <= std::min(hi, FWindow.Head - 1); ++r)
        f(r);
    for (std::int32_t r = std::max(lo, FWindow.First); r <= std::min(hi, FWindow.First + FWindow.Count - 1);
         ++r)
        f(r);
}

// Out-of-range columns are ignored and negative widths become 0.
void TReportTable::SetColWidth(std::int32_t c, std::int32_t width) {
    if (c >= 0 && c < FCols)
        FColWidths[std::size_t(c)] = std::max(width, 0);
}

std::int32_t TReportTable::ColWidth(std::int32_t c) const {
    return c >= 0 && c < FCols ? FColWidths[std::size_t(c)] : 0;
}

std::int32_t TReportTable::TotalWidth() const {
    std::int32_t sum = 0;
    for (std::int32_t w : FColWidths)
        sum += w;
    return sum;
}

// Unlike widths, heights are not clamped, since a negative height means a fixed row.
void TReportTable::SetRowHeight(std::int32_t r, std::int32_t height) {
    if (const std::int32_t s = Slot(r); s >= 0)
        FRowHeights[std::size_t(s)] = height;
}

void TReportTable::SetRowHeights(std::int32_t first, std::int32_t last, std::int32_t height) {
    // Reversed bounds are ignored here, although ForHeldRows itself would accept them swapped.
    if (first > last)
        return;
    ForHeldRows(first, last, [&](std::int32_t r) { FRowHeights[std::size_t(Slot(r))] = height; });
}

std::int32_t TReportTable::RowHeight(std::int32_t r) const {
    const std::int32_t s = Slot(r);
    return s >= 0 ? FRowHeights[std::size_t(s)] : 0;
}

TReportCell& TReportTable::Cell(std::int32_t c, std::int32_t r) {
    // A write to an unheld or outside cell goes to FScratch, which is reset on each such call.
    // Chained assignments are therefore harmless, and the reference is only good until the next
    // out-of-range call.
    if (!Inside(c, r)) {
        FScratch = TReportCell{};
        return FScratch;
    }
    return FCells[CellIndex(c, r)];
}

const TReportCell& TReportTable::Cell(std::int32_t c, std::int32_t r) const {
    static const TReportCell empty;
    if (!Inside(c, r))
        return empty;
    return FCells[CellIndex(c, r)];
}

void TReportTable::SetText(std::int32_t c, std::int32_t r, std::string text, TReportAlign align, bool bold) {
    TReportCell& cell = Cell(c, r);
    cell.Text = std::move(text);
    cell.Align = align;
    cell.Bold = bold;
}

void TReportTable::SetBackground(std::int32_t c, std::int32_t r, TColor color) {
    Cell(c, r).Background = color;
}

void TReportTable::SetFontHeight(std::int32_t c, std::int32_t r, std::int32_t height) {
    Cell(c, r).FontHeight = height;
}

void TReportTable::JointCells(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) {
    // The corners are normalised and cut to the table. A rectangle wholly outside it leaves the
    // table unchanged.
    TCellRange m{std::max(std::min(c1, c2), 0), std::max(std::min(r1, r2), 0),
                 std::min(std::max(c1, c2), FCols - 1), std::min(std::max(r1, r2), FRows - 1)};
    if (m.Left > m.Right || m.Top > m.Bottom)
        return;
    // An earlier merge that overlaps gives way entirely: a cell belongs to one merge.
    ForHeldRows(m.Top, m.Bottom, [&](std::int32_t r) {
        for (std::int32_t c = m.Left; c <= m.Right; ++c) {
            const std::int32_t old = FMergeOf[CellIndex(c, r)];
            if (old < 0)
                continue;
            // Only the cell links of the old merge are cleared. Its entry stays in FMerges, so the
            // indices other cells store keep pointing at the right merges.
            const TCellRange o = FMerges[std::size_t(old)];
            ForHeldRows(o.Top, o.Bottom, [&](std::int32_t rr) {
                for (std::int32_t cc = o.Left; cc <= o.Right; ++cc)
                    FMergeOf[CellIndex(cc, rr)] = -1;
            });
        }
    });
    // A single cell records no merge but has still dissolved any merge it overlapped, so
    // JointCells(c, r, c, r) unmerges.
    if (m.Left == m.Right && m.Top == m.Bottom)
        return;
    bool held = false;
    ForHeldRows(m.Top, m.Bottom, [&](std::int32_t) { held = true; });
    if (!held)
        return;
    const auto index = std::int32_t(FMerges.size());
    // The full rectangle is stored, unheld rows included, so MergeOf reports the whole extent.
    // Links exist only on held cells.
    FMerges.push_back(m);
    ForHeldRows(m.Top, m.Bottom, [&](std::int32_t r) {
        for (std::int32_t c = m.Left; c <= m.Right; ++c)
            FMergeOf[CellIndex(c, r)] = index;
    });
}

TCellRange TReportTable::MergeOf(std::int32_t c, std::int32_t r) const {
    if (!Inside(c, r))
        return {c, r, c, r};
    const std::int32_t m = FMergeOf[CellIndex(c, r)];
    return m < 0 ? TCellRange{c, r, c, r} : FMerges[std::size_t(m)];
}

// Two unmerged cells never count as the same merge, and an unheld cell never matches.
bool TReportTable::SameMerge(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) const {
    if (!Inside(c1, r1) || !Inside(c2, r2))
        return false;
    const std::int32_t a = FMergeOf[CellIndex(c1, r1)];
    const std::int32_t b = FMergeOf[CellIndex(c2, r2)];
    return a >= 0 && a == b;
}

void TReportTable::VerticalLine(std::int32_t c, std::int32_t r1, std::int32_t r2, bool on) {
    // c runs from 0 to FCols inclusive, so the right edge is column FCols.
    if (c < 0 || c > FCols)
        return;
    // Off writes the default rule, whose width 0 means no line. A negative LineWidth counts as 0.
    const TReportRule rule = on ? TReportRule{LineColor, std::max(LineWidth, 0)} : TReportRule{};
    ForHeldRows(r1, r2, [&](std::int32_t r) {
        FVRules[std::size_t(Slot(r)) * std::size_t(FCols + 1) + std::size_t(c)] = rule;
    });
}

void TReportTable::HorizontalLine(std::int32_t r, std::int32_t c1, std::int32_t c2, bool on) {
    // A boundary with no storage in this slice is ignored, as is one outside 0..FRows.
    const std::int32_t s = r >= 0 && r <= FRows ? BoundarySlot(r) : -1;
    if (s < 0)
        return;
    const TReportRule rule = on ? TReportRule{LineColor, std::max(LineWidth, 0)} : TReportRule{};
    for (std::int32_t c = std::max(std::min(c1, c2), 0); c <= std::min(std::max(c1, c2), FCols - 1); ++c)
        FHRules[std::size_t(s) * std::size_t(FCols) + std::size_t(c)] = rule;
}

TReportRule TReportTable::VRule(std::int32_t c, std::int32_t r) const {
    const std::int32_t s = Slot(r);
    if (c < 0 || c > FCols || s < 0)
        return {};
    return FVRules[std::size_t(s) * std::size_t(FCols + 1) + std::size_t(c)];
}

TReportRule TReportTable::HRule(std::int32_t r, std::int32_t c) const {
    const std::int32_t s = r >= 0 && r <= FRows ? BoundarySlot(r) : -1;
    if (s < 0 || c < 0 || c >= FCols)
        return {};
    return FHRules[std::size_t(s) * std::size_t(FCols) + std::size_t(c)];
}

// A title adds 45 + 25 and a subtitle 32 + 15, so with both the band is 117.
std::int32_t TReportImage::TitleBand() const {
    std::int32_t band = 0;
    if (!Title.empty())
        band += kReportTitleHeight + 25;
    if (!Subtitle.empty())
        band += kReportSubtitleHeight + 15;
    return band;
}

std::int32_t TPageGeometry::ContentWidth() const {
    // Never below 1. With the defaults this is 2100 - 300 = 1800, and ContentHeight is 2970 - 300
    // - 140 = 2530.
    return std::max(PaperWidth - MarginLeft - MarginRight, 1);
}

std::int32_t TPageGeometry::ContentHeight() const {
    return std::max(PaperHeight - MarginTop - MarginBottom - kReportHeaderBand - kReportFooterBand, 1);
}

void TPageDocument::SetPaper(const TPageGeometry& geometry) {
    // The geometry is always stored. A rebuild happens only when it differs from the last built
    // one, and the first call always rebuilds because FBuiltFor starts empty. FBuiltFor is set
    // before the callback runs.
    FGeometry = geometry;
    if (FBuiltFor == geometry)
        return;
    FBuiltFor = geometry;
    if (OnPaperChange)
        OnPaperChange(*this);
}

void TPageDocument::Draw(std::shared_ptr<const TReportImage> image, const TCanvasRect& rect) {
    if (FPages.empty())
        NewPage();
    FPages.back().Images.push_back({rect, std::move(image)});
}

std::vector<TTextRun> SplitMarkedText(std::string_view line) {
    std::vector<TTextRun> runs;
    TTextRise rise = TTextRise::Normal;
    std::string current;
    const auto flush = [&] {
        if (!current.empty())
            runs.push_back({std::move(current), rise});
        current.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Only %u, %d and %b switch the rise. Any other %, or a % at the end, stays as text, and
        // the rise carries on until the next marker. "m%u3%b" gives {"m", Normal} and {"3",
        // Super}.
        if (line[i] == '%' && i + 1 < line.size()) {
            const char m = line[i + 1];
            if (m == 'u' || m == 'd' || m == 'b') {
                flush();
                rise = m == 'u' ? TTextRise::Super : m == 'd' ? TTextRise::Sub : TTextRise::Normal;
                ++i;
                continue;
            }
        }
        current += line[i];
    }
    flush();
    return runs;
}

// Each CR, LF or CR LF ends a line. A break at the end yields a trailing empty line, and empty
// text yields one empty line: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string_view> SplitReportLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// "a\r\nm%u3" becomes "a m3".
std::string PlainReportText(std::string_view text) {
    std::string out;
    bool first = true;
    for (std::string_view line : SplitReportLines(text)) {
        if (!first)
            out += ' ';
        first = false;
        for (const TTextRun& run : SplitMarkedText(line))
            out += run.Text;
    }
    return out;
}

} // namespace kavelto
