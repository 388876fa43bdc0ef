/*
 * Draws laid-out report pages onto any QPainter and drives a QPrinter through a whole job.
 * PrintReport lays the job out once, sets each page's paper, opens the painter and hands every
 * page to one TReportPainter. PaintPage draws the header line, passes each block to PaintTable,
 * PaintText or PaintImage, and then draws the page-number foot. Every position is in the paper's
 * units from its top-left corner and is multiplied by Dpu, which each public Paint call sets
 * before it draws. Brightened background images are cached per byte buffer and strength for as
 * long as the painter lives.
 */
#include "ui/report/ReportPainter.h"

#include "core/common/Rounding.h"
#include "core/display/RecordingCanvas.h"
#include "ui/display/QPainterCanvas.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace kavelto::ui {

namespace {

// Height of the header and foot text, in the same paper units as every coordinate here.
constexpr double kFurnitureFont = 25;
constexpr TColor kFurnitureRule = 0x808080;

// One ruled segment: a vertical line at X from Y1 to Y2, or a horizontal one at Y from X1 to X2.
struct TSegment {
    bool Vertical = false;
    double At = 0;
    double From = 0;
    double To = 0;
    TReportRule Rule;
};

// Returns the wider of two rules; when the widths are equal, a wins, so the first argument decides
// ties.
TReportRule Stronger(const TReportRule& a, const TReportRule& b) {
    return b.Width > a.Width ? b : a;
}

} // namespace

// Maps every byte through a 256-entry table, which gives the same result as the formula on each
// channel. For example, with strength 50 and v = 55: (255 − 55) × 50 / 100 = 100, so 55 becomes
// 155. A strength of 0 turns every value into 255, and out-of-range strengths are clamped first.
QImage BrightenedImage(const QImage& source, int strength) {
    QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int s = std::clamp(strength, 0, 100);
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[std::size_t(v)] = uchar(255 - int(rnd((255.0 - v) * s / 100.0)));
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        // RGB888 stores three bytes per pixel, so width × 3 covers the pixels of a scan line; any
        // padding at the end of the line is left as it is.
        for (int x = 0; x < image.width() * 3; ++x)
            line[x] = table[line[x]];
    }
    return image;
}

// Dpu is set first because every helper scales by it. The save/restore pair hands the caller's
// painter back with its pen and hints unchanged.
void TReportPainter::PaintPage(QPainter& painter, const TLaidPage& page, const TPageGeometry& geometry,
                               const TReportJob& job, int number, int total, double dotsPerUnit) {
    Dpu = dotsPerUnit;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);

    // Header line: the project on the left, its file on the right, a thin rule below.
    const double left = geometry.MarginLeft;
    // Right edge of the printable area; the file name is right-aligned against it by subtracting
    // its measured width.
    const double right = geometry.PaperWidth - geometry.MarginRight;
    const double top = geometry.MarginTop;
    Text.DrawLine(painter, job.ProjectTitle, kFurnitureFont, false, left, top, Dpu);
    const double fileWidth = Text.LineWidth(job.FileName, kFurnitureFont, false);
    Text.DrawLine(painter, job.FileName, kFurnitureFont, false, right - fileWidth, top, Dpu);
    // A pen Dpu device pixels wide, which is one paper unit.
    QPen rule(ToQColor(kFurnitureRule), Dpu);
    painter.setPen(rule);
    // The rule sits 1.4 font heights below the margin, so it clears the text drawn at top.
    const double ruleY = top + kFurnitureFont * 1.4;
    painter.drawLine(QPointF(left * Dpu, ruleY * Dpu), QPointF(right * Dpu, ruleY * Dpu));
    painter.setPen(Qt::black);

    const double originX = geometry.MarginLeft;
    // Block offsets are relative to this point, which lies below the header band reserved under
    // the top margin.
    const double originY = geometry.MarginTop + kReportHeaderBand;
    // A block of any other kind in the variant is skipped.
    for (const TLaidBlock& block : page.Blocks) {
        if (const auto* t = std::get_if<TLaidTable>(&block))
            PaintTable(painter, *t, originX, originY);
        else if (const auto* text = std::get_if<TLaidText>(&block))
            PaintText(painter, *text, originX, originY);
        else if (const auto* image = std::get_if<TLaidImage>(&block))
            PaintImage(painter, *image, originX, originY);
    }

    // Page number at the foot.
    const std::string foot = "- " + std::to_string(number) + " / " + std::to_string(total) + " -";
    const double footWidth = Text.LineWidth(foot, kFurnitureFont, false);
    // The foot text starts 1.2 font heights above the bottom margin.
    const double footTop = geometry.PaperHeight - geometry.MarginBottom - kFurnitureFont * 1.2;
    painter.setPen(Qt::black);
    // Centred on the whole paper width, not on the space between the margins.
    Text.DrawLine(painter, foot, kFurnitureFont, false, (geometry.PaperWidth - footWidth) / 2, footTop, Dpu);
    painter.restore();
}

