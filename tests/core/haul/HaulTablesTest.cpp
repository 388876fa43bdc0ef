/*
 * Checks how the haul tables are built from a document. Route rows appear only once phase 5 is
 * set. They run over cuts in ascending order and, within each cut, over fills in ascending order.
 * The haul table rounds each row's work half away from zero and totals those rounded values. Rows
 * sort ascending by the clicked column, and sorting again by the same column leaves the order
 * unchanged.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/haul/HaulTables.h"

namespace kavelto {
namespace {

// Cuts and fills are stored out of order. The expected rows show that both keys sort ascending, so
// fill −1 comes first within each cut, and FirstOfCut is true only on that row.
TEST(HaulTables, DistanceRowsRunOverCutsThenFillsAscending) {
    TInputData doc;
    THaulTestAccess::Cuts(doc) = {{3, {}, 0, 0}, {1, {}, 0, 0}};
    THaulTestAccess::Fills(doc) = {{7, 0, 0, 0}, {5, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& [c, f, lng] : std::vector<std::tuple<int, int, double>>{
             {3, 7, 37}, {3, 5, 35}, {3, -1, 30}, {1, 7, 17}, {1, 5, 15}, {1, -1, 10}}) {
        THaulTestAccess::Routes(doc).push_back(MakeHaul(c, f, 0, lng));
    }
    // Even with routes present, RouteTableRows yields nothing until phase 5 is set.
    EXPECT_TRUE(RouteTableRows(doc).empty()); // no routes before phase 5
    doc.SetPhase(5, true);

    const std::vector<std::tuple<int, int, double, bool>> expected = {
        {1, -1, 10, true}, {1, 5, 15, false}, {1, 7, 17, false},
        {3, -1, 30, true}, {3, 5, 35, false}, {3, 7, 37, false},
    };
    std::vector<std::tuple<int, int, double, bool>> rows;
    for (const TRouteTableRow& r : RouteTableRows(doc)) {
        rows.emplace_back(r.CNo, r.BNo, r.Lng, r.FirstOfCut);
    }
    EXPECT_EQ(rows, expected);
    // Block −1 gets a text label, while other numbers print as plain digits.
    EXPECT_EQ(HaulBlockLabel(-1), "調整点");
    EXPECT_EQ(HaulBlockLabel(12), "12");
}

TEST(HaulTables, WorkRoundsHalvesAwayFromZeroAndTheTotalsAddTheRoundedWork) {
    TInputData doc;
    // 125 × 80.004 = 10,000.5 → 10,001 (not the even 10,000); 3 × 0.5 = 1.5 → 2.
    THaulTestAccess::Hauls(doc) = {MakeHaul(1, 2, 125, 80.004), MakeHaul(-1, 2, 3, 0.5)};
    doc.SetPhase(6, true);
    const THaulTable table = HaulTable(doc);
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0].Work, 10001);
    EXPECT_EQ(table.Rows[1].Work, 2);
    // SumVol is 125 + 3 = 128, and SumWork adds the rounded works 10,001 + 2 rather than the raw
    // products.
    EXPECT_EQ(table.SumVol, 128);
    EXPECT_EQ(table.SumWork, 10003);
    ASSERT_TRUE(table.Average.has_value());
    EXPECT_DOUBLE_EQ(*table.Average, 78.148); // 10,003 / 128 = 78.1484…

    TInputData none;
    none.SetPhase(6, true);
    const THaulTable empty = HaulTable(none);
    EXPECT_TRUE(empty.Rows.empty());
    // With no hauls, Average holds no value.
    EXPECT_FALSE(empty.Average.has_value());
}

TEST(HaulTables, SortingIsAscendingByTheColumnsKey) {
    TInputData doc;
    THaulTestAccess::Hauls(doc) = {MakeHaul(2, 5, 100, 30), MakeHaul(1, 7, 50, 80), MakeHaul(-1, 5, 300, 10),
                                   MakeHaul(4, -1, 10, 40)};
    doc.SetPhase(6, true);
    // The expected orders show that column 0 sorts by cut, 1 by fill, 2 by length, 3 by volume and
    // 4 by work.
    struct Case {
        int column;
        std::vector<std::int32_t> cuts; // CNo of the rows after sorting
    };
    const Case cases[] = {
        {0, {-1, 1, 2, 4}}, {1, {4, -1, 2, 1}}, // fills −1, 5, 5, 7: the exchange sort puts the later 5 first
        {2, {-1, 2, 4, 1}}, {3, {4, 1, 2, -1}}, {4, {4, -1, 2, 1}}, // work 400, 3,000, 3,000, 4,000
    };
    for (const Case& c : cases) {
        std::vector<THaulTableRow> rows = HaulTable(doc).Rows;
        SortHaulRows(rows, c.column);
        SortHaulRows(rows, c.column); // a second click keeps the order
        std::vector<std::int32_t> cuts;
        for (const THaulTableRow& r : rows) {
            cuts.push_back(r.Haul->CNo);
        }
        EXPECT_EQ(cuts, c.cuts) << c.column;
    }
}

} // namespace
} // namespace kavelto
