#pragma once
// The TIN volume check: cut and fill between a ground surface and a plan surface, exact for the
// two piecewise-linear surfaces, over every mesh cell whose four corners are live points, beside
// what the mesh method gives for the same project.
//
// Over one cell both surfaces are linear on the pieces where a ground triangle, a plan triangle
// and the cell overlap. Those pieces are convex polygons (intersections of convex sets), so the
// cell is cut into them by clipping, and on each piece the height difference is linear: its
// positive and negative parts are integrated exactly by splitting the piece along the zero line.
// No sampling, no triangulation library; the result is exact up to rounding of doubles.

#include <cstdint>
#include <string>
#include <vector>

#include "core/survey/Surface.h"

namespace kavelto {
class TInputData;
class IProgress;
} // namespace kavelto

namespace kavelto::survey {

// Mesh metres (index × mesh span, X and Y as the mesh numbers run) to site coordinates
// (east, north): E = E0 + x·XE + y·YE, N = N0 + x·XN + y·YN. The default is the identity.
struct TMeshToSite {
    double E0 = 0;
    double N0 = 0;
    double XE = 1;
    double XN = 0;
    double YE = 0;
    double YN = 1;
};

// A point in the plane, in the calculator's local frame.
struct TPlanePoint {
    double X = 0;
    double Y = 0;
};

// Exact cut and fill between two TINs over convex polygons. Cut is where the ground lies above
// the plan (soil to take away), fill where the plan lies above the ground.
class TTinVolumeCalculator {
public:
    TTinVolumeCalculator(const TTinSurface& ground, const TTinSurface& plan);
    ~TTinVolumeCalculator();
    TTinVolumeCalculator(const TTinVolumeCalculator&) = delete;
    TTinVolumeCalculator& operator=(const TTinVolumeCalculator&) = delete;

    // Site coordinates are large (hundreds of kilometres); the calculator works relative to
    // this origin so that clipping keeps its digits.
    TPlanePoint Origin() const;

    struct TPieceVolume {
        double Cut = 0;
        double Fill = 0;
        double Area = 0; // of the polygon
        // False when the ground or the plan does not cover the whole polygon (outside a surface,
        // in a hole, or overlapping triangles): the volumes then are of the covered part only.
        bool Covered = false;
    };
    // The polygon in site coordinates, convex, in either turning direction, at most 8 corners.
    TPieceVolume Volume(const TPlanePoint* corners, int count) const;

private:
    struct TImpl;
    TImpl* FImpl;
};

// One mesh cell: the TIN method's volumes and the mesh method's share of the same cell.
struct TTinCellVolume {
    std::int32_t X = 0; // mesh numbers of the cell's lower corner
    std::int32_t Y = 0;
    double Cut = 0;
    double Fill = 0;
    double MeshCut = 0;
    double MeshFill = 0;
    // TIN minus mesh, net fill (fill − cut): what the difference map shows.
    double NetDifference() const { return (Fill - Cut) - (MeshFill - MeshCut); }
};

struct TTinVolumeResult {
    std::vector<TTinCellVolume> Cells; // by row (Y), then X
    double Cut = 0;                    // the TIN method over Cells, m³
    double Fill = 0;
    double MeshCellCut = 0; // the mesh method's share of the same cells
    double MeshCellFill = 0;
    std::int64_t MeshCut = 0; // the mesh method's totals as the summary table shows them
    std::int64_t MeshFill = 0;
    std::int32_t CalcType = 0;       // the project's method
    std::int64_t UncoveredCells = 0; // four live corners, but a surface does not cover the cell
    bool MeshComputedHere = false;   // the project held no results; they were computed for this
    bool Cancelled = false;
};

// (a − b) / b × 100; 0 when b is 0.
double DifferencePercent(double a, double b);

// The whole check. The mesh method's values come from the project's results; when it has none
// they are computed on a copy, so the project itself is never touched. Progress is reported per
// row of cells; Cancel stops with Cancelled set and the cells done so far.
TTinVolumeResult CalcTinVolume(const TInputData& doc, const TTinSurface& ground, const TTinSurface& plan,
                               const TMeshToSite& toSite, IProgress* progress);

// The per-cell values as CSV lines (UTF-8, ASCII only), header first.
std::string TinVolumeCsv(const TTinVolumeResult& result);

} // namespace kavelto::survey