// Draws a 40-unit note centred across the paper, a third of the way down. It does not save the
// painter, so the pen stays black afterwards.
void TReportPainter::PaintNothingToPrint(QPainter& painter, const TPageGeometry& geometry,
                                         double dotsPerUnit) {
    Dpu = dotsPerUnit;
    const std::string note = "印刷するページがありません。";
    const double w = Text.LineWidth(note, 40, false);
    painter.setPen(Qt::black);
    Text.DrawLine(painter, note, 40, false, (geometry.PaperWidth - w) / 2, geometry.PaperHeight / 3.0, Dpu);
}

void TReportPainter::PaintText(QPainter& painter, const TLaidText& text, double originX, double originY) {
    painter.setPen(Qt::black);
    // The text is first fitted to the block width, then drawn inside the block's box with its
    // alignment.
    const TFittedText fitted = Text.Fit(text.Text, text.FontHeight, text.Bold, text.Width);
    Text.Draw(painter, fitted, text.Bold, text.Align, originX + text.Left, originY + text.Top, text.Width,
              text.Height, Dpu);
}

void TReportPainter::PaintTable(QPainter& painter, const TLaidTable& slice, double originX, double originY) {
    const std::vector<TLaidRow>& rows = slice.Rows;
    if (rows.empty())
        return;
    // The rows of a lazy table on this page are made now and dropped with the page.
    std::optional<TReportTable> made;
    // Only the body rows this page shows are built. Head rows are skipped in the min/max. For
    // example, head rows 0–1 plus body rows 40–59 give Slice(40, 20).
    if (slice.Table->IsLazy()) {
        std::int32_t first = slice.Table->RowCount();
        std::int32_t last = -1;
        for (const TLaidRow& row : rows) {
            if (row.Row < slice.Table->HeadRows())
                continue;
            first = std::min(first, row.Row);
            last = std::max(last, row.Row);
        }
        made = slice.Table->Slice(first, last - first + 1);
    }
    const TReportTable& t = made ? *made : *slice.Table;
    const double s = slice.Scale;
    const double x0 = originX + slice.Left;
    const double y0 = originY + slice.Top;
    std::unordered_map<std::int32_t, std::size_t> slotOf;
    for (std::size_t i = 0; i < rows.size(); ++i)
        slotOf[rows[i].Row] = i;
    // Whether slot i continues the rows of slot i - 1 without a gap in the table.
    const auto follows = [&](std::size_t i) { return i > 0 && rows[i].Row == rows[i - 1].Row + 1; };

    // Cells: background, then text, each merged cell once over the rows it has on this page.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int32_t r = rows[i].Row;
        for (std::int32_t c = 0; c < t.ColCount(); ++c) {
            const TCellRange m = t.MergeOf(c, r);
            // A merged cell is handled only at its leftmost column, so it is painted once.
            if (c != m.Left)
                continue;
            // If the slot before is not the previous table row (the first slot, or the first after
            // the repeated header), a merge that began earlier is drawn starting from this slot.
            if (r != m.Top && follows(i))
                continue; // drawn with the slot where the merged cell starts on this page
            // Extends over the following slots while they are consecutive rows inside the merge.
            // For example, a merge of rows 5–7 on a page showing rows 6, 7 and 8 is drawn from row
            // 6 to the bottom of row 7.
            std::size_t last = i;
            while (last + 1 < rows.size() && follows(last + 1) && rows[last + 1].Row <= m.Bottom)
                ++last;
            const double cx = x0 + slice.ColLeft[std::size_t(m.Left)];
            // ColLeft holds ColCount + 1 edges, so a merge spanning columns Left..Right ends at
            // edge Right + 1.
            const double cw = slice.ColLeft[std::size_t(m.Right) + 1] - slice.ColLeft[std::size_t(m.Left)];
            const double cy = y0 + rows[i].Top;
            const double ch = rows[last].Top + rows[last].Height - rows[i].Top;
            // Background, text and font come from the merge's top-left cell.
            const TReportCell& cell = t.Cell(m.Left, m.Top);
            if (cell.Background)
                painter.fillRect(QRectF(cx * Dpu, cy * Dpu, cw * Dpu, ch * Dpu), ToQColor(*cell.Background));
            if (cell.Text.empty())
                continue;
            // A positive cell height overrides the table's height. Font and padding are both
            // multiplied by the slice's scale.
            const double font = (cell.FontHeight > 0 ? cell.FontHeight : t.FontHeight) * s;
            const double padX = kCellPadX * s;
            const double padY = kCellPadY * s;
            // The height given to Fit is kept at least 1 even when padding exceeds the row.
            const TFittedText fitted =
                Text.Fit(cell.Text, font, cell.Bold, cw - 2 * padX, std::max(ch - 2 * padY, 1.0));
            painter.setPen(Qt::black);
            Text.Draw(painter, fitted, cell.Bold, cell.Align, cx + padX, cy + padY, cw - 2 * padX,
                      ch - 2 * padY, Dpu);
        }
    }

    // Ruled lines, none inside a merged cell. Where a page cuts the table, its frame closes it.
    std::vector<TSegment> segments;
    // Zero-width rules are dropped. A segment that continues the previous one (same direction,
    // position and rule, touching within 1e-6) lengthens it instead, so a column edge running down
    // many rows becomes a single stroke.
    const auto add = [&](bool vertical, double at, double from, double to, const TReportRule& rule) {
        if (rule.Width <= 0)
            return;
        if (!segments.empty()) {
            TSegment& last = segments.back();
            if (last.Vertical == vertical && last.At == at && last.Rule == rule &&
                std::abs(last.To - from) < 1e-6) {
                last.To = to;
                return;
            }
        }
        segments.push_back({vertical, at, from, to, rule});
    };
    // Goes up to ColCount inclusive: one vertical line per column edge. Each column's pieces are
    // added row after row so add can join them.
    for (std::int32_t c = 0; c <= t.ColCount(); ++c) {
        const double x = x0 + slice.ColLeft[std::size_t(c)];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t r = rows[i].Row;
            // Interior edges between two columns of the same merge are not drawn; the outer edges
            // 0 and ColCount are always considered.
            if (c > 0 && c < t.ColCount() && t.SameMerge(c - 1, r, c, r))
                continue;
            add(true, x, y0 + rows[i].Top, y0 + rows[i].Top + rows[i].Height, t.VRule(c, r));
        }
    }
    // rows.size() + 1 horizontal lines: the top of each slot plus the bottom of the last one.
    for (std::size_t i = 0; i <= rows.size(); ++i) {
        const double y = i < rows.size() ? y0 + rows[i].Top : y0 + rows.back().Top + rows.back().Height;
        for (std::int32_t c = 0; c < t.ColCount(); ++c) {
            TReportRule rule;
            if (i == 0) {
                const std::int32_t r = rows[0].Row;
                // When the page starts inside the table, the table's top frame rule HRule(0)
                // closes it unless the row's own top rule is wider.
                rule = r == 0 ? t.HRule(0, c) : Stronger(t.HRule(r, c), t.HRule(0, c));
            } else if (i == rows.size()) {
                const std::int32_t r = rows.back().Row;
                // Likewise at the bottom, the frame rule HRule(RowCount) closes a table that
                // continues on the next page.
                rule = r + 1 == t.RowCount() ? t.HRule(t.RowCount(), c)
                                             : Stronger(t.HRule(r + 1, c), t.HRule(t.RowCount(), c));
            } else if (follows(i)) {
                const std::int32_t r = rows[i].Row;
                // No line runs across a merge that covers both rows.
                if (t.SameMerge(c, r - 1, c, r))
                    continue;
                rule = t.HRule(r, c);
            } else {
                // The first body row on a page under the repeated header.
                rule = Stronger(t.HRule(rows[i].Row, c), t.HRule(std::clamp(t.FixedRow, 0, t.RowCount()), c));
            }
            add(false, y, x0 + slice.ColLeft[std::size_t(c)], x0 + slice.ColLeft[std::size_t(c) + 1], rule);
        }
    }
    // Drawing narrower rules first lets wider ones cover them where they cross. The sort is
    // stable, so equal widths keep their joined order.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TSegment& a, const TSegment& b) { return a.Rule.Width < b.Rule.Width; });
    for (const TSegment& seg : segments) {
        QPen pen(ToQColor(seg.Rule.Color), seg.Rule.Width * Dpu);
        // Square caps extend each end by half the pen width, so lines meeting at a corner close
        // it.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        if (seg.Vertical)
            painter.drawLine(QPointF(seg.At * Dpu, seg.From * Dpu), QPointF(seg.At * Dpu, seg.To * Dpu));
        else
            painter.drawLine(QPointF(seg.From * Dpu, seg.At * Dpu), QPointF(seg.To * Dpu, seg.At * Dpu));
    }
    painter.setPen(Qt::black);
}

