// The georeference of the mesh and its section in the project file.
//
// Section "GEOR", little-endian, version 1:
//   Int32 version (1), Double origin easting, Double origin northing, Double rotation (degrees),
//   Int32 count of surface files, then per file: Int32 target (0 地盤高, 1 計画高, 2..5 top of
//   layer 2..5), Int32 byte length L, L bytes of UTF-8 text ("PATH" or "PATH#NAME").
// Readers ignore bytes after the last file, so a later version may append fields.

#include "core/survey/Georeference.h"

#include "core/document/SectionBytes.h"

#include "core/document/DataUnit.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace kavelto::survey {

namespace {

// cos and sin of an angle in degrees, exact for quarter turns so that an unrotated or
// quarter-turned mesh maps whole metres to whole metres.
void CosSinDeg(double deg, double& c, double& s) {
    const double r = std::fmod(deg, 360.0);
    const double q = r / 90.0;
    if (q == std::floor(q)) {
        static constexpr double kCos[] = {1, 0, -1, 0};
        static constexpr double kSin[] = {0, 1, 0, -1};
        const int i = ((int(q) % 4) + 4) % 4;
        c = kCos[i];
        s = kSin[i];
        return;
    }
    const double rad = r * std::numbers::pi / 180.0;
    c = std::cos(rad);
    s = std::sin(rad);
}

} // namespace

void OrientationAxes(int orientation, TSitePos& xAxis, TSitePos& yAxis) {
    // +X and +Y on the plan for each orientation code; the plan is drawn with north up.
    static constexpr TSitePos kEast{1, 0}, kNorth{0, 1}, kWest{-1, 0}, kSouth{0, -1};
    static constexpr TSitePos kAxes[8][2] = {
        {kEast, kNorth}, {kNorth, kEast}, {kWest, kNorth}, {kNorth, kWest},
        {kWest, kSouth}, {kSouth, kWest}, {kEast, kSouth}, {kSouth, kEast},
    };
    const int code = orientation >= 0 && orientation < 8 ? orientation : 6;
    xAxis = kAxes[code][0];
    yAxis = kAxes[code][1];
}

TSitePos TGeoreference::MeshToSite(double X, double Y) const {
    TSitePos ax, ay;
    OrientationAxes(Orientation, ax, ay);
    const double le = MeshSpan * (X * ax.E + Y * ay.E);
    const double ln = MeshSpan * (X * ax.N + Y * ay.N);
    double c = 1, s = 0;
    CosSinDeg(AngleDeg, c, s);
    return {OriginE + (c * le - s * ln), OriginN + (s * le + c * ln)};
}

TMeshPos TGeoreference::SiteToMesh(double E, double N) const {
    return TSiteToMesh(*this)(E, N);
}

TSiteToMesh::TSiteToMesh(const TGeoreference& geo)
    : OriginE(geo.OriginE), OriginN(geo.OriginN), MeshSpan(geo.MeshSpan) {
    OrientationAxes(geo.Orientation, XAxis, YAxis);
    CosSinDeg(geo.AngleDeg, Cos, Sin);
}

TMeshPos TSiteToMesh::operator()(double E, double N) const {
    const double de = E - OriginE;
    const double dn = N - OriginN;
    const double le = Cos * de + Sin * dn;
    const double ln = -Sin * de + Cos * dn;
    return {(le * XAxis.E + ln * XAxis.N) / MeshSpan, (le * YAxis.E + ln * YAxis.N) / MeshSpan};
}

std::vector<std::uint8_t> EncodeSurveySettings(const TSurveySettings& settings) {
    return SectionBytes([&settings](TByteWriter& w) {
        w.Int32(1);
        w.Double(settings.OriginE);
        w.Double(settings.OriginN);
        w.Double(settings.AngleDeg);
        w.Int32(static_cast<std::int32_t>(settings.Sources.size()));
        for (const TSurfaceAssignment& a : settings.Sources) {
            w.Int32(static_cast<std::int32_t>(a.Target));
            w.Int32(static_cast<std::int32_t>(a.Source.size()));
            w.Bytes(a.Source.data(), a.Source.size());
        }
    });
}

std::optional<TSurveySettings> DecodeSurveySettings(const std::vector<std::uint8_t>& bytes) {
    TSurveySettings s;
    bool sane = true;
    const bool whole = ReadSection(bytes, [&s, &sane](TByteReader& r) {
        const std::int32_t version = r.Int32();
        s.OriginE = r.Double();
        s.OriginN = r.Double();
        s.AngleDeg = r.Double();
        const std::int32_t count = r.Int32();
        sane = version >= 1 && count >= 0 && std::isfinite(s.OriginE) && std::isfinite(s.OriginN) &&
               std::isfinite(s.AngleDeg);
        for (std::int32_t i = 0; sane && i < count; ++i) {
            const std::int32_t target = r.Int32();
            const std::int32_t length = r.Int32();
            sane = target >= 0 && target <= 5 && length >= 0;
            if (!sane)
                break;
            r.Need(std::uint64_t(length));
            TSurfaceAssignment a;
            a.Target = static_cast<TSurfaceTarget>(target);
            a.Source.resize(std::size_t(length));
            r.Bytes(a.Source.data(), a.Source.size());
            s.Sources.push_back(std::move(a));
        }
    });
    if (!whole || !sane)
        return std::nullopt;
    return s;
}

std::optional<TSurveySettings> LoadSurveySettings(const TInputData& doc) {
    const std::vector<std::uint8_t>* bytes = doc.ExtraSection(kGeoreferenceTag);
    if (bytes == nullptr)
        return std::nullopt;
    return DecodeSurveySettings(*bytes);
}

void StoreSurveySettings(TInputData& doc, const TSurveySettings& settings) {
    doc.SetExtraSection(kGeoreferenceTag, EncodeSurveySettings(settings));
}

TGeoreference GeoreferenceOf(const TInputData& doc, const TSurveySettings& settings) {
    TGeoreference g;
    g.OriginE = settings.OriginE;
    g.OriginN = settings.OriginN;
    g.AngleDeg = settings.AngleDeg;
    g.MeshSpan = doc.MeshSpan();
    g.Orientation = doc.OrientationCode();
    return g;
}

TGeoreference GeoreferenceOf(const TInputData& doc) {
    return GeoreferenceOf(doc, LoadSurveySettings(doc).value_or(TSurveySettings{}));
}

} // namespace kavelto::survey
