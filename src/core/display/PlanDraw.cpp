// Plan drawing: the mesh pages and block pages of the plan on a TCanvas, and
// the shared pieces (marks, impassable areas, haul routes, value lines).

#include "core/common/Canvas.h"
#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Rounding.h"
#include "core/display/Arrowhead.h"
#include "core/display/LabelLayout.h"
#include "core/display/PlanDetail.h"
#include "core/display/PlanItems.h"
#include "core/display/PlanKind.h"
#include "core/display/PlanLayout.h"
#include "core/display/RasterTransform.h"
#include "core/display/ResultState.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavelto {

namespace {

// The adjustment point counts as placed only well below the "unset" value.
constexpr double kPlacedLimit = 1e98;

// The longest value line of a point: "%.3f" of a height below 1e19, "%.0n" of
// a volume, "CV=%.0n" of a centroid.
constexpr double kPointTextColumns = 24;

// Whether a mesh point holds a value whose "%.3f" text could be longer than
// kPointTextColumns: such a point is not passed over on its position.
bool HasHugeInput(const TGridData& g) {
    auto huge = [](double v) { return !(std::abs(v) < 1e19); };
    if (huge(g.FH) || huge(g.GH) || huge(g.CSink) || huge(g.BSink))
        return true;
    return std::any_of(g.LAYER.begin(), g.LAYER.end(), huge);
}

std::int32_t CheckedPixel(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX)
        RaiseRange();
    return static_cast<std::int32_t>(v);
}

TCanvasPoint ToCanvas(TIntPoint p) {
    return {p.X, p.Y};
}

// A circle of radius r around pixel p, as the marks draw it.
void Circle(TCanvas& c, TCanvasPoint p, std::int32_t r) {
    c.Ellipse(CheckedPixel(std::int64_t(p.X) - r), CheckedPixel(std::int64_t(p.Y) - r),
              CheckedPixel(std::int64_t(p.X) + r + 1), CheckedPixel(std::int64_t(p.Y) + r + 1));
}

// A filled pick mark on a vertex, outlined in black.
void PickMark(TCanvas& c, TCanvasPoint p, TColor fill, std::int32_t r) {
    const TCanvasPen saved = c.Pen();
    c.Pen().Color = clBlack;
    c.Pen().Width = 1;
    c.Pen().Style = TPenStyle::Solid;
    c.Brush().Color = fill;
    c.Brush().Style = TBrushStyle::Solid;
    Circle(c, p, r);
    c.Pen() = saved;
}

// Each number sits just outside the mesh area, centred on its grid line, for
// the screen directions of every orientation. A text's top-left is its anchor,
// so the offsets differ by which way the axes run.
constexpr TAxisNumberPlace kAxisNumberPlaces[8] = {
    {{0, -0.5}, {-0.1, 0}, {0.35, 0}, {0.125, 0}, {-0.1, -1}, {0.1, 0}},
    {{0.125, 0}, {-0.1, -1}, {0.1, 0}, {0, -0.5}, {-0.1, 0}, {0.35, 0}},
    {{0, 0.5}, {-0.1, 0}, {0.35, 0}, {0.125, 0}, {-0.1, 0}, {0.1, 1}},
    {{0.125, 0}, {-0.1, 0}, {0.1, 1}, {0, 0.5}, {-0.1, 0}, {0.35, 0}},
    {{0, 0.5}, {-0.35, 0}, {0.1, 0}, {-0.125, 0}, {-0.1, 0}, {0.1, 1}},
    {{-0.125, 0}, {-0.1, 0}, {0.1, 1}, {0, 0.5}, {-0.35, 0}, {0.1, 0}},
    {{0, -0.5}, {-0.35, 0}, {0.1, 0}, {-0.125, 0}, {-0.1, -1}, {0.1, 0}},
    {{-0.125, 0}, {-0.1, -1}, {0.1, 0}, {0, -0.5}, {-0.35, 0}, {0.1, 0}},
};

