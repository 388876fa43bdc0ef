#pragma once
// Heights of survey surfaces at the mesh points of a rectangular window of mesh indices.
// A TIN is linear on each triangle: every triangle is laid onto the mesh (through the
// georeference) and gives its height to the mesh points inside it or on its edges, so the
// cost grows with the triangles and the mesh points, never with their product, and no search
// structure is built. A point outside every triangle (beyond the hull, in a hole) gets none.

#include "core/survey/DemRaster.h"
#include "core/survey/Georeference.h"
#include "core/survey/Surface.h"

#include <cstdint>
#include <vector>

namespace kavelto {
class IProgress;
}

namespace kavelto::survey {

// Mesh points MinX..MaxX × MinY..MaxY (inclusive). Empty when Min > Max.
struct TMeshWindow {
    std::int32_t MinX = 0;
    std::int32_t MinY = 0;
    std::int32_t MaxX = -1;
    std::int32_t MaxY = -1;

    bool Empty() const { return MinX > MaxX || MinY > MaxY; }
    std::int64_t Width() const { return Empty() ? 0 : std::int64_t(MaxX) - MinX + 1; }
    std::int64_t Rows() const { return Empty() ? 0 : std::int64_t(MaxY) - MinY + 1; }
    std::int64_t Count() const { return Width() * Rows(); }
    // Position of (X, Y) in a row-major array over the window.
    std::size_t Offset(std::int32_t x, std::int32_t y) const {
        return std::size_t((std::int64_t(y) - MinY) * Width() + (std::int64_t(x) - MinX));
    }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY;
    }
};

// The mesh points whose positions lie within the site rectangle's bounds after mapping
// (a superset for a rotated mesh; the samplers give no height where a surface is absent).
TMeshWindow MeshWindowOf(const TSiteExtent& extent, const TGeoreference& geo);
TMeshWindow Intersect(const TMeshWindow& a, const TMeshWindow& b);

// Heights at every mesh point of the window, row-major (Y outer, X inner); NaN: no height.
std::vector<double> SampleTin(const TTinSurface& tin, const TGeoreference& geo, const TMeshWindow& window,
                              IProgress* progress);
std::vector<double> SampleRaster(const TDemRaster& raster, const TGeoreference& geo,
                                 const TMeshWindow& window, IProgress* progress);

} // namespace kavelto::survey
