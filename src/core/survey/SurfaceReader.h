#pragma once
// Reading survey surfaces: LandXML TINs, DEM rasters (through GDAL) and scattered points
// (X,Y,Z text and LAS), the last triangulated by a Delaunay triangulation. A file that cannot be
// used is refused with the program's error (EKaveltoError), whose Japanese message names the
// file and the reason; nothing is returned half read.

#include "core/survey/Surface.h"

#include <exception>
#include <string>
#include <vector>

namespace kavelto {
class IProgress;
}

namespace kavelto::survey {

// How a file is read, chosen by its extension: .xml/.landxml LandXML; .las LAS;
// .csv/.txt/.xyz/.pts points as text; anything else a raster that GDAL opens.
enum class TSurfaceFormat { LandXml, Las, PointText, Raster };
TSurfaceFormat SurfaceFormatOf(const std::string& path);
// LAS and point text: scattered points, which become a surface by their triangulation.
bool IsPointFormat(TSurfaceFormat format);

// "PATH" or "PATH#NAME". Text that names an existing file is a path as it is (a '#' may be
// part of a file name); otherwise the part after the last '#' is the surface name.
TSurfaceSource ParseSurfaceSource(const std::string& text);
// The text form of a source, "PATH" or "PATH#NAME".
std::string SurfaceSourceText(const TSurfaceSource& source);

// The names of the surfaces of a LandXML file, in file order (an unnamed surface is listed
// as "" and chosen by its position only when it is the first).
std::vector<std::string> ListLandXmlSurfaces(const std::string& path);

// A rectangle on the site (metres), to limit what is read of a raster.
struct TSiteExtent {
    double MinE = 0;
    double MinN = 0;
    double MaxE = 0;
    double MaxN = 0;
};

// The surface of a source as a TIN in site coordinates. LandXML: the chosen surface (the
// first when no name is given), holes left out. Points: their Delaunay triangulation.
// Rasters: two triangles per square of four valid pixel centres, limited to the extent when
// one is given (a raster too large to be held as a TIN must be given one).
// progress may be null; when its Cancel is set, ESurfaceCancelled is thrown.
TTinSurface LoadTinSurface(const TSurfaceSource& source, IProgress* progress);
TTinSurface LoadTinSurface(const TSurfaceSource& source, IProgress* progress, const TSiteExtent* extent);

// The points of a file of scattered points (IsPointFormat), as read, before triangulation.
std::vector<TSurfacePoint> LoadSurfacePoints(const std::string& path, IProgress* progress);

// The user stopped a long read; nothing was changed.
class ESurfaceCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "取込を中止しました。"; }
};

// The extent of a TIN's points (all zero for an empty TIN).
TSiteExtent ExtentOf(const TTinSurface& surface);
TSiteExtent ExtentOf(const std::vector<TSurfacePoint>& points);

} // namespace kavelto::survey