std::int32_t DecimalDigits(std::int32_t n) {
    std::int32_t digits = 1;
    for (std::int64_t v = n; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// The run of parallel grid lines with indices first, first + step, ... up to
// last, line i lying at i·span − c metres across the run. Calls draw(i) for the
// lines that can show: those inside the band [lo, hi] (metres; NaN or an empty
// band narrows nothing), and of those, where the lines crowd closer than half
// a pixel (pixels: view pixels between neighbours), only every k-th, with k
// such that the lines kept are still at most half a pixel apart: they colour
// the pixels all of them would, at a cost that follows the view's size, not
// the site's.
// The last line of the run is always among them.
//
// With a level-of-detail step lod > 1 only the lines j of the run with
// (j + phase) a multiple of lod are drawn instead (they stand several pixels
// apart, so no pixel rule is needed): phase = first counts mesh lines from mesh
// number 0, so that the lines kept fall on round mesh numbers.
template <class TDraw>
void ForEachGridLine(std::int64_t first, std::int64_t last, std::int64_t step, double span, double c,
                     double lo, double hi, double pixels, TDraw draw, std::int64_t lod = 1,
                     std::int64_t phase = 0) {
    if (first > last || step < 1)
        return;
    const std::int64_t jLast = (last - first) / step;
    std::int64_t jFrom = 0;
    std::int64_t jTo = jLast;
    if (std::isfinite(span) && span != 0 && lo <= hi) {
        double a = (lo + c) / span;
        double b = (hi + c) / span;
        if (a > b)
            std::swap(a, b);
        const double ja = std::floor((a - double(first)) / double(step)) - 1;
        const double jb = std::ceil((b - double(first)) / double(step)) + 1;
        if (!(ja <= double(jLast) && jb >= 0))
            return;
        if (ja > 0)
            jFrom = std::int64_t(ja);
        if (jb < double(jLast))
            jTo = std::int64_t(jb);
    }
    if (lod > 1) {
        // The first j ≥ jFrom with (j + phase) mod lod = 0, in floor arithmetic.
        std::int64_t r = (jFrom + phase) % lod;
        if (r < 0)
            r += lod;
        for (std::int64_t j = r == 0 ? jFrom : jFrom + (lod - r); j <= jTo; j += lod)
            draw(first + j * step);
        return;
    }
    const std::int64_t count = jTo - jFrom + 1;
    // Kept lines half a pixel apart at most: their rounded positions then
    // step by no more than one pixel, so no pixel column between them is
    // missed (a whole pixel apart, halves rounding to even would pair them up).
    std::int64_t k = 1;
    if (!(pixels >= 0.5)) {
        const double perHalfPixel = pixels > 0 ? std::floor(0.5 / pixels) : double(count);
        k = perHalfPixel >= double(count) ? count : std::max<std::int64_t>(1, std::int64_t(perHalfPixel));
    }
    // Multiples of k counted from the first line of the whole run, so that
    // panning does not change which lines are kept.
    for (std::int64_t j = (jFrom + k - 1) / k * k; j <= jTo; j += k)
        draw(first + j * step);
    if (k > 1 && jLast >= jFrom && jLast <= jTo && jLast % k != 0)
        draw(first + jLast * step);
}

} // namespace

// One plan page being drawn: the document, the canvas, the view and what the
// page works out once (axis angles, mesh area, orientation).
class TPlanPainter {
public:
    TPlanPainter(TInputData& doc, TCanvas& canvas, double scale, TDoublePoint base, const TPlanDetail* detail)
        : D(doc), C(canvas), FScale(scale), FBase(base), FDetail(detail), FSavedFont(canvas.Font()),
          FTransform((doc.UpdateAxisAngles(), doc.FBaseRotate), doc.RasterRotate(), doc.RasterScale(),
                     doc.FRasterPos),
          FArea(doc.GetMeshArea()), FCode(doc.OrientationCode()), FSpan(doc.MeshSpan()) {
        FindVisibleBand();
    }
    // Texts select the plan's font; the caller gets its own font back.
    ~TPlanPainter() { C.Font() = FSavedFont; }
    TPlanPainter(const TPlanPainter&) = delete;
    TPlanPainter& operator=(const TPlanPainter&) = delete;

    void MeshPage(std::int32_t pattern, bool npView) {
        MeshPageContent(pattern, npView);
        FlushTexts();
    }
    void BlockPage(std::int32_t pattern, bool npView, bool inLine, bool outLine, std::int32_t lengthFlg) {
        BlockPageContent(pattern, npView, inLine, outLine, lengthFlg);
        FlushTexts();
    }
    // Whether the project holds the results of a phase, drawn or not.
    static bool Holds(const TInputData& d, int phase);

private:
    void MeshPageContent(std::int32_t pattern, bool npView);
    void BlockPageContent(std::int32_t pattern, bool npView, bool inLine, bool outLine,
                          std::int32_t lengthFlg);
    // A phase's results are drawn while it is set, and on the screen also when
    // they are out of date and the view asks for them (it fades them).
    bool Phase(int i) const {
        return D.GetPhase(i) || (FDetail != nullptr && FDetail->DrawOutOfDate && Holds(D, i));
    }
    // Screen texts wait until the page is drawn: they are then placed by
    // priority, each only where it touches no text placed before it.
    enum TTextPriority { tpNumber = 0, tpVolume = 1, tpHaul = 2, tpValue = 3 };
    struct TPendingText {
        int Priority;
        TCanvasPoint At;
        std::string Text;
        TCanvasFont Font;
    };
    void FlushTexts();
    // Pixel height of texts of p percent: on the screen at least legible
    // where `lines` lines of `columns` columns fit the room (pixels); 0 when
    // they are left out there.
    std::int32_t TextHeight(double p, double columns, double lines, double roomWidth,
                            double roomHeight) const {
        const std::int32_t nominal = std::max(1, Px(p));
        if (FDetail == nullptr)
            return nominal;
        return LegibleHeight(nominal, FDetail->LegibleTextHeight, columns, lines, roomWidth, roomHeight);
    }
    // Metres of a text `height` pixels high on the screen, or of p percent.
    double TextMetres(double p, std::int32_t height) const {
        return FDetail == nullptr || !(FPixelsPerMetre > 0) ? Metres(p) : height / FPixelsPerMetre;
    }
    // Radius of a centroid mark: on the screen at least legible where it fits
    // its mesh or block (room in pixels) several times over.
    std::int32_t MarkRadius(std::int32_t nominal, double room) const {
        if (FDetail == nullptr || nominal >= FDetail->LegibleMarkRadius)
            return nominal;
        return room >= 4.0 * FDetail->LegibleMarkRadius ? FDetail->LegibleMarkRadius : nominal;
    }
    TCanvasPoint View(double x, double y) const {
        return ToCanvas(RasterToViewPos(FTransform.ToRaster(x, y), FBase, FScale));
    }
    TCanvasPoint View(TDoublePoint p) const { return View(p.X, p.Y); }
    // The view position of mesh metres before rounding: far-away things are
    // judged here, before they could leave the range of a pixel.
    TDoublePoint ViewExact(double x, double y) const {
        const TDoublePoint r = FTransform.ToRaster(x, y);
        return {(r.X - FBase.X) * FScale, (r.Y - FBase.Y) * FScale};
    }
    TDoublePoint ViewExact(TDoublePoint p) const { return ViewExact(p.X, p.Y); }
    // Whether anything within `margin` pixels of view point v can show.
    bool Shows(TDoublePoint v, double margin) const {
        return v.X >= FClip.Left - margin && v.X <= FClip.Right + margin && v.Y >= FClip.Top - margin &&
               v.Y <= FClip.Bottom + margin;
    }
    // How far a text in the current font reaches from its anchor, whichever
    // way it turns: its cell's width plus its height.
    double TextReach(const std::string& text) const {
        const double h = std::max(1, C.Font().Height);
        return TextColumns(text) * h / 2 + h + 2;
    }
    void FindVisibleBand();
    // The view's band in mesh metres along X and Y; NaN (nothing narrowed)
    // when the view's placement is not known.
    double BandX0() const { return FBandKnown ? FBandX0 : NAN; }
    double BandX1() const { return FBandKnown ? FBandX1 : NAN; }
    double BandY0() const { return FBandKnown ? FBandY0 : NAN; }
    double BandY1() const { return FBandKnown ? FBandY1 : NAN; }
    // Shortens the segment from a to b along one mesh axis to the visible band
    // [lo, hi] (a pixel or two wider); false when none of it is in the band.
    bool ClipToBand(double& a, double& b, double lo, double hi) const {
        if (!FBandKnown)
            return true;
        lo -= FBandMargin;
        hi += FBandMargin;
        double& low = a <= b ? a : b;
        double& high = a <= b ? b : a;
        if (high < lo || low > hi)
            return false;
        low = std::max(low, lo);
        high = std::min(high, hi);
        return true;
    }
    // Pixels of p percent of the mesh span at this view.
    std::int32_t Px(double p) const { return PixelRound(p / 100 * FSpan * D.RasterScale() * FScale); }
    double Metres(double p) const { return p / 100 * FSpan; }

    void Line(double x1, double y1, double x2, double y2) {
        const TCanvasPoint a = View(x1, y1);
        const TCanvasPoint b = View(x2, y2);
        C.MoveTo(a.X, a.Y);
        C.LineTo(b.X, b.Y);
    }
    void SetPen(TColor color, std::int32_t width, TPenStyle style = TPenStyle::Solid) {
        C.Pen().Color = color;
        C.Pen().Width = width;
        C.Pen().Style = style;
        C.Pen().Mode = TPenMode::Copy;
    }
    // The plan's font at a height in pixels, turned with the mesh.
    void TextFont(std::int32_t height, TColor color) {
        TCanvasFont& f = C.Font();
        f.Name = std::string(kPlanFontName);
        f.Height = std::max(1, height);
        f.Orientation = TextEscapement(FCode, D.RasterRotate());
        f.Color = color;
        C.Brush().Style = TBrushStyle::Clear;
    }
    // Whether texts of `height` pixels and marks of radius `radius` are drawn
    // at all: on the screen only where they can be read or seen.
    bool Legible(std::int32_t height) const { return FDetail == nullptr || height >= FDetail->MinTextHeight; }
    bool Visible(std::int32_t radius) const { return FDetail == nullptr || radius >= FDetail->MinMarkRadius; }
    // The level-of-detail step of lines `pixels` apart (1: every line).
    std::int64_t LineStep(double pixels) const {
        return FDetail == nullptr ? 1 : GridLineStep(pixels, FDetail->MinLineSpacing);
    }

    void Text(TDoublePoint anchor, const std::string& text, int priority = tpValue) {
        if (!Legible(C.Font().Height))
            return;
        const TDoublePoint v = ViewExact(anchor.X, anchor.Y);
        if (!Shows(v, TextReach(text)))
            return;
        TextAt({PixelRound(v.X), PixelRound(v.Y)}, text, priority);
    }
    void TextAt(TCanvasPoint p, const std::string& text, int priority) {
        if (FDetail != nullptr)
            FPending.push_back({priority, p, text, C.Font()});
        else
            C.TextOut(p.X, p.Y, text);
    }

    // thinnedToo: also when crowded mesh lines would be thinned (else they are left out).
    void DrawMeshLines(double e, bool thinnedToo = true);
    void DrawBlockLines();
    void DrawAxisNumbers(double e);
    double PointReach(std::int32_t pattern, std::int32_t markRadius, double markMetres, double u,
                      std::int32_t textHeight) const;
    void PointValues(TDoublePoint point, const std::vector<std::string>& lines, std::int32_t key,
                     std::int32_t markRadius, double markMetres, double u);
    void Centroid(double x, double y, TColor color, std::int32_t markNo, std::int32_t radius,
                  const std::string* label);
    void HaulLines(bool inLine, bool outLine, std::int32_t lengthFlg, std::int32_t labelHeight,
                   std::int32_t numberHeight, double u, double a, double bw, double bh);
    // The closed head at the fill end of a haul line (view points).
    void HaulArrow(const std::vector<TDoublePoint>& line, double length, TColor color);

    TInputData& D;
    TCanvas& C;
    double FScale;
    TDoublePoint FBase;
    const TPlanDetail* FDetail; // the screen's level of detail; nullptr: everything
    TCanvasFont FSavedFont;
    TRasterTransform FTransform;
    TIntRect FArea;
    std::int32_t FCode;
    double FSpan;
    // The canvas's visible pixels, and the mesh metres they show: the box
    // around the visible corners (the plan may be turned), known when the view
    // maps metres to pixels at a finite, non-zero scale.
    struct {
        double Left, Top, Right, Bottom;
    } FClip{};
    bool FBandKnown = false;
    double FBandX0 = 0, FBandX1 = 0, FBandY0 = 0, FBandY1 = 0;
    double FBandMargin = 0; // two pixels in metres
    double FPixelsPerMetre = 0;
    std::vector<TPendingText> FPending;
    TLabelSpace FSpace{16};
};

bool TPlanPainter::Holds(const TInputData& d, int phase) {
    switch (phase) {
    case 2:
        return !d.FGridCalcList.empty();
    case 3:
        return !d.FBlockCalcList.empty();
    case 4:
        return std::any_of(d.FCarryList.begin(), d.FCarryList.end(),
                           [](const TCarrySoilData& h) { return h.CNo == h.BNo; });
    case 5:
        return !d.FAllCarryList.empty();
    case 6:
        return std::any_of(d.FCarryList.begin(), d.FCarryList.end(),
                           [](const TCarrySoilData& h) { return h.CNo != h.BNo; });
    default:
        return false;
    }
}

bool PlanHoldsResults(const TInputData& doc, int phase) {
    return TPlanPainter::Holds(doc, phase);
}

void TPlanPainter::FlushTexts() {
    std::stable_sort(FPending.begin(), FPending.end(),
                     [](const TPendingText& a, const TPendingText& b) { return a.Priority < b.Priority; });
    for (const TPendingText& t : FPending) {
        // Half a pixel in from each side: lines stacked a text height apart may share the
        // pixel their positions round to.
        const double h = std::max(1, t.Font.Height);
        const TLabelBox box{t.At.X + 0.5, t.At.Y + 0.5, t.At.X + TextColumns(t.Text) * h / 2 - 0.5,
                            t.At.Y + h - 0.5};
        if (!FSpace.TryTake(box))
            continue;
        C.Font() = t.Font;
        C.Brush().Style = TBrushStyle::Clear;
        C.TextOut(t.At.X, t.At.Y, t.Text);
    }
    FPending.clear();
}

void TPlanPainter::FindVisibleBand() {
    const TCanvasRect clip = C.ClipRect();
    FClip = {double(clip.Left), double(clip.Top), double(clip.Right), double(clip.Bottom)};
    FPixelsPerMetre = std::abs(D.RasterScale() * FScale);
    if (!(std::isfinite(FPixelsPerMetre) && FPixelsPerMetre > 0))
        return;
    const double xs[2] = {FClip.Left, FClip.Right};
    const double ys[2] = {FClip.Top, FClip.Bottom};
    bool first = true;
    for (double vx : xs) {
        for (double vy : ys) {
            const TDoublePoint m = FTransform.ToMesh(vx / FScale + FBase.X, vy / FScale + FBase.Y);
            if (first) {
                FBandX0 = FBandX1 = m.X;
                FBandY0 = FBandY1 = m.Y;
                first = false;
            }
            FBandX0 = std::min(FBandX0, m.X);
            FBandX1 = std::max(FBandX1, m.X);
            FBandY0 = std::min(FBandY0, m.Y);
            FBandY1 = std::max(FBandY1, m.Y);
        }
    }
    FBandMargin = 2 / FPixelsPerMetre;
    FBandKnown = std::isfinite(FBandX0) && std::isfinite(FBandX1) && std::isfinite(FBandY0) &&
                 std::isfinite(FBandY1) && std::isfinite(FBandMargin);
}

void TPlanPainter::DrawMeshLines(double e, bool thinnedToo) {
    const TIntRect& a = FArea;
    // A grid line per mesh column and row of the area: only those in the view
    // are drawn, and only as far as the view reaches.
    const double pixels = std::abs(FSpan) * FPixelsPerMetre;
    // Crowded lines on the screen: every k-th, lighter, on round mesh numbers.
    const std::int64_t k = LineStep(pixels);
    if (k > 1 && !thinnedToo)
        return;
    const TCanvasPen pen = C.Pen();
    if (k > 1)
        C.Pen().Color = LighterColor(pen.Color);
    ForEachGridLine(
        a.Left, a.Right, 1, FSpan, 0, BandX0(), BandX1(), pixels,
        [&](std::int64_t i) {
            double y0 = (a.Top - e) * FSpan;
            double y1 = (a.Bottom + e) * FSpan;
            if (ClipToBand(y0, y1, FBandY0, FBandY1))
                Line(double(i) * FSpan, y0, double(i) * FSpan, y1);
        },
        k, a.Left);
    ForEachGridLine(
        a.Top, a.Bottom, 1, FSpan, 0, BandY0(), BandY1(), pixels,
        [&](std::int64_t j) {
            double x0 = (a.Left - e) * FSpan;
            double x1 = (a.Right + e) * FSpan;
            if (ClipToBand(x0, x1, FBandX0, FBandX1))
                Line(x0, double(j) * FSpan, x1, double(j) * FSpan);
        },
        k, a.Top);
    C.Pen() = pen;
}

void TPlanPainter::DrawBlockLines() {
    const TIntRect& a = FArea;
    const double c = D.CalcType() == 0 ? FSpan / 2 : 0;
    const std::int64_t sx = D.BlockXSize();
    const std::int64_t sy = D.BlockYSize();
    // A block size below 1 (a damaged project) has no block lines to draw;
    // stepping by it would never end.
    if (sx < 1 || sy < 1)
        return;
    const double pixels = std::abs(FSpan) * FPixelsPerMetre;
    // The block lines keep their pen on the screen; only where the blocks
    // themselves are a few pixels wide is every k-th block line left.
    ForEachGridLine(
        a.Left, std::int64_t(a.Right) + 1, sx, FSpan, c, BandX0(), BandX1(), pixels * double(sx),
        [&](std::int64_t x) {
            double y0 = a.Top * FSpan - c;
            double y1 = a.Bottom * FSpan + c;
            if (ClipToBand(y0, y1, FBandY0, FBandY1))
                Line(double(x) * FSpan - c, y0, double(x) * FSpan - c, y1);
        },
        LineStep(pixels * double(sx)));
    ForEachGridLine(
        a.Top, std::int64_t(a.Bottom) + 1, sy, FSpan, c, BandY0(), BandY1(), pixels * double(sy),
        [&](std::int64_t y) {
            double x0 = a.Left * FSpan - c;
            double x1 = a.Right * FSpan + c;
            if (ClipToBand(x0, x1, FBandX0, FBandX1))
                Line(x0, double(y) * FSpan - c, x1, double(y) * FSpan - c);
        },
        LineStep(pixels * double(sy)));
}

void TPlanPainter::DrawAxisNumbers(double e) {
    const TIntRect& a = FArea;
    // Zoomed far out the numbers shrink to a pixel instead of falling back to
    // some default size that would pile them on top of one another.
    TextFont(Px(25), clBlack);
    if (a.Left == a.Right && a.Top == a.Bottom)
        return;
    if (!Legible(C.Font().Height))
        return;
    const TAxisNumberPlace& place = kAxisNumberPlaces[FCode];
    // A number stands within a few spans of its grid line and is at most
    // eleven characters long: the band is widened by that much, and each text
    // is then judged by where it really lands. The numbers follow the grid
    // lines drawn.
    const double pixels = std::abs(FSpan) * FPixelsPerMetre;
    const double reach = 4 * std::abs(FSpan) + (8.0 * C.Font().Height + 2) * FBandMargin / 2;
    const std::int64_t k = LineStep(pixels);
    ForEachGridLine(
        a.Left, a.Right, 1, FSpan, 0, BandX0() - reach, BandX1() + reach, pixels,
        [&](std::int64_t i) {
            const std::string text = FormatNumber("%d", i);
            const double w = TextColumns(text) * 0.125;
            const double x = (double(i) + place.ColumnX.At(w)) * FSpan;
            Text({x, (a.Top - e + place.TopY.At(w)) * FSpan}, text);
            Text({x, (a.Bottom + e + place.BottomY.At(w)) * FSpan}, text);
        },
        k, a.Left);
    ForEachGridLine(
        a.Top, a.Bottom, 1, FSpan, 0, BandY0() - reach, BandY1() + reach, pixels,
        [&](std::int64_t j) {
            const std::string text = FormatNumber("%d", j);
            const double w = TextColumns(text) * 0.125;
            const double y = (double(j) + place.RowY.At(w)) * FSpan;
            Text({(a.Left - e + place.LeftX.At(w)) * FSpan, y}, text);
            Text({(a.Right + e + place.RightX.At(w)) * FSpan, y}, text);
        },
        k, a.Top);
}

// How far from its point (pixels) anything a mesh point or computed mesh
// draws can reach: its mark, and its value lines, each anchored at most a few
// text heights away (MeshTextPos) and running at most kPointTextColumns
// columns. A point farther than this outside the view shows nothing in it.
double TPlanPainter::PointReach(std::int32_t pattern, std::int32_t markRadius, double markMetres, double u,
                                std::int32_t textHeight) const {
    const double lines = pattern == 2 ? 1 : D.DrawableViewItemCount(pattern);
    const double n = kPointTextColumns;
    const double offset = std::max({4 * u, (n + 1) * u / 2, lines * u + std::abs(markMetres)});
    const double h = std::max(1, textHeight);
    const double reach =
        2 * std::abs(double(markRadius)) + 4 + 1.5 * offset * FPixelsPerMetre + n * h / 2 + h + 2;
    return std::isfinite(reach) ? reach : INFINITY;
}

void TPlanPainter::PointValues(TDoublePoint point, const std::vector<std::string>& lines, std::int32_t key,
                               std::int32_t markRadius, double markMetres, double u) {
    if (D.MeshPointPloted() && Visible(markRadius)) {
        SetPen(clRed, 1);
        const TDoublePoint v = ViewExact(point.X, point.Y);
        if (Shows(v, double(markRadius) + 2))
            D.PlotDraw(C, TIntPoint{PixelRound(v.X), PixelRound(v.Y)}, 0, markRadius);
    }
    const auto k = static_cast<std::int32_t>(lines.size());
    for (std::int32_t j = 0; j < k; ++j) {
        const std::string& line = lines[std::size_t(j)];
        Text(MeshTextPos(key, point, j, k, TextColumns(line), u, markMetres), line);
    }
}

void TPlanPainter::Centroid(double x, double y, TColor color, std::int32_t markNo, std::int32_t radius,
                            const std::string* label) {
    SetPen(color, 1);
    C.Brush().Color = color;
    C.Brush().Style = TBrushStyle::Solid;
    if (label != nullptr && !Legible(C.Font().Height))
        label = nullptr;
    const bool mark = Visible(radius);
    const TDoublePoint v = ViewExact(x, y);
    const double reach = double(radius) + 2 + (label ? double(radius) + TextReach(*label) : 0);
    if ((mark || label) && Shows(v, reach)) {
        const TIntPoint p{PixelRound(v.X), PixelRound(v.Y)};
        if (mark)
            D.PlotDraw(C, p, markNo, radius);
        if (label) {
            C.Font().Color = color;
            C.Brush().Style = TBrushStyle::Clear;
            TextAt({CheckedPixel(std::int64_t(p.X) + radius), CheckedPixel(std::int64_t(p.Y) + radius / 2)},
                   *label, tpVolume);
        }
    } else if (label) {
        C.Font().Color = color;
        C.Brush().Style = TBrushStyle::Clear;
    }
}

void TPlanPainter::MeshPageContent(std::int32_t pattern, bool npView) {
    C.Font().Name = std::string(kPlanFontName);
    SetPen(clBlack, 1);
    DrawMeshLines(0);
    C.Brush().Style = TBrushStyle::Clear;
    DrawAxisNumbers(0);
    if (npView)
        D.DrawNotPassageAreas(C, FBase, FScale);
    // Any other pattern is the grid alone, as under a cut/fill map.
    if (pattern < 0 || pattern > 2)
        return;

    const double size = pattern == 2 ? D.MeshBalancePointSize() : D.MeshPointSize();
    // A mesh's room on the screen: values and centroid labels are drawn at a
    // legible size only where they fit it.
    const double meshPixels = std::abs(FSpan) * FPixelsPerMetre;
    const std::int32_t markRadius = pattern == 2 ? MarkRadius(Px(size / 2), meshPixels) : Px(size / 2);
    const double markMetres = Metres(size) / 2;
    const double textSize = pattern == 1   ? D.MeshCOValueSize()
                            : pattern == 2 ? D.MeshBalanceValueSize()
                                           : D.MeshValueSize();
    // Values stand in an eight-column field; centroid labels are "CV=" and a volume, two to a mesh.
    const std::int32_t textHeight =
        pattern == 2
            ? TextHeight(textSize, 10, 2, meshPixels, meshPixels)
            : TextHeight(textSize, 8, std::max(1, D.DrawableViewItemCount(pattern)), meshPixels, meshPixels);
    const double u = TextMetres(textSize, textHeight);
    TextFont(textHeight, clBlack);

    // The value block goes to the corner the engineer chose; on the page of
    // computed meshes only the point method has its values at a point.
    const std::int32_t key = TPlanItems::MeshValueKey(D, pattern, FCode);

    // What the points show at this scale. A site of a million points zoomed
    // in shows a few hundred of them: the others are passed over on their
    // position before any of their texts is made.
    const bool marks = (pattern == 2 || D.MeshPointPloted()) && Visible(markRadius);
    const bool texts = Legible(textHeight) && (pattern == 2 || D.DrawableViewItemCount(pattern) > 0);
    if (!marks && !texts)
        return;
    const double reach = PointReach(pattern, markRadius, markMetres, u, textHeight);
    auto nearView = [&](double x, double y, double extra) { return Shows(ViewExact(x, y), reach + extra); };

    if (pattern == 0) {
        for (const TGridData& g : D.FGridList) {
            if (g.DelFlg)
                continue;
            // A value of absurd size writes a text longer than the reach allows for.
            if (!nearView(g.X * FSpan, g.Y * FSpan, 0) && !HasHugeInput(g))
                continue;
            PointValues({g.X * FSpan, g.Y * FSpan}, D.MeshInputLines(g), key, markRadius, markMetres, u);
        }
        return;
    }
    if (!Phase(2) || (pattern != 1 && pattern != 2))
        return;
    for (const TGridCalcData& m : D.FGridCalcList) {
        if (pattern == 1) {
            if (!nearView(m.X * FSpan, m.Y * FSpan, 0))
                continue;
            PointValues({m.X * FSpan, m.Y * FSpan}, D.MeshResultLines(m), key, markRadius, markMetres, u);
            continue;
        }
        if (!nearView(m.CXj, m.CYj, 0) && !nearView(m.BXj, m.BYj, 0))
            continue;
        if (m.CV[1][0] > 0) {
            const std::string label = TPlanItems::CutLabel(m.CV[1][0]);
            Centroid(m.CXj, m.CYj, D.MeshCutMarkColor(), D.MeshCutMarkNo(), markRadius, &label);
        }
        if (m.BV[1] > 0) {
            const std::string label = TPlanItems::FillLabel(m.BV[1]);
            Centroid(m.BXj, m.BYj, D.MeshBankMarkColor(), D.MeshBankMarkNo(), markRadius, &label);
        }
    }
}

void TPlanPainter::BlockPageContent(std::int32_t pattern, bool npView, bool inLine, bool outLine,
                                    std::int32_t lengthFlg) {
    C.Font().Name = std::string(kPlanFontName);
    const double d = D.CalcType() == 0 ? 0.5 : 0;
    SetPen(clGray, 1, TPenStyle::Dot);
    // Where the blocks themselves are only a few pixels wide, their lines are all the grid
    // there is room for: a second, thinned net of mesh lines would only blur them.
    const bool blocks = D.BlockXSize() >= 1 && D.BlockYSize() >= 1;
    const double blockPixels =
        std::abs(FSpan) * FPixelsPerMetre * double(std::min(D.BlockXSize(), D.BlockYSize()));
    DrawMeshLines(d, !blocks || LineStep(blockPixels) == 1);
    SetPen(clBlack, 1);
    DrawBlockLines();
    DrawAxisNumbers(d);
    if (npView)
        D.DrawNotPassageAreas(C, FBase, FScale);

    const TBlockFrame frame = TPlanItems::BlockFrame(D);
    const double bw = frame.Width;
    const double bh = frame.Height;
    // A block's room on the screen for its number, volumes and marks.
    const double roomW = std::abs(bw) * FPixelsPerMetre;
    const double roomH = std::abs(bh) * FPixelsPerMetre;
    const std::int32_t markRadius =
        MarkRadius(std::max(1, Px(D.BlockBalancePointSize() / 2.0)), std::min(roomW, roomH));
    double textSize = D.BlockValueSize();
    double numberSize = D.BlockValueNoSize();
    bool numbers = D.BlockNoPloted();
    if (pattern == 1) {
        textSize = D.BlockBalanceValueSize();
        numberSize = D.BlockBalanceNoSize();
        numbers = D.BlockBalanceNoPloted();
    } else if (pattern == 2) {
        // A project that never set the haul page's sizes holds 0 there; its
        // numbers and labels would shrink to a pixel. They are drawn at the
        // sizes the plan view's controls start with until the engineer sets
        // them.
        textSize = D.BlockCarryValueSize() > 0 ? D.BlockCarryValueSize() : kHaulLabelSize;
        numberSize = D.BlockCarryNoSize() > 0 ? D.BlockCarryNoSize() : kHaulNumberSize;
        numbers = true;
    }
    const std::int32_t lines = D.DrawableViewItemCount(2);
    // Numbers of up to four digits in the block's corner; volumes in an
    // eight-column field, as many lines as items, or the two centroid labels;
    // haul labels go where they find room, so only their height counts.
    const double textLines = pattern == 0 ? std::max(1, lines) : pattern == 1 ? 2 : 1;
    const double textColumns = pattern == 2 ? 1 : pattern == 1 ? 10 : 8;
    const std::int32_t textHeight = TextHeight(textSize, textColumns, textLines, roomW, roomH);
    const std::int32_t numberHeight = TextHeight(numberSize, 4, 1, roomW, roomH);
    const double u = TextMetres(textSize, textHeight);

    const double a = d * FSpan;

    if (Phase(3)) {
        for (const TBlockCalcData& b : D.FBlockCalcList) {
            const TDoublePoint corner = frame.Corner(b, FSpan);
            if (numbers) {
                TextFont(numberHeight, clBlack);
                Text(BlockTextPos(FCode, corner, -1, lines, u, 0, a, bw, bh), FormatNumber("%d", b.Num),
                     tpNumber);
            }
            if (pattern == 0) {
                TextFont(textHeight, clBlack);
                const std::vector<std::string> values = D.BlockResultLines(b);
                const auto k = static_cast<std::int32_t>(values.size());
                for (std::int32_t j = 0; j < k; ++j) {
                    const std::string& line = values[std::size_t(j)];
                    Text(BlockTextPos(FCode, corner, j, k, u, TextColumns(line), a, bw, bh), line, tpVolume);
                }
                continue;
            }
            if (pattern != 1 && pattern != 2)
                continue;
            TextFont(textHeight, clBlack);
            if (b.CV[0] > 0) {
                const std::string label = TPlanItems::CutLabel(b.CV[0]);
                Centroid(b.CXj, b.CYj, D.BlockCutMarkColor(), D.BlockCutMarkNo(), markRadius,
                         pattern == 1 ? &label : nullptr);
            }
            if (b.BV > 0) {
                const std::string label = TPlanItems::FillLabel(b.BV);
                Centroid(b.BXj, b.BYj, D.BlockBankMarkColor(), D.BlockBankMarkNo(), markRadius,
                         pattern == 1 ? &label : nullptr);
            }
        }
    }
    if (pattern != 2)
        return;

    if (Phase(3) && D.BlockControlPosX() < kPlacedLimit && D.BlockControlPosY() < kPlacedLimit &&
        D.BlockAutoEdit()) {
        SetPen(clRed, 1);
        C.Brush().Color = clAqua;
        C.Brush().Style = TBrushStyle::Solid;
        const TDoublePoint v = ViewExact(D.BlockControlPosX(), D.BlockControlPosY());
        if (Shows(v, double(markRadius) + 2)) {
            const TIntPoint p{PixelRound(v.X), PixelRound(v.Y)};
            D.PlotDraw(C, p, 3, markRadius);
            D.PlotDraw(C, p, 4, markRadius);
        }
    }

    HaulLines(inLine, outLine, lengthFlg, textHeight, numberHeight, u, a, bw, bh);

    if (Phase(5)) {
        SetPen(clNavy, 1);
        for (std::size_t i = 0; i < D.FAllCarryList.size(); ++i)
            D.CarryAllLineDraw(C, static_cast<std::int32_t>(i), FBase, FScale);
    }
}

void TPlanPainter::HaulLines(bool inLine, bool outLine, std::int32_t lengthFlg, std::int32_t labelHeight,
                             std::int32_t numberHeight, double u, double a, double bw, double bh) {
    if (!((inLine && Phase(4)) || (outLine && Phase(6))))
        return;
    const std::int32_t key = FCode + 10;
    // The labels wait until every line is drawn: then each finds a place
    // clear of the others (stacked further or beside its line, with a
    // leader). On paper every one is kept; on the screen one with no free
    // place is left out, since zooming in makes room.
    struct TLabelText {
        std::string Text;
        std::size_t Line;
    };
    std::vector<TLineLabel> boxes;
    std::vector<TLabelText> texts;
    std::vector<std::vector<TDoublePoint>> viewLines;
    const double labelPx = std::max(1, labelHeight);
    // On the screen a head stays large enough to see at any zoom.
    const double arrow =
        kArrowLengthPerLabel *
        (FDetail != nullptr ? std::max<double>(labelPx, FDetail->LegibleTextHeight) : labelPx);

    const bool byClass = lengthFlg >= 0;
    THaulLabels labels(D);
    std::vector<THaulLabel> haulLabels;
    TPlanItems::ForEachHaul(
        D, inLine, outLine, byClass, lengthFlg, [&](const TCarrySoilData& h, std::int32_t no) {
            TColor color = h.CNo == h.BNo ? D.BlockInCarryColor() : D.BlockOutCarryColor();
            if (byClass && no >= 0)
                color = D.GetLengthGroup(no)->Color;
            SetPen(color, 2);
            D.CarryLineDraw(C, h.LineList, FBase, FScale, false);
            std::vector<TDoublePoint>& line = viewLines.emplace_back();
            line.reserve(h.LineList.size());
            for (const TDoublePoint& m : h.LineList)
                line.push_back(ViewExact(m));
            HaulArrow(line, arrow, color);

            TextFont(labelHeight, clBlack);
            TPlanItems::HaulLabelsOf(h, labels, haulLabels);
            for (const THaulLabel& l : haulLabels) {
                const TDoublePoint v = ViewExact(BlockTextPos(key, l.Corner, l.Line, 0, u, 0, a, bw, bh));
                const TDoublePoint next =
                    ViewExact(BlockTextPos(key, l.Corner, l.Line + 1, 0, u, 0, a, bw, bh));
                // Past the block number written at the same corner.
                const std::int32_t shift =
                    PixelRound((DecimalDigits(std::max(l.Block, 1)) + 0.1) * numberHeight) / 2;
                if (!Legible(C.Font().Height) || !Shows(v, double(shift) + TextReach(l.Text)))
                    continue;
                const TCanvasPoint p{PixelRound(v.X), PixelRound(v.Y)};
                TLineLabel box;
                box.Corner = {double(CheckedPixel(std::int64_t(p.X) + shift)), double(p.Y)};
                box.Width = TextColumns(l.Text) * labelPx / 2;
                box.Height = labelPx;
                box.StackStep = {next.X - v.X, next.Y - v.Y};
                boxes.push_back(box);
                texts.push_back({l.Text, viewLines.size() - 1});
            }
        });
    if (boxes.empty())
        return;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i].Line = &viewLines[texts[i].Line];
    // The block numbers are placed first; the labels keep clear of them.
    FlushTexts();
    TLabelSpace paperSpace(labelPx);
    TLabelSpace& space = FDetail != nullptr ? FSpace : paperSpace;
    const std::vector<TLinePlace> places = PlaceLineLabels(boxes, space, FDetail == nullptr);
    TextFont(labelHeight, clBlack);
    SetPen(clBlack, 1);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TLinePlace& pl = places[i];
        if (!pl.Placed)
            continue;
        if (pl.Leader) {
            C.MoveTo(PixelRound(pl.LeaderFrom.X), PixelRound(pl.LeaderFrom.Y));
            C.LineTo(PixelRound(pl.LeaderTo.X), PixelRound(pl.LeaderTo.Y));
        }
        C.TextOut(PixelRound(pl.Corner.X), PixelRound(pl.Corner.Y), texts[i].Text);
    }
}

