#pragma once

// The cut/fill map of the plan view: the engineer's choice to show it (the check box "切盛図"
// of the mesh pages), and the map itself, worked out from the project once and drawn at every
// paint under the plan, with its legend in a corner of the view.

#include <cstdint>
#include <optional>

#include <QString>

#include "core/common/Canvas.h"
#include "core/display/DepthMap.h"
#include "core/document/Records.h"

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// Whether the plan view shows the map. A choice of the engineer, not of the project: it is
// kept while the program runs and in the program's settings, and read from them on first use.
bool DepthMapShown();
void SetDepthMapShown(bool shown);
// Tests: the settings file to keep the choice in (empty: the user's settings). The choice is
// read again from it.
void SetPlanViewSettingsFile(const QString& path);

// The map of one project as the view shows it.
class TDepthMapLayer {
public:
    // The project's points or settings changed (or it is another project): the map is worked
    // out again when it is next drawn. Display settings, areas and hauls leave it as it is.
    void DataChanged(TChangeDataType kind);
    void Invalidate() { FMap.reset(); }

    // The map of `doc`, worked out now if it is not up to date.
    const TDepthMap& Map(const TInputData& doc);
    // How often the map was worked out (tests: once per change, not per paint).
    int Builds() const { return FBuilds; }

    // The fills at the view's scale and base point, lightened by `brighten`, under the plan.
    void DrawFills(TCanvas& canvas, TInputData& doc, double scale, TDoublePoint base, TColor brighten);
    // The legend box in a corner of the view `area` that covers as little of the mesh's
    // extent `mesh` (view pixels) as it can; nothing when the project has no mesh.
    void DrawLegend(TCanvas& canvas, const TInputData& doc, const TCanvasRect& area, const TCanvasRect& mesh,
                    TColor brighten);

private:
    std::optional<TDepthMap> FMap;
    int FBuilds = 0;
};

} // namespace kavelto::ui
