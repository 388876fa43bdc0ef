/*
 * Turns the canvas's drawing calls into SVG elements. Each primitive builds its element from the
 * current pen, brush and font and hands it to Emit, which appends it to the scratch body FBody. A
 * hatched brush also records a <pattern> in FPatterns, keyed by style and colour so each is
 * defined once. WriteDocument writes the header, the recorded patterns in a <defs> block, a
 * background rectangle, then the stored body and the closing tag; Document and SaveToFile both go
 * through it. Patterns are written ahead of the body, so all drawing must be done before the
 * document is written.
 */
#include "core/display/SvgCanvas.h"

#include "core/common/Error.h"
#include "core/common/Text.h"
#include "core/display/PlanLayout.h"
#include "core/document/RasterImage.h"
#include "core/document/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace kavelto {

namespace {

// The baseline of the gothic faces lies at 0.88 of the em below its top.
constexpr double kAscent = 0.88;

// std::to_chars with no format gives the shortest text that reads back as the same double, and 32
// bytes hold any such text.
std::string Num(double v) {
    char buf[32];
    // Shortest text that reads back as the same value; pixel values stay short.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// TColor keeps red in the low byte, so the bytes are taken from low to high: 0x3030C0 becomes
// "#c03030".
std::string Hex(TColor c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const unsigned rgb[3] = {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu};
    std::string s = "#";
    for (unsigned v : rgb) {
        s += kDigits[v >> 4];
        s += kDigits[v & 0xF];
    }
    return s;
}

std::string Escape(std::string_view raw) {
    // A stray byte from a damaged record would make the whole file unreadable.
    const std::string valid = ToValidUtf8(raw);
    const std::string_view text = valid;
    std::string out;
    out.reserve(text.size());
    // Works byte by byte: UTF-8 lead and continuation bytes are 0x80 or above, so they match no
    // case and pass through unchanged.
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Control characters are not allowed in XML 1.0 text.
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n')
                out += ' ';
            else
                out += ch;
        }
    }
    return out;
}

// Standard Base64 with '=' padding. Each full group of three bytes gives four characters, and a
// tail of one or two bytes is padded to four. For example, the single byte 0x4D gives "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, so a vector of fewer than two bytes does
    // not wrap the unsigned subtraction.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v =
            (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // After the loop, zero, one or two bytes remain. Zero adds nothing.
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// The centre of pixel v: thin lines through a pixel column stay crisp.
std::string Centre(std::int32_t v) {
    return Num(v + 0.5);
}

// Space-separated "x,y" pairs at pixel centres: (2,5) and (3,5) give "2.5,5.5 3.5,5.5".
std::string PointList(std::span<const TCanvasPoint> points) {
    std::string s;
    for (const TCanvasPoint& p : points) {
        if (!s.empty())
            s += ' ';
        s += Centre(p.X) + "," + Centre(p.Y);
    }
    return s;
}

// Hatch lines of one style in an 8-pixel tile.
std::string HatchLines(TBrushStyle style) {
    // The diagonal styles add short stubs past opposite corners of the tile, so the lines join the
    // next tile without gaps. Horizontal and vertical lines sit at 4.5, a pixel centre. Any style
    // not listed gets both diagonals.
    switch (style) {
    case TBrushStyle::Horizontal:
        return "M0 4.5H8";
    case TBrushStyle::Vertical:
        return "M4.5 0V8";
    case TBrushStyle::FDiagonal:
        return "M0 0L8 8M-1 7L1 9M7 -1L9 1";
    case TBrushStyle::BDiagonal:
        return "M0 8L8 0M-1 1L1 -1M7 9L9 7";
    case TBrushStyle::Cross:
        return "M0 4.5H8M4.5 0V8";
    default:
        return "M0 0L8 8M-1 7L1 9M7 -1L9 1M0 8L8 0M-1 1L1 -1M7 9L9 7"; // DiagCross
    }
}

} // namespace

TSvgCanvas::TSvgCanvas(std::int32_t width, std::int32_t height, TColor background)
    : FWidth(width), FHeight(height), FBackground(background) {}

