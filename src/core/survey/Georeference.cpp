// The georeference of the mesh and its section in the project file.
//
// Section "GEOR", little-endian, version 1:
//   Int32 version (1), Double origin easting, Double origin northing, Double rotation (degrees),
//   Int32 count of surface files, then per file: Int32 target (0 地盤高, 1 計画高, 2..5 top of
//   layer 2..5), Int32 byte length L, L bytes of UTF-8 text ("PATH" or "PATH#NAME").
// Readers ignore bytes after the last file, so a later version may append fields.

#include "core/survey/Georeference.h"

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

class TWriter {
public:
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void Double(double v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            Bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    std::vector<std::uint8_t> Bytes;
};

class TReader {
public:
    explicit TReader(const std::vector<std::uint8_t>& bytes) : FBytes(bytes) {}
    bool Int32(std::int32_t& v) {
        std::uint64_t u = 0;
        if (!Raw(4, u))
            return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    bool Double(double& v) {
        std::uint64_t u = 0;
        if (!Raw(8, u))
            return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    bool Text(std::size_t n, std::string& s) {
        if (FBytes.size() - FPos < n)
            return false;
        s.assign(reinterpret_cast<const char*>(FBytes.data() + FPos), n);
        FPos += n;
        return true;
    }

private:
    bool Raw(int n, std::uint64_t& u) {
        if (FBytes.size() - FPos < std::size_t(n))
            return false;
        u = 0;
        for (int i = 0; i < n; ++i)
            u |= std::uint64_t(FBytes[FPos + i]) << (8 * i);
        FPos += n;
        return true;
    }
    const std::vector<std::uint8_t>& FBytes;
    std::size_t FPos = 0;
};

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
    TSitePos ax, ay;
    OrientationAxes(Orientation, ax, ay);
    double c = 1, s = 0;
    CosSinDeg(AngleDeg, c, s);
    const double de = E - OriginE;
    const double dn = N - OriginN;
    const double le = c * de + s * dn;
    const double ln = -s * de + c * dn;
    return {(le * ax.E + ln * ax.N) / MeshSpan, (le * ay.E + ln * ay.N) / MeshSpan};
}

std::vector<std::uint8_t> EncodeSurveySettings(const TSurveySettings& settings) {
    TWriter w;
    w.Int32(1);
    w.Double(settings.OriginE);
    w.Double(settings.OriginN);
    w.Double(settings.AngleDeg);
    w.Int32(static_cast<std::int32_t>(settings.Sources.size()));
    for (const TSurfaceAssignment& a : settings.Sources) {
        w.Int32(static_cast<std::int32_t>(a.Target));
        w.Int32(static_cast<std::int32_t>(a.Source.size()));
        w.Bytes.insert(w.Bytes.end(), a.Source.begin(), a.Source.end());
    }
    return std::move(w.Bytes);
}

std::optional<TSurveySettings> DecodeSurveySettings(const std::vector<std::uint8_t>& bytes) {
    TReader r(bytes);
    std::int32_t version = 0, count = 0;
    TSurveySettings s;
    if (!r.Int32(version) || version < 1 || !r.Double(s.OriginE) || !r.Double(s.OriginN) ||
        !r.Double(s.AngleDeg) || !r.Int32(count) || count < 0)
        return std::nullopt;
    if (!std::isfinite(s.OriginE) || !std::isfinite(s.OriginN) || !std::isfinite(s.AngleDeg))
        return std::nullopt;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t target = 0, length = 0;
        TSurfaceAssignment a;
        if (!r.Int32(target) || target < 0 || target > 5 || !r.Int32(length) || length < 0 ||
            !r.Text(std::size_t(length), a.Source))
            return std::nullopt;
        a.Target = static_cast<TSurfaceTarget>(target);
        s.Sources.push_back(std::move(a));
    }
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
