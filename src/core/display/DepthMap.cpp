// The cut/fill map: depths per mesh from the mesh points, their classes on a
// diverging scale, and the fills and legend on a TCanvas.
//
// A height difference is taken point by point as e = planned height − the
// surface the cut starts from (ground less topsoil and trampling settlement
// where the project takes them off), plus the consolidation settlement where
// the point is in fill. The average method averages e and the settlement of
// the four corners first (the surface is linear in the entered values, so this
// is its averaged profile), the column method averages the corners' own
// differences; a missing corner counts as 0 in both, as in the volumes.

#include "core/display/DepthMap.h"

#include "core/common/NumberFormat.h"
#include "core/display/PlanDetail.h"
#include "core/display/PlanLayout.h"
#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace kavelto {

namespace {

// Step factors within a decade, from 0.1 m up.
constexpr std::array<double, 3> kStepFactors = {1, 2, 5};
// The share of the meshes whose depths choose the step.
constexpr double kScaleQuantile = 0.99;
// Slack of the class arithmetic: 0.5 / 0.1 is a hair above 5 in binary.
constexpr double kClassSlack = 1e-9;

constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Light to deep: cut in reds, fill in blues.
constexpr std::array<TColor, kMaxDepthClasses> kCutColors = {
    Rgb(0xFE, 0xE5, 0xD9), Rgb(0xFC, 0xBB, 0xA1), Rgb(0xFC, 0x92, 0x72), Rgb(0xFB, 0x6A, 0x4A),
    Rgb(0xEF, 0x3B, 0x2C), Rgb(0xCB, 0x18, 0x1D), Rgb(0x99, 0x00, 0x0D)};
constexpr std::array<TColor, kMaxDepthClasses> kFillColors = {
    Rgb(0xEF, 0xF3, 0xFF), Rgb(0xC6, 0xDB, 0xEF), Rgb(0x9E, 0xCA, 0xE1), Rgb(0x6B, 0xAE, 0xD6),
    Rgb(0x42, 0x92, 0xC6), Rgb(0x21, 0x71, 0xB5), Rgb(0x08, 0x45, 0x94)};
// Which of the seven shades n classes take: spread over the ramp, so that the
// first class is always light and neighbouring classes stay apart.
constexpr std::array<std::array<std::int8_t, kMaxDepthClasses>, kMaxDepthClasses> kShadeOf = {{
    {3, 0, 0, 0, 0, 0, 0},
    {2, 5, 0, 0, 0, 0, 0},
    {1, 3, 5, 0, 0, 0, 0},
    {0, 2, 4, 6, 0, 0, 0},
    {0, 2, 3, 5, 6, 0, 0},
    {0, 1, 2, 4, 5, 6, 0},
    {0, 1, 2, 3, 4, 5, 6},
}};

constexpr const char* kLegendTitle = "切盛図";
constexpr const char* kLegendUnit = "(m)";
constexpr const char* kFillWord = "盛土";
constexpr const char* kCutWord = "切土";

// One live mesh point: its difference to the surface and the settlement a
// fill makes up there.
struct TPointDepth {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double E = 0;
    double B = 0;
};

double Signed(double e, double b) {
    return e > 0 ? e + b : e;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t k) {
    std::int64_t q = a / k;
    if ((a % k != 0) && ((a < 0) != (k < 0)))
        --q;
    return q;
}

} // namespace

// --- the scale ------------------------------------------------------------------------------

TDepthScale::TDepthScale(double step, std::int32_t classes)
    : FStep(step > 0 && std::isfinite(step) ? step : 0.1),
      FClasses(std::clamp(classes, 1, kMaxDepthClasses)) {}

TDepthScale TDepthScale::For(const std::vector<double>& depths) {
    std::vector<double> sizes;
    sizes.reserve(depths.size());
    for (double d : depths)
        if (std::isfinite(d))
            sizes.push_back(std::abs(d));
    double reach = 0;
    if (!sizes.empty()) {
        const auto rank = std::size_t(std::ceil(kScaleQuantile * double(sizes.size()))) - 1;
        const auto nth = sizes.begin() + std::ptrdiff_t(std::min(rank, sizes.size() - 1));
        std::nth_element(sizes.begin(), nth, sizes.end());
        reach = *nth;
    }
    if (!(reach >= kLevelDepth))
        return TDepthScale();
    for (double decade = 0.1; std::isfinite(decade); decade *= 10)
        for (double f : kStepFactors) {
            const double step = f * decade;
            const double classes = std::ceil(reach / step - kClassSlack);
            if (classes <= kMaxDepthClasses)
                return TDepthScale(step, std::int32_t(std::max(classes, 1.0)));
        }
    return TDepthScale();
}

