#pragma once
// Heights from survey surfaces into the project's mesh points: 地盤高, 計画高 and the
// elevation of the top of a soil layer. The import is planned first, without touching the
// project (surfaces read, heights sampled, coverage counted: what the dialog previews and
// what Cancel throws away), and then applied in one go.
//
// A project with mesh points gets heights at those points; a point a surface does not cover
// keeps its value and is counted. A project without mesh points gets a point at every mesh
// intersection that all chosen surfaces cover, over the overlap of their extents (and within
// the given extent). Heights are stored to 1 mm.

#include "core/survey/Georeference.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurfaceSample.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavelto {
class TInputData;
class IProgress;
} // namespace kavelto

namespace kavelto::survey {

struct TSurfaceRequest {
    TSurfaceTarget Target = TSurfaceTarget::Ground;
    TSurfaceSource Source;
};

struct TSurveyImportRequest {
    std::vector<TSurfaceRequest> Surfaces;
    // Origin and rotation as chosen; span and orientation those the project will have.
    TGeoreference Geo;
    // Limits the points made for a project without points (site metres).
    std::optional<TSiteExtent> Extent;
};

// What one surface gives.
struct TTargetSummary {
    TSurfaceTarget Target = TSurfaceTarget::Ground;
    std::string Source;          // "PATH" or "PATH#NAME"
    std::int64_t Filled = 0;     // mesh points that get a height
    std::int64_t NotCovered = 0; // mesh points (or, new, intersections looked at) it does not cover
    double Min = 0;              // range of the heights given (mm)
    double Max = 0;
};

struct TSurveyImportPlan {
    TSurveyImportRequest Request;
    bool CreatePoints = false; // the project has no mesh points: they are made
    TMeshWindow Window;        // the mesh points looked at
    // Per surface, the height at every point of Window (row-major), rounded to mm; NaN: none.
    std::vector<std::vector<double>> Heights;
    // Per point of Window: 0 no mesh point there (or outside the extent), 1 some surfaces
    // cover it, 2 every surface does.
    std::vector<std::uint8_t> Coverage;
    std::vector<TTargetSummary> Summary;
    std::int64_t Points = 0; // mesh points that get heights (made or filled)
};

// The name of a target as the user reads it: "地盤高", "計画高", "２層標高".
std::string TargetName(TSurfaceTarget target);

// Reads and samples every surface. Refuses (the program's error naming the file) a file
// that cannot be read, a surface that covers no mesh point, surfaces without a common
// point, a layer target the project's settings have no place for. Throws ESurfaceCancelled
// when progress reports Cancel. The project is not changed.
TSurveyImportPlan PlanSurveyImport(const TInputData& doc, const TSurveyImportRequest& request,
                                   IProgress* progress);

// Writes the planned heights (and, for a project without points, the mesh span and the new
// points) and keeps the georeference and the file names in the project. One data-change
// notification for the whole import.
void ApplySurveyImport(TInputData& doc, const TSurveyImportPlan& plan);

} // namespace kavelto::survey