void TPlanPainter::HaulArrow(const std::vector<TDoublePoint>& line, double length, TColor color) {
    const auto head = Arrowhead(line, length);
    if (!head || !Shows((*head)[0], length + 2))
        return;
    std::array<TCanvasPoint, 3> points{};
    for (std::size_t i = 0; i < 3; ++i)
        points[i] = {PixelRound((*head)[i].X), PixelRound((*head)[i].Y)};
    SetPen(color, 1);
    C.Brush().Color = color;
    C.Brush().Style = TBrushStyle::Solid;
    C.Polygon(points);
    C.Brush().Style = TBrushStyle::Clear;
}

void TInputData::MeshInputDraw(TCanvas& Canvas, std::int32_t Pattern, double Scale, TDoublePoint BasePoint,
                               bool NPViewFlg, const TPlanDetail* Detail) {
    TPlanPainter(*this, Canvas, Scale, BasePoint, Detail).MeshPage(Pattern, NPViewFlg);
}

void TInputData::BlockCalcOutDraw(TCanvas& Canvas, std::int32_t Pattern, double Scale, TDoublePoint BasePoint,
                                  bool NPViewFlg, bool BlockInCarryLine, bool BlockOutCarryLine,
                                  std::int32_t LengthFlg, const TPlanDetail* Detail) {
    TPlanPainter(*this, Canvas, Scale, BasePoint, Detail)
        .BlockPage(Pattern, NPViewFlg, BlockInCarryLine, BlockOutCarryLine, LengthFlg);
}

