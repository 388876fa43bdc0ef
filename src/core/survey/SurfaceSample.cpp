// Laying triangles onto the mesh. Each triangle is mapped into mesh index space (an affine
// map, so heights stay linear), its bounding box gives the candidate mesh points, and the
// barycentric weights decide and interpolate. A point on an edge shared by two triangles gets
// the same height from both; a point on the hull's edge is inside, as a surveyor expects of a
// boundary point.

#include "core/survey/SurfaceSample.h"

#include "core/common/Progress.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavelto::survey {

namespace {

// Barycentric weights this far below zero still count as inside: rounding of the mapping
// must not drop a mesh point that lies exactly on an edge.
constexpr double kEdgeSlack = 1e-9;

std::int32_t ClampIndex(double v) {
    return std::int32_t(std::clamp(v, -2.0e9, 2.0e9));
}

} // namespace

TMeshWindow MeshWindowOf(const TSiteExtent& extent, const TGeoreference& geo) {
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
    return {ClampIndex(std::ceil(minX - 1e-9)), ClampIndex(std::ceil(minY - 1e-9)),
            ClampIndex(std::floor(maxX + 1e-9)), ClampIndex(std::floor(maxY + 1e-9))};
}

TMeshWindow Intersect(const TMeshWindow& a, const TMeshWindow& b) {
    return {std::max(a.MinX, b.MinX), std::max(a.MinY, b.MinY), std::min(a.MaxX, b.MaxX),
            std::min(a.MaxY, b.MaxY)};
}

std::vector<double> SampleTin(const TTinSurface& tin, const TGeoreference& geo, const TMeshWindow& window,
                              IProgress* progress) {
    std::vector<double> heights(std::size_t(window.Count()), std::numeric_limits<double>::quiet_NaN());
    if (window.Empty())
        return heights;
    std::vector<TMeshPos> at;
    at.reserve(tin.Points.size());
    for (const TSurfacePoint& p : tin.Points)
        at.push_back(geo.SiteToMesh(p.X, p.Y));
    ProgressTitle(progress, "三角形網から標高を読み取っています");
    if (progress != nullptr) {
        progress->SetMin(0);
        progress->SetMax(1000);
    }
    const std::size_t step = 1 << 16;
    for (std::size_t f = 0; f < tin.Faces.size(); ++f) {
        if (progress != nullptr && f % step == step - 1) {
            progress->SetPosition(int(f * 1000 / tin.Faces.size()));
            CheckCancel(progress);
        }
        const TTinFace& face = tin.Faces[f];
        const TMeshPos a = at[face.A], b = at[face.B], c = at[face.C];
        const double area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        if (!(std::abs(area) > 1e-12))
            continue; // a sliver has no inside
        const std::int32_t x0 =
            std::max(window.MinX, ClampIndex(std::ceil(std::min({a.X, b.X, c.X}) - 1e-9)));
        const std::int32_t x1 =
            std::min(window.MaxX, ClampIndex(std::floor(std::max({a.X, b.X, c.X}) + 1e-9)));
        const std::int32_t y0 =
            std::max(window.MinY, ClampIndex(std::ceil(std::min({a.Y, b.Y, c.Y}) - 1e-9)));
        const std::int32_t y1 =
            std::min(window.MaxY, ClampIndex(std::floor(std::max({a.Y, b.Y, c.Y}) + 1e-9)));
        if (x0 > x1 || y0 > y1)
            continue;
        const double za = tin.Points[face.A].Z, zb = tin.Points[face.B].Z, zc = tin.Points[face.C].Z;
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) {
                // weights of b and c; a takes the rest
                const double wb = ((x - a.X) * (c.Y - a.Y) - (y - a.Y) * (c.X - a.X)) / area;
                const double wc = ((b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X)) / area;
                const double wa = 1 - wb - wc;
                if (wa < -kEdgeSlack || wb < -kEdgeSlack || wc < -kEdgeSlack)
                    continue;
                heights[window.Offset(x, y)] = wa * za + wb * zb + wc * zc;
            }
    }
    return heights;
}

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
