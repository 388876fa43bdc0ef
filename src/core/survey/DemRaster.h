#pragma once
// A DEM raster read through GDAL (GeoTIFF, ESRI ASCII grid and the other rasters GDAL knows).
// The first band holds the heights; a pixel's height stands at the pixel's centre, and
// between four centres the height is bilinear. A pixel holding the band's nodata value (or
// NaN) has no height, and a position whose four surrounding centres are not all valid gets
// none either. The raster is never read whole: sampling reads the two rows around each group
// of positions, a TIN reads the window of its extent.

#include "core/survey/Georeference.h"
#include "core/survey/Surface.h"
#include "core/survey/SurfaceReader.h"

#include <array>
#include <string>
#include <vector>

namespace kavelto::survey {

class TDemRaster {
public:
    // Opens the raster; refuses a file GDAL cannot open, one without bands or without a
    // geotransform (a raster that does not say where it lies cannot be placed on the site).
    explicit TDemRaster(const std::string& path);
    ~TDemRaster();
    TDemRaster(const TDemRaster&) = delete;
    TDemRaster& operator=(const TDemRaster&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const std::string& Path() const { return FPath; }
    // The rectangle (site metres) around every pixel centre.
    TSiteExtent CentreExtent() const;

    // Bilinear heights at site positions; NaN where there is none. Positions are visited row
    // by row of the raster, so their order does not matter for speed.
    std::vector<double> Sample(const std::vector<TSitePos>& at, IProgress* progress) const;

    // Two triangles per square of four valid pixel centres, over the pixels whose centres
    // lie inside the extent (every pixel when extent is null). Refuses a window of more
    // pixels than a TIN can sensibly hold.
    TTinSurface ToTin(const TSiteExtent* extent, IProgress* progress) const;

private:
    // Site position to fractional pixel-centre index (column, row).
    void ToPixel(double E, double N, double& u, double& v) const;
    // Reads rows [row, row + rows) of columns [col, col + cols) as doubles, nodata as NaN.
    void ReadWindow(int col, int row, int cols, int rows, std::vector<double>& out) const;

    std::string FPath;
    void* FDataset = nullptr; // GDALDatasetH
    void* FBand = nullptr;    // GDALRasterBandH
    int FWidth = 0;
    int FHeight = 0;
    std::array<double, 6> FTransform{};
    std::array<double, 6> FInverse{};
    bool FHasNoData = false;
    double FNoData = 0;
};

} // namespace kavelto::survey