void TInputData::PlotDraw(TCanvas& Canvas, TIntPoint Pos, std::int32_t MarkNo, std::int32_t Size) const {
    const TCanvasBrush brush = Canvas.Brush();
    const TCanvasPoint p = ToCanvas(Pos);
    const std::int32_t S = Size;
    const std::int32_t r = PixelRound(0.55 * S);
    auto outline = [&](std::int32_t radius) {
        Canvas.Brush().Style = TBrushStyle::Clear;
        Circle(Canvas, p, radius);
        Canvas.Brush() = brush;
    };
    auto disc = [&](std::int32_t radius) { Circle(Canvas, p, radius); };
    switch (std::clamp(MarkNo, 0, 4)) {
    case 0:
        outline(S);
        break;
    case 1:
        outline(r);
        outline(S);
        break;
    case 2:
        disc(S);
        break;
    case 3:
        disc(r);
        outline(S);
        break;
    default: {
        outline(S);
        const std::int32_t k = PixelRound(0.707 * S);
        auto at = [](std::int32_t v, std::int64_t d) { return CheckedPixel(v + d); };
        Canvas.MoveTo(at(p.X, -k), at(p.Y, -k));
        Canvas.LineTo(at(p.X, std::int64_t(k) + 1), at(p.Y, std::int64_t(k) + 1));
        Canvas.MoveTo(at(p.X, k), at(p.Y, -k));
        Canvas.LineTo(at(p.X, -std::int64_t(k) - 1), at(p.Y, std::int64_t(k) + 1));
        break;
    }
    }
    Canvas.Brush() = brush;
}

