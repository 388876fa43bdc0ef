// DEM rasters through GDAL's C interface. GDAL reports errors through a handler that would
// print to the console; while we call it, its messages are kept quiet and the last one becomes
// the second line of our refusal.

#include "core/survey/DemRaster.h"

#include "core/common/Progress.h"
#include "core/survey/SurveyReaders.h"

#include <cpl_error.h>
#include <gdal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>

namespace kavelto::survey {

namespace {

// The largest window held as a TIN: two triangles a pixel, about 1 GB.
constexpr std::int64_t kMaxTinPixels = std::int64_t(16) << 20;

// GDAL keeps the blocks it decoded in a cache of up to 5 % of the memory by default. The
// sampler visits the raster row by row, so a few rows of tiles are all it needs again: a
// small cache keeps a large DEM from filling memory as it is read.
constexpr GIntBig kGdalCacheBytes = GIntBig(128) << 20;

void RegisterDrivers() {
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        if (GDALGetCacheMax64() > kGdalCacheBytes)
            GDALSetCacheMax64(kGdalCacheBytes);
    });
}

// GDAL's errors are kept off the console while this lives.
class TQuietGdal {
public:
    TQuietGdal() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~TQuietGdal() { CPLPopErrorHandler(); }
    TQuietGdal(const TQuietGdal&) = delete;
    TQuietGdal& operator=(const TQuietGdal&) = delete;
    static std::string LastMessage() {
        const char* m = CPLGetLastErrorMsg();
        return m == nullptr ? std::string() : std::string(m);
    }
};

// A fractional centre index brought onto the grid when it lies outside by no more than
// rounding; false when it is truly outside [0, last].
bool OnGrid(double& u, int last) {
    constexpr double kSlack = 1e-7;
    if (!(u >= -kSlack && u <= last + kSlack))
        return false;
    u = std::clamp(u, 0.0, double(last));
    return true;
}

} // namespace

TDemRaster::TDemRaster(const std::string& path) : FPath(path) {
    RegisterDrivers();
    TQuietGdal quiet;
    FDataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (FDataset == nullptr) {
        const std::string detail = TQuietGdal::LastMessage();
        RefuseSurfaceFile(path, "ラスターとして開けません" +
                                    (detail.empty() ? std::string("。") : "（" + detail + "）。"));
    }
    try {
        const auto ds = static_cast<GDALDatasetH>(FDataset);
        if (GDALGetRasterCount(ds) < 1)
            RefuseSurfaceFile(path, "ラスターに標高のバンドがありません。");
        FBand = GDALGetRasterBand(ds, 1);
        FWidth = GDALGetRasterXSize(ds);
        FHeight = GDALGetRasterYSize(ds);
        if (FWidth < 2 || FHeight < 2)
            RefuseSurfaceFile(path, "ラスターが小さすぎます（2 × 2 画素に足りません）。");
        if (GDALGetGeoTransform(ds, FTransform.data()) != CE_None)
            RefuseSurfaceFile(path, "ラスターに位置の情報（ジオトランスフォーム）がありません。");
        // GDAL gives the identity transform when a file has none; such a raster cannot say
        // where it lies either.
        if (FTransform == std::array<double, 6>{0, 1, 0, 0, 0, 1})
            RefuseSurfaceFile(path, "ラスターに位置の情報（ジオトランスフォーム）がありません。");
        if (!std::all_of(FTransform.begin(), FTransform.end(), [](double v) { return std::isfinite(v); }) ||
            !GDALInvGeoTransform(FTransform.data(), FInverse.data()))
            RefuseSurfaceFile(path, "ラスターの位置の情報（ジオトランスフォーム）が正しくありません。");
        int hasNoData = 0;
        FNoData = GDALGetRasterNoDataValue(static_cast<GDALRasterBandH>(FBand), &hasNoData);
        FHasNoData = hasNoData != 0;
    } catch (...) {
        GDALClose(static_cast<GDALDatasetH>(FDataset));
        throw;
    }
}

TDemRaster::~TDemRaster() {
    if (FDataset != nullptr)
        GDALClose(static_cast<GDALDatasetH>(FDataset));
}

void TDemRaster::ToPixel(double E, double N, double& u, double& v) const {
    const double col = FInverse[0] + E * FInverse[1] + N * FInverse[2];
    const double row = FInverse[3] + E * FInverse[4] + N * FInverse[5];
    u = col - 0.5;
    v = row - 0.5;
}

TSiteExtent TDemRaster::CentreExtent() const {
    TSiteExtent e{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const double col : {0.5, FWidth - 0.5})
        for (const double row : {0.5, FHeight - 0.5}) {
            const double x = FTransform[0] + col * FTransform[1] + row * FTransform[2];
            const double y = FTransform[3] + col * FTransform[4] + row * FTransform[5];
            e.MinE = std::min(e.MinE, x);
            e.MaxE = std::max(e.MaxE, x);
            e.MinN = std::min(e.MinN, y);
            e.MaxN = std::max(e.MaxN, y);
        }
    return e;
}

void TDemRaster::ReadWindow(int col, int row, int cols, int rows, std::vector<double>& out) const {
    out.resize(std::size_t(cols) * std::size_t(rows));
    TQuietGdal quiet;
    if (GDALRasterIO(static_cast<GDALRasterBandH>(FBand), GF_Read, col, row, cols, rows, out.data(), cols,
                     rows, GDT_Float64, 0, 0) != CE_None) {
        const std::string detail = TQuietGdal::LastMessage();
        RefuseSurfaceFile(FPath, "ラスターの画素を読めません" +
                                     (detail.empty() ? std::string("。") : "（" + detail + "）。"));
    }
    const bool single = GDALGetRasterDataType(static_cast<GDALRasterBandH>(FBand)) == GDT_Float32;
    const float noDataF = static_cast<float>(FNoData);
    for (double& v : out) {
        // A Float32 band's nodata is written as text and may come back a hair off the value
        // stored in the pixels: compare in the band's own precision.
        const bool noData = FHasNoData && (single ? static_cast<float>(v) == noDataF : v == FNoData);
        if (noData || !std::isfinite(v))
            v = std::numeric_limits<double>::quiet_NaN();
    }
}