std::vector<double> TDepthScale::Breaks() const {
    std::vector<double> breaks;
    for (std::int32_t i = -FClasses; i <= FClasses; ++i)
        breaks.push_back(i * FStep);
    return breaks;
}

std::int32_t TDepthScale::ClassOf(double depth) const {
    if (!(std::abs(depth) >= kLevelDepth))
        return 0;
    const double c = std::ceil(std::abs(depth) / FStep - kClassSlack);
    const auto n = std::int32_t(std::clamp(c, 1.0, double(FClasses)));
    return depth > 0 ? n : -n;
}

std::int32_t TDepthScale::ShadeOf(std::int32_t cls) const {
    if (cls == 0)
        return -1;
    const std::int32_t i = std::clamp(std::abs(cls), 1, FClasses) - 1;
    return kShadeOf[std::size_t(FClasses - 1)][std::size_t(i)];
}

TColor TDepthScale::ColorOf(std::int32_t cls) const {
    if (cls == 0)
        return kLevelDepthColor;
    const auto shade = std::size_t(ShadeOf(cls));
    return cls > 0 ? kFillColors[shade] : kCutColors[shade];
}

std::string TDepthScale::BreakText(double value) const {
    if (value == 0)
        return "0";
    const std::string text = FormatNumber(FStep < 1 ? "%.1f" : "%.0f", value);
    return value > 0 ? "+" + text : text;
}

// --- the map ---------------------------------------------------------------------------------

TDepthMap::TDepthMap(const TInputData& doc) {
    const bool hyoudo = doc.Hyoudo();
    const bool fumikomi = doc.Fumikomi();
    const bool atumitu = doc.Atumitu();
    const std::int32_t method = doc.CalcType() == 1 || doc.CalcType() == 2 ? doc.CalcType() : 0;
    FOffset = method == 0 ? -0.5 : 0;

    std::vector<TPointDepth> points;
    points.reserve(std::size_t(std::max(doc.GetInputMeshCount(), 0)));
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData g = doc.GetIndexToData(i);
        if (g.Index == 0)
            continue;
        double surface = g.GH;
        if (hyoudo)
            surface = surface - g.LAYER[0];
        if (fumikomi)
            surface = surface - g.CSink;
        points.push_back({g.X, g.Y, g.FH - surface, atumitu ? g.BSink : 0});
    }
    // Row by row; of two live records at one place the later one counts, as
    // the mesh point index has it.
    std::stable_sort(points.begin(), points.end(), [](const TPointDepth& a, const TPointDepth& b) {
        return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    });
    std::vector<TPointDepth> unique;
    unique.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i + 1 == points.size() || points[i + 1].X != points[i].X || points[i + 1].Y != points[i].Y)
            unique.push_back(points[i]);
    points = std::move(unique);

    if (method == 0) {
        FCells.reserve(points.size());
        for (const TPointDepth& p : points)
            FCells.push_back({p.X, p.Y, float(Signed(p.E, p.B)), 0});
        Classify();
        return;
    }

    // The rows of points, and the cell rows they are corners of (r − 1 and r).
    struct TSpan {
        std::int32_t Y;
        std::size_t Begin, End;
    };
    std::vector<TSpan> pointRows;
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i;
        while (j < points.size() && points[j].Y == points[i].Y)
            ++j;
        pointRows.push_back({points[i].Y, i, j});
        i = j;
    }
    std::vector<std::int64_t> cellRows;
    for (const TSpan& r : pointRows) {
        for (std::int64_t y : {std::int64_t(r.Y) - 1, std::int64_t(r.Y)})
            if (cellRows.empty() || cellRows.back() < y)
                cellRows.push_back(y);
    }
    const auto rowOf = [&](std::int64_t y) -> std::pair<std::size_t, std::size_t> {
        const auto it = std::lower_bound(pointRows.begin(), pointRows.end(), y,
                                         [](const TSpan& r, std::int64_t v) { return r.Y < v; });
        if (it == pointRows.end() || it->Y != y)
            return {0, 0};
        return {it->Begin, it->End};
    };

    FCells.reserve(points.size() + points.size() / 8);
    std::vector<std::int64_t> xs;
    for (std::int64_t y : cellRows) {
        // A cell row beyond the 32-bit mesh numbers has no corners to stand on.
        if (y < INT32_MIN || y >= INT32_MAX)
            continue;
        const auto [a0, a1] = rowOf(y);
        const auto [b0, b1] = rowOf(y + 1);
        // The cells each point is a corner of: x − 1 and x, in order.
        xs.clear();
        std::size_t i = a0;
        std::size_t j = b0;
        while (i < a1 || j < b1) {
            std::int64_t x;
            if (j >= b1 || (i < a1 && points[i].X <= points[j].X))
                x = points[i++].X;
            else
                x = points[j++].X;
            for (std::int64_t c : {x - 1, x})
                if (c >= INT32_MIN && c < INT32_MAX && (xs.empty() || xs.back() < c))
                    xs.push_back(c);
        }
        // Corner lookups walk each row once, left to right.
        std::size_t pa = a0;
        std::size_t pb = b0;
        const auto at = [&](std::size_t& p, std::size_t end, std::int64_t x) -> const TPointDepth* {
            while (p < end && points[p].X < x)
                ++p;
            return p < end && points[p].X == x ? &points[p] : nullptr;
        };
        for (std::int64_t x : xs) {
            const TPointDepth* c0 = at(pa, a1, x);
            const TPointDepth* c1 = at(pa, a1, x + 1);
            const TPointDepth* c2 = at(pb, b1, x);
            const TPointDepth* c3 = at(pb, b1, x + 1);
            double depth;
            if (method == 1) {
                const auto d = [](const TPointDepth* c) { return c ? Signed(c->E, c->B) : 0.0; };
                depth = (d(c0) + d(c1) + d(c2) + d(c3)) / 4;
            } else {
                const auto e = [](const TPointDepth* c) { return c ? c->E : 0.0; };
                const auto b = [](const TPointDepth* c) { return c ? c->B : 0.0; };
                depth = Signed((e(c0) + e(c1) + e(c2) + e(c3)) / 4, (b(c0) + b(c1) + b(c2) + b(c3)) / 4);
            }
            FCells.push_back({std::int32_t(x), std::int32_t(y), float(depth), 0});
        }
    }
    Classify();
}

