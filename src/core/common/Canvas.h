#pragma once

// TCanvas: the surface the plan is drawn on. The plan drawing of the project
// document speaks only to this interface, so the same routines draw the plan
// view (a QPainter in the UI), printed figures (a recorded drawing replayed by
// the report engine), the SVG of the batch tool and the recording canvas of
// the tests.
//
// Coordinates. Every position is a whole pixel of the drawing surface: x to
// the right, y downwards, (0, 0) the top-left pixel. Pixel (x, y) is the unit
// square whose top-left corner is the point (x, y); a one-pixel line "through
// x" covers pixel column x. Implementations must not antialias thin lines in a
// way that moves them off their pixel: the plan's marks are laid out to the
// pixel.
//
// State. Pen, brush, font and the current position live in this base class
// and are changed by plain assignment (canvas.Pen().Color = ...). A primitive
// uses the state as it is at the moment of the call; implementations read it
// there (nothing is announced when the state changes).
//
// Colours are 0x00BBGGRR, as in the project file: red is 0x0000FF.

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto {

// The colour value of the project records (the same type as in Records.h).
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clFuchsia = 0xFF00FF;

struct TCanvasPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TCanvasPoint&, const TCanvasPoint&) = default;
};

// A box of pixels: Left and Top are inside, Right and Bottom are the first
// column and row outside (width = Right - Left).
struct TCanvasRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TCanvasRect&, const TCanvasRect&) = default;
};

struct TCanvasSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TCanvasSize&, const TCanvasSize&) = default;
};

enum class TPenStyle {
    Solid,
    Dash, // long dashes
    Dot,  // every other pixel (the dotted mesh lines of the block pages)
    DashDot,
    DashDotDot,
    Clear, // no outline at all
};

enum class TPenMode {
    Copy, // the pen (and the brush) colour replaces the pixels
    // Every pixel the primitive touches, outline and fill alike, becomes
    // (pixel XOR colour): drawing the same figure twice restores the picture.
    // The plan view's rubber-band feedback relies on this. A surface that
    // cannot do it (SVG) draws as Copy.
    Xor,
};

struct TCanvasPen {
    TColor Color = clBlack;
    // Pixels; 0 and 1 both mean the thinnest line. Wider lines are centred on
    // the path with round ends and joins.
    std::int32_t Width = 1;
    TPenStyle Style = TPenStyle::Solid;
    TPenMode Mode = TPenMode::Copy;
    friend bool operator==(const TCanvasPen&, const TCanvasPen&) = default;
};

enum class TBrushStyle {
    Solid, // filled with the brush colour
    Clear, // no fill; texts get no background box
    // Hatches: lines of the brush colour about 8 pixels apart; the pixels
    // between the lines keep what was drawn before (the background image
    // shows through an impassable area).
    Horizontal,
    Vertical,
    FDiagonal, // "\" lines
    BDiagonal, // "/" lines
    Cross,     // horizontal and vertical
    DiagCross, // both diagonals
};

struct TCanvasBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    friend bool operator==(const TCanvasBrush&, const TCanvasBrush&) = default;
};

struct TCanvasFont {
    // Family name, UTF-8. The plan always asks for "ＭＳ ゴシック"; the UI maps it
    // to an installed Japanese font (IPAGothic). Empty: the surface's default.
    std::string Name;
    // Height of the character cell in pixels (ascent plus descent, the font's
    // em size for the gothic faces the plan uses). The plan's layout counts on
    // a half-width character being Height / 2 wide and a full-width one
    // Height wide, as in a fixed-pitch Japanese gothic. Values below 1 draw as 1.
    std::int32_t Height = 12;
    // Angle of the text's baseline in tenths of a degree, counter-clockwise as
    // seen on the screen: 900 writes upwards. 0 is horizontal.
    std::int32_t Orientation = 0;
    bool Bold = false;
    TColor Color = clBlack;
    friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
};

// A box that holds every pixel position: the extent of a surface that has none
// of its own.
inline constexpr TCanvasRect kUnboundedCanvasRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // The pixels of the surface that can show anything: the view, the image,
    // the drawing. What lies wholly outside changes nothing, so the plan
    // leaves it out and its cost follows what is seen, not the extent of the
    // site. Unbounded unless the surface has an extent.
    virtual TCanvasRect ClipRect() const { return kUnboundedCanvasRect; }

    TCanvasPen& Pen() { return FPen; }
    const TCanvasPen& Pen() const { return FPen; }
    TCanvasBrush& Brush() { return FBrush; }
    const TCanvasBrush& Brush() const { return FBrush; }
    TCanvasFont& Font() { return FFont; }
    const TCanvasFont& Font() const { return FFont; }

    // The current position of MoveTo/LineTo.
    TCanvasPoint PenPos() const { return FPenPos; }
    void MoveTo(std::int32_t x, std::int32_t y) { FPenPos = {x, y}; }
    // A line with the pen from the current position to (x, y), which becomes
    // the current position. The end pixel itself is not drawn, so that lines
    // joined end to start do not touch a pixel twice (which matters in Xor
    // mode); the plan adds one pixel where it wants the end drawn.
    void LineTo(std::int32_t x, std::int32_t y) {
        DrawLine(FPenPos, {x, y});
        FPenPos = {x, y};
    }

    // Lines with the pen through the points in order, open at the end; the
    // last point's pixel is not drawn (as LineTo). The current position is
    // not used and not changed. Fewer than two points draw nothing.
    virtual void Polyline(std::span<const TCanvasPoint> points) = 0;
    // A closed polygon: the inside (even-odd rule) filled with the brush, then
    // the outline with the pen. Fewer than two points draw nothing.
    virtual void Polygon(std::span<const TCanvasPoint> points) = 0;
    // The ellipse inscribed in the box (x1, y1)-(x2, y2), right and bottom
    // exclusive: its centre is at ((x1 + x2 - 1) / 2, (y1 + y2 - 1) / 2) in
    // pixel positions and its radii are (x2 - x1 - 1) / 2 and (y2 - y1 - 1) / 2.
    // A circle of radius S around pixel (x, y) is therefore
    // Ellipse(x - S, y - S, x + S + 1, y + S + 1). Inside filled with the
    // brush, outline with the pen.
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // One line of text (UTF-8) in the font. (x, y) is the top-left corner of
    // the text's cell before rotation; the text turns about that point by
    // Font().Orientation. With a solid brush the cell is first filled with the
    // brush colour; with a clear brush the text has no background.
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    // Width and height in pixels of the text's cell in the current font,
    // before rotation.
    virtual TCanvasSize TextExtent(std::string_view text) = 0;
    // Draws part of an image: the pixels src of the image (top-left origin,
    // right and bottom exclusive) stretched with smoothing onto the box dest.
    // bmp is a complete BMP file (as the project stores the background); bytes
    // that are not a readable BMP draw nothing.
    virtual void StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                             const TCanvasRect& src) = 0;

protected:
    // The line of LineTo: from `from` up to, not including, `to`.
    virtual void DrawLine(TCanvasPoint from, TCanvasPoint to) = 0;

private:
    TCanvasPen FPen;
    TCanvasBrush FBrush;
    TCanvasFont FFont;
    TCanvasPoint FPenPos;
};

} // namespace kavelto
