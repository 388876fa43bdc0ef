#pragma once

// The printed report as plain data: what the engineer gets on paper, built by
// the report builders without any knowledge of printers, fonts or pages.
//
// Two kinds of document exist:
//   - a list document: tables, images, page breaks and vertical spaces in the
//     order they are printed; the report engine breaks them into pages;
//   - a page document: pages the program lays out itself, each holding images
//     at given rectangles (the plan figures); it is rebuilt whenever the paper
//     changes, since the figures are fitted to the paper.
//
// Every length on paper (widths, heights, font heights, line widths) is in
// tenths of a millimetre. Cell texts may break lines with CR LF and carry the
// markers "%u" (superscript), "%d" (subscript) and "%b" (back to normal): the
// header "土量\r\nＶ(m%u3%b)" prints m³ on its second line.

#include "core/common/Canvas.h"
#include "core/display/RecordingCanvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kavelto {

// Sizes the report builders and the engine agree on (tenths of a millimetre).
inline constexpr std::int32_t kReportFontHeight = 25;     // cell text unless a cell says otherwise
inline constexpr std::int32_t kReportTitleHeight = 45;    // a report's title
inline constexpr std::int32_t kReportSubtitleHeight = 32; // a following table's subtitle
inline constexpr std::int32_t kReportHeaderBand = 70;     // page header line (project, file)
inline constexpr std::int32_t kReportFooterBand = 70;     // page number "- n / N -"

enum class TReportAlign { Left, Center, Right };

struct TReportCell {
    std::string Text; // UTF-8
    TReportAlign Align = TReportAlign::Left;
    std::optional<TColor> Background;
    std::int32_t FontHeight = 0; // 0: the table's FontHeight
    bool Bold = false;
};

// One ruled line along a cell boundary; width 0 is no line.
struct TReportRule {
    TColor Color = clBlack;
    std::int32_t Width = 0;
    friend bool operator==(const TReportRule&, const TReportRule&) = default;
};

// A rectangle of cells, both corners inclusive.
struct TCellRange {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    bool Contains(std::int32_t c, std::int32_t r) const {
        return c >= Left && c <= Right && r >= Top && r <= Bottom;
    }
    friend bool operator==(const TCellRange&, const TCellRange&) = default;
};

// The rows a table holds when it is made a slice at a time: its first Head rows (the
// header) and Count rows from First.
struct TRowWindow {
    std::int32_t Head = 0;
    std::int32_t First = 0;
    std::int32_t Count = 0;
};

// A table of the list document. The first FixedRow rows are its header: they
// print again above the rest of the table on every following page.
//
// A list as long as the site (a row per mesh) is not kept whole: it is a lazy
// table that holds only its header and makes the slices of rows the layout
// and the printer ask for, one page at a time, with the same code that makes
// the header. Reading or writing a row the table does not hold reads empty
// and changes nothing, so a builder writes every row it has and skips the
// rest by HeldRows.
class TReportTable {
public:
    using TFill = std::function<void(TReportTable&)>;

    TReportTable(std::int32_t cols, std::int32_t rows);
    TReportTable(std::int32_t cols, std::int32_t rows, const TRowWindow& window);
    // A table of `rows` rows of which the first `head` are always held; fill writes
    // whatever the table holds (header, widths, titles and the rows of a slice).
    static TReportTable Lazy(std::int32_t cols, std::int32_t rows, std::int32_t head, TFill fill);

    bool IsLazy() const { return FFill != nullptr; }
    // The table holding the header and rows first .. first + count - 1 (a lazy
    // table makes them; a whole one is copied).
    TReportTable Slice(std::int32_t first, std::int32_t count) const;
    // Every row at once: for small tables and for reading a report back.
    TReportTable Whole() const;

    bool Holds(std::int32_t r) const { return Slot(r) >= 0; }
    // The rows held in every slice (the whole of a table that is not lazy).
    std::int32_t HeadRows() const { return FWindow.Head; }
    // The part of rows from .. to - 1 the table holds beyond its header, as
    // [first, end): the body rows a builder fills.
    std::pair<std::int32_t, std::int32_t> HeldRows(std::int32_t from, std::int32_t to) const;

    // Printed above the table: a title heads a report, a subtitle a table
    // that follows another one of the same report (a table may have both).
    std::string Title;
    std::string Subtitle;
    std::int32_t FixedRow = 0;
    // A table wider than the paper is shrunk as a whole (texts with it) to
    // fit, rather than running off the page.
    bool AutoWidth = true;
    std::int32_t FontHeight = kReportFontHeight;

