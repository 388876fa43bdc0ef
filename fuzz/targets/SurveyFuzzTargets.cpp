// Fuzz bodies of the survey readers: LandXML, LAS and point text. Whatever a reader accepts
// is triangulated when it came as points and laid onto a small mesh over its extent, so that
// the sampler sees every shape the readers let through; points are sampled both on their live
// triangulation and by laying its triangles, which must agree.

#include "fuzz/targets/FuzzTargets.h"

#include "core/common/Error.h"
#include "core/survey/PointTin.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurfaceSample.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace kavelto::fuzz {

namespace {

using namespace kavelto::survey;

// A mesh of at most 64 × 64 points over the TIN's extent, turned by angle degrees.
struct TSmallMesh {
    TGeoreference Geo;
    TMeshWindow Window;
};

TSmallMesh SmallMesh(const TTinSurface& tin, double angle) {
    const TSiteExtent e = ExtentOf(tin);
    const double span = std::max({(e.MaxE - e.MinE) / 63, (e.MaxN - e.MinN) / 63, 1e-3});
    const TGeoreference geo{e.MinE, e.MinN, span, angle, 0};
    return {geo, Intersect(MeshWindowOf(e, geo), {-80, -80, 80, 80})};
}

void SampleOnSmallMesh(const TTinSurface& tin) {
    const TSmallMesh m = SmallMesh(tin, 17);
    (void)SampleTin(tin, m.Geo, m.Window, nullptr);
}

template <typename F>
void Refusable(F&& f) {
    try {
        f();
    } catch (const EKaveltoError&) {
        // a refusal with the program's message is a correct answer to bad bytes
    }
}

std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Sampled on the live triangulation and by laying its triangles onto the mesh: the heights
// must agree to the last bit (a mesh point on an edge, a vertex or the hull included).
void Triangulated(std::vector<TSurfacePoint> points) {
    const TPointTin pointTin(std::move(points), "fuzz", nullptr);
    TTinSurface tin;
    tin.Points = pointTin.Points();
    tin.Faces = pointTin.Faces();
    for (const double angle : {0.0, 17.0}) {
        const TSmallMesh m = SmallMesh(tin, angle);
        const std::vector<double> laid = SampleTin(tin, m.Geo, m.Window, nullptr);
        const std::vector<double> walked = pointTin.Sample(m.Geo, m.Window, nullptr);
        const auto same = [](double a, double b) {
            return std::isnan(a) ? std::isnan(b)
                                 : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        if (!std::equal(laid.begin(), laid.end(), walked.begin(), walked.end(), same))
            std::abort();
    }
}

} // namespace

void LandXmlTarget(std::span<const std::uint8_t> bytes) {
    Refusable([&] {
        const std::vector<std::string> names = LandXmlSurfaceNames(Text(bytes), "fuzz.xml");
        SampleOnSmallMesh(ReadLandXmlSurface(Text(bytes), names.back(), "fuzz.xml"));
    });
}

void LasTarget(std::span<const std::uint8_t> bytes) {
    Refusable([&] {
        std::istringstream in(std::string(Text(bytes)));
        Triangulated(ReadLasPoints(in, bytes.size(), "fuzz.las", nullptr));
    });
}

void PointTextTarget(std::span<const std::uint8_t> bytes) {
    Refusable([&] { Triangulated(ReadPointText(Text(bytes), "fuzz.csv")); });
}

} // namespace kavelto::fuzz