void TInputData::SetNotPassageAreaDrawStyle(TCanvas& Canvas) const {
    Canvas.Pen().Color = clRed;
    Canvas.Pen().Style = TPenStyle::Solid;
    Canvas.Pen().Width = 1;
    Canvas.Brush().Color = clRed;
    Canvas.Brush().Style = TBrushStyle::DiagCross;
}

void TInputData::NotPassageAreaDraw(TCanvas& Canvas, std::int32_t AreaNo, TDoublePoint Base,
                                    double Scale) const {
    if (AreaNo < 0 || std::size_t(AreaNo) >= FNotPassageList.size())
        RaiseListIndex(AreaNo);
    const TRasterTransform t(FBaseRotate, RasterRotate(), RasterScale(), FRasterPos);
    std::vector<TCanvasPoint> points;
    points.reserve(FNotPassageList[std::size_t(AreaNo)].Points.size());
    for (const TDoublePoint& v : FNotPassageList[std::size_t(AreaNo)].Points)
        points.push_back(ToCanvas(RasterToViewPos(t.ToRaster(v.X, v.Y), Base, Scale)));
    Canvas.Polygon(points);
    if (NpPickPosEnabled || RootPickPosEnabled) {
        const TColor fill = NpPickPosEnabled ? clYellow : clSilver;
        const std::int32_t radius = NpPickPosEnabled ? 4 : 2;
        for (const TCanvasPoint& p : points)
            PickMark(Canvas, p, fill, radius);
    }
    Canvas.Brush().Style = TBrushStyle::Clear;
}