void TDepthMap::Classify() {
    // A mesh whose heights are not numbers has no colour to be shown in.
    std::erase_if(FCells, [](const TDepthCell& c) { return !std::isfinite(c.Depth); });
    std::vector<double> depths;
    depths.reserve(FCells.size());
    for (const TDepthCell& c : FCells)
        depths.push_back(c.Depth);
    FScale = TDepthScale::For(depths);
    for (TDepthCell& c : FCells)
        c.Class = std::int8_t(FScale.ClassOf(c.Depth));
    FRows.clear();
    for (std::size_t i = 0; i < FCells.size();) {
        std::size_t j = i;
        while (j < FCells.size() && FCells[j].Y == FCells[i].Y)
            ++j;
        FRows.push_back({FCells[i].Y, i, j});
        i = j;
    }
}

std::pair<std::size_t, std::size_t> TDepthMap::RowRange(std::int64_t y, std::int64_t x0,
                                                        std::int64_t x1) const {
    const auto row = std::lower_bound(FRows.begin(), FRows.end(), y,
                                      [](const TRow& r, std::int64_t v) { return r.Y < v; });
    if (row == FRows.end() || row->Y != y || x0 > x1)
        return {0, 0};
    const auto begin = FCells.begin() + std::ptrdiff_t(row->Begin);
    const auto end = FCells.begin() + std::ptrdiff_t(row->End);
    const auto from =
        std::lower_bound(begin, end, x0, [](const TDepthCell& c, std::int64_t v) { return c.X < v; });
    const auto to =
        std::upper_bound(from, end, x1, [](std::int64_t v, const TDepthCell& c) { return v < c.X; });
    return {std::size_t(from - FCells.begin()), std::size_t(to - FCells.begin())};
}

// --- drawing ---------------------------------------------------------------------------------

