#pragma once

// The cut/fill map: every mesh filled with the colour of its mean height
// difference, planned height less ground, as the volume calculation sees its
// corners — one point under the point method, the four corners of a cell under
// the column and average methods (a missing corner counting as level, as it
// does in the volumes). The ground is the surface the cut starts from (less
// topsoil and trampling settlement where the project takes them off), and a
// fill also makes up the consolidation settlement, so that depth × area is the
// mesh's volume before the change rate. Positive: fill, negative: cut.
//
// The depths and their classes are worked out once from the mesh points
// (TDepthMap), and drawn as often as the view is painted.

#include "core/common/Canvas.h"
#include "core/document/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kavelto {

class TInputData;

// A mesh whose height difference is smaller than this (metres) is level:
// heights are entered to the millimetre.
inline constexpr double kLevelDepth = 0.0005;
// Classes on each side of level.
inline constexpr std::int32_t kMaxDepthClasses = 7;
// Level meshes in a light grey of their own: white is the paper and the
// meshes without data.
inline constexpr TColor kLevelDepthColor = 0xDCDCDC;

// A diverging colour scale with class breaks an engineer reads at a glance:
// the same round step on both sides of level (0.1, 0.2, 0.5, 1, 2, 5 m and on),
// reds for cut, blues for fill, light grey for level.
class TDepthScale {
public:
    // Step 0.1 m, one class a side: the scale of a level site.
    TDepthScale() = default;
    TDepthScale(double step, std::int32_t classes);

    // The scale for a set of depths: the smallest step that covers the
    // deepest cut or highest fill in at most kMaxDepthClasses classes. The
    // deepest hundredth is left out of that choice, so that one mistyped
    // height does not wash the whole site into the palest class; meshes
    // beyond the last break take the deepest colour. Depths that are not
    // numbers are passed over.
    static TDepthScale For(const std::vector<double>& depths);

    double Step() const { return FStep; }
    std::int32_t Classes() const { return FClasses; }
    // From the deepest cut to the highest fill: −n·step … −step, 0, step … n·step.
    std::vector<double> Breaks() const;
    // 0 level; 1..n fill, class i holding ((i − 1)·step, i·step]; −1..−n cut
    // alike; beyond the last break ±n.
    std::int32_t ClassOf(double depth) const;
    // Colour of class −n..n (0x00BBGGRR).
    TColor ColorOf(std::int32_t cls) const;
    // Which of the kMaxDepthClasses shades of its side a class takes, 0 the
    // lightest: the classes are spread over the whole ramp. −1 for level.
    std::int32_t ShadeOf(std::int32_t cls) const;
    // A break as the legend writes it: "+1.5", "0", "-1.5" (whole metres
    // without decimals from a step of 1 m on).
    std::string BreakText(double value) const;

    friend bool operator==(const TDepthScale&, const TDepthScale&) = default;

private:
    double FStep = 0.1;
    std::int32_t FClasses = 1;
};

// One mesh of the map: its mesh numbers (the point, or the cell's corner of
// lowest numbers), its mean height difference and its class on the scale.
struct TDepthCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    float Depth = 0;
    std::int8_t Class = 0;
};

class TDepthMap {
public:
    TDepthMap() = default;
    // The map of the project's live mesh points under its calculation method.
    explicit TDepthMap(const TInputData& doc);

    bool Empty() const { return FCells.empty(); }
    const TDepthScale& Scale() const { return FScale; }
    // Row by row (Y ascending), X ascending within a row.
    const std::vector<TDepthCell>& Cells() const { return FCells; }
    // A cell covers mesh numbers X + Offset … X + 1 + Offset (and Y alike):
    // −0.5 under the point method (the square centred on the point), 0 under
    // the four-point methods (the square between four points).
    double Offset() const { return FOffset; }
    // Positions in Cells() of the cells of row y with X in [x0, x1].
    std::pair<std::size_t, std::size_t> RowRange(std::int64_t y, std::int64_t x0, std::int64_t x1) const;
    // The rows that hold cells, ascending.
    struct TRow {
        std::int32_t Y = 0;
        std::size_t Begin = 0;
        std::size_t End = 0;
    };
    const std::vector<TRow>& Rows() const { return FRows; }

private:
    void Classify();

    std::vector<TDepthCell> FCells;
    std::vector<TRow> FRows;
    TDepthScale FScale;
    double FOffset = -0.5;
};

// How the map is put on a canvas.
struct TDepthMapLook {
    // OR-ed onto every colour: the plan view lightens the map with its
    // background image.
    TColor Brighten = 0;
    // On the screen: where a mesh is fewer pixels wide than this, k × k meshes
    // (k = 2, 5, 10, …) are drawn as one of their mean depth. 0: every mesh.
    double MinCellPixels = 0;
    // Each fill also outlined in its own colour, so that neighbouring fills
    // leave no hairline between them where the page is drawn smoothed (PDF).
    bool Outline = false;
};

// Fills the meshes of the map at a view of the plan (Scale view pixels per
// image pixel, Base the image point at the top-left), as MeshInputDraw places
// the plan; meshes of one class next to each other along a row are one
// polygon. Only what can reach the canvas's ClipRect is drawn. The pen and
// brush are left as the fills set them.
void DrawDepthMap(TCanvas& canvas, TInputData& doc, const TDepthMap& map, double scale, TDoublePoint base,
                  const TDepthMapLook& look);

// The legend of a scale: the swatches from the highest fill (top) through
// level to the deepest cut (bottom), and the breaks written beside them in
// the same order, each at its place in swatch rows from the top edge (a
// break between two swatches at their boundary, level at the middle of its
// swatch).
struct TDepthLegend {
    std::vector<TColor> Swatches;
    std::vector<std::string> Labels;
    std::vector<double> LabelRows;
};
TDepthLegend DepthLegend(const TDepthScale& scale, TColor brighten = 0);

// Sizes of the legend box (canvas units).
struct TDepthLegendLook {
    std::int32_t RowHeight = 16;
    std::int32_t TextHeight = 12;
    std::int32_t SwatchWidth = 24;
    std::int32_t Padding = 6;
    bool Frame = true; // a white box with a black edge under it
    TColor Brighten = 0;
};
TCanvasSize DepthLegendSize(const TDepthScale& scale, const TDepthLegendLook& look);
// Draws the legend box with its top-left corner at `at`: the title "切盛図",
// the unit, the swatches, the breaks, and "盛土" beside the fills and "切土"
// beside the cuts.
void DrawDepthLegend(TCanvas& canvas, const TDepthScale& scale, TCanvasPoint at,
                     const TDepthLegendLook& look);

} // namespace kavelto