std::vector<double> TDemRaster::Sample(const std::vector<TSitePos>& at, IProgress* progress) const {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> heights(at.size(), nan);
    struct TCell {
        std::int32_t I, J; // lower-left centre of the four
        double Fx, Fy;
        std::size_t Index;
    };
    std::vector<TCell> cells;
    cells.reserve(at.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        double u = 0, v = 0;
        ToPixel(at[k].E, at[k].N, u, v);
        if (!OnGrid(u, FWidth - 1) || !OnGrid(v, FHeight - 1))
            continue;
        const int i = std::min(int(u), FWidth - 2);
        const int j = std::min(int(v), FHeight - 2);
        cells.push_back({i, j, u - i, v - j, k});
    }
    std::sort(cells.begin(), cells.end(),
              [](const TCell& a, const TCell& b) { return a.J != b.J ? a.J < b.J : a.I < b.I; });
    ProgressTitle(progress, "ラスターから標高を読み取っています");
    if (progress != nullptr) {
        progress->SetMin(0);
        progress->SetMax(1000);
    }
    std::vector<double> rows;
    for (std::size_t first = 0; first < cells.size();) {
        std::size_t last = first;
        int minI = cells[first].I, maxI = cells[first].I;
        while (last < cells.size() && cells[last].J == cells[first].J) {
            minI = std::min(minI, cells[last].I);
            maxI = std::max(maxI, cells[last].I);
            ++last;
        }
        const int cols = maxI - minI + 2;
        ReadWindow(minI, cells[first].J, cols, 2, rows);
        for (std::size_t c = first; c < last; ++c) {
            const TCell& cell = cells[c];
            const double* r0 = rows.data() + (cell.I - minI);
            const double* r1 = r0 + cols;
            // Any NaN among the four makes the sum NaN: no height without all four pixels.
            heights[cell.Index] = (1 - cell.Fy) * ((1 - cell.Fx) * r0[0] + cell.Fx * r0[1]) +
                                  cell.Fy * ((1 - cell.Fx) * r1[0] + cell.Fx * r1[1]);
        }
        first = last;
        if (progress != nullptr) {
            progress->SetPosition(int(first * 1000 / cells.size()));
            CheckCancel(progress);
        }
    }
    return heights;
}

TTinSurface TDemRaster::ToTin(const TSiteExtent* extent, IProgress* progress) const {
    int i0 = 0, j0 = 0, i1 = FWidth - 1, j1 = FHeight - 1;
    if (extent != nullptr) {
        double minU = std::numeric_limits<double>::max(), maxU = std::numeric_limits<double>::lowest();
        double minV = minU, maxV = maxU;
        for (const double e : {extent->MinE, extent->MaxE})
            for (const double n : {extent->MinN, extent->MaxN}) {
                double u = 0, v = 0;
                ToPixel(e, n, u, v);
                minU = std::min(minU, u);
                maxU = std::max(maxU, u);
                minV = std::min(minV, v);
                maxV = std::max(maxV, v);
            }
        i0 = int(std::clamp(std::floor(minU), 0.0, double(FWidth - 1)));
        i1 = int(std::clamp(std::ceil(maxU), 0.0, double(FWidth - 1)));
        j0 = int(std::clamp(std::floor(minV), 0.0, double(FHeight - 1)));
        j1 = int(std::clamp(std::ceil(maxV), 0.0, double(FHeight - 1)));
    }
    const int cols = i1 - i0 + 1;
    const int rows = j1 - j0 + 1;
    if (std::int64_t(cols) * rows > kMaxTinPixels)
        RefuseSurfaceFile(FPath, "ラスターが大きすぎて三角形網にできません（" + std::to_string(cols) + " × " +
                                     std::to_string(rows) + " 画素）。範囲を指定してください。");
    ProgressTitle(progress, "ラスターを三角形網にしています");
    std::vector<double> z;
    ReadWindow(i0, j0, cols, rows, z);
    CheckCancel(progress);
    TTinSurface tin;
    tin.Source = FPath;
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> index(z.size(), kNone);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const double h = z[std::size_t(j) * cols + i];
            if (std::isnan(h))
                continue;
            const double col = i0 + i + 0.5, row = j0 + j + 0.5;
            index[std::size_t(j) * cols + i] = std::uint32_t(tin.Points.size());
            tin.Points.push_back({FTransform[0] + col * FTransform[1] + row * FTransform[2],
                                  FTransform[3] + col * FTransform[4] + row * FTransform[5], h});
        }
    // Pixel rows usually run southwards: the triangles come out clockwise and are turned.
    const bool clockwise = FTransform[1] * FTransform[5] - FTransform[2] * FTransform[4] < 0;
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        tin.Faces.push_back(clockwise ? TTinFace{a, c, b} : TTinFace{a, b, c});
    };
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i) {
            const std::size_t k = std::size_t(j) * cols + i;
            const std::uint32_t a = index[k], b = index[k + 1], c = index[k + cols + 1], d = index[k + cols];
            if (a == kNone || b == kNone || c == kNone || d == kNone)
                continue;
            add(a, b, c);
            add(a, c, d);
        }
    if (tin.Faces.empty())
        RefuseSurfaceFile(FPath, "範囲の中に有効な画素の四角形がありません。");
    return tin;
}

} // namespace kavelto::survey
