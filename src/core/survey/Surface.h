#pragma once
// Survey surfaces as the rest of the program sees them: a triangulated irregular network in
// site coordinates (X east, Y north, Z elevation, metres).
//
// LandXML surfaces arrive as TINs; scattered points (CSV/TXT, LAS) become TINs by a Delaunay
// triangulation; DEM rasters are sampled bilinearly where they are read and, where a TIN is
// needed, split into two triangles per square of four valid pixel centres. Reading, choosing
// the surface of a file ("PATH#NAME") and triangulating live beside this header; the mesh
// sampling (import) and the composite TIN volume both work on these types.

#include <cstdint>
#include <string>
#include <vector>

namespace kavelto::survey {

struct TSurfacePoint {
    double X = 0;  // easting
    double Y = 0;  // northing
    double Z = 0;  // elevation
};

// Three indices into TTinSurface::Points, counter-clockwise seen from above.
struct TTinFace {
    uint32_t A = 0;
    uint32_t B = 0;
    uint32_t C = 0;
};

struct TTinSurface {
    std::string Name;    // the LandXML surface name, or the file name for points and rasters
    std::string Source;  // the file it came from, for messages
    std::vector<TSurfacePoint> Points;
    std::vector<TTinFace> Faces;  // holes (LandXML faces with i="1") are left out
};

// "PATH" or "PATH#NAME": the file and, for a LandXML file, the surface chosen in it (empty: the
// first surface).
struct TSurfaceSource {
    std::string Path;
    std::string SurfaceName;
};

}  // namespace kavelto::survey