void TInputData::DrawNotPassageAreas(TCanvas& Canvas, TDoublePoint Base, double Scale) const {
    for (std::size_t i = 0; i < FNotPassageList.size(); ++i) {
        SetNotPassageAreaDrawStyle(Canvas);
        NotPassageAreaDraw(Canvas, static_cast<std::int32_t>(i), Base, Scale);
    }
    Canvas.Pen().Style = TPenStyle::Solid;
}

void TInputData::CarryLineDraw(TCanvas& Canvas, const std::vector<TDoublePoint>& LineList, TDoublePoint Base,
                               double Scale, bool PosFlg) const {
    const TRasterTransform t(FBaseRotate, RasterRotate(), RasterScale(), FRasterPos);
    std::vector<TCanvasPoint> points;
    points.reserve(LineList.size());
    for (const TDoublePoint& v : LineList)
        points.push_back(ToCanvas(RasterToViewPos(t.ToRaster(v.X, v.Y), Base, Scale)));
    Canvas.Polyline(points);
    // The marks are drawn in black; the pen goes back to the route colour so
    // that the next route of a loop is not drawn black.
    if (PosFlg && RootPickPosEnabled)
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            PickMark(Canvas, points[i], clYellow, 4);
    Canvas.Brush().Style = TBrushStyle::Clear;
}

