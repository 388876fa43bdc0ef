/*
 * Draws the furniture over a plan: a scale bar labelled in m or km and a north arrow turned with
 * the mesh, both lower right on white boxes, and finds a free corner for a legend and the screen
 * extent of the mesh. ChooseScaleBar picks a length of 1, 2 or 5 × 10^n metres that fits the room,
 * ScaleBarText labels it, and NorthAngle gives the arrow's turn. DrawPlanOverlays saves the canvas
 * pen, brush and font on entry and puts them back before it returns.
 */
#include "core/display/PlanOverlays.h"

#include "core/common/NumberFormat.h"
#include "core/display/PlanLayout.h"
#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kavelto {

namespace {

// Coordinates are held within ±1e9 before PixelRound, so a runaway scale or position cannot reach
// it.
std::int32_t Round(double v) {
    return PixelRound(std::clamp(v, -1e9, 1e9));
}

// Every font field is set on each call, so a text never inherits a rotation, weight or colour from
// earlier drawing.
void Text(TCanvas& c, double x, double y, const std::string& text, std::int32_t height) {
    c.Font().Name = std::string(kPlanFontName);
    c.Font().Height = std::max(1, height);
    c.Font().Orientation = 0;
    c.Font().Bold = false;
    c.Font().Color = clBlack;
    c.Brush().Style = TBrushStyle::Clear;
    c.TextOut(Round(x), Round(y), text);
}

// The rectangle is filled as a four-point polygon; the brush is left clear afterwards so later
// shapes and texts are not filled.
void Box(TCanvas& c, double x0, double y0, double x1, double y1, TColor fill, TColor edge) {
    c.Pen().Color = edge;
    c.Pen().Width = 1;
    c.Pen().Style = TPenStyle::Solid;
    c.Pen().Mode = TPenMode::Copy;
    c.Brush().Color = fill;
    c.Brush().Style = TBrushStyle::Solid;
    const std::array<TCanvasPoint, 4> p{
        TCanvasPoint{Round(x0), Round(y0)}, TCanvasPoint{Round(x1), Round(y0)},
        TCanvasPoint{Round(x1), Round(y1)}, TCanvasPoint{Round(x0), Round(y1)}};
    c.Polygon(p);
    c.Brush().Style = TBrushStyle::Clear;
}

// The overlap area of two rectangles, in 64 bits so that the product of two wide extents cannot
// overflow; 0 when they only touch or miss.
std::int64_t Covered(const TCanvasRect& a, const TCanvasRect& b) {
    const std::int64_t w = std::int64_t(std::min(a.Right, b.Right)) - std::max(a.Left, b.Left);
    const std::int64_t h = std::int64_t(std::min(a.Bottom, b.Bottom)) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

// E.g. 300 units of room at 2 units per metre: most 150 m, decade 100, 500 and 200 are too long,
// so 100 m in 5 parts, 200 units long. Non-positive or non-finite input, or room under 1 mm or
// over 1e9 m, gives no bar.
std::optional<TScaleBar> ChooseScaleBar(double unitsPerMetre, double maxUnits) {
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre) || !(maxUnits > 0))
        return std::nullopt;
    const double most = maxUnits / unitsPerMetre;
    if (!std::isfinite(most) || most < 1e-3 || most > 1e9)
        return std::nullopt;
    double decade = std::pow(10.0, std::floor(std::log10(most)));
    // Rounding of the logarithm may land a decade too high.
    if (decade > most)
        decade /= 10;
    TScaleBar bar;
    for (double m : {5.0, 2.0, 1.0})
        if (m * decade <= most * (1 + 1e-12)) {
            bar.Metres = m * decade;
            // Four parts for a 2 (each a half), five for a 1 or a 5.
            bar.Parts = m == 2.0 ? 4 : 5;
            break;
        }
    if (bar.Metres == 0)
        return std::nullopt;
    bar.Units = bar.Metres * unitsPerMetre;
    return bar;
}