namespace {

class TDepthPainter {
public:
    TDepthPainter(TCanvas& canvas, TInputData& doc, const TDepthMap& map, double scale, TDoublePoint base,
                  const TDepthMapLook& look)
        : C(canvas), M(map), FLook(look), FScale(scale), FBase(base),
          FTransform((doc.UpdateAxisAngles(), doc.BaseRotate()), doc.RasterRotate(), doc.RasterScale(),
                     doc.RasterPos()),
          FSpan(doc.MeshSpan()), FRasterScale(doc.RasterScale()) {}

    void Run();

private:
    // The box of mesh numbers (in cells) the canvas shows; false when the
    // view does not map metres to pixels at a finite, non-zero scale or the
    // canvas has no bounds.
    bool VisibleCells(std::int64_t& x0, std::int64_t& x1, std::int64_t& y0, std::int64_t& y1) const;
    // One fill over cells x0..x1 (inclusive) of rows y0..y1, in cell numbers.
    void Fill(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, std::int32_t cls);

    TCanvas& C;
    const TDepthMap& M;
    TDepthMapLook FLook;
    double FScale;
    TDoublePoint FBase;
    TRasterTransform FTransform;
    double FSpan;
    double FRasterScale;
};

bool TDepthPainter::VisibleCells(std::int64_t& x0, std::int64_t& x1, std::int64_t& y0,
                                 std::int64_t& y1) const {
    const TCanvasRect clip = C.ClipRect();
    if (clip == kUnboundedCanvasRect)
        return false;
    const double ppm = std::abs(FRasterScale * FScale);
    if (!(std::isfinite(ppm) && ppm > 0) || !(FSpan != 0) || !std::isfinite(FSpan))
        return false;
    double mx0 = 0, mx1 = 0, my0 = 0, my1 = 0;
    bool first = true;
    for (double vx : {double(clip.Left), double(clip.Right)})
        for (double vy : {double(clip.Top), double(clip.Bottom)}) {
            const TDoublePoint m = FTransform.ToMesh(vx / FScale + FBase.X, vy / FScale + FBase.Y);
            const double cx = m.X / FSpan - M.Offset();
            const double cy = m.Y / FSpan - M.Offset();
            if (first) {
                mx0 = mx1 = cx;
                my0 = my1 = cy;
                first = false;
            }
            mx0 = std::min(mx0, cx);
            mx1 = std::max(mx1, cx);
            my0 = std::min(my0, cy);
            my1 = std::max(my1, cy);
        }
    if (!(std::isfinite(mx0) && std::isfinite(mx1) && std::isfinite(my0) && std::isfinite(my1)))
        return false;
    // A cell x covers x … x + 1; one more on every side for rounding.
    const double limit = 4e9;
    x0 = std::int64_t(std::clamp(std::floor(mx0) - 1, -limit, limit));
    x1 = std::int64_t(std::clamp(std::floor(mx1) + 1, -limit, limit));
    y0 = std::int64_t(std::clamp(std::floor(my0) - 1, -limit, limit));
    y1 = std::int64_t(std::clamp(std::floor(my1) + 1, -limit, limit));
    return true;
}

void TDepthPainter::Fill(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
                         std::int32_t cls) {
    const double o = M.Offset();
    const double ax = (double(x0) + o) * FSpan;
    const double bx = (double(x1) + 1 + o) * FSpan;
    const double ay = (double(y0) + o) * FSpan;
    const double by = (double(y1) + 1 + o) * FSpan;
    const auto view = [&](double x, double y) {
        const TIntPoint p = RasterToViewPos(FTransform.ToRaster(x, y), FBase, FScale);
        return TCanvasPoint{p.X, p.Y};
    };
    const TCanvasPoint corners[4] = {view(ax, ay), view(bx, ay), view(bx, by), view(ax, by)};
    const TColor color = M.Scale().ColorOf(cls) | FLook.Brighten;
    C.Brush().Color = color;
    C.Brush().Style = TBrushStyle::Solid;
    C.Pen().Color = color;
    C.Pen().Width = 1;
    C.Pen().Mode = TPenMode::Copy;
    C.Pen().Style = FLook.Outline ? TPenStyle::Solid : TPenStyle::Clear;
    C.Polygon(corners);
}

void TDepthPainter::Run() {
    if (M.Empty())
        return;
    std::int64_t x0 = INT64_MIN, x1 = INT64_MAX, y0 = INT64_MIN, y1 = INT64_MAX;
    const bool bounded = VisibleCells(x0, x1, y0, y1);
    const double cellPixels = std::abs(FSpan * FRasterScale * FScale);
    const std::int64_t k =
        bounded && FLook.MinCellPixels > 0 ? GridLineStep(cellPixels, FLook.MinCellPixels) : 1;

    const auto& rows = M.Rows();
    const auto& cells = M.Cells();
    auto firstRow = std::lower_bound(rows.begin(), rows.end(), y0,
                                     [](const TDepthMap::TRow& r, std::int64_t v) { return r.Y < v; });
    if (k <= 1) {
        // Each mesh, neighbours of one class along a row as one fill.
        for (auto row = firstRow; row != rows.end() && row->Y <= y1; ++row) {
            const auto [from, to] = M.RowRange(row->Y, x0, x1);
            for (std::size_t i = from; i < to;) {
                std::size_t j = i + 1;
                while (j < to && cells[j].X == cells[j - 1].X + 1 && cells[j].Class == cells[i].Class)
                    ++j;
                Fill(cells[i].X, cells[j - 1].X, row->Y, row->Y, cells[i].Class);
                i = j;
            }
        }
        return;
    }

    // Meshes of a pixel or two: k × k of them as one square of their mean
    // depth, the squares on multiples of k so that panning keeps them.
    const std::int64_t gx0 = FloorDiv(x0, k);
    const std::int64_t gx1 = FloorDiv(x1, k);
    struct TSum {
        double Depth = 0;
        std::int32_t Count = 0;
    };
    std::vector<TSum> sums(std::size_t(gx1 - gx0 + 1));
    for (auto row = firstRow; row != rows.end() && row->Y <= y1;) {
        const std::int64_t gy = FloorDiv(row->Y, k);
        std::fill(sums.begin(), sums.end(), TSum{});
        for (; row != rows.end() && row->Y <= y1 && FloorDiv(row->Y, k) == gy; ++row) {
            const auto [from, to] = M.RowRange(row->Y, x0, x1);
            for (std::size_t i = from; i < to; ++i) {
                TSum& s = sums[std::size_t(FloorDiv(cells[i].X, k) - gx0)];
                s.Depth += cells[i].Depth;
                ++s.Count;
            }
        }
        for (std::size_t i = 0; i < sums.size();) {
            if (sums[i].Count == 0) {
                ++i;
                continue;
            }
            const std::int32_t cls = M.Scale().ClassOf(sums[i].Depth / sums[i].Count);
            std::size_t j = i + 1;
            while (j < sums.size() && sums[j].Count > 0 &&
                   M.Scale().ClassOf(sums[j].Depth / sums[j].Count) == cls)
                ++j;
            const std::int64_t gxa = gx0 + std::int64_t(i);
            const std::int64_t gxb = gx0 + std::int64_t(j) - 1;
            Fill(gxa * k, gxb * k + k - 1, gy * k, gy * k + k - 1, cls);
            i = j;
        }
    }
}

} // namespace

