// Choosing the reader of a survey file and what is shared by all readers: the refusal that
// names the file, reading a text file whole, progress and Cancel.

#include "core/survey/SurfaceReader.h"

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/survey/DemRaster.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace kavelto::survey {

namespace {

std::string LowerExtension(const std::string& path) {
    // Lowercases ASCII letters only, so ".LAS" becomes ".las" while other bytes stay as they are.
    // The extension is only the last one, with its dot.
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ext;
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The size of a file that exists and is a regular file, or the refusal.
std::uint64_t RegularFileSize(const std::string& path) {
    std::error_code ec;
    // A status error is treated the same as a missing file.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        RefuseSurfaceFile(path, "ファイルがありません。");
    if (!std::filesystem::is_regular_file(status))
        RefuseSurfaceFile(path, "通常のファイルではありません。");
    // On failure, the system's own message is used as the reason.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        RefuseSurfaceFile(path, ec.message());
    return size;
}

TTinSurface PointsToTin(std::vector<TSurfacePoint> points, const std::string& path, IProgress* progress) {
    TTinSurface tin;
    tin.Name = FileNameOf(path);
    tin.Source = path;
    // Triangulates first and moves the points in only afterwards. Moving them earlier would leave
    // the triangulation an empty vector.
    tin.Faces = TriangulatePoints(points, path, progress);
    tin.Points = std::move(points);
    return tin;
}

} // namespace

void RefuseSurfaceFile(const std::string& fileName, std::string_view reason) {
    RaiseReadError(fileName, reason);
}

std::string ReadWholeTextFile(const std::string& path) {
    const std::uint64_t size = RegularFileSize(path);
    // The size is checked before the buffer is allocated, and is reported in whole MB. For
    // example, 1,610,612,736 bytes >> 20 gives 1536.
    if (size > kMaxTextFileBytes)
        RefuseSurfaceFile(path, "ファイルが大きすぎます（" + std::to_string(size >> 20) +
                                    " MB。テキストと XML は 1024 MB まで読みます）。");
    // Binary mode reads the exact byte count the size promised, with no newline translation. A
    // file that shrinks after the size check fails the read below.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        RefuseSurfaceFile(path, std::strerror(errno));
    std::string text(std::size_t(size), '\0');
    if (!in.read(text.data(), std::streamsize(size)))
        RefuseSurfaceFile(path, "ファイルを最後まで読めません。");
    return text;
}

void ProgressTitle(IProgress* progress, const std::string& title) {
    if (progress == nullptr)
        return;
    progress->Title(title);
    progress->ProcessEvents();
}

void CheckCancel(IProgress* progress) {
    if (progress == nullptr)
        return;
    // Events are processed first so that a Cancel click waiting in the queue is seen by this
    // check.
    progress->ProcessEvents();
    if (progress->Cancel())
        throw ESurfaceCancelled();
}

TSurfaceFormat SurfaceFormatOf(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".xml" || ext == ".landxml")
        return TSurfaceFormat::LandXml;
    if (ext == ".las")
        return TSurfaceFormat::Las;
    if (ext == ".csv" || ext == ".txt" || ext == ".xyz" || ext == ".pts")
        return TSurfaceFormat::PointText;
    // Any other extension, including none, is read as a DEM raster.
    return TSurfaceFormat::Raster;
}

TSurfaceSource ParseSurfaceSource(const std::string& text) {
    std::error_code ec;
    // The text is split at the last '#'. For example, "a#b.xml#Top" becomes "a#b.xml" and "Top".
    // An existing path containing '#' is kept whole.
    const std::size_t hash = text.rfind('#');
    if (hash == std::string::npos || std::filesystem::exists(text, ec))
        return {text, {}};
    return {text.substr(0, hash), text.substr(hash + 1)};
}

std::string SurfaceSourceText(const TSurfaceSource& source) {
    return source.SurfaceName.empty() ? source.Path : source.Path + "#" + source.SurfaceName;
}

std::vector<std::string> ListLandXmlSurfaces(const std::string& path) {
    return LandXmlSurfaceNames(ReadWholeTextFile(path), path);
}

bool IsPointFormat(TSurfaceFormat format) {
    return format == TSurfaceFormat::Las || format == TSurfaceFormat::PointText;
}

std::vector<TSurfacePoint> LoadSurfacePoints(const std::string& path, IProgress* progress) {
    if (SurfaceFormatOf(path) == TSurfaceFormat::PointText) {
        ProgressTitle(progress, "点を読み込んでいます");
        // Text files are read whole and parsed; LAS is read from a stream with its size known.
        return ReadPointText(ReadWholeTextFile(path), path);
    }
    const std::uint64_t size = RegularFileSize(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        RefuseSurfaceFile(path, std::strerror(errno));
    return ReadLasPoints(in, size, path, progress);
}

TTinSurface LoadTinSurface(const TSurfaceSource& source, IProgress* progress) {
    return LoadTinSurface(source, progress, nullptr);
}

TTinSurface LoadTinSurface(const TSurfaceSource& source, IProgress* progress, const TSiteExtent* extent) {
    const std::string& path = source.Path;
    const TSurfaceFormat format = SurfaceFormatOf(path);
    // A surface name is allowed only for LandXML. This also catches named rasters and point files
    // that SampleSurface passes here.
    if (format != TSurfaceFormat::LandXml && !source.SurfaceName.empty())
        RefuseSurfaceFile(path,
                          "面の名前「" + source.SurfaceName + "」は LandXML ファイルにだけ指定できます。");
    switch (format) {
    case TSurfaceFormat::LandXml: {
        ProgressTitle(progress, "LandXML を読み込んでいます");
        const std::string xml = ReadWholeTextFile(path);
        CheckCancel(progress);
        return ReadLandXmlSurface(xml, source.SurfaceName, path);
    }
    case TSurfaceFormat::PointText:
    case TSurfaceFormat::Las:
        return PointsToTin(LoadSurfacePoints(path, progress), path, progress);
    case TSurfaceFormat::Raster: {
        // Called only for its refusal of a missing or non-regular file before the raster is
        // opened.
        RegularFileSize(path);
        const TDemRaster raster(path);
        // The extent, when given, is passed on to the raster's conversion to a TIN.
        TTinSurface tin = raster.ToTin(extent, progress);
        tin.Name = FileNameOf(path);
        return tin;
    }
    }
    // Reached only by a format value outside the listed cases.
    return {};
}

TSiteExtent ExtentOf(const TTinSurface& surface) {
    return ExtentOf(surface.Points);
}

TSiteExtent ExtentOf(const std::vector<TSurfacePoint>& points) {
    // No points give a default-constructed extent.
    if (points.empty())
        return {};
    // The extent starts inverted, so the first point sets all four bounds.
    TSiteExtent e{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const TSurfacePoint& p : points) {
        e.MinE = std::min(e.MinE, p.X);
        e.MaxE = std::max(e.MaxE, p.X);
        e.MinN = std::min(e.MinN, p.Y);
        e.MaxN = std::max(e.MaxN, p.Y);
    }
    return e;
}

} // namespace kavelto::survey
