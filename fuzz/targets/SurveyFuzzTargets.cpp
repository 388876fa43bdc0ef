// Fuzz bodies of the survey readers: LandXML, LAS and point text. Whatever a reader accepts
// is triangulated when it came as points and laid onto a small mesh over its extent, so that
// the sampler sees every shape the readers let through.

#include "fuzz/targets/FuzzTargets.h"

#include "core/common/Error.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurfaceSample.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace kavelto::fuzz {

namespace {

using namespace kavelto::survey;

// A mesh of at most 64 × 64 points over the TIN's extent.
void SampleOnSmallMesh(const TTinSurface& tin) {
    const TSiteExtent e = ExtentOf(tin);
    const double span = std::max({(e.MaxE - e.MinE) / 63, (e.MaxN - e.MinN) / 63, 1e-3});
    const TGeoreference geo{e.MinE, e.MinN, span, 17, 0};
    const TMeshWindow w = Intersect(MeshWindowOf(e, geo), {-80, -80, 80, 80});
    (void)SampleTin(tin, geo, w, nullptr);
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

void Triangulated(std::vector<TSurfacePoint> points) {
    TTinSurface tin;
    tin.Faces = TriangulatePoints(points, "fuzz", nullptr);
    tin.Points = std::move(points);
    SampleOnSmallMesh(tin);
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
