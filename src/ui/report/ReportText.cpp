/*
 * Measures, wraps, fits and draws report text in tenths of a millimetre. Widths come from an
 * unhinted, unkerned font measured once at a 100-pixel reference size, then scaled by the font
 * height and by the run size of raised or lowered text, so Fit, Wrap and Draw agree on every
 * device. Fit splits a cell text into lines and either shrinks it a little or wraps it with Wrap;
 * for a fixed row it also searches for a smaller height. Draw centres the fitted block and hands
 * each line to DrawLine, which takes a cached device-sized font and still advances by the
 * reference metrics.
 */
#include "ui/report/ReportText.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kavelto::ui {

namespace {

// Measured at this pixel size, without hinting, and scaled: widths then grow
// in proportion to the font height, as they do in PDF and on a printer.
constexpr double kReferencePixels = 100;
// Raised and lowered text: smaller, and off the baseline by these fractions of the height.
constexpr double kRiseSize = 0.6;
constexpr double kSuperShift = 0.36;
constexpr double kSubShift = 0.14;
// The least a cell's font shrinks to keep a line whole before the line is broken instead.
constexpr double kShrinkBeforeWrap = 0.75;

// Hinting and kerning are off so that a text's width is just the sum of its characters' advances:
// Wrap measures one character at a time and must agree with LineWidth measuring whole runs.
QFont ReferenceFont(bool bold) {
    QFont f(QString::fromUtf8(kReportFontName));
    f.setPixelSize(int(kReferencePixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double RunSize(TTextRise rise) {
    return rise == TTextRise::Normal ? 1.0 : kRiseSize;
}

// Length in bytes of the UTF-8 sequence starting with c.
std::size_t Utf8Length(unsigned char c) {
    if (c < 0x80)
        return 1;
    if ((c >> 5) == 0x6)
        return 2;
    if ((c >> 4) == 0xE)
        return 3;
    if ((c >> 3) == 0x1E)
        return 4;
    // An invalid lead byte or a stray continuation byte counts as one byte, so the scan always
    // moves forward.
    return 1;
}

// Gives the marker that puts a continuation line back into the rise in force at the break; plain
// text needs none.
const char* RiseMarker(TTextRise rise) {
    return rise == TTextRise::Super ? "%u" : rise == TTextRise::Sub ? "%d" : "";
}

} // namespace

TReportText::TReportText()
    : FReference(ReferenceFont(false)), FBoldReference(ReferenceFont(true)), FMetrics(FReference),
      FBoldMetrics(FBoldReference) {
    // When the font reports no ascent, the class default fraction stays; otherwise the reference
    // ascent is turned into a fraction of the height.
    if (FMetrics.ascent() > 0)
        FAscent = FMetrics.ascent() / kReferencePixels;
}

double TReportText::LineWidth(std::string_view line, double height, bool bold) const {
    double width = 0;
    for (const TTextRun& run : SplitMarkedText(line)) {
        const QString s = QString::fromUtf8(run.Text.data(), qsizetype(run.Text.size()));
        // The reference advance is scaled: a run advancing 200 px at the reference size and drawn
        // at height 35 takes 70 units, or 42 when raised or lowered.
        width += Metrics(bold).horizontalAdvance(s) * height * RunSize(run.Rise) / kReferencePixels;
    }
    return width;
}

std::vector<std::string> TReportText::Wrap(std::string_view line, double height, bool bold,
                                           double width) const {
    std::vector<std::string> lines;
    std::string current;
    double currentWidth = 0;
    std::size_t lastBlank = std::string::npos; // in current: the byte after a blank
    TTextRise rise = TTextRise::Normal;
    TTextRise riseAtBlank = TTextRise::Normal;
    // Starts a continuation line with the rise marker in force at the break, followed by the
    // carried text. The line is measured again because the carried text has width and may hold
    // markers of its own.
    const auto startLine = [&](std::string rest, TTextRise startRise) {
        current = RiseMarker(startRise) + rest;
        currentWidth = LineWidth(current, height, bold);
        lastBlank = std::string::npos;
    };
    for (std::size_t i = 0; i < line.size();) {
        // Rise markers are copied into the line but add no width; %b returns to plain text.
        if (line[i] == '%' && i + 1 < line.size() &&
            (line[i + 1] == 'u' || line[i + 1] == 'd' || line[i + 1] == 'b')) {
            rise = line[i + 1] == 'u'   ? TTextRise::Super
                   : line[i + 1] == 'd' ? TTextRise::Sub
                                        : TTextRise::Normal;
            current.append(line.substr(i, 2));
            i += 2;
            continue;
        }
        const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
        const std::string_view ch = line.substr(i, n);
        const QString q = QString::fromUtf8(ch.data(), qsizetype(ch.size()));
        const double w = Metrics(bold).horizontalAdvance(q) * height * RunSize(rise) / kReferencePixels;
        // The check needs some width on the line already, so a single character wider than the
        // cell still goes on a line of its own instead of leaving an empty one.
        if (currentWidth + w > width && currentWidth > 0) {
            // With 30 units a character and a width of 130, "ab cde" holds "ab c" (120) when "d"
            // overflows; lastBlank is 3, so "ab" is kept and "c" carries over. A blank just before
            // the overflowing character leaves nothing to carry and takes the other branch.
            if (lastBlank != std::string::npos && lastBlank < current.size()) {
                // Break after the last blank; what followed it starts the next line.
                std::string rest = current.substr(lastBlank);
                std::string head = current.substr(0, lastBlank);
                while (!head.empty() && head.back() == ' ')
                    head.pop_back();
                lines.push_back(std::move(head));
                startLine(std::move(rest), riseAtBlank);
            } else {
                std::string head = current;
                while (!head.empty() && head.back() == ' ')
                    head.pop_back();
                lines.push_back(std::move(head));
                startLine("", rise);
            }
            // A blank at the break is the break itself.
            if (ch == " ") {
                i += n;
                continue;
            }
        }
        current.append(ch);
        currentWidth += w;
        if (ch == " ") {
            lastBlank = current.size();
            riseAtBlank = rise;
        }
        i += n;
    }
    lines.push_back(current);
    return lines;
}

TFittedText TReportText::Fit(std::string_view text, double height, bool bold, double width,
                             double fixedHeight) const {
    const std::vector<std::string_view> source = SplitReportLines(text);
    const auto layout = [&](double h) {
        TFittedText fitted;
        fitted.FontHeight = h;
        for (std::string_view line : source) {
            // A width of zero or less means no limit: every line is kept as written.
            if (width <= 0 || LineWidth(line, h, bold) <= width) {
                fitted.Lines.emplace_back(line);
                continue;
            }
            for (std::string& piece : Wrap(line, h, bold, width))
                fitted.Lines.push_back(std::move(piece));
        }
        return fitted;
    };
    // A line a little too wide for its cell ("メッシュ" over a narrow column) reads better a
    // little smaller than broken in the middle of a word.
    double h = height;
    // The factor is the tightest width-to-line ratio. At height 30, a 120-unit line in a 100-unit
    // cell gives 0.833, so the font becomes 25 and the line fits whole; a ratio below 0.75 keeps
    // the full height and wraps instead.
    if (width > 0) {
        double factor = 1;
        for (std::string_view line : source) {
            const double w = LineWidth(line, height, bold);
            if (w > width)
                factor = std::min(factor, width / w);
        }
        if (factor >= kShrinkBeforeWrap)
            h = height * factor;
    }
    TFittedText fitted = layout(h);
    if (fixedHeight < 0 || fitted.Height() <= fixedHeight)
        return fitted;
    // A fixed row: the largest font at which every line fits, found by halving the interval.
    double lo = h * 0.1;
    double hi = h;
    for (int step = 0; step < 12; ++step) {
        const double mid = (lo + hi) / 2;
        if (layout(mid).Height() <= fixedHeight)
            lo = mid;
        else
            hi = mid;
    }
    return layout(lo);
}

const QFont& TReportText::DeviceFont(double pixels, bool bold) const {
    // The size is rounded to whole pixels, at least 1, so nearby sizes share one cached font. The
    // returned reference stays valid because std::map entries never move.
    const int size = std::max(1, int(std::lround(pixels)));
    auto [it, added] = FDeviceFonts.try_emplace({size, bold});
    if (added) {
        QFont f(QString::fromUtf8(kReportFontName));
        f.setPixelSize(size);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        it->second = f;
    }
    return it->second;
}

void TReportText::DrawLine(QPainter& painter, std::string_view line, double height, bool bold, double left,
                           double top, double dotsPerUnit) const {
    // The baseline comes from the reference ascent rather than the device font, so every run of a
    // line shares it; raised and lowered runs shift by fractions of the full height.
    const double baseline = top + FAscent * height;
    double x = left;
    for (const TTextRun& run : SplitMarkedText(line)) {
        const double size = height * RunSize(run.Rise);
        const double shift = run.Rise == TTextRise::Super ? -kSuperShift * height
                             : run.Rise == TTextRise::Sub ? kSubShift * height
                                                          : 0.0;
        const QString s = QString::fromUtf8(run.Text.data(), qsizetype(run.Text.size()));
        painter.setFont(DeviceFont(size * dotsPerUnit, bold));
        painter.drawText(QPointF(x * dotsPerUnit, (baseline + shift) * dotsPerUnit), s);
        // Advances by reference metrics in units, so the drawn positions match LineWidth whatever
        // the device font itself measures.
        x += Metrics(bold).horizontalAdvance(s) * size / kReferencePixels;
    }
}

void TReportText::Draw(QPainter& painter, const TFittedText& text, bool bold, TReportAlign align, double left,
                       double top, double width, double height, double dotsPerUnit) const {
    const double h = text.FontHeight;
    const double lineHeight = h * kReportLineSpacing;
    // The block is centred in the box and each glyph in its line pitch. Two lines at h 20 take 46
    // units, so in a 60-unit box the first line's top sits 7 + 1.5 below the box top.
    double y = top + (height - text.Height()) / 2 + (lineHeight - h) / 2;
    for (const std::string& line : text.Lines) {
        double x = left;
        if (align != TReportAlign::Left) {
            const double w = LineWidth(line, h, bold);
            x = align == TReportAlign::Center ? left + (width - w) / 2 : left + width - w;
        }
        DrawLine(painter, line, h, bold, x, y, dotsPerUnit);
        y += lineHeight;
    }
}

} // namespace kavelto::ui
