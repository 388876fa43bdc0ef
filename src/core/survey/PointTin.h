#pragma once
// Scattered survey points (LAS, X,Y,Z text) as a surface: their Delaunay triangulation, kept
// for reading heights off it at mesh points. Walking the triangulation from the triangle of
// the previous mesh point finds each point's triangle in a few steps, so a point cloud of
// millions is sampled without copying its triangles out and laying every one onto the mesh.
// The heights are those SampleTin gives on Points() and Faces(), bit for bit: the same
// triangle decides a mesh point on an edge or a vertex, with the same arithmetic.

#include "core/survey/Georeference.h"
#include "core/survey/Surface.h"
#include "core/survey/SurfaceSample.h"

#include <memory>
#include <string>
#include <vector>

namespace kavelto {
class IProgress;
}

namespace kavelto::survey {

class TPointTin {
public:
    // Triangulates the points (of points at the same position one is used). Refuses fewer than
    // three points not all on one line, naming fileName. progress may be null; when its Cancel
    // is set, ESurfaceCancelled is thrown.
    TPointTin(std::vector<TSurfacePoint> points, const std::string& fileName, IProgress* progress);
    ~TPointTin();
    TPointTin(TPointTin&&) noexcept;
    TPointTin& operator=(TPointTin&&) noexcept;

    const std::vector<TSurfacePoint>& Points() const;
    // The triangles, counter-clockwise, in the triangulation's own order.
    std::vector<TTinFace> Faces() const;
    // Heights at every mesh point of the window, row-major; NaN: no height.
    std::vector<double> Sample(const TGeoreference& geo, const TMeshWindow& window,
                               IProgress* progress) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

} // namespace kavelto::survey