void TInputData::CarryAllLineDraw(TCanvas& Canvas, std::int32_t LineNo, TDoublePoint Base,
                                  double Scale) const {
    if (LineNo < 0 || std::size_t(LineNo) >= FAllCarryList.size())
        RaiseListIndex(LineNo);
    if (std::find(FRootViewFlgs.begin(), FRootViewFlgs.end(), FAllCarryList.CNo(std::size_t(LineNo))) ==
        FRootViewFlgs.end())
        return;
    CarryLineDraw(Canvas, FAllCarryList.Points(std::size_t(LineNo)), Base, Scale, true);
}

std::vector<std::string> TInputData::MeshInputLines(const TGridData& Data) const {
    std::vector<std::string> lines;
    for (const TMeshViewList& item : FMeshViewList[0]) {
        if (!item.Enabled || item.Del)
            continue;
        std::optional<double> v;
        switch (item.Num) {
        case 1:
            v = Data.FH;
            break;
        case 2:
            v = Data.GH;
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            v = Data.LAYER[std::size_t(item.Num - 9)];
            break;
        case 20:
            v = Data.LAYER[0];
            break;
        case 21:
            v = Data.CSink;
            break;
        case 22:
            v = Data.BSink;
            break;
        default:
            break;
        }
        lines.push_back(v ? FormatNumber("%.3f", *v) : std::string());
    }
    return lines;
}

