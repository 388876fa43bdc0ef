#pragma once
// The difference map of the TIN volume check: every cell coloured by how far the TIN method's
// net volume (fill − cut) lies from the mesh method's, on a diverging scale — blues where the
// surfaces hold more fill (or less cut) than the mesh method counts, reds where they hold less,
// white where the two agree. The engineer reads where the mesh span is too coarse for the
// ground.

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Canvas.h"
#include "core/display/DepthMap.h"
#include "core/document/Records.h"

namespace kavelto {
class TInputData;
namespace survey {
struct TTinVolumeResult;
}

// One cell of the map: its lower corner's mesh numbers and its class on the scale.
struct TTinMapCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int8_t Class = 0;
};

class TTinVolumeMap {
public:
    TTinVolumeMap() = default;
    explicit TTinVolumeMap(const survey::TTinVolumeResult& result);

    bool Empty() const { return FCells.empty(); }
    const std::vector<TTinMapCell>& Cells() const { return FCells; } // by row, then X
    // Classes of Step m³ a side, as many as the cells need up to the 99th percentile (at most
    // kMaxDepthClasses); the colours are the cut/fill map's.
    const TDepthScale& Scale() const { return FScale; }
    // A break as the legend writes it, with as many decimals as the step needs: "+0.02",
    // "0", "-50".
    std::string BreakText(double value) const;

private:
    std::vector<TTinMapCell> FCells;
    TDepthScale FScale;
};

// The cells at a view of the plan (Scale view pixels per image pixel, Base the image point at
// the view's top-left), placed as MeshInputDraw places the mesh; a run of cells of one class
// along a row is one polygon, runs the canvas cannot show are passed over.
void DrawTinVolumeMap(TCanvas& canvas, TInputData& doc, const TTinVolumeMap& map, double scale,
                      TDoublePoint base, TColor brighten);

// The legend box with its bottom-right corner at `at`: title, unit, the swatches from the
// largest positive class to the largest negative one, each with its range.
void DrawTinVolumeLegend(TCanvas& canvas, const TTinVolumeMap& map, TCanvasPoint at, std::int32_t textHeight,
                         TColor brighten);

} // namespace kavelto