    std::int32_t ColCount() const { return FCols; }
    std::int32_t RowCount() const { return FRows; }

    void SetColWidth(std::int32_t c, std::int32_t width);
    std::int32_t ColWidth(std::int32_t c) const;
    std::int32_t TotalWidth() const;
    // A positive height is the least the row takes (it grows to fit its
    // texts); a negative one is fixed (its texts shrink to fit instead).
    void SetRowHeight(std::int32_t r, std::int32_t height);
    // Rows first..last (inclusive), the held ones.
    void SetRowHeights(std::int32_t first, std::int32_t last, std::int32_t height);
    std::int32_t RowHeight(std::int32_t r) const;

    // A cell outside the table reads as empty, and writing it changes
    // nothing in the table.
    TReportCell& Cell(std::int32_t c, std::int32_t r);
    const TReportCell& Cell(std::int32_t c, std::int32_t r) const;
    // Shorthands for the usual writes.
    void SetText(std::int32_t c, std::int32_t r, std::string text, TReportAlign align = TReportAlign::Left,
                 bool bold = false);
    void SetBackground(std::int32_t c, std::int32_t r, TColor color);
    void SetFontHeight(std::int32_t c, std::int32_t r, std::int32_t height);

    // Merges a rectangle of cells into one, printed with the text and looks
    // of its top-left cell; no line is ruled inside it. The rectangle is cut
    // to the table; one that overlaps an earlier merge replaces it.
    void JointCells(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2);
    // The merged rectangle holding a cell, or the cell alone.
    TCellRange MergeOf(std::int32_t c, std::int32_t r) const;
    bool SameMerge(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) const;
    const std::vector<TCellRange>& Merges() const { return FMerges; }

    // Ruled lines with the current LineColor and LineWidth. VerticalLine
    // rules the boundary on the left of column c (c = ColCount: the right
    // edge) over rows r1..r2; HorizontalLine the boundary above row r
    // (r = RowCount: the bottom edge) over columns c1..c2. Off removes them.
    TColor LineColor = clBlack;
    std::int32_t LineWidth = 1;
    void VerticalLine(std::int32_t c, std::int32_t r1, std::int32_t r2, bool on = true);
    void HorizontalLine(std::int32_t r, std::int32_t c1, std::int32_t c2, bool on = true);
    TReportRule VRule(std::int32_t c, std::int32_t r) const;
    TReportRule HRule(std::int32_t r, std::int32_t c) const;

private:
    bool Inside(std::int32_t c, std::int32_t r) const { return c >= 0 && c < FCols && Holds(r); }
    // Storage row of a table row, -1 when not held.
    std::int32_t Slot(std::int32_t r) const;
    // Storage of the boundary above row r (r = FRows: the bottom edge), -1 when not held.
    std::int32_t BoundarySlot(std::int32_t r) const;
    std::size_t CellIndex(std::int32_t c, std::int32_t r) const {
        return std::size_t(Slot(r)) * std::size_t(FCols) + std::size_t(c);
    }
    // Calls f(r) for every held row of r1..r2 (inclusive).
    template <typename F>
    void ForHeldRows(std::int32_t r1, std::int32_t r2, F f) const;

    std::int32_t FCols;
    std::int32_t FRows;
    TRowWindow FWindow;
    std::int32_t FSlots = 0;
    std::shared_ptr<const TFill> FFill;
    std::vector<std::int32_t> FColWidths;
    std::vector<std::int32_t> FRowHeights;
    std::vector<TReportCell> FCells;
    std::vector<TCellRange> FMerges;
    std::vector<std::int32_t> FMergeOf; // per cell: index into FMerges, -1 for none
    std::vector<TReportRule> FVRules;   // (FCols + 1) per row
    std::vector<TReportRule> FHRules;   // FCols per boundary, FRows + 1 boundaries
    TReportCell FScratch;
};

// The background image under a figure: the part Src (image pixels) of a BMP
// stretched onto Dest (the image item's units), brightened by Strength
// (100 as it is, 0 white).
struct TReportBackground {
    std::shared_ptr<const std::vector<std::uint8_t>> Bmp;
    TCanvasRect Dest;
    TCanvasRect Src;
    std::int32_t Strength = 100;
};