void DrawDepthMap(TCanvas& canvas, TInputData& doc, const TDepthMap& map, double scale, TDoublePoint base,
                  const TDepthMapLook& look) {
    TDepthPainter(canvas, doc, map, scale, base, look).Run();
}

// --- the legend ------------------------------------------------------------------------------

TDepthLegend DepthLegend(const TDepthScale& scale, TColor brighten) {
    TDepthLegend legend;
    const std::int32_t n = scale.Classes();
    for (std::int32_t c = n; c >= -n; --c)
        legend.Swatches.push_back(scale.ColorOf(c) | brighten);
    // Fill class i's upper break at its swatch's top edge (row n − i); level in
    // the middle of its swatch (row n); cut class i's lower break at its
    // swatch's bottom edge (row n + i + 1).
    for (std::int32_t i = n; i >= 1; --i) {
        legend.Labels.push_back(scale.BreakText(i * scale.Step()));
        legend.LabelRows.push_back(double(n - i));
    }
    legend.Labels.push_back(scale.BreakText(0));
    legend.LabelRows.push_back(n + 0.5);
    for (std::int32_t i = 1; i <= n; ++i) {
        legend.Labels.push_back(scale.BreakText(-i * scale.Step()));
        legend.LabelRows.push_back(double(n + i + 1));
    }
    return legend;
}

