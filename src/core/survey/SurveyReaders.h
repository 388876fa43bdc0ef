#pragma once
// The readers behind LoadTinSurface, each on bytes or a stream so that tests and the fuzzer
// reach them without files. Every refusal is the program's read error naming the file
// (fileName) with the reason on its second line.

#include "core/survey/Surface.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto {
class IProgress;
}

namespace kavelto::survey {

// Largest text or XML file read: the whole file is held in memory while it is parsed.
inline constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t(1) << 30;

// Coordinates beyond a billion metres are no survey's: refused, so that the geometry never
// overflows.
inline bool PlausibleCoordinate(double v) {
    return v >= -1e9 && v <= 1e9;
}

// Refuses the file with the reason: "ファイル「NAME」を読み込めません。" and the reason.
[[noreturn]] void RefuseSurfaceFile(const std::string& fileName, std::string_view reason);

// The whole of a text file (LandXML, point text) into memory, refusing missing, unreadable
// and too large files.
std::string ReadWholeTextFile(const std::string& path);

// LandXML: the names of the surfaces, and one surface (empty name: the first) as a TIN.
std::vector<std::string> LandXmlSurfaceNames(std::string_view xml, const std::string& fileName);
TTinSurface ReadLandXmlSurface(std::string_view xml, const std::string& surfaceName,
                               const std::string& fileName);

// Points as text: one point a line, "X,Y,Z" separated by commas, blanks or tabs; an optional
// header line first; further columns are ignored; blank lines and lines starting with '#'
// are skipped.
std::vector<TSurfacePoint> ReadPointText(std::string_view text, const std::string& fileName);

// LAS 1.2-1.4, point formats 0-10, uncompressed. size is the length of the stream's content.
std::vector<TSurfacePoint> ReadLasPoints(std::istream& in, std::uint64_t size, const std::string& fileName,
                                         IProgress* progress);

// The Delaunay triangulation of the points (counter-clockwise faces; of points at the same
// position one is used). Refuses fewer than three points not all on one line.
std::vector<TTinFace> TriangulatePoints(const std::vector<TSurfacePoint>& points, const std::string& fileName,
                                        IProgress* progress);

// Progress helpers shared by the readers: a stage title, and a check of Cancel that throws
// ESurfaceCancelled.
void ProgressTitle(IProgress* progress, const std::string& title);
void CheckCancel(IProgress* progress);

} // namespace kavelto::survey