// The key holds the shared_ptr itself, so two buffers with equal bytes but different owners are
// cached apart. A missing or undecodable bitmap is cached as a null image and is not decoded
// again; callers test isNull. std::map nodes do not move, so the returned reference stays valid as
// entries are added.
const QImage& TReportPainter::Background(const TReportBackground& background) {
    const auto key = std::make_pair(background.Bmp, background.Strength);
    auto it = FBackgrounds.find(key);
    if (it == FBackgrounds.end()) {
        QImage source;
        if (background.Bmp)
            source = QImage::fromData(background.Bmp->data(), int(background.Bmp->size()), "BMP");
        it = FBackgrounds
                 .emplace(key, source.isNull() ? QImage() : BrightenedImage(source, background.Strength))
                 .first;
    }
    return it->second;
}

// Centres the title, and the subtitle under it, across the block. The rest of the block height
// holds the figure, scaled to fit, centred horizontally and aligned to the top.
void TReportPainter::PaintImage(QPainter& painter, const TLaidImage& laid, double originX, double originY) {
    const TReportImage& image = *laid.Image;
    const double left = originX + laid.Left;
    double top = originY + laid.Top;
    painter.setPen(Qt::black);
    if (!image.Title.empty()) {
        const double w = Text.LineWidth(image.Title, kReportTitleHeight, true);
        Text.DrawLine(painter, image.Title, kReportTitleHeight, true, left + (laid.Width - w) / 2, top, Dpu);
    }
    if (!image.Subtitle.empty()) {
        const double y = top + (image.Title.empty() ? 0 : kReportTitleHeight + 25);
        const double w = Text.LineWidth(image.Subtitle, kReportSubtitleHeight, false);
        Text.DrawLine(painter, image.Subtitle, kReportSubtitleHeight, false, left + (laid.Width - w) / 2, y,
                      Dpu);
    }
    top += image.TitleBand();
    const double availH = laid.Height - image.TitleBand();
    // Width and height are at least 1, so the divisions below stay finite.
    const double iw = std::max(image.Width, 1);
    const double ih = std::max(image.Height, 1);
    // For example, a 1800 × 1200 space and a 3600 × 2000 figure give min(0.5, 0.6) = 0.5, so the
    // figure is drawn 1800 × 1000 and ix = left.
    const double scale = std::min(laid.Width / iw, availH / ih);
    // The negated test also catches NaN, and a title band taller than the block, which leaves
    // availH at zero or below.
    if (!(scale > 0))
        return;
    const double ix = left + (laid.Width - iw * scale) / 2;

    painter.save();
    painter.translate(ix * Dpu, top * Dpu);
    // From here on, coordinates are the figure's own units, and the clip keeps drawing inside its
    // width × height.
    painter.scale(scale * Dpu, scale * Dpu);
    painter.setClipRect(QRectF(0, 0, iw, ih));
    if (image.Boxed)
        painter.fillRect(QRectF(0, 0, iw, ih), Qt::white);
    if (image.Background) {
        const QImage& bg = Background(*image.Background);
        if (!bg.isNull()) {
            const TCanvasRect& d = image.Background->Dest;
            const TCanvasRect& src = image.Background->Src;
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top), bg,
                              QRectF(src.Left, src.Top, src.Right - src.Left, src.Bottom - src.Top));
        }
    }
    // The plan's hatches and thin lines are sized on paper, not in printer dots.
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
    QPainterCanvas canvas(painter);
    // Thin lines are one figure unit wide, so they scale with the figure on paper.
    canvas.SetThinLineWidth(1);
    // A paint callback takes precedence over the recorded drawing.
    if (image.Paint)
        image.Paint(canvas);
    else
        image.Drawing.Replay(canvas);
    if (image.Boxed) {
        QPen frame(Qt::black, 2);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // The 2-unit frame is inset by 1 so that its whole stroke falls inside the clip rectangle.
        painter.drawRect(QRectF(1, 1, iw - 2, ih - 2));
    }
    painter.restore();
}

