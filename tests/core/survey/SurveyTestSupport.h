#pragma once
// Survey files written for the tests: LandXML text, point text and LAS bytes laid out from
// the format's own field table, independently of the readers.

#include "core/survey/Surface.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavelto::test {

inline std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path.string();
}

// A LandXML file with one TIN surface per entry; faces are 1-based point ids, a face with a
// fourth value 1 is written invisible (i="1").
struct TXmlSurface {
    std::string Name;
    std::vector<survey::TSurfacePoint> Points; // X east, Y north
    std::vector<std::vector<int>> Faces;
};

inline std::string LandXmlText(const std::vector<TXmlSurface>& surfaces) {
    std::ostringstream x;
    x.precision(17);
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n<Surfaces>\n";
    for (const TXmlSurface& s : surfaces) {
        x << "<Surface name=\"" << s.Name << "\"><Definition surfType=\"TIN\"><Pnts>\n";
        for (std::size_t i = 0; i < s.Points.size(); ++i) // northing easting elevation
            x << "<P id=\"" << i + 1 << "\">" << s.Points[i].Y << " " << s.Points[i].X << " " << s.Points[i].Z
              << "</P>\n";
        x << "</Pnts><Faces>\n";
        for (const std::vector<int>& f : s.Faces)
            x << (f.size() > 3 && f[3] == 1 ? "<F i=\"1\">" : "<F>") << f[0] << " " << f[1] << " " << f[2]
              << "</F>\n";
        x << "</Faces></Definition></Surface>\n";
    }
    x << "</Surfaces>\n</LandXML>\n";
    return x.str();
}

// LAS bytes: version 1.minor, the given point format and record length, coordinates stored
// in millimetres relative to the offsets.
struct TLasLayout {
    int Minor = 2;
    int Format = 0;
    int RecordLength = 20;
    double Offset[3] = {0, 0, 0};
};

inline void PutLE(std::string& b, std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
inline void PutDouble(std::string& b, std::size_t at, double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    PutLE(b, at, u, 8);
}

inline std::string LasBytes(const TLasLayout& layout, const std::vector<survey::TSurfacePoint>& points) {
    const std::size_t header = layout.Minor >= 4 ? 375 : layout.Minor == 3 ? 235 : 227;
    std::string b(header, '\0');
    std::memcpy(b.data(), "LASF", 4);
    b[24] = 1;
    b[25] = char(layout.Minor);
    PutLE(b, 94, header, 2);
    PutLE(b, 96, header, 4);
    b[104] = char(layout.Format);
    PutLE(b, 105, std::uint64_t(layout.RecordLength), 2);
    if (layout.Format < 6)
        PutLE(b, 107, points.size(), 4);
    for (int k = 0; k < 3; ++k) {
        PutDouble(b, 131 + 8 * std::size_t(k), 0.001);
        PutDouble(b, 155 + 8 * std::size_t(k), layout.Offset[k]);
    }
    if (layout.Minor >= 4)
        PutLE(b, 247, points.size(), 8);
    for (const survey::TSurfacePoint& p : points) {
        std::string r(std::size_t(layout.RecordLength), '\0');
        const double v[3] = {p.X, p.Y, p.Z};
        for (int k = 0; k < 3; ++k)
            PutLE(r, 4 * std::size_t(k),
                  std::uint32_t(std::int32_t(std::llround((v[k] - layout.Offset[k]) * 1000))), 4);
        b += r;
    }
    return b;
}

} // namespace kavelto::test