namespace {

std::int32_t Columns(const std::vector<std::string>& texts) {
    std::int32_t widest = 0;
    for (const std::string& t : texts)
        widest = std::max(widest, TextColumns(t));
    return widest;
}

struct TLegendLayout {
    std::int32_t TitleHeight;
    std::int32_t LabelX;
    std::int32_t WordX;
    std::int32_t Width;
    std::int32_t Height;
};

TLegendLayout LegendLayout(const TDepthScale& scale, const TDepthLegendLook& look) {
    const TDepthLegend legend = DepthLegend(scale);
    const std::int32_t p = look.Padding;
    const std::int32_t t = look.TextHeight;
    const std::int32_t rows = std::int32_t(legend.Swatches.size());
    TLegendLayout l{};
    l.TitleHeight = t;
    l.LabelX = p + look.SwatchWidth + p;
    l.WordX = l.LabelX + (Columns(legend.Labels) * t + 1) / 2 + p;
    const std::int32_t titleWidth = (TextColumns(std::string(kLegendTitle) + " " + kLegendUnit) * t + 1) / 2;
    l.Width = std::max(l.WordX + (TextColumns(kFillWord) * t + 1) / 2, p + titleWidth) + p;
    l.Height = p + t + p + rows * look.RowHeight + t / 2 + p;
    return l;
}

void LegendText(TCanvas& c, std::int32_t x, std::int32_t y, std::int32_t height, const std::string& text) {
    c.Font().Name = std::string(kPlanFontName);
    c.Font().Height = height;
    c.Font().Orientation = 0;
    c.Font().Bold = false;
    c.Font().Color = clBlack;
    c.Brush().Style = TBrushStyle::Clear;
    c.TextOut(x, y, text);
}

} // namespace

TCanvasSize DepthLegendSize(const TDepthScale& scale, const TDepthLegendLook& look) {
    const TLegendLayout l = LegendLayout(scale, look);
    return {l.Width, l.Height};
}

void DrawDepthLegend(TCanvas& canvas, const TDepthScale& scale, TCanvasPoint at,
                     const TDepthLegendLook& look) {
    const TLegendLayout l = LegendLayout(scale, look);
    const TDepthLegend legend = DepthLegend(scale, look.Brighten);
    TCanvas& c = canvas;
    const TCanvasFont savedFont = c.Font();
    c.Pen().Color = clBlack;
    c.Pen().Width = 1;
    c.Pen().Style = TPenStyle::Solid;
    c.Pen().Mode = TPenMode::Copy;
    if (look.Frame) {
        c.Brush().Color = clWhite;
        c.Brush().Style = TBrushStyle::Solid;
        const TCanvasPoint box[4] = {
            at, {at.X + l.Width, at.Y}, {at.X + l.Width, at.Y + l.Height}, {at.X, at.Y + l.Height}};
        c.Polygon(box);
    }
    const std::int32_t p = look.Padding;
    const std::int32_t t = look.TextHeight;
    LegendText(c, at.X + p, at.Y + p, t, std::string(kLegendTitle) + " " + kLegendUnit);

    const std::int32_t top = at.Y + p + l.TitleHeight + p;
    const std::int32_t r = look.RowHeight;
    const std::int32_t rows = std::int32_t(legend.Swatches.size());
    c.Pen().Color = clBlack;
    c.Pen().Style = TPenStyle::Solid;
    for (std::int32_t i = 0; i < rows; ++i) {
        c.Brush().Color = legend.Swatches[std::size_t(i)];
        c.Brush().Style = TBrushStyle::Solid;
        const std::int32_t y = top + i * r;
        const TCanvasPoint swatch[4] = {{at.X + p, y},
                                        {at.X + p + look.SwatchWidth, y},
                                        {at.X + p + look.SwatchWidth, y + r},
                                        {at.X + p, y + r}};
        c.Polygon(swatch);
    }
    for (std::size_t i = 0; i < legend.Labels.size(); ++i) {
        const std::int32_t y = top + std::int32_t(std::lround(legend.LabelRows[i] * r)) - t / 2;
        LegendText(c, at.X + l.LabelX, y, t, legend.Labels[i]);
    }
    const std::int32_t n = scale.Classes();
    LegendText(c, at.X + l.WordX, top + (n * r) / 2 - t / 2, t, kFillWord);
    LegendText(c, at.X + l.WordX, top + (n + 1) * r + (n * r) / 2 - t / 2, t, kCutWord);
    c.Font() = savedFont;
}

} // namespace kavelto
