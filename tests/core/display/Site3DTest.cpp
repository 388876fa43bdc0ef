// The site in 3D as data: which cells become triangles, where the vertices stand, how the
// planned surface is coloured and what the exaggeration and the coarser steps do.

#include "core/display/Site3D.h"

#include "core/document/DataUnit.h"
#include "core/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kavelto {
namespace {

// A 3 × 3 site of points 10 m apart: level ground at 10 m, the plan 1 m deeper at (0, 0) and
// 2 m higher at (2, 2).
void ThreeByThree(TInputData& doc) {
    doc.SetMeshSpan(10);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 3; ++x) {
            TGridData p = test::Point(x, y, 10, x == 0 && y == 0 ? 9 : x == 2 && y == 2 ? 12 : 10);
            doc.SetMeshData(p);
        }
}

TColor VertexColor(const TSite3DSurface& s, std::size_t v) {
    return TColor(s.Colors[3 * v]) | TColor(s.Colors[3 * v + 1]) << 8 | TColor(s.Colors[3 * v + 2]) << 16;
}

// Twice the signed area of triangle t seen from above: positive when counter-clockwise.
double TurnOf(const TSite3DSurface& s, std::size_t t) {
    const auto at = [&s](std::uint32_t i) {
        return std::pair<double, double>{s.Positions[3 * i], s.Positions[3 * i + 1]};
    };
    const auto [ax, ay] = at(s.Indices[3 * t]);
    const auto [bx, by] = at(s.Indices[3 * t + 1]);
    const auto [cx, cy] = at(s.Indices[3 * t + 2]);
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

TEST(Site3D, TwoTrianglesPerCellOfFourLivePointsColouredByDepth) {
    TInputData doc;
    ThreeByThree(doc);
    const TSite3DScene s = BuildSite3D(doc, {});
    EXPECT_EQ(s.Ground.VertexCount(), 9u);
    EXPECT_EQ(s.Plan.VertexCount(), 9u);
    EXPECT_EQ(s.Ground.TriangleCount(), 8u);
    EXPECT_EQ(s.Plan.TriangleCount(), 8u);
    // Centred on the site, heights from the lowest one shown.
    EXPECT_FLOAT_EQ(s.MinX, -10);
    EXPECT_FLOAT_EQ(s.MaxX, 10);
    EXPECT_FLOAT_EQ(s.MinY, -10);
    EXPECT_FLOAT_EQ(s.MaxY, 10);
    EXPECT_FLOAT_EQ(s.MinZ, 0);
    EXPECT_FLOAT_EQ(s.MaxZ, 3);
    EXPECT_DOUBLE_EQ(s.BaseHeight, 9);

    // Point order is row by row: (0, 0) first, (2, 2) last. Cut in the scale's cut colours,
    // fill in its fill colours, level in its level colour; the ground in one colour.
    const TDepthScale& scale = s.Scale;
    EXPECT_EQ(VertexColor(s.Plan, 0), scale.ColorOf(scale.ClassOf(-1)));
    EXPECT_LT(scale.ClassOf(-1), 0);
    EXPECT_EQ(VertexColor(s.Plan, 8), scale.ColorOf(scale.ClassOf(2)));
    EXPECT_GT(scale.ClassOf(2), 0);
    EXPECT_EQ(VertexColor(s.Plan, 4), scale.ColorOf(0));
    for (std::size_t v = 0; v < 9; ++v)
        EXPECT_EQ(VertexColor(s.Ground, v), kGround3DColor);
    for (std::size_t t = 0; t < s.Plan.TriangleCount(); ++t)
        EXPECT_GT(TurnOf(s.Plan, t), 0) << "triangle " << t;
}

TEST(Site3D, ExaggerationScalesHeightsAboveTheLowest) {
    TInputData doc;
    ThreeByThree(doc);
    TSite3DOptions options;
    options.Exaggeration = 5;
    const TSite3DScene s = BuildSite3D(doc, options);
    EXPECT_FLOAT_EQ(s.MaxZ, 15);
    // Ground at 10 m stands 1 m above the base, five times over.
    EXPECT_FLOAT_EQ(s.Ground.Positions[2], 5);
    EXPECT_FLOAT_EQ(s.Plan.Positions[2], 0);
}

TEST(Site3D, MissingCornersAndCoarserStepsLeaveCellsOut) {
    const struct {
        const char* What;
        bool DropCentre;
        std::int32_t Step;
        std::size_t Vertices;
        std::size_t Triangles;
    } cases[] = {
        {"every cell", false, 1, 9, 8},
        {"the centre point missing: no cell has four corners", true, 1, 8, 0},
        {"every second mesh line", false, 2, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TInputData doc;
        ThreeByThree(doc);
        if (c.DropCentre)
            doc.DeleteMeshData(1, 1);
        TSite3DOptions options;
        options.Step = c.Step;
        const TSite3DScene s = BuildSite3D(doc, options);
        EXPECT_EQ(s.Plan.VertexCount(), c.Vertices);
        EXPECT_EQ(s.Plan.TriangleCount(), c.Triangles);
    }
    EXPECT_EQ(Site3DStepFor(1'000'000, 250'000), 2);
    EXPECT_EQ(Site3DStepFor(1'000, 250'000), 1);
    EXPECT_EQ(Site3DStepFor(1'000'001, 250'000), 3);
}

TEST(Site3D, EveryOrientationKeepsTrianglesCounterClockwiseAndNorthUp) {
    for (std::int32_t direct = 0; direct < 4; ++direct)
        for (std::int32_t arrow = 0; arrow < 2; ++arrow) {
            SCOPED_TRACE(testing::Message() << "direction " << direct << " labels " << arrow);
            TInputData doc;
            ThreeByThree(doc);
            doc.SetGridDirect(direct);
            doc.SetArrowStyle(arrow);
            const TSite3DScene s = BuildSite3D(doc, {});
            for (std::size_t t = 0; t < s.Plan.TriangleCount(); ++t)
                EXPECT_GT(TurnOf(s.Plan, t), 0);
            // Mesh +Y points up on the plan in the first orientation, down in the last: north
            // is up on the plan, so the scene's y follows it.
            const float y00 = s.Plan.Positions[1], y01 = s.Plan.Positions[3 * 3 + 1];
            if (direct == 0 && arrow == 0) {
                EXPECT_GT(y01, y00);
            }
            if (direct == 3 && arrow == 0) {
                EXPECT_LT(y01, y00);
            }
        }
}

TEST(Site3D, AreasBecomeWallsAndAnEmptyProjectNothing) {
    TInputData empty;
    EXPECT_TRUE(BuildSite3D(empty, {}).Empty());

    TInputData doc;
    ThreeByThree(doc);
    const std::int32_t area = doc.CreateNotPassageArea(5, 5);
    doc.AddNewNotPassagePoint(area, 0, 15, 5);
    doc.AddNewNotPassagePoint(area, 1, 15, 15);
    TSite3DOptions options;
    const TSite3DScene s = BuildSite3D(doc, options);
    const std::size_t edges = std::size_t(doc.GetNotPassagePointCount(area));
    EXPECT_EQ(s.Walls.TriangleCount(), 2 * edges);
    for (std::size_t i = 2; i < s.Walls.Positions.size(); i += 3)
        EXPECT_TRUE(s.Walls.Positions[i] <= s.MinZ || s.Walls.Positions[i] > s.MaxZ);
    options.Areas = false;
    EXPECT_TRUE(BuildSite3D(doc, options).Walls.Indices.empty());
}

} // namespace
} // namespace kavelto