int PrintReport(TReportJob& job, QPrinter& printer, const std::function<void(int)>& pageCount) {
    // Full-page mode puts the painter's origin at the paper corner, which is where the geometry's
    // margins are measured from.
    printer.setFullPage(true);
    const QPageLayout paper = printer.pageLayout();
    const TPageGeometry geometry = GeometryOf(paper);
    const TReportText text;
    const std::vector<TLaidPage> pages = LayoutJob(job, geometry, text);
    const int total = int(pages.size());
    if (pageCount)
        pageCount(total);
    // A plan sheet on a paper of its own: the printer takes it for the pages that follow.
    const auto paperOf = [&](const TLaidPage& page) {
        // A page marked for figure paper gets the job's figure paper only when the job has one;
        // otherwise it uses the chosen paper.
        return page.FigurePaper && job.FigurePaper ? *job.FigurePaper : paper;
    };
    if (!pages.empty())
        printer.setPageLayout(paperOf(pages.front()));
    QPainter painter(&printer);
    if (!painter.isActive())
        return kPrinterNotOpened;
    // Resolution is in dots per inch and an inch is 254 tenths of a millimetre; 600 dpi gives
    // about 2.36 dots per unit.
    const double dpu = printer.resolution() / 254.0;
    TReportPainter paint(text);
    // An empty job still prints one page with the note, but returns 0.
    if (pages.empty()) {
        paint.PaintNothingToPrint(painter, geometry, dpu);
        return 0;
    }
    for (int i = 0; i < total; ++i) {
        const TLaidPage& page = pages[std::size_t(i)];
        if (i > 0) {
            // The paper changes only where pages switch between figure paper and ordinary paper,
            // and before newPage so that the new page gets it.
            if (page.FigurePaper != pages[std::size_t(i) - 1].FigurePaper)
                printer.setPageLayout(paperOf(page));
            printer.newPage();
        }
        paint.PaintPage(painter, page, PageGeometry(job, page, geometry), job, i + 1, total, dpu);
    }
    return total;
}

} // namespace kavelto::ui