// A width below 1 is drawn as 1. Round caps and joins are added only above 1. The dash lengths are
// fixed user units and do not scale with the width.
std::string TSvgCanvas::StrokeAttributes() const {
    const TCanvasPen& pen = Pen();
    if (pen.Style == TPenStyle::Clear)
        return " stroke=\"none\"";
    const std::int32_t width = std::max(1, pen.Width);
    std::string s = " stroke=\"" + Hex(pen.Color) + "\" stroke-width=\"" + Num(width) + "\"";
    if (width > 1)
        s += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    switch (pen.Style) {
    case TPenStyle::Dash:
        s += " stroke-dasharray=\"6 2\"";
        break;
    case TPenStyle::Dot:
        s += " stroke-dasharray=\"1 1\"";
        break;
    case TPenStyle::DashDot:
        s += " stroke-dasharray=\"6 2 1 2\"";
        break;
    case TPenStyle::DashDotDot:
        s += " stroke-dasharray=\"6 2 1 2 1 2\"";
        break;
    default:
        break;
    }
    return s;
}

// Not const: a hatched brush records its pattern here. The id joins the style's number and the
// colour without '#', as in "hatch<n>-c03030", so repeated use of one brush reuses one pattern.
std::string TSvgCanvas::FillAttributes() {
    const TCanvasBrush& brush = Brush();
    switch (brush.Style) {
    case TBrushStyle::Solid:
        return " fill=\"" + Hex(brush.Color) + "\"";
    case TBrushStyle::Clear:
        return " fill=\"none\"";
    default:
        break;
    }
    const std::string id = "hatch" + std::to_string(int(brush.Style)) + "-" + Hex(brush.Color).substr(1);
    if (!FPatterns.contains(id)) {
        FPatterns[id] = "<pattern id=\"" + id +
                        "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\"><path d=\"" +
                        HatchLines(brush.Style) + "\" stroke=\"" + Hex(brush.Color) +
                        "\" stroke-width=\"1\" fill=\"none\"/></pattern>";
    }
    return " fill=\"url(#" + id + ")\"";
}

void TSvgCanvas::DrawLine(TCanvasPoint from, TCanvasPoint to) {
    // Both ends sit on pixel centres, like the points of polylines and polygons.
    Emit("<line x1=\"" + Centre(from.X) + "\" y1=\"" + Centre(from.Y) + "\" x2=\"" + Centre(to.X) +
         "\" y2=\"" + Centre(to.Y) + "\"" + StrokeAttributes() + "/>\n");
}

void TSvgCanvas::Polyline(std::span<const TCanvasPoint> points) {
    if (points.size() < 2)
        return;
    // fill="none" is written because SVG fills an open polyline in black by default.
    Emit("<polyline points=\"" + PointList(points) + "\" fill=\"none\"" + StrokeAttributes() + "/>\n");
}

void TSvgCanvas::Polygon(std::span<const TCanvasPoint> points) {
    if (points.size() < 2)
        return;
    // FillAttributes is called before the element is emitted, so the pattern it may record is in
    // FPatterns by the time the document is written.
    const std::string fill = FillAttributes();
    Emit("<polygon points=\"" + PointList(points) + "\"" + fill + " fill-rule=\"evenodd\"" +
         StrokeAttributes() + "/>\n");
}

// The box is treated as excluding its right and bottom edges. With x1 = 0 and x2 = 10, cx = 5 and
// rx = 4.5, so the outline runs through the centres of pixels 0 and 9. The radius never drops
// below 0.5.
void TSvgCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const double cx = (double(x1) + x2) / 2;
    const double cy = (double(y1) + y2) / 2;
    const double rx = std::max(0.5, (double(x2) - x1 - 1) / 2);
    const double ry = std::max(0.5, (double(y2) - y1 - 1) / 2);
    const std::string fill = FillAttributes();
    Emit("<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) +
         "\"" + fill + StrokeAttributes() + "/>\n");
}

TCanvasSize TSvgCanvas::TextExtent(std::string_view text) {
    const std::int32_t height = std::max(1, Font().Height);
    // Integer arithmetic: 4 columns at height 15 give a width of 30. A height below 1 counts as 1.
    return {TextColumns(text) * height / 2, height};
}