std::vector<std::string> TInputData::MeshResultLines(const TGridCalcData& Data) const {
    std::vector<std::string> lines;
    for (const TMeshViewList& item : FMeshViewList[1]) {
        if (!item.Enabled || item.Del)
            continue;
        std::int32_t v = 0;
        if (item.Num == 50)
            v = Data.BV[1];
        else if (item.Num == 51)
            v = Data.CV[1][0];
        else if (item.Num == 52)
            v = Data.HV;
        else if (item.Num >= 60 && item.Num <= 64)
            v = Data.CV[1][std::size_t(item.Num - 59)];
        lines.push_back(FormatNumber("%.0n", v));
    }
    return lines;
}

std::vector<std::string> TInputData::BlockResultLines(const TBlockCalcData& Data) const {
    std::vector<std::string> lines;
    for (const TMeshViewList& item : FMeshViewList[2]) {
        if (!item.Enabled || item.Del)
            continue;
        std::int32_t v = 0;
        if (item.Num == 50)
            v = Data.BV;
        else if (item.Num == 51)
            v = Data.CV[0];
        else if (item.Num >= 60 && item.Num <= 64)
            v = Data.CV[std::size_t(item.Num - 59)];
        lines.push_back(FormatNumber("%.0n", v));
    }
    return lines;
}

TDoublePoint TInputData::BlockLabelCorner(std::int32_t n) const {
    const std::int32_t columns = std::max(FBlockCount.X, 1);
    const std::int64_t col = (std::int64_t(n) - 1) % columns + FBlockMinNo.X;
    const std::int64_t row = (std::int64_t(n) - 1) / columns + FBlockMinNo.Y;
    const double span = FMeshSpan;
    const TBlockFrame frame = TPlanItems::BlockFrame(*this);
    const std::int32_t sx = frame.SizeX;
    const std::int32_t sy = frame.SizeY;
    double X = double(col) * span * sx + frame.OffsetX * span;
    double Y = double(row) * span * sy + frame.OffsetY * span;
    // To the corner shown top-left: across the block along whichever mesh
    // axis points left or up on the screen. The extent is the block's own
    // along that axis, also when ArrowStyle 1 turns X up the screen.
    const std::int32_t code = OrientationCode();
    if (code >= 1 && code <= 4)
        X += span * sx;
    if (code == 0 || code == 2 || code == 3 || code == 5)
        Y += span * sy;
    return {X, Y};
}

} // namespace kavelto

namespace kavelto {

void DrawPlanKind(TInputData& doc, TCanvas& canvas, TPlanKind kind, double scale, TDoublePoint base,
                  bool npArea, std::int32_t lengthFlg, const TPlanDetail* detail) {
    switch (kind) {
    case TPlanKind::MeshInput:
        doc.MeshInputDraw(canvas, 0, scale, base, npArea, detail);
        break;
    case TPlanKind::MeshVolume:
        doc.MeshInputDraw(canvas, 1, scale, base, npArea, detail);
        break;
    case TPlanKind::MeshCentroid:
        doc.MeshInputDraw(canvas, 2, scale, base, npArea, detail);
        break;
    case TPlanKind::BlockVolume:
        doc.BlockCalcOutDraw(canvas, 0, scale, base, npArea, false, false, -1, detail);
        break;
    case TPlanKind::BlockCentroid:
        doc.BlockCalcOutDraw(canvas, 1, scale, base, npArea, false, false, -1, detail);
        break;
    case TPlanKind::InBlockHaul:
        doc.BlockCalcOutDraw(canvas, 2, scale, base, npArea, true, false, -1, detail);
        break;
    case TPlanKind::OutBlockHaul:
        doc.BlockCalcOutDraw(canvas, 2, scale, base, npArea, false, true, -1, detail);
        break;
    case TPlanKind::AllHaul:
        doc.BlockCalcOutDraw(canvas, 2, scale, base, npArea, true, true, -1, detail);
        break;
    case TPlanKind::ClassHaul:
        doc.BlockCalcOutDraw(canvas, 2, scale, base, npArea, true, true, lengthFlg, detail);
        break;
    case TPlanKind::DepthMap:
        doc.MeshInputDraw(canvas, 3, scale, base, npArea, detail);
        break;
    }
}

} // namespace kavelto
