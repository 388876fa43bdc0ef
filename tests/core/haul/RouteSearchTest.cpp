/*
 * Tests route search round no-passage areas, and the document operation that turns it into route
 * records. FindRoute returns only the corners between the two ends, so Polyline rebuilds the whole
 * line, and CrossesAnyEdge checks each leg against every area edge through SegmentCross. Fixed
 * cases pin exact detours: ties, a grazed corner, a start inside an area and concave notches.
 * Random star-shaped sites check that detours stay clear and that the candidate cap changes
 * nothing until it is reached. A site with many corners checks that the indexed scan matches the
 * plain one. The CalcRootTest fixture fills a document through THaulTestAccess before CalcRoot,
 * the phase flags and the lookups are exercised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/haul/RouteGeometry.h"
#include "core/haul/RouteSearch.h"

namespace kavelto {
namespace {

// A counterclockwise 10 by 10 square from (0, 0) to (10, 10), the one area of most cases and of
// the fixture.
const std::vector<TDoublePoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Each polygon becomes an area with its first member left at 0; no test here sets it otherwise.
std::vector<TNotPassageArea> Areas(std::initializer_list<std::vector<TDoublePoint>> polygons) {
    std::vector<TNotPassageArea> areas;
    for (const auto& p : polygons) {
        areas.push_back({0, p});
    }
    return areas;
}

// The full polyline of a route found between S and E.
std::vector<TDoublePoint> Polyline(const std::vector<TNotPassageArea>& areas, TDoublePoint S,
                                   TDoublePoint E) {
    // The detour holds neither end, so S goes before it and E after it; an empty detour gives the
    // plain segment {S, E}.
    std::vector<TDoublePoint> line{S};
    const TRouteFound r = FindRoute(areas, S, E);
    line.insert(line.end(), r.Detour.begin(), r.Detour.end());
    line.push_back(E);
    return line;
}

bool CrossesAnyEdge(const std::vector<TNotPassageArea>& areas, TDoublePoint a, TDoublePoint b) {
    for (const auto& area : areas) {
        const auto& p = area.Points;
        for (std::size_t k = 0; k < p.size(); ++k) {
            TDoublePoint I;
            if (SegmentCross(a, b, p[k], p[(k + 1) % p.size()], I)) {
                return true;
            }
        }
    }
    return false;
}

TEST(RouteSearch, RoutesThatStayStraight) {
    struct Case {
        const char* what;
        TDoublePoint S, E;
    };
    const auto areas = Areas({kSquare});
    // The diagonal from (0, 0) to (10, 10) runs through the square's inside yet stays straight: it
    // meets the outline only at its own ends, which are corners.
    const Case cases[] = {
        {"passes beside the area", {-5, 15}, {15, 15}},
        {"starts at a corner and leaves it", {10, 10}, {20, 20}},
        {"runs between two corners through the area", {0, 0}, {10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Polyline(areas, c.S, c.E), (std::vector<TDoublePoint>{c.S, c.E})) << c.what;
    }
    // With no areas the route is the plain segment.
    EXPECT_EQ(Polyline({}, {0, 0}, {3, 4}), (std::vector<TDoublePoint>{{0, 0}, {3, 4}}));
}

TEST(RouteSearch, AroundASquareTheFirstOfTwoEqualDetoursWins) {
    const auto line = Polyline(Areas({kSquare}), {-5, 5}, {15, 5});
    EXPECT_EQ(line, (std::vector<TDoublePoint>{{-5, 5}, {0, 0}, {10, 0}, {15, 5}}));
    // Each slanted leg is √(5² + 5²) = √50 and the bottom edge is 10, so 2·√50 + 10 ≈ 24.14; going
    // over the top by (0, 10) and (10, 10) is just as long.
    EXPECT_NEAR(PolylineLength(line, {-5, 5}, {15, 5}), 2 * std::sqrt(50.0) + 10, 1e-12);
}

TEST(RouteSearch, TouchingACornerCountsAsCrossingIt) {
    // The segment x = 10 grazes the corner (10, 5) of a diamond: the route goes by the corner.
    const auto diamond = Areas({{{5, 0}, {10, 5}, {5, 10}, {0, 5}}});
    EXPECT_EQ(Polyline(diamond, {10, 0}, {10, 10}), (std::vector<TDoublePoint>{{10, 0}, {10, 5}, {10, 10}}));
}

TEST(RouteSearch, TwoAreasInARow) {
    const auto areas = Areas({kSquare, {{20, -2}, {30, -2}, {30, 12}, {20, 12}}});
    const TDoublePoint S{-5, 5}, E{35, 5};
    const auto line = Polyline(areas, S, E);
    // Every leg is checked for clearance on its own, so a failure names the leg by its index
    // before the exact line is compared.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        EXPECT_FALSE(CrossesAnyEdge(areas, line[i], line[i + 1])) << i;
    }
    // Under both: the corner (10, 0) is cut short since (0, 0) → (20, −2) clears the first.
    EXPECT_EQ(line, (std::vector<TDoublePoint>{S, {0, 0}, {20, -2}, {30, -2}, E}));
    // Legs: (−5, 5)→(0, 0) is √50, (0, 0)→(20, −2) is √(400 + 4) = √404, the bottom of the second
    // area is 10, and (30, −2)→(35, 5) is √(25 + 49) = √74.
    EXPECT_NEAR(PolylineLength(line, S, E), std::sqrt(50.0) + std::sqrt(404.0) + 10 + std::sqrt(74.0), 1e-12);
}

TEST(RouteSearch, StartInsideAnAreaLeavesByTheExitEdgesFirstCorner) {
    // The segment leaves through edge 1 only; the detour starts at that edge's first corner.
    EXPECT_EQ(Polyline(Areas({kSquare}), {5, 5}, {15, 5}),
              (std::vector<TDoublePoint>{{5, 5}, {10, 0}, {15, 5}}));
}

TEST(RouteSearch, ReflexCornersOfAConcaveAreaAreSkipped) {
    // A U open to the top, counterclockwise. Low down the route goes under it; high up it
    // goes over the prongs and not down into the notch.
    const auto u = Areas({{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}});
    // At y = 5 the segment crosses only the U's solid base, which spans y from 0 to 10, so the
    // route passes under by its two bottom corners.
    EXPECT_EQ(Polyline(u, {-10, 5}, {40, 5}),
              (std::vector<TDoublePoint>{{-10, 5}, {0, 0}, {30, 0}, {40, 5}}));
    // At y = 25 the segment crosses both prongs; the detour keeps the four top corners, and the
    // leg (10, 30)→(20, 30) spans the notch's mouth instead of dropping to (10, 10) and (20, 10).
    EXPECT_EQ(Polyline(u, {-10, 25}, {40, 25}),
              (std::vector<TDoublePoint>{{-10, 25}, {0, 30}, {10, 30}, {20, 30}, {30, 30}, {40, 25}}));
}

// Star-shaped polygons round a grid of centres, convex and concave, and end points outside.
struct TRandomSite {
    std::vector<TNotPassageArea> areas;
    std::vector<std::pair<TDoublePoint, TDoublePoint>> pairs;
};

// Areas stand in rows of five, with centres 40 apart and shifted up to ±4. An outer radius of at
// most 15 leaves a gap of at least 40 − 8 − 30 = 2 between neighbours, so areas never overlap. A
// seed gives the same site every time, since every draw comes from gen.
TRandomSite MakeSite(std::uint32_t seed, int areaCount) {
    std::mt19937 gen(seed);
    // A 32-bit draw divided by 2³² lies in [0, 1), so the value lies in [lo, hi).
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (double(gen()) / 4294967296.0); };
    TRandomSite site;
    for (int a = 0; a < areaCount; ++a) {
        const TDoublePoint centre{40.0 * (a % 5) + uniform(-4, 4), 40.0 * (a / 5) + uniform(-4, 4)};
        // Between 3 and 8 corners.
        const int n = 3 + int(gen() % 6);
        const bool concave = gen() % 2 == 0;
        std::vector<TDoublePoint> pts;
        for (int k = 0; k < n; ++k) {
            // Corner k stays within its own slice of 2π/n, between 0.1 and 0.9 of the way across,
            // so the angles increase and the polygon winds once round its centre.
            const double angle = 2 * M_PI * (k + uniform(0.1, 0.9)) / n;
            // For concave areas, every odd corner is pulled in to radius 4–8, below the 10–15 of
            // the others, which makes a notch between two outer corners.
            const double radius = concave && k % 2 == 1 ? uniform(4, 8) : uniform(10, 15);
            pts.push_back({centre.X + radius * std::cos(angle), centre.Y + radius * std::sin(angle)});
        }
        site.areas.push_back({0, pts});
    }
    auto outside = [&]() {
        for (;;) {
            // The band reaches 10 above the top row of centres: with 10 areas, (10 + 4) / 5 = 2
            // rows, so y runs from −30 to 90.
            const TDoublePoint p{uniform(-30, 190), uniform(-30, 40.0 * ((areaCount + 4) / 5) + 10)};
            bool free = true;
            for (const auto& a : site.areas) {
                // A nonzero winding number means the point is inside that area; the loop draws
                // again until a point is outside every area.
                free = free && WindingNumber(a.Points, p.X, p.Y) == 0;
            }
            if (free) {
                return p;
            }
        }
    };
    // 40 end-point pairs per site.
    for (int i = 0; i < 40; ++i) {
        site.pairs.emplace_back(outside(), outside());
    }
    return site;
}

TEST(RouteSearch, RandomSitesGiveRoutesClearOfEveryArea) {
    int detours = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const TRandomSite site = MakeSite(seed, 10);
        for (const auto& [S, E] : site.pairs) {
            const TRouteFound r = FindRoute(site.areas, S, E);
            // The default cap must not be reached on these sites.
            ASSERT_FALSE(r.LimitReached) << seed;
            std::vector<TDoublePoint> line{S};
            line.insert(line.end(), r.Detour.begin(), r.Detour.end());
            line.push_back(E);
            if (r.Detour.empty()) {
                continue; // straight: clear, or every detour went in circles
            }
            ++detours;
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                EXPECT_FALSE(CrossesAnyEdge(site.areas, line[i], line[i + 1]))
                    << "seed " << seed << " S " << S.X << "," << S.Y << " E " << E.X << "," << E.Y;
            }
        }
    }
    // Six seeds of 40 pairs make 240 routes; more than 50 of them must need a detour, so the
    // clearance checks above are not vacuous.
    EXPECT_GT(detours, 50);
}

TEST(RouteSearch, TheCandidateCapChangesNothingUntilItIsReached) {
    int capped = 0;
    for (std::uint32_t seed = 11; seed <= 14; ++seed) {
        const TRandomSite site = MakeSite(seed, 15);
        for (const auto& [S, E] : site.pairs) {
            // A cap of 2³⁰ is not reached here, and the count of candidates this search needed
            // becomes the cap in the next two searches.
            const TRouteFound free = FindRoute(site.areas, S, E, std::size_t(1) << 30);
            // A cap equal to the peak must give the same detour without setting LimitReached.
            const TRouteFound atPeak = FindRoute(site.areas, S, E, free.Candidates);
            EXPECT_FALSE(atPeak.LimitReached);
            EXPECT_EQ(atPeak.Detour, free.Detour);
            // Only pairs with more than 4 candidates are cut short; over 4 seeds × 40 pairs, more
            // than 10 such pairs are needed.
            if (free.Candidates > 4) {
                const TRouteFound below = FindRoute(site.areas, S, E, free.Candidates - 1);
                EXPECT_TRUE(below.LimitReached);
                ++capped;
                std::vector<TDoublePoint> line{S};
                line.insert(line.end(), below.Detour.begin(), below.Detour.end());
                line.push_back(E);
                // An empty detour under the cap is the straight segment, which may cross areas, so
                // clearance is checked only when some detour came back.
                if (!below.Detour.empty()) {
                    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                        EXPECT_FALSE(CrossesAnyEdge(site.areas, line[i], line[i + 1]));
                    }
                }
            }
        }
    }
    EXPECT_GT(capped, 10);
}

// Areas with hundreds of corners, as traced ponds, yards and buildings come: a gear (long runs
// of corners seen from outside, concave notches), a square traced with many corners on each
// straight side (corners that are neither convex nor reflex, where only the area's own sums can
// tell), a comb drawn clockwise with deep narrow teeth, and a ragged star. The search that
// files the edges in a grid and tells corners by their triangles must find the very routes of
// the plain scan.
TEST(RouteSearch, AreasWithManyCornersGiveTheSameRoutesIndexedAsScannedPlainly) {
    std::mt19937 gen(77);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (double(gen()) / 4294967296.0); };
    std::vector<TNotPassageArea> areas;
    std::vector<TDoublePoint> gear;
    for (int k = 0; k < 240; ++k) {
        const double angle = 2 * M_PI * k / 240;
        // The radius switches every three corners, 0–2 at 12, 3–5 at 9, and so on, giving 240 / 6
        // = 40 teeth with flat runs of corners.
        const double radius = (k / 3) % 2 == 0 ? 12 : 9;
        gear.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    areas.push_back({0, gear});
    std::vector<TDoublePoint> traced;
    const TDoublePoint corners[] = {{40, -15}, {70, -15}, {70, 15}, {40, 15}};
    for (int side = 0; side < 4; ++side) {
        const TDoublePoint a = corners[side];
        const TDoublePoint b = corners[(side + 1) % 4];
        // Each side gets 40 corners, from its start up to its end exclusive, in steps of 30 / 40 =
        // 0.75, so 160 corners, most of them on a straight side.
        for (int k = 0; k < 40; ++k) {
            traced.push_back({a.X + (b.X - a.X) * k / 40, a.Y + (b.Y - a.Y) * k / 40});
        }
    }
    areas.push_back({0, traced});
    std::vector<TDoublePoint> comb{{130, -15}, {130, 15}};
    // Slot t runs from x = 130.5 + 1.5t to 131 + 1.5t and from the top edge at y = 15 down to y =
    // −10; the last one ends at 174.5, inside the right side at 176.
    for (int tooth = 0; tooth < 30; ++tooth) {
        const double x = 130 + 1.5 * tooth;
        comb.push_back({x + 0.5, 15});
        comb.push_back({x + 0.5, -10});
        comb.push_back({x + 1.0, -10});
        comb.push_back({x + 1.0, 15});
    }
    comb.push_back({176, 15});
    comb.push_back({176, -15});
    std::reverse(comb.begin(), comb.end()); // clockwise
    areas.push_back({0, comb});
    std::vector<TDoublePoint> star;
    for (int k = 0; k < 400; ++k) {
        // 400 corners, each in its own slice of angle and at a random radius of 8–15 round (100,
        // 40).
        const double angle = 2 * M_PI * (k + uniform(0.2, 0.8)) / 400;
        const double radius = uniform(8, 15);
        star.push_back({100 + radius * std::cos(angle), 40 + radius * std::sin(angle)});
    }
    areas.push_back({0, star});

    int detours = 0;
    for (int pair = 0; pair < 80; ++pair) {
        auto outside = [&]() {
            for (;;) {
                const TDoublePoint p{uniform(-25, 190), uniform(-30, 65)};
                bool free = true;
                for (const auto& a : areas) {
                    free = free && WindingNumber(a.Points, p.X, p.Y) == 0;
                }
                if (free) {
                    return p;
                }
            }
        };
        const TDoublePoint S = outside();
        const TDoublePoint E = outside();
        // Both scans get the same cap; detour, limit flag and candidate count must all agree, so
        // the grid may not even change how many candidates are tried.
        const TRouteFound indexed = FindRoute(areas, S, E, kRouteCandidateLimit, TRouteScan::Indexed);
        const TRouteFound plain = FindRoute(areas, S, E, kRouteCandidateLimit, TRouteScan::Plain);
        EXPECT_EQ(indexed.Detour, plain.Detour) << "S " << S.X << "," << S.Y << " E " << E.X << "," << E.Y;
        EXPECT_EQ(indexed.LimitReached, plain.LimitReached);
        EXPECT_EQ(indexed.Candidates, plain.Candidates);
        detours += indexed.Detour.empty() ? 0 : 1;
    }
    // More than half of the 80 pairs must need a detour.
    EXPECT_GT(detours, 40);
}

// --- the document operation -----------------------------------------------------------------------

class CalcRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before CalcRoot so the recording progress logs titles, messages and event calls.
        doc.SetProgress(&progress);
        auto& cuts = THaulTestAccess::Cuts(doc);
        // The routes expected below start at (−5, 5) and (−5, 20) and end at (15, 5) and (15, 20),
        // the last two numbers of each entry here, on either side of kSquare; only the y = 5 pairs
        // meet it.
        cuts.push_back({3, {100, 100}, -5, 5});
        cuts.push_back({7, {50, 50}, -5, 20});
        auto& fills = THaulTestAccess::Fills(doc);
        fills.push_back({2, 80, 15, 5});
        fills.push_back({-1, 70, 15, 20});
        THaulTestAccess::Areas(doc).push_back({0, kSquare});
    }

    TRecordingProgress progress;
    TInputData doc;
};

TEST_F(CalcRootTest, BuildsEveryPairCutMajorWithRoutesAndLengths) {
    ASSERT_TRUE(doc.CalcRoot());
    // A successful CalcRoot sets phase 5.
    EXPECT_TRUE(doc.GetPhase(5));
    const auto& routes = THaulTestAccess::Routes(doc);
    ASSERT_EQ(routes.size(), 4u);
    // Cut-major order: for each cut, the fills in their list order, 2 before −1.
    const std::int32_t expected[4][2] = {{3, 2}, {3, -1}, {7, 2}, {7, -1}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(routes[k].CNo, expected[k][0]);
        EXPECT_EQ(routes[k].BNo, expected[k][1]);
        EXPECT_EQ(routes[k].LineList.front(), routes[k].CPos());
        EXPECT_EQ(routes[k].LineList.back(), routes[k].BPos());
        EXPECT_DOUBLE_EQ(routes[k].Lng,
                         PolylineLength(routes[k].LineList, routes[k].CPos(), routes[k].BPos()));
        EXPECT_EQ(routes[k].Vol, (std::array<std::int32_t, 6>{}));
    }
    EXPECT_EQ(routes[0].LineList, (std::vector<TDoublePoint>{{-5, 5}, {0, 0}, {10, 0}, {15, 5}}));
    EXPECT_EQ(routes[3].LineList.size(), 2u); // above the square
    // The pair at y = 20 passes above the square: straight from x = −5 to x = 15, length 20.
    EXPECT_DOUBLE_EQ(routes[3].Lng, 20);

    const std::vector<std::string> titles{"初期化", "最短ルート算出"};
    EXPECT_EQ(progress.Log(), titles);
    std::vector<std::string> messages;
    for (const std::string& call : progress.Calls()) {
        if (call.rfind("Message ", 0) == 0) {
            messages.push_back(call);
        }
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Message CNo.3", "Message CNo.7"}));
    // Four calls, as many as the records built.
    EXPECT_EQ(progress.ProcessEventsCount(), 4);
}

TEST_F(CalcRootTest, CancelFinishesTheRecordUnderWayAndLeavesTheRest) {
    // Phase 5 is set first, so the test shows that a cancel clears it.
    doc.SetPhase(5, true);
    progress.CancelAfter(2);
    EXPECT_FALSE(doc.CalcRoot());
    EXPECT_FALSE(doc.GetPhase(5));
    const auto& routes = THaulTestAccess::Routes(doc);
    ASSERT_EQ(routes.size(), 4u);
    EXPECT_GE(routes[1].LineList.size(), 3u); // round the square
    // The straight distance from (−5, 5) to (15, 20) is √(20² + 15²) = 25, so a length above 25
    // shows the finished detour.
    EXPECT_GT(routes[1].Lng, 25.0);
    // The list still holds all four records; the ones not reached have an empty polyline and
    // length 0.
    EXPECT_TRUE(routes[2].LineList.empty());
    EXPECT_EQ(routes[3].Lng, 0);
}

TEST_F(CalcRootTest, LookupsFollowThePhases) {
    ASSERT_TRUE(doc.CalcRoot());
    EXPECT_DOUBLE_EQ(doc.GetCarryLength(7, -1), 20);
    ASSERT_TRUE(doc.GetRouteData(3, 2).has_value());
    EXPECT_EQ(doc.GetRouteData(3, 2)->LineList.size(), 4u);
    // No record exists for cut 3 and fill 5: no route data, and length 0.
    EXPECT_FALSE(doc.GetRouteData(3, 5).has_value());
    EXPECT_EQ(doc.GetCarryLength(3, 5), 0);

    // With -99 the first number is a position in the haul plan, not a block number.
    auto& hauls = THaulTestAccess::Hauls(doc);
    // The second argument becomes CNo, as the check of 7 below shows.
    hauls.push_back(NewCarrySoilData(2, 7, {}, {}));
    hauls.push_back(NewCarrySoilData(2, 0, {}, {}));
    EXPECT_EQ(doc.GetCarryData(0, -99), nullptr); // neither phase 4 nor 6
    doc.SetPhase(6, true);
    ASSERT_NE(doc.GetCarryData(0, -99), nullptr);
    EXPECT_EQ(doc.GetCarryData(0, -99)->CNo, 7);
    // Position 2 lies past the two hauls.
    EXPECT_EQ(doc.GetCarryData(2, -99), nullptr);

    // Two records for one pair: the last one counts.
    auto& routes = THaulTestAccess::Routes(doc);
    TCarrySoilData again = routes[0];
    again.Lng = 99;
    routes.push_back(again);
    EXPECT_DOUBLE_EQ(doc.GetCarryLength(3, 2), 99);

    // With phase 5 off, the lookups return nothing, though the records are still there.
    doc.SetPhase(5, false);
    EXPECT_EQ(doc.GetCarryLength(7, -1), 0);
    EXPECT_FALSE(doc.GetRouteData(3, 2).has_value());
}

} // namespace
} // namespace kavelto