// E.g. 2000 gives "2 km", 50 gives "50 m", 0.05 gives "0.05 m" with one to three decimals.
std::string ScaleBarText(double metres) {
    if (metres >= 1000)
        return FormatNumber("%.0f", metres / 1000) + " km";
    if (metres >= 1)
        return FormatNumber("%.0f", metres) + " m";
    // The 1e-9 keeps an exact power such as 0.1 at one decimal: -log10 is 1, and its ceiling stays
    // 1.
    const int decimals = int(std::ceil(-std::log10(metres) - 1e-9));
    const std::string pattern = "%." + std::to_string(std::clamp(decimals, 1, 3)) + "f";
    return FormatNumber(pattern, metres) + " m";
}

double NorthAngle(const TInputData& doc) {
    // The mesh's texts turn the same way: its top stays its top.
    const std::int32_t code = doc.OrientationCode();
    const bool counterClockwise = code == 0 || code == 3 || code == 4 || code == 7;
    const double rho = doc.RasterRotate();
    // A non-finite rotation leaves the arrow pointing straight up.
    if (!std::isfinite(rho))
        return 0;
    // fmod keeps the angle within ±360 degrees, its sign following the turned rotation.
    const double deg = std::fmod((counterClockwise ? rho : -rho) * 180 / std::numbers::pi, 360.0);
    return deg;
}

void DrawPlanOverlays(TCanvas& c, const TInputData& doc, double unitsPerMetre, const TCanvasRect& area,
                      const TOverlayLook& look) {
    const TCanvasPen pen = c.Pen();
    const TCanvasBrush brush = c.Brush();
    const TCanvasFont font = c.Font();
    // At least one pixel, so widths and the font height stay positive.
    const double th = std::max(1, look.TextHeight);
    const double m = look.Margin;

    // The scale bar, lower right, on a white ground so that it reads over the plan.
    if (const auto bar = ChooseScaleBar(unitsPerMetre, look.BarMaxLength)) {
        const std::string text = ScaleBarText(bar->Metres);
        const double textWidth = TextColumns(text) * th / 2;
        const double barHeight = std::max(3.0, th / 3);
        // The label's right end a text height in from the edge: fonts run wider than the layout.
        const double x1 = area.Right - m - th - textWidth / 2;
        const double x0 = x1 - bar->Units;
        const double y1 = area.Bottom - m;
        const double y0 = y1 - barHeight;
        Box(c, x0 - th / 2 - 2, y0 - th - 4, area.Right - m + 2, y1 + 3, clWhite, clWhite);
        const double part = bar->Units / bar->Parts;
        // Parts alternate black and white, starting black at the zero end.
        for (std::int32_t i = 0; i < bar->Parts; ++i)
            Box(c, x0 + part * i, y0, x0 + part * (i + 1), y1, i % 2 == 0 ? clBlack : clWhite, clBlack);
        // Shifting a quarter height, half a column, centres the single-character "0" on the bar's
        // start.
        Text(c, x0 - th / 4, y0 - th - 2, "0", std::int32_t(th));
        Text(c, x1 - textWidth / 2, y0 - th - 2, text, std::int32_t(th));
    }

    // The north arrow above the bar, lower right, where the legends of the plan never go: a
    // shaft with a filled head and an upright N.
    const double r = std::max(4, look.ArrowRadius);
    const double cx = area.Right - m - r - th / 2;
    // The arrow's circle sits above the bar's box: the bar's height, a text line and 12 pixels up
    // from the bottom margin.
    const double cy = area.Bottom - m - std::max(3.0, th / 3) - th - 12 - r;
    const double theta = NorthAngle(doc) * std::numbers::pi / 180;
    // (ux, uy) points north on a screen whose y grows downwards: theta 0 gives (0, -1), straight
    // up, and a positive theta turns it counter-clockwise; (px, py) is its perpendicular, giving
    // the head its width.
    const double ux = -std::sin(theta);
    const double uy = -std::cos(theta);
    const double px = std::cos(theta);
    const double py = -std::sin(theta);
    Box(c, cx - r - th / 2 - 2, cy - r - th - 4, cx + r + th / 2 + 2, cy + r + 2, clWhite, clWhite);
    c.Pen().Color = clBlack;
    // The shaft is a tenth of the radius thick, at least 1 pixel.
    c.Pen().Width = std::max(1, int(std::lround(r / 10)));
    c.MoveTo(Round(cx - r * ux), Round(cy - r * uy));
    c.LineTo(Round(cx + r * ux), Round(cy + r * uy));
    c.Pen().Width = 1;
    c.Brush().Color = clBlack;
    c.Brush().Style = TBrushStyle::Solid;
    // The head's tip is the shaft's end; its base lies 0.3 r from the centre towards the tip and
    // 0.35 r to each side.
    const std::array<TCanvasPoint, 3> head{
        TCanvasPoint{Round(cx + r * ux), Round(cy + r * uy)},
        TCanvasPoint{Round(cx + 0.3 * r * ux + 0.35 * r * px), Round(cy + 0.3 * r * uy + 0.35 * r * py)},
        TCanvasPoint{Round(cx + 0.3 * r * ux - 0.35 * r * px), Round(cy + 0.3 * r * uy - 0.35 * r * py)}};
    c.Polygon(head);
    c.Brush().Style = TBrushStyle::Clear;
    // The N stands 0.6 text heights beyond the tip, centred by half a column and half a height.
    const double nx = cx + (r + th * 0.6) * ux;
    const double ny = cy + (r + th * 0.6) * uy;
    Text(c, nx - th / 4, ny - th / 2, "N", std::int32_t(th));

    c.Pen() = pen;
    c.Brush() = brush;
    c.Font() = font;
}

