#pragma once
// The difference map of the TIN volume check as the plan view shows it: one map for the
// project it was computed on, drawn over the mesh pages until the engineer hides it or the
// mesh, the settings or the project change (then it no longer describes the cells).

#include <cstdint>
#include <functional>
#include <memory>

#include "core/common/Canvas.h"
#include "core/display/TinVolumeMap.h"
#include "core/document/Records.h"

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// The map shown for `doc`, or nullptr.
const TTinVolumeMap* ShownTinVolumeMap(const TInputData* doc);
// Shows `map` for `doc` (nullptr hides it) and tells the listener (the plan views repaint).
void ShowTinVolumeMap(const TInputData* doc, std::shared_ptr<const TTinVolumeMap> map);
void SetTinVolumeMapListener(std::function<void()> changed);

// The plan view's data-change handler passes every change on: points, base settings and a new
// project drop the map.
void TinVolumeMapDataChanged(TChangeDataType kind);

// What the plan view draws: the cells under the plan, and the legend in the bottom-right corner
// of a view of `size`.
void DrawTinVolumeFills(TCanvas& canvas, TInputData& doc, double scale, TDoublePoint base, TColor brighten);
void DrawTinVolumeLegendBox(TCanvas& canvas, const TInputData& doc, TCanvasSize size);

} // namespace kavelto::ui
