/*
 * Colours mesh cells by their net volume difference, which the legend titles as TIN method minus
 * mesh method, and draws that map and its legend. The constructor chooses a TDepthScale from the
 * absolute differences and gives each cell a class. DrawTinVolumeMap merges runs of neighbouring
 * same-class cells in a row into one polygon and projects it through the plan's raster transform.
 * DrawTinVolumeLegend lists the classes from most positive to most negative, labelled through
 * BreakText.
 */
#include "core/display/TinVolumeMap.h"

#include <algorithm>
#include <cmath>

#include "core/common/NumberFormat.h"
#include "core/display/PlanLayout.h"
#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"
#include "core/survey/TinVolume.h"

namespace kavelto {

namespace {

// The step: 1, 2 or 5 times a power of ten, the smallest that reaches the 99th percentile of
// the differences in at most kMaxDepthClasses classes. One cell with a gross error must not
// wash out the rest of the site.
TDepthScale ScaleFor(std::vector<double> sizes) {
    // With no sizes, or a reach that is zero, negative or not finite, the scale falls back to step
    // 1 with one class.
    if (sizes.empty())
        return TDepthScale(1, 1);
    // ceil(0.99·n) − 1 is the index of the 99th percentile: n = 200 gives index 197 and n = 1
    // gives index 0. For n ≥ 1 it cannot go below zero.
    const auto rank = std::size_t(std::ceil(0.99 * double(sizes.size()))) - 1;
    const auto nth = sizes.begin() + std::ptrdiff_t(std::min(rank, sizes.size() - 1));
    std::nth_element(sizes.begin(), nth, sizes.end());
    const double reach = *nth;
    if (!(reach > 0) || !std::isfinite(reach))
        return TDepthScale(1, 1);
    // Starts at the decade just below reach / kMaxDepthClasses and tries 1, 2 and 5 times it, then
    // the next decade. The step grows each time, so the loop always returns.
    double decade = std::pow(10.0, std::floor(std::log10(reach / kMaxDepthClasses)));
    for (;; decade *= 10)
        for (double f : {1.0, 2.0, 5.0}) {
            // The −1e-9 keeps float noise from adding a class when reach is an exact multiple of
            // the step.
            const double classes = std::ceil(reach / (f * decade) - 1e-9);
            if (classes <= kMaxDepthClasses)
                return TDepthScale(f * decade, std::int32_t(std::max(classes, 1.0)));
        }
}

} // namespace

TTinVolumeMap::TTinVolumeMap(const survey::TTinVolumeResult& result) {
    std::vector<double> sizes;
    // Non-finite differences are left out of the scale, but every cell is still classified below,
    // in result order.
    sizes.reserve(result.Cells.size());
    for (const survey::TTinCellVolume& c : result.Cells)
        if (std::isfinite(c.NetDifference()))
            sizes.push_back(std::abs(c.NetDifference()));
    FScale = ScaleFor(std::move(sizes));
    FCells.reserve(result.Cells.size());
    for (const survey::TTinCellVolume& c : result.Cells) {
        // Below a thousandth of a step the two methods agree: white, not the palest shade.
        const double d = c.NetDifference();
        const std::int32_t cls = std::abs(d) < FScale.Step() / 1000 ? 0 : FScale.ClassOf(d);
        // FCells keeps the order of result.Cells. The map merges only consecutive entries, so
        // cells ordered by row and then by X give the fewest polygons.
        FCells.push_back({c.X, c.Y, std::int8_t(cls)});
    }
}

std::string TTinVolumeMap::BreakText(double value) const {
    if (value == 0)
        return "0";
    // The digits needed to show the step: step 0.05 gives 2, step 0.1 gives 1, and step 2 gives 0,
    // clamped to between 0 and 6. The −1e-9 keeps exact powers of ten from gaining a digit.
    const int decimals = std::clamp(int(std::ceil(-std::log10(FScale.Step()) - 1e-9)), 0, 6);
    const std::string text = FormatNumber("%." + std::to_string(decimals) + "f", value);
    return value > 0 ? "+" + text : text;
}

void DrawTinVolumeMap(TCanvas& canvas, TInputData& doc, const TTinVolumeMap& map, double scale,
                      TDoublePoint base, TColor brighten) {
    // Draws nothing for an empty map or a scale that is not a positive finite number.
    if (map.Empty() || !(scale > 0) || !std::isfinite(scale))
        return;
    doc.UpdateAxisAngles();
    const TRasterTransform t(doc.BaseRotate(), doc.RasterRotate(), doc.RasterScale(), doc.RasterPos());
    const double s = doc.MeshSpan();
    const TCanvasRect clip = canvas.ClipRect();
    // Cell coordinates are in mesh units. They are scaled by MeshSpan, taken through the raster
    // transform, offset by base and scaled to pixels. The clamp keeps the int32 conversion in
    // range at extreme zoom.
    auto view = [&](double x, double y) -> TCanvasPoint {
        const TDoublePoint r = t.ToRaster(x * s, y * s);
        return {std::int32_t(std::clamp(std::nearbyint((r.X - base.X) * scale), -1e9, 1e9)),
                std::int32_t(std::clamp(std::nearbyint((r.Y - base.Y) * scale), -1e9, 1e9))};
    };
    canvas.Pen().Style = TPenStyle::Clear;
    canvas.Pen().Mode = TPenMode::Copy;
    canvas.Brush().Style = TBrushStyle::Solid;
    const auto& cells = map.Cells();
    for (std::size_t i = 0; i < cells.size();) {
        // Extends the run while the next cell is on the same row, directly to the right and in the
        // same class. Cells at X 3, 4 and 5 make one quad from x 3 to 6.
        std::size_t j = i + 1;
        while (j < cells.size() && cells[j].Y == cells[i].Y && cells[j].X == cells[j - 1].X + 1 &&
               cells[j].Class == cells[i].Class)
            ++j;
        const double x0 = cells[i].X, x1 = double(cells[j - 1].X) + 1, y0 = cells[i].Y, y1 = y0 + 1;
        const TCanvasPoint q[4] = {view(x0, y0), view(x1, y0), view(x1, y1), view(x0, y1)};
        const auto [minX, maxX] = std::minmax({q[0].X, q[1].X, q[2].X, q[3].X});
        const auto [minY, maxY] = std::minmax({q[0].Y, q[1].Y, q[2].Y, q[3].Y});
        // Polygons whose bounding box misses the clip rectangle are skipped.
        if (maxX >= clip.Left && minX <= clip.Right && maxY >= clip.Top && minY <= clip.Bottom) {
            canvas.Brush().Color = map.Scale().ColorOf(cells[i].Class) | brighten;
            canvas.Polygon(q);
        }
        i = j;
    }
}

void DrawTinVolumeLegend(TCanvas& canvas, const TTinVolumeMap& map, TCanvasPoint at, std::int32_t textHeight,
                         TColor brighten) {
    const TDepthScale& sc = map.Scale();
    const std::int32_t n = sc.Classes();
    // Each row is the text height plus 4. The swatch is two text heights wide, which is four
    // half-width columns.
    const std::int32_t t = textHeight, row = t + 4, pad = t / 2, swatch = 2 * t;
    std::vector<std::string> labels;
    // Rows run from class n down to −n, 2n + 1 in all. A positive class c covers ((c−1)·step,
    // c·step].
    for (std::int32_t c = n; c >= -n; --c) {
        if (c == 0)
            labels.push_back(map.BreakText(0));
        else if (c > 0)
            labels.push_back(map.BreakText((c - 1) * sc.Step()) + " ～ " + map.BreakText(c * sc.Step()));
        else
            labels.push_back(map.BreakText(c * sc.Step()) + " ～ " + map.BreakText((c + 1) * sc.Step()));
    }
    // The two outer classes are open-ended. With n = 3 and step 0.5 the rows read "+1.0 ～", "+0.5
    // ～ +1.0", "0 ～ +0.5", "0", "-0.5 ～ 0", "-1.0 ～ -0.5", "～ -1.0".
    labels.front() = map.BreakText((n - 1) * sc.Step()) + " ～";
    labels.back() = "～ " + map.BreakText(-(n - 1) * sc.Step());
    const std::string title = "TIN法－メッシュ法 (m³/セル)";
    std::int32_t columns = TextColumns(title);
    for (const std::string& l : labels)
        columns = std::max(columns, TextColumns(l) + 5);
    const std::int32_t width = pad * 2 + (columns * t + 1) / 2;
    const std::int32_t height = pad * 3 + t + row * (2 * n + 1);
    // at is the legend's bottom-right corner, and the box grows up and to the left from it.
    const std::int32_t top = at.Y - height;
    const std::int32_t left = at.X - width;

    const TCanvasFont saved = canvas.Font();
    canvas.Pen().Style = TPenStyle::Solid;
    canvas.Pen().Mode = TPenMode::Copy;
    canvas.Pen().Color = clBlack;
    canvas.Pen().Width = 1;
    canvas.Brush().Style = TBrushStyle::Solid;
    canvas.Brush().Color = clWhite;
    const TCanvasPoint box[4] = {{left, top}, {left + width, top}, {left + width, at.Y}, {left, at.Y}};
    canvas.Polygon(box);
    canvas.Font().Name = std::string(kPlanFontName);
    canvas.Font().Height = t;
    canvas.Font().Orientation = 0;
    canvas.Font().Bold = false;
    canvas.Font().Color = clBlack;
    auto text = [&](std::int32_t x, std::int32_t y, const std::string& s) {
        // A clear brush stops TextOut from painting a box behind the label.
        canvas.Brush().Style = TBrushStyle::Clear;
        canvas.TextOut(x, y, s);
    };
    text(left + pad, top + pad, title);
    for (std::int32_t i = 0; i < 2 * n + 1; ++i) {
        const std::int32_t y = top + pad * 2 + t + i * row;
        canvas.Brush().Style = TBrushStyle::Solid;
        canvas.Brush().Color = sc.ColorOf(n - i) | brighten;
        const TCanvasPoint sw[4] = {{left + pad, y},
                                    {left + pad + swatch, y},
                                    {left + pad + swatch, y + row - 2},
                                    {left + pad, y + row - 2}};
        canvas.Polygon(sw);
        text(left + pad * 2 + swatch, y + (row - 2 - t) / 2, labels[std::size_t(i)]);
    }
    // Only the font is restored. The pen and brush keep the legend's settings.
    canvas.Font() = saved;
}

} // namespace kavelto
