#pragma once

// What makes a plan readable as a map besides the plan itself: a scale bar of
// a round length in metres, a north arrow turned with the mesh, and a free
// corner for a legend. Drawn in the canvas's own units over the plan view (a
// corner overlay that follows the zoom) and over every printed figure.
//
// North is the direction the mesh's orientation puts at the top of the plan
// before the mesh is turned on its background; turning the mesh (the raster
// rotation) turns it with the plan's texts.

#include "core/common/Canvas.h"
#include "core/document/Records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kavelto {

class TInputData;

struct TScaleBar {
    double Metres = 0;      // whole length, 1, 2 or 5 times a power of ten
    double Units = 0;       // its length in the canvas's units
    std::int32_t Parts = 0; // alternating black and white parts
};

// The longest round bar not longer than `maxUnits` at `unitsPerMetre`; none
// when the plan has no finite, positive scale.
std::optional<TScaleBar> ChooseScaleBar(double unitsPerMetre, double maxUnits);

// "50 m", "0.5 m", "2 km" for a bar of that many metres.
std::string ScaleBarText(double metres);

// The angle of north on the canvas, in degrees counter-clockwise from up.
double NorthAngle(const TInputData& doc);

struct TOverlayLook {
    std::int32_t TextHeight = 12;    // units
    std::int32_t Margin = 10;        // from the edge of the area
    std::int32_t BarMaxLength = 160; // units
    std::int32_t ArrowRadius = 18;   // units
};

// Scale bar in the lower right corner of `area`, the north arrow above it;
// `unitsPerMetre` is the plan's scale on this canvas.
void DrawPlanOverlays(TCanvas& c, const TInputData& doc, double unitsPerMetre, const TCanvasRect& area,
                      const TOverlayLook& look);

// Where a box of `size` goes in `area` so that it covers as little of the
// mesh's extent `mesh` as it can: the first corner (lower left, upper left,
// upper right; the lower right holds the scale bar and north arrow) that stays
// clear of it, else the one that covers least of it.
TCanvasPoint FreeCorner(const TCanvasRect& area, const TCanvasRect& mesh, TCanvasSize size,
                        std::int32_t margin);

// The mesh area of the project widened by a mesh, as a box of view pixels.
TCanvasRect MeshViewExtent(TInputData& doc, double scale, TDoublePoint base);

} // namespace kavelto
