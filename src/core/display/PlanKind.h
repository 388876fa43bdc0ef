#pragma once

// The kinds of plan Kavelto draws, one list for every output: the pages of the
// plan view, the plans for CAD (numbered as the DXF export lists them) and the
// printed figures. A kind says what the plan shows; each output decides only
// how (pixels or paper millimetres, layers, what the screen leaves out).

#include "core/document/Records.h"

#include <cstdint>

namespace kavelto {

class TCanvas;
class TInputData;
struct TPlanDetail;

enum class TPlanKind : std::int32_t {
    MeshInput,     // values entered at the mesh points
    MeshVolume,    // volumes per mesh
    MeshCentroid,  // cut and fill centroids per mesh
    BlockVolume,   // block volumes
    BlockCentroid, // block centroids
    InBlockHaul,   // hauls inside blocks
    OutBlockHaul,  // hauls between blocks
    AllHaul,       // all hauls
    ClassHaul,     // hauls by distance class
    DepthMap,      // the cut/fill map
};

inline constexpr std::int32_t kPlanKindCount = 10;

// The kind a page of the plan view shows: page 0 with its tab (0 entered
// values, 1 computed volumes), pages 1 to 3, and page 4 with its haul view
// (0 inside blocks, 1 between blocks, 2 both, 3 both by distance class).
constexpr TPlanKind PlanKindOfPage(std::int32_t page, std::int32_t tab, std::int32_t haulView) {
    switch (page) {
    case 0:
        return tab == 1 ? TPlanKind::MeshVolume : TPlanKind::MeshInput;
    case 1:
        return TPlanKind::MeshCentroid;
    case 2:
        return TPlanKind::BlockVolume;
    case 3:
        return TPlanKind::BlockCentroid;
    default:
        return haulView == 0   ? TPlanKind::InBlockHaul
               : haulView == 1 ? TPlanKind::OutBlockHaul
               : haulView == 3 ? TPlanKind::ClassHaul
                               : TPlanKind::AllHaul;
    }
}

// Draws a kind on a canvas: the view's scale (pixels per raster pixel) and
// base point, the impassable areas when npArea, the distance classes of
// lengthFlg (bit i: class i) for ClassHaul, and the screen's level of detail
// (nullptr: everything). The cut/fill map's fills are the caller's to draw
// first: the kind draws the grid and its numbers over them.
void DrawPlanKind(TInputData& doc, TCanvas& canvas, TPlanKind kind, double scale, TDoublePoint base,
                  bool npArea, std::int32_t lengthFlg, const TPlanDetail* detail = nullptr);

} // namespace kavelto