// Orientation is in tenths of a degree, anticlockwise. SVG rotates clockwise on a y-down page, so
// 900 becomes rotate(-90) about (x, y). A solid brush first paints a box of the estimated extent,
// rotated with the text. y is the text's top; the baseline goes kAscent × height below it.
void TSvgCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    const TCanvasFont& font = Font();
    const std::int32_t height = std::max(1, font.Height);
    std::string transform;
    if (font.Orientation != 0)
        transform =
            " transform=\"rotate(" + Num(-font.Orientation / 10.0) + " " + Num(x) + " " + Num(y) + ")\"";
    if (Brush().Style == TBrushStyle::Solid) {
        const TCanvasSize size = TextExtent(text);
        Emit("<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(size.Width) + "\" height=\"" +
             Num(size.Height) + "\" fill=\"" + Hex(Brush().Color) + "\"" + transform + "/>\n");
    }
    std::string family = "'" + Escape(font.Name) + "', 'MS Gothic', 'IPAGothic', monospace";
    if (font.Name.empty())
        family = "'IPAGothic', monospace";
    // xml:space="preserve" keeps runs of spaces that align columns of text.
    Emit("<text x=\"" + Num(x) + "\" y=\"" + Num(y + kAscent * height) + "\" font-family=\"" + family +
         "\" font-size=\"" + Num(height) + "\" fill=\"" + Hex(font.Color) + "\"" +
         (font.Bold ? " font-weight=\"bold\"" : "") + transform + " xml:space=\"preserve\">" + Escape(text) +
         "</text>\n");
}

void TSvgCanvas::StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                             const TCanvasRect& src) {
    // Draws nothing when the BMP's size cannot be read or either rectangle is empty.
    const auto size = ReadBmpSize(bmp);
    if (!size || dest.Right <= dest.Left || dest.Bottom <= dest.Top || src.Right <= src.Left ||
        src.Bottom <= src.Top)
        return;
    // The nested svg's viewBox picks out the src part of the image at its own pixel size and
    // stretches it over dest; preserveAspectRatio="none" allows unequal scaling. The whole BMP is
    // embedded even when only part of it shows.
    Emit("<svg x=\"" + Num(dest.Left) + "\" y=\"" + Num(dest.Top) + "\" width=\"" +
         Num(double(dest.Right) - dest.Left) + "\" height=\"" + Num(double(dest.Bottom) - dest.Top) +
         "\" viewBox=\"" + Num(src.Left) + " " + Num(src.Top) + " " + Num(double(src.Right) - src.Left) +
         " " + Num(double(src.Bottom) - src.Top) + "\" preserveAspectRatio=\"none\"><image width=\"" +
         Num(size->Width) + "\" height=\"" + Num(size->Height) +
         "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/bmp;base64," + Base64(bmp) +
         "\"/></svg>\n");
}

void TSvgCanvas::Emit(const std::string& element) {
    FBody->Stream(0).Bytes(element.data(), element.size());
}

// The order is fixed: header, <defs>, background, body, closing tag. Patterns appear in the map's
// id order.
void TSvgCanvas::WriteDocument(const TByteWriter::TFlush& sink) const {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                    "width=\"" +
                    Num(FWidth) + "\" height=\"" + Num(FHeight) + "\" viewBox=\"0 0 " + Num(FWidth) + " " +
                    Num(FHeight) + "\">\n";
    if (!FPatterns.empty()) {
        s += "<defs>\n";
        for (const auto& [id, pattern] : FPatterns)
            s += pattern + "\n";
        s += "</defs>\n";
    }
    s += "<rect width=\"100%\" height=\"100%\" fill=\"" + Hex(FBackground) + "\"/>\n";
    auto bytes = [](const std::string& text) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    sink(bytes(s));
    FBody->CopyTo(0, sink);
    sink(bytes("</svg>\n"));
}

// Builds the whole document in memory by appending each chunk from WriteDocument.
std::string TSvgCanvas::Document() const {
    std::string s;
    WriteDocument([&s](std::span<const std::uint8_t> chunk) { s.append(chunk.begin(), chunk.end()); });
    return s;
}

void TSvgCanvas::SaveToFile(const std::string& path) const {
    // The old drawing stays whole when the disk fills up or the program is killed.
    ReplaceFile(path, [this](const TByteWriter::TFlush& sink) { WriteDocument(sink); });
}

} // namespace kavelto
