#pragma once

// The plans for CAD: what DrawCadPlan draws, by plan type, and the layers it
// sorts the drawing into. The drawing itself is in output/PlanVector.cpp.

#include "core/common/Canvas.h"
#include "core/display/PlanKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavelto {

struct TDxfPlanType {
    std::string_view Name; // as the export dialog lists it
    // The phase whose results the plan shows: without it only the grid, the
    // axis numbers and the impassable areas are drawn. −1: none needed.
    std::int32_t Phase;
};

// Indexed by the pattern number of DrawCadPlan, which is the plan kind's number.
inline constexpr std::array<TDxfPlanType, kPlanKindCount> kDxfPlanTypes = {{
    {"メッシュデータ", -1},  // 0 input values at the mesh points
    {"メッシュ土量", 2},     // 1 volumes per mesh
    {"メッシュ重心", 2},     // 2 cut and fill centroids per mesh
    {"ブロック土量", 3},     // 3 block volumes
    {"ブロック重心", 3},     // 4 block centroids
    {"ブロック内搬土図", 4}, // 5 hauls inside blocks
    {"ブロック外搬土図", 6}, // 6 hauls between blocks
    {"搬土図", 6},           // 7 all hauls
    {"距離別搬土図", 6},     // 8 hauls by distance class, one layer per class
    {"切盛図", -1},          // 9 the cut/fill map: solid fills, one layer per class, and its legend
}};

inline constexpr std::int32_t kDxfPlanTypeCount = static_cast<std::int32_t>(kDxfPlanTypes.size());

struct TDxfPlanLayer {
    std::string_view Name;
    std::int32_t Pen; // DXF colour number
};

// The layers every plan has, in this order.
inline constexpr std::array<TDxfPlanLayer, 10> kDxfPlanLayers = {{
    {"0", 7},
    {"メッシュ", 9},     // mesh grid lines
    {"ブロック", 8},     // block boundary lines
    {"番号", 8},         // axis numbers
    {"メッシュ文字", 3}, // (empty)
    {"ブロック文字", 3}, // block numbers and block values
    {"その他文字", 7},   // legends of the value lines
    {"切土重心", 4},     // cut centroids
    {"盛土重心", 6},     // fill centroids
    {"情報", 5},         // mesh point marks and mesh values
}};
// Only when the impassable areas are drawn.
inline constexpr TDxfPlanLayer kDxfAreaLayer = {"通行不能領域", 2};
// Haul lines and labels of the haul plans; the plan by distance class has one
// layer per class instead, named by the class, coloured kDxfClassPenBase + its index.
inline constexpr TDxfPlanLayer kDxfHaulLayer = {"運土線", 1};
inline constexpr std::int32_t kDxfClassPenBase = 10;

class TInputData;
class TCadCanvas;

// Draws plan Pattern (0..9, the plan kinds) on Canvas in paper millimetres, after
// clearing it: Scale millimetres per metre, LengthFlg the bit set of the distance
// classes drawn by pattern 8, NpAreaFlg with the impassable areas. A Scale that is no
// positive number or puts a coordinate beyond the doubles raises EDxfScaleError (the
// canvas cleared).
void DrawCadPlan(TInputData& Doc, TCadCanvas& Canvas, std::int32_t Pattern, double Scale,
                 std::int32_t LengthFlg, bool NpAreaFlg);

// Whether the plan can be drawn at that scale: EDxfScaleError when not. For the
// export dialog, which asks before a file is chosen; draws without keeping anything.
void CheckDxfPlan(TInputData& Doc, std::int32_t Pattern, double Scale, std::int32_t LengthFlg,
                  bool NpAreaFlg);

// The plan as a DXF file on A1 paper, written while it is drawn through the safe
// replace (the previous file stays until the new one is complete). The counts are
// for the caller's report.
struct TDxfPlanCounts {
    std::int32_t Layers = 0;
    std::size_t Parts = 0;
};
TDxfPlanCounts SaveDxfPlan(TInputData& Doc, const std::string& FileName, std::int32_t Pattern, double Scale,
                           std::int32_t LengthFlg, bool NpAreaFlg);

class TDepthScale;
// The cut/fill map puts the fills of each class on a layer of its own, named by
// the class's range in metres ("切土 1.0～1.5", "切盛図 ±0", "盛土 0.0～0.5";
// the deepest class also holds what lies beyond it). These layers come first,
// from the deepest cut to the highest fill, so that CAD draws the grid and
// texts over the fills.
std::string DxfDepthLayerName(const TDepthScale& scale, std::int32_t cls);
// The layer's colour: the 256 DXF colours have no pale tints, so the screen's
// ramps become the DXF reds (light orange-red to near black) and blues (sky to
// navy) shade for shade; level is light grey.
std::int32_t DxfDepthPen(const TDepthScale& scale, std::int32_t cls);

} // namespace kavelto
