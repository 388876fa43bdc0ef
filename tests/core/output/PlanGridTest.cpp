#include <gtest/gtest.h>

#include "core/output/PlanGrid.h"

#include <vector>

namespace kavelto {

inline void PrintTo(const TGridRun& r, std::ostream* os) {
    *os << "{" << r.Line << ", " << r.From << ".." << r.To << "}";
}

namespace {

TEST(PlanGrid, TheWholeAreaGetsEveryLineFromEdgeToEdge) {
    const TPlanGrid g = WholeGrid({0, 10, 2, 13}, {2, 3, 0, 1, 0});
    EXPECT_EQ(g.Columns, (std::vector<TGridRun>{{0, 10, 13}, {1, 10, 13}, {2, 10, 13}}));
    EXPECT_EQ(g.Rows.size(), 4u);
    EXPECT_EQ(g.Rows.front(), (TGridRun{10, 0, 2}));
    // Block lines every block from the left edge while they stay within Right + 1.
    EXPECT_EQ(g.BlockColumns, (std::vector<TGridRun>{{0, 10, 13}, {2, 10, 13}}));
    EXPECT_EQ(g.BlockRows, (std::vector<TGridRun>{{10, 0, 2}, {13, 0, 2}}));
    // A damaged block size has no block lines rather than an endless loop.
    EXPECT_TRUE(WholeGrid({0, 0, 5, 5}, {0, 3, 0, 0, 0}).BlockColumns.empty());
}

TEST(PlanGrid, OnlyASiteSpreadFarBeyondItsPointsIsClipped) {
    EXPECT_TRUE(WholeGridFits({-1, -1, 1000, 1000}, 4));     // 2,004 lines: cheap whatever the points
    EXPECT_TRUE(WholeGridFits({0, 0, 99999, 99999}, 50000)); // a dense site of any size
    EXPECT_FALSE(WholeGridFits({-1, -1, 30000001, 30000001}, 4));
}

// The blocks a point touches are those its own mesh area would cover: a block grid of 5 with
// the four-point methods (blocks share their edge lines) around the one point (7, 7).
TEST(PlanGrid, APointAloneGetsTheGridOfItsOwnBlocks) {
    const TPlanGrid g = SparseGrid({{7, 7}}, {5, 5, 0, 0, 0});
    // Block 1 (mesh lines 5..10) holds 6, 7 and 8.
    std::vector<TGridRun> columns;
    for (std::int64_t i = 5; i <= 10; ++i)
        columns.push_back({i, 5, 10});
    EXPECT_EQ(g.Columns, columns);
    EXPECT_EQ(g.BlockColumns, (std::vector<TGridRun>{{5, 5, 10}, {10, 5, 10}}));
    // Next to a block edge the neighbouring block comes too, and the runs join.
    const TPlanGrid edge = SparseGrid({{10, 7}}, {5, 5, 0, 0, 0});
    EXPECT_EQ(edge.Rows.front(), (TGridRun{5, 5, 15}));
    EXPECT_EQ(edge.BlockColumns, (std::vector<TGridRun>{{5, 5, 10}, {10, 5, 10}, {15, 5, 10}}));
}

// A dense rectangle of points gives the same grid either way; a far point adds its own small
// grid, not kilometres of lines.
TEST(PlanGrid, ClippingChangesNothingOnADenseSiteAndDrawsAFarPointWhereItIs) {
    for (std::int64_t k : {0, 1}) {
        std::vector<TIntPoint> points;
        for (std::int32_t x = 1; x <= 8; ++x)
            for (std::int32_t y = 1; y <= 3; ++y)
                points.push_back({x, y});
        // The mesh area of these points, widened by one mesh and aligned to blocks of 5 and 4.
        const TIntRect area{0, 0, std::int32_t(10 - k), std::int32_t(8 - k)};
        const TBlockGrid blocks{5, 4, 0, 0, k};
        const TPlanGrid whole = WholeGrid(area, blocks);
        const TPlanGrid sparse = SparseGrid(points, blocks);
        EXPECT_EQ(sparse.Columns, whole.Columns) << "k " << k;
        EXPECT_EQ(sparse.Rows, whole.Rows) << "k " << k;
        EXPECT_EQ(sparse.BlockColumns, whole.BlockColumns) << "k " << k;
        EXPECT_EQ(sparse.BlockRows, whole.BlockRows) << "k " << k;

        points.push_back({30000000, 30000000});
        const TPlanGrid far = SparseGrid(points, blocks);
        EXPECT_LT(far.Columns.size(), whole.Columns.size() + 20) << "k " << k;
        EXPECT_EQ(far.Columns.back().Line, 30000000 + 5 - k) << "k " << k;
        EXPECT_EQ(far.Columns.back().From, 29999996) << "k " << k;
    }
}

} // namespace
} // namespace kavelto