// Tries bottom-left, top-left and top-right, in that order; the lower right, where
// DrawPlanOverlays draws, is not among them. The first corner clear of the mesh wins, otherwise
// the one covering least, the earlier on a tie.
TCanvasPoint FreeCorner(const TCanvasRect& area, const TCanvasRect& mesh, TCanvasSize size,
                        std::int32_t margin) {
    const std::int32_t left = area.Left + margin;
    const std::int32_t right = area.Right - margin - size.Width;
    const std::int32_t top = area.Top + margin;
    const std::int32_t bottom = area.Bottom - margin - size.Height;
    const std::array<TCanvasPoint, 3> corners{TCanvasPoint{left, bottom}, TCanvasPoint{left, top},
                                              TCanvasPoint{right, top}};
    TCanvasPoint best = corners[0];
    std::int64_t least = -1;
    for (const TCanvasPoint& p : corners) {
        const std::int64_t covered = Covered({p.X, p.Y, p.X + size.Width, p.Y + size.Height}, mesh);
        if (least < 0 || covered < least) {
            least = covered;
            best = p;
        }
        if (covered == 0)
            break;
    }
    return best;
}

TCanvasRect MeshViewExtent(TInputData& doc, double scale, TDoublePoint base) {
    // Axis angles are brought up to date before any corner is mapped.
    doc.UpdateAxisAngles();
    const TIntRect a = doc.GetMeshArea();
    const double s = doc.MeshSpan();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // The mesh area is padded by one mesh on every side; its four corners, mapped to the raster
    // and then to view pixels from base at scale, bound the extent.
    for (double x : {(a.Left - 1.0) * s, (a.Right + 1.0) * s})
        for (double y : {(a.Top - 1.0) * s, (a.Bottom + 1.0) * s}) {
            const TDoublePoint r = doc.MeshToRasterPos(x, y);
            const double vx = (r.X - base.X) * scale;
            const double vy = (r.Y - base.Y) * scale;
            // The first corner seeds the minimum and maximum.
            x0 = first ? vx : std::min(x0, vx);
            x1 = first ? vx : std::max(x1, vx);
            y0 = first ? vy : std::min(y0, vy);
            y1 = first ? vy : std::max(y1, vy);
            first = false;
        }
    return {Round(x0), Round(y0), Round(x1), Round(y1)};
}

} // namespace kavelto
