#include "core/volumes/BlockIndex.h"

#include "VolumeTestSupport.h"
#include "core/document/DataUnit.h"
#include "core/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavelto {
namespace {

using test::AddPoint;
using test::MakeFourCornerSite;
using Meshes = std::vector<std::int32_t>;

TEST(BlockIndex, BelowTheOriginAnExactMultipleStepsOneBlockFurther) {
    const struct {
        std::int32_t V, O, Size, Expected;
    } cases[] = {
        {0, 0, 3, 0},   {2, 0, 3, 0},   {3, 0, 3, 1},   {-1, 0, 3, -1}, {-2, 0, 3, -1},
        {-3, 0, 3, -2}, {-5, 0, 3, -2}, {-6, 0, 3, -3}, // the block below 0 holds only -1 and -2
        {1, 1, 3, 0},   {3, 1, 3, 0},   {4, 1, 3, 1},   {0, 1, 3, -1},  {-2, 1, 3, -2}, // lines at 1, 4, 7
        {5, 0, 1, 5},   {-1, 0, 1, -2},                                                 // 1 × 1 blocks
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockIndexOf(c.V, c.O, c.Size), c.Expected) << c.V << " " << c.O << " " << c.Size;
}

TEST(BlockCalc, MeshAndBlockNumbersOfASixByThreeSite) {
    // Points X 1..6, Y 1..3, 3 × 3 blocks from (0, 0), point method: the
    // area is X 0..8, Y 0..5, 9 slots a row; 3 × 2 blocks. Every point cuts
    // 1 m into the bottom layer (rate 1.3): 400 m³, converted 520 m³.
    TInputData doc;
    for (std::int32_t y = 1; y <= 3; ++y)
        for (std::int32_t x = 1; x <= 6; ++x)
            AddPoint(doc, {.X = x, .Y = y, .GH = 10, .FH = 9});
    ASSERT_TRUE(doc.Calcrate());
    EXPECT_EQ(doc.BlockCount(), (TIntPoint{3, 2}));
    EXPECT_EQ(doc.BlockMinNo(), (TIntPoint{0, 0}));
    EXPECT_TRUE(doc.GetPhase(3));

    ASSERT_EQ(doc.CalcBlocCount(), 6);
    const Meshes expected[] = {
        {11, 12, 20, 21},         // block 1: (1, 1), (2, 1), (1, 2), (2, 2)
        {13, 14, 15, 22, 23, 24}, // block 2: X 3..5
        {16, 25},                 // block 3: X 6
        {29, 30},                 // block 4: Y 3
        {31, 32, 33},
        {34}, // block 6: (6, 3) alone
    };
    for (std::int32_t i = 0; i < 6; ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        EXPECT_EQ(b.Num, i + 1);
        EXPECT_EQ(b.X, i % 3);
        EXPECT_EQ(b.Y, i / 3);
        EXPECT_EQ(b.Meshs, expected[i]) << "block " << b.Num;
        EXPECT_EQ(b.CV[0], 520 * std::int32_t(expected[i].size()));
        EXPECT_EQ(b.CV[5], b.CV[0]);
    }
    const TBlockCalcData six = doc.GetNumberToBlockData(6);
    EXPECT_EQ(six.Meshs, Meshes{34});
    EXPECT_DOUBLE_EQ(six.CXj, 120);
    EXPECT_DOUBLE_EQ(six.CYj, 60);
    // No fill anywhere: the fill centroid stays at the origin.
    EXPECT_EQ(six.BV, 0);
    EXPECT_EQ(six.BXj, 0);
    EXPECT_EQ(six.BYj, 0);

    // Out of range or not a block: zeros and no meshes.
    for (const TBlockCalcData& none : {doc.GetIndexToBlockData(-1), doc.GetIndexToBlockData(6),
                                       doc.GetNumberToBlockData(0), doc.GetNumberToBlockData(7)}) {
        EXPECT_EQ(none.Num, 0);
        EXPECT_EQ(none.CV[0], 0);
        EXPECT_TRUE(none.Meshs.empty());
    }
}

TEST(BlockCalc, ConvertedVolumesAndWeightedCentroidsOfTheFourCornerSite) {
    // The column results of the four-corner site (see VolumeCalcTest):
    // cells -1 and 0..1 fall into block columns -1 and 0, likewise rows.
    // Blocks are numbered from (-1, -1) over a 2 × 2 grid.
    //   block 2: fill 12 at (20/12, -1) and 4 at (5, -1) → 16 at (2.5, -1)
    //   block 3: fill 8 at (-1, 1); cut 8 at (-1, 3) and 8 at (-1, 5)
    //   block 4: fill 12 at (20/12, 1), 4 at (5, 1); cut 8 at (1, 3), 8 at (1, 5);
    //            the cell without cut weighs nothing in the cut centroid
    TInputData doc;
    MakeFourCornerSite(doc, 1);
    ASSERT_TRUE(doc.Calcrate());
    EXPECT_EQ(doc.BlockMinNo(), (TIntPoint{-1, -1}));
    EXPECT_EQ(doc.BlockCount(), (TIntPoint{2, 2}));

    const struct {
        std::int32_t Num, X, Y, BV, CV;
        double BXj, BYj, CXj, CYj;
        Meshes Meshs;
    } expected[] = {
        {1, -1, -1, 8, 0, -1, -1, 0, 0, {17}},
        {2, 0, -1, 16, 0, 2.5, -1, 0, 0, {18, 19}},
        {3, -1, 0, 8, 16, -1, 1, -1, 4, {24, 31}},
        {4, 0, 0, 16, 16, 2.5, 1, 1, 4, {25, 26, 32}},
    };
    ASSERT_EQ(doc.CalcBlocCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        const auto& e = expected[i];
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        SCOPED_TRACE(e.Num);
        EXPECT_EQ(b.Num, e.Num);
        EXPECT_EQ(b.X, e.X);
        EXPECT_EQ(b.Y, e.Y);
        EXPECT_EQ(b.BV, e.BV);
        EXPECT_EQ(b.CV[0], e.CV);
        EXPECT_EQ(b.CV[1], e.CV);
        EXPECT_DOUBLE_EQ(b.BXj, e.BXj);
        EXPECT_DOUBLE_EQ(b.BYj, e.BYj);
        EXPECT_DOUBLE_EQ(b.CXj, e.CXj);
        EXPECT_DOUBLE_EQ(b.CYj, e.CYj);
        EXPECT_EQ(b.Meshs, e.Meshs);
    }
}

TEST(BlockCalc, BlocksLeftOfTheOrigin) {
    // Points at X -3..0 on row 0. The area runs from X -6 (the widened -4
    // snaps one block further) to 2, 9 slots a row, Y from -3: mesh numbers
    // are X + 34. Block columns from -2: point -3 is an exact multiple and
    // lies in block -2 alone; -2 and -1 share block -1.
    TInputData doc;
    for (std::int32_t x = -3; x <= 0; ++x)
        AddPoint(doc, {.X = x, .Y = 0, .GH = 10, .FH = 9});
    ASSERT_TRUE(doc.Calcrate());
    EXPECT_EQ(doc.BlockMinNo(), (TIntPoint{-2, -1}));
    EXPECT_EQ(doc.BlockCount(), (TIntPoint{3, 2}));

    const struct {
        std::int32_t Num, X;
        Meshes Meshs;
    } expected[] = {{4, -2, {31}}, {5, -1, {32, 33}}, {6, 0, {34}}};
    ASSERT_EQ(doc.CalcBlocCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        EXPECT_EQ(b.Num, expected[i].Num);
        EXPECT_EQ(b.X, expected[i].X);
        EXPECT_EQ(b.Y, 0);
        EXPECT_EQ(b.Meshs, expected[i].Meshs);
    }
    // Numbers in the gap before the first existing block find nothing.
    EXPECT_TRUE(doc.GetNumberToBlockData(2).Meshs.empty());
}

TEST(BlockCalc, BlocksAreListedByNumberWhateverMeshReachesThemFirst) {
    // Mesh (4, 0) comes before mesh (0, 1) in the area's row order, but its
    // block (1, 0) has the higher number: the area starts at (-3, -3), so
    // blocks are numbered from (-1, -1) in rows of three.
    TInputData doc;
    AddPoint(doc, {.X = 4, .Y = 0, .GH = 10, .FH = 9});
    AddPoint(doc, {.X = 0, .Y = 1, .GH = 10, .FH = 11});
    ASSERT_TRUE(doc.Calcrate());
    ASSERT_EQ(doc.CalcBlocCount(), 2);
    EXPECT_EQ(doc.GetIndexToBlockData(0).Num, 5);
    EXPECT_GT(doc.GetIndexToBlockData(0).BV, 0);
    EXPECT_EQ(doc.GetIndexToBlockData(1).Num, 6);
    EXPECT_GT(doc.GetIndexToBlockData(1).CV[0], 0);
    EXPECT_EQ(doc.GetNumberToBlockData(6).X, 1);
}

TEST(BlockCalc, AreaEndingAtTheLastIntegerIndex) {
    // One point at X 2147483645 with 2-wide block columns through 1: the
    // area's right edge snaps to 2147483647 itself. Its four cells are found
    // and the calculation stops at the edge instead of stepping past it.
    TInputData doc;
    doc.SetCalcType(1);
    doc.SetBlockXSize(2);
    doc.SetBlockXPoint(1);
    AddPoint(doc, {.X = 2147483645, .Y = 0, .GH = 10, .FH = 11});
    ASSERT_TRUE(doc.Calcrate());
    ASSERT_EQ(doc.CalcMeshCount(), 4);
    EXPECT_EQ(doc.GetIndextoCalcMesh(3).X, 2147483645);
    EXPECT_EQ(doc.GetIndextoCalcMesh(3).BV[0], 100);
    EXPECT_EQ(doc.BlockMinNo(), (TIntPoint{1073741821, -1}));
    ASSERT_EQ(doc.CalcBlocCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.GetIndexToBlockData(i).Num, i + 1);
        EXPECT_EQ(doc.GetIndexToBlockData(i).X, 1073741821 + i % 2);
    }
}

} // namespace
} // namespace kavelto
