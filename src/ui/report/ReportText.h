#pragma once

// Text on printed reports: measuring, fitting into cells and drawing, with
// the markers for raised and lowered text. Lengths are tenths of a
// millimetre; measuring is done once at a large reference size and scaled,
// so that a layout comes out the same on the screen, the printer and PDF.

#include "core/output/ReportDocument.h"

#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

namespace kavelto::ui {

// The face of the reports: the gothic of the program's windows and plans.
inline constexpr const char* kReportFontName = "ＭＳ ゴシック";
// Distance of two lines of a cell, as a multiple of the font height.
inline constexpr double kReportLineSpacing = 1.15;
// Room between a cell's text and its lines.
inline constexpr double kCellPadX = 6;
inline constexpr double kCellPadY = 4;

// Lines of a cell text as they will print at a font height.
struct TFittedText {
    double FontHeight = 0;
    std::vector<std::string> Lines; // may hold markers
    double Height() const { return double(Lines.size()) * FontHeight * kReportLineSpacing; }
};

class TReportText {
public:
    TReportText();

    // Width of one line (markers allowed) at a font height.
    double LineWidth(std::string_view line, double height, bool bold) const;

    // A cell text fitted to a width: lines broken at CR LF and, where a line
    // is wider than the cell, at a blank or else between characters. With a
    // fixed height the font shrinks until the lines fit it as well, so that
    // nothing is cut off.
    TFittedText Fit(std::string_view text, double height, bool bold, double width,
                    double fixedHeight = -1) const;

    // Draws fitted text into a box (units), each line aligned as asked, the
    // block of lines centred vertically. dotsPerUnit turns units into the
    // painter's coordinates.
    void Draw(QPainter& painter, const TFittedText& text, bool bold, TReportAlign align, double left,
              double top, double width, double height, double dotsPerUnit) const;

    // A single line of plain or marked text with its top-left at (left, top).
    void DrawLine(QPainter& painter, std::string_view line, double height, bool bold, double left, double top,
                  double dotsPerUnit) const;

private:
    const QFontMetricsF& Metrics(bool bold) const { return bold ? FBoldMetrics : FMetrics; }
    std::vector<std::string> Wrap(std::string_view line, double height, bool bold, double width) const;
    const QFont& DeviceFont(double pixels, bool bold) const;

    QFont FReference;
    QFont FBoldReference;
    QFontMetricsF FMetrics;
    QFontMetricsF FBoldMetrics;
    double FAscent = 0.88; // of the font height
    mutable std::map<std::pair<int, bool>, QFont> FDeviceFonts;
};

} // namespace kavelto::ui
