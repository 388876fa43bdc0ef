// The bookkeeping of cut/fill pairs shared by the route search, the haul assignment and the
// least-work check.

#include <gtest/gtest.h>

#include "core/haul/ExactHaul.h"
#include "core/haul/HaulPairs.h"
#include "core/haul/RouteRecords.h"

namespace kavelto {
namespace {

TCarrySoilData Route(std::int32_t cut, std::int32_t fill, double lng, std::int32_t vol = 0) {
    TCarrySoilData r;
    r.CNo = cut;
    r.BNo = fill;
    r.Lng = lng;
    r.Vol[0] = vol;
    return r;
}

// Of two records of the same pair the last one counts; the adjustment point (−1) is a pair
// of its own on either side.
TEST(HaulPairs, TheLastRecordOfAPairCounts) {
    TRouteRecords routes;
    for (const TCarrySoilData& r :
         {Route(1, 2, 10), Route(3, 4, 20), Route(1, 2, 30), Route(-1, 2, 40), Route(2, -1, 50)})
        routes.push_back(r);
    struct TCase {
        std::int32_t Cut, Fill;
        double Lng; // 0: none
    } cases[] = {{1, 2, 30}, {3, 4, 20}, {-1, 2, 40}, {2, -1, 50}, {2, 1, 0}, {4, 3, 0}, {-1, -1, 0}};
    for (const TCase& c : cases) {
        const std::int32_t r = routes.Find(c.Cut, c.Fill);
        if (c.Lng == 0) {
            EXPECT_EQ(r, -1) << c.Cut << "/" << c.Fill;
        } else {
            ASSERT_GE(r, 0) << c.Cut << "/" << c.Fill;
            EXPECT_EQ(routes.Lng(std::size_t(r)), c.Lng);
        }
    }
    EXPECT_NE(CutFillPairKey(1, 2), CutFillPairKey(2, 1));
}

// Only hauls between a cut entry and a fill entry belong to the assignment: the others (inside
// blocks, and a block with both entries hauls to itself only in an earlier run) are fixed.
TEST(HaulPairs, FixedWorkIsTheWorkOutsideTheCutFillPairs) {
    const std::vector<TCarryCutData> cuts = {{1, {10, 10}, 0, 0}, {5, {10, 10}, 0, 0}};
    const std::vector<TCarryBankData> fills = {{2, 10, 0, 0}, {5, 10, 0, 0}};
    // Block 2 is only a fill entry: a haul from it is no pair of the assignment.
    const std::vector<TCarrySoilData> hauls = {Route(1, 2, 10, 4),  Route(3, 3, 2.5, 8), Route(5, 5, 1, 3),
                                               Route(4, 4, 0.5, 2), Route(5, 2, 7, 9),   Route(2, 1, 3, 5)};
    const std::optional<std::int64_t> expected = AddWorkMm(AddWorkMm(AddWorkMm(0, 8, 2.5), 2, 0.5), 5, 3);
    EXPECT_EQ(FixedHaulWorkMm(hauls, cuts, fills), expected);
    EXPECT_EQ(FixedHaulWorkMm({}, cuts, fills), std::optional<std::int64_t>(0));
}

} // namespace
} // namespace kavelto
