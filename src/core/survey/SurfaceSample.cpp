// Laying triangles onto the mesh. Each triangle is mapped into mesh index space, its bounding
// box gives the candidate mesh points, and the barycentric weights decide and interpolate
// (LaidTriangle.h): a later triangle overwrites what an earlier one gave a point on their
// shared edge.

#include "core/survey/SurfaceSample.h"

#include "core/common/Progress.h"
#include "core/survey/LaidTriangle.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavelto::survey {

// Maps all four corners of the site rectangle into mesh index space, because a rotated mesh can
// turn any corner into the extreme. The 1e-9 slack keeps a point that lands a rounding error past
// a bound: a minimum of 3.0000000001 gives ceil(2.9999999991) = 3, not 4.
TMeshWindow MeshWindowOf(const TSiteExtent& extent, const TGeoreference& geo) {
    // Starting at the extremes lets the first corner set all four bounds.
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minY = minX, maxY = maxX;
    for (const double e : {extent.MinE, extent.MaxE})
        for (const double n : {extent.MinN, extent.MaxN}) {
            const TMeshPos m = geo.SiteToMesh(e, n);
            minX = std::min(minX, m.X);
            maxX = std::max(maxX, m.X);
            minY = std::min(minY, m.Y);
            maxY = std::max(maxY, m.Y);
        }
    return {ClampMeshIndex(std::ceil(minX - 1e-9)), ClampMeshIndex(std::ceil(minY - 1e-9)),
            ClampMeshIndex(std::floor(maxX + 1e-9)), ClampMeshIndex(std::floor(maxY + 1e-9))};
}

// Windows that do not overlap give Min > Max, which Empty() reports.
TMeshWindow Intersect(const TMeshWindow& a, const TMeshWindow& b) {
    return {std::max(a.MinX, b.MinX), std::max(a.MinY, b.MinY), std::min(a.MaxX, b.MaxX),
            std::min(a.MaxY, b.MaxY)};
}

std::vector<double> SampleTin(const TTinSurface& tin, const TGeoreference& geo, const TMeshWindow& window,
                              IProgress* progress) {
    // Every point starts as NaN and keeps it unless some triangle covers it.
    std::vector<double> heights(std::size_t(window.Count()), std::numeric_limits<double>::quiet_NaN());
    if (window.Empty())
        return heights;
    // Each TIN point is mapped once here, not once for every face that uses it.
    const TSiteToMesh toMesh(geo);
    std::vector<TMeshPos> at;
    at.reserve(tin.Points.size());
    for (const TSurfacePoint& p : tin.Points)
        at.push_back(toMesh(p.X, p.Y));
    ProgressTitle(progress, "三角形網から標高を読み取っています");
    if (progress != nullptr) {
        progress->SetMin(0);
        progress->SetMax(1000);
    }
    // Progress and cancel are checked every 65536 faces, on a 0..1000 scale: at face 65535 of
    // 131072 the position is 499.
    const std::size_t step = 1 << 16;
    for (std::size_t f = 0; f < tin.Faces.size(); ++f) {
        if (progress != nullptr && f % step == step - 1) {
            progress->SetPosition(int(f * 1000 / tin.Faces.size()));
            CheckCancel(progress);
        }
        const TTinFace& face = tin.Faces[f];
        const TLaidTriangle t(at[face.A], at[face.B], at[face.C]);
        if (t.Sliver())
            continue;
        // Only mesh points in both the window and the triangle's index box are tested.
        const std::int32_t x0 = std::max(window.MinX, t.MinX()), x1 = std::min(window.MaxX, t.MaxX());
        const std::int32_t y0 = std::max(window.MinY, t.MinY()), y1 = std::min(window.MaxY, t.MaxY());
        if (x0 > x1 || y0 > y1)
            continue;
        const double za = tin.Points[face.A].Z, zb = tin.Points[face.B].Z, zc = tin.Points[face.C].Z;
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) {
                double h = 0;
                if (t.HeightAt(x, y, za, zb, zc, h))
                    heights[window.Offset(x, y)] = h;
            }
    }
    return heights;
}

// Builds the site positions row by row in the same order as Offset, so the raster's heights line
// up with SampleTin's layout. An empty window gives an empty list, because the loop condition
// checks Empty.
std::vector<double> SampleRaster(const TDemRaster& raster, const TGeoreference& geo,
                                 const TMeshWindow& window, IProgress* progress) {
    std::vector<TSitePos> at;
    at.reserve(std::size_t(window.Count()));
    for (std::int32_t y = window.MinY; !window.Empty() && y <= window.MaxY; ++y)
        for (std::int32_t x = window.MinX; x <= window.MaxX; ++x)
            at.push_back(geo.MeshToSite(x, y));
    return raster.Sample(at, progress);
}

} // namespace kavelto::survey