// An image of the given size, its drawing recorded in the image's own units
// (tenths of a millimetre, origin top-left), with its title above it.
struct TReportImage {
    std::string Title;
    std::string Subtitle;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::optional<TReportBackground> Background;
    TRecordingCanvas Drawing;
    // Drawn when printed instead of the recording: a plan of a large site is
    // drawn straight onto the page rather than kept.
    std::function<void(TCanvas&)> Paint;
    // The drawing's white ground and a thin frame round it (the legend box).
    bool Boxed = false;

    // The band above the image its title and subtitle take.
    std::int32_t TitleBand() const;
};

struct TReportNewPage {};
struct TReportSpacer {
    std::int32_t Height = 0;
};

using TReportItem = std::variant<TReportTable, TReportImage, TReportNewPage, TReportSpacer>;

class TListDocument {
public:
    void AllPageClear() { FItems.clear(); }
    // Appends an item; the reference stays valid until the next AddItem.
    template <typename T>
    T& AddItem(T item) {
        FItems.emplace_back(std::move(item));
        return std::get<T>(FItems.back());
    }
    TReportTable& AddTable(std::int32_t cols, std::int32_t rows) { return AddItem(TReportTable(cols, rows)); }
    void AddNewPage() { AddItem(TReportNewPage{}); }
    void AddSpacer(std::int32_t height) { AddItem(TReportSpacer{height}); }

    const std::vector<TReportItem>& Items() const { return FItems; }

private:
    std::vector<TReportItem> FItems;
};

// Paper size and margins of a page document, tenths of a millimetre. The
// program draws in the content area: the paper less the margins less the
// engine's header line and page number.
struct TPageGeometry {
    std::int32_t PaperWidth = 2100;
    std::int32_t PaperHeight = 2970;
    std::int32_t MarginLeft = 150;
    std::int32_t MarginTop = 150;
    std::int32_t MarginRight = 150;
    std::int32_t MarginBottom = 150;

    std::int32_t ContentWidth() const;
    std::int32_t ContentHeight() const;
    friend bool operator==(const TPageGeometry&, const TPageGeometry&) = default;
};

// An image drawn into a rectangle of the content area: its title in the band
// at the top, the image below.
struct TPlacedImage {
    TCanvasRect Rect;
    std::shared_ptr<const TReportImage> Image;
};

struct TReportPage {
    std::vector<TPlacedImage> Images;
};

class TPageDocument {
public:
    std::string DocumentName;
    // Builds the pages for the current paper; called by the engine before
    // the first showing and after every change of paper.
    std::function<void(TPageDocument&)> OnPaperChange;

    void SetGeometry(const TPageGeometry& geometry) { FGeometry = geometry; }
    // Sets the paper and, when it differs from the paper the pages were last
    // built for (or they never were), rebuilds them through OnPaperChange.
    void SetPaper(const TPageGeometry& geometry);
    const TPageGeometry& Geometry() const { return FGeometry; }
    std::int32_t PaperWidth() const { return FGeometry.PaperWidth; }
    std::int32_t PaperHeight() const { return FGeometry.PaperHeight; }
    // The area the program draws in.
    std::int32_t DrawWidth() const { return FGeometry.ContentWidth(); }
    std::int32_t DrawHeight() const { return FGeometry.ContentHeight(); }

    void AllPageClear() { FPages.clear(); }
    void NewPage() { FPages.emplace_back(); }
    // Draws an image into a rectangle of the current page (a first page is
    // started when there is none).
    void Draw(std::shared_ptr<const TReportImage> image, const TCanvasRect& rect);
    // The document is complete.
    void ViewEnd() {}

    const std::vector<TReportPage>& Pages() const { return FPages; }

private:
    TPageGeometry FGeometry;
    std::optional<TPageGeometry> FBuiltFor;
    std::vector<TReportPage> FPages;
};

// --- marked text ---------------------------------------------------------------

enum class TTextRise { Normal, Super, Sub };

struct TTextRun {
    std::string Text;
    TTextRise Rise = TTextRise::Normal;
    friend bool operator==(const TTextRun&, const TTextRun&) = default;
};

// One line of cell text in runs of normal, raised and lowered text; the
// markers themselves are dropped. Empty runs are left out.
std::vector<TTextRun> SplitMarkedText(std::string_view line);

// The lines of a cell text: split at CR LF (a lone LF or CR breaks too).
std::vector<std::string_view> SplitReportLines(std::string_view text);

// The text without markers and with line breaks as blanks: what a reader
// finds when searching the printed page.
std::string PlainReportText(std::string_view text);

} // namespace kavelto
