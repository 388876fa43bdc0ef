// The head that shows which way a haul goes: its tip on the fill end, pointing
// along the last leg, the same in view pixels (y down) and on paper (y up).

#include "core/display/Arrowhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kavelto {
namespace {

double Dist(TDoublePoint a, TDoublePoint b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

TEST(Arrowhead, TipOnTheFillEndPointingAlongTheLastLeg) {
    const struct {
        const char* Name;
        std::vector<TDoublePoint> Line;
        double Length;
        TDoublePoint Back; // middle of the back edge
        double HalfWidth;
    } cases[] = {
        {"straight to the right", {{0, 0}, {100, 0}}, 10, {90, 0}, 3.5},
        {"bent route: the last leg counts", {{0, 0}, {50, 50}, {50, 0}}, 10, {50, 10}, 3.5},
        {"route ending on a repeated point", {{0, 0}, {0, 40}, {0, 40}}, 8, {0, 32}, 2.8},
        {"shorter than the head: shortened to the line", {{0, 0}, {4, 0}}, 10, {0, 0}, 1.4},
        {"a head over a bend stays on the last leg's direction",
         {{0, 0}, {10, 0}, {10, 3}},
         10,
         {10, -7},
         3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto head = Arrowhead(c.Line, c.Length);
        ASSERT_TRUE(head.has_value());
        const auto& h = *head;
        EXPECT_DOUBLE_EQ(h[0].X, c.Line.back().X);
        EXPECT_DOUBLE_EQ(h[0].Y, c.Line.back().Y);
        const TDoublePoint mid{(h[1].X + h[2].X) / 2, (h[1].Y + h[2].Y) / 2};
        EXPECT_NEAR(mid.X, c.Back.X, 1e-9);
        EXPECT_NEAR(mid.Y, c.Back.Y, 1e-9);
        EXPECT_NEAR(Dist(h[1], mid), c.HalfWidth, 1e-9);
        EXPECT_NEAR(Dist(h[2], mid), c.HalfWidth, 1e-9);
        EXPECT_NEAR(Dist(h[1], h[0]), Dist(h[2], h[0]), 1e-9) << "symmetric about the line";
    }
}

TEST(Arrowhead, NoneWithoutALineToPointAlong) {
    EXPECT_FALSE(Arrowhead({}, 10).has_value());
    EXPECT_FALSE(Arrowhead({{1, 1}}, 10).has_value());
    EXPECT_FALSE(Arrowhead({{1, 1}, {1, 1}}, 10).has_value()) << "cut and fill centroid on one point";
    EXPECT_FALSE(Arrowhead({{0, 0}, {5, 0}}, 0).has_value());
    EXPECT_FALSE(Arrowhead({{0, 0}, {5, 0}}, NAN).has_value());
}

} // namespace
} // namespace kavelto
