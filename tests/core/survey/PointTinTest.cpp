// Scattered points sampled on their live triangulation against the two things it must equal:
// the triangles CGAL's own range insertion makes of the same points (same corners, same
// corner order, same order of triangles), and the heights SampleTin gives by laying those
// triangles onto the mesh, bit for bit, including the points on edges, on vertices and at the
// hull. Coordinates sit on a centimetre lattice as in LAS files, with repeated positions and
// whole rows of points on one line, where cocircular points make the triangulation's choice
// matter.

#include "core/survey/PointTin.h"
#include "core/survey/SurfaceSample.h"
#include "core/survey/SurveyReaders.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace kavelto::test {
namespace {

using namespace kavelto::survey;

// n points over a w × w metre site on a 1 cm lattice; every seventh repeats an earlier
// position, and a sixth of them lie on a regular 1 m grid (cocircular squares).
std::vector<TSurfacePoint> LatticePoints(std::size_t n, double w, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> cm(0, int(w * 100));
    std::vector<TSurfacePoint> p;
    for (std::size_t i = 0; i < n; ++i) {
        double e = cm(rng) / 100.0, north = cm(rng) / 100.0;
        if (i % 7 == 6)
            e = p[i / 2].X, north = p[i / 2].Y;
        else if (i % 6 == 5)
            e = std::round(e), north = std::round(north);
        p.push_back({e + 5000, north + 8000, 40 + 0.3 * std::sin(e / 3) + 0.01 * north + (i % 3) * 0.001});
    }
    return p;
}

TEST(PointTin, TrianglesAreThoseOfCgalsRangeInsertion) {
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, K>;
    using Dt = CGAL::Delaunay_triangulation_2<K, CGAL::Triangulation_data_structure_2<Vb>>;
    // Below and above the size at which the sorting takes a second thread.
    for (const std::size_t n : {std::size_t(12), std::size_t(3000), std::size_t(90000)}) {
        const std::vector<TSurfacePoint> points = LatticePoints(n, 300, unsigned(n));
        std::vector<std::pair<K::Point_2, std::uint32_t>> input;
        for (std::size_t i = 0; i < points.size(); ++i)
            input.emplace_back(K::Point_2(points[i].X, points[i].Y), std::uint32_t(i));
        Dt dt;
        dt.insert(input.begin(), input.end());
        std::vector<TTinFace> expected;
        for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
            expected.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});

        const std::vector<TTinFace> faces = TPointTin(points, "p.las", nullptr).Faces();
        ASSERT_EQ(faces.size(), expected.size()) << n << " points";
        std::size_t differ = 0;
        for (std::size_t i = 0; i < faces.size(); ++i)
            differ +=
                faces[i].A != expected[i].A || faces[i].B != expected[i].B || faces[i].C != expected[i].C;
        EXPECT_EQ(differ, 0u) << n << " points";
        EXPECT_EQ(TriangulatePoints(points, "p.las", nullptr).size(), faces.size());
    }
}

struct TSampleCase {
    const char* Name;
    TGeoreference Geo;
    TMeshWindow Window;
};

TEST(PointTin, SamplesAsLayingItsTrianglesOntoTheMesh) {
    const TPointTin tin(LatticePoints(20000, 60, 5), "p.las", nullptr);
    TTinSurface laid;
    laid.Points = tin.Points();
    laid.Faces = tin.Faces();
    const TSampleCase cases[] = {
        // every mesh point on the lattice: many on vertices and edges
        {"centimetre mesh on the lattice", {5010, 8010, 0.01, 0, 0}, {0, 0, 299, 299}},
        // on the 1 m grid points and beyond the hull on every side
        {"metre mesh over the hull", {5000, 8000, 1, 0, 0}, {-3, -3, 63, 63}},
        {"quarter turn, mirrored axes", {5060, 8060, 0.5, 90, 5}, {-2, -2, 122, 122}},
        {"rotated, window larger than the site", {4990, 7970, 0.37, 33.3, 6}, {-40, -260, 260, 40}},
        {"rotated by 45 degrees through grid points",
         {5030, 8030, std::sqrt(2.0), 45, 0},
         {-25, -25, 25, 25}},
    };
    for (const TSampleCase& c : cases) {
        const std::vector<double> expected = SampleTin(laid, c.Geo, c.Window, nullptr);
        const std::vector<double> heights = tin.Sample(c.Geo, c.Window, nullptr);
        ASSERT_EQ(heights.size(), expected.size()) << c.Name;
        std::size_t differ = 0, covered = 0;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            covered += !std::isnan(expected[i]);
            differ += std::isnan(heights[i]) != std::isnan(expected[i]) ||
                      (!std::isnan(expected[i]) &&
                       std::bit_cast<std::uint64_t>(heights[i]) != std::bit_cast<std::uint64_t>(expected[i]));
        }
        EXPECT_EQ(differ, 0u) << c.Name;
        EXPECT_GT(covered, 0u) << c.Name;
    }
}

} // namespace
} // namespace kavelto::test
