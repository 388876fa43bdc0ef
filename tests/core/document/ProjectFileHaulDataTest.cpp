// The haul planning data of a version-4 project as the fixture generator
// wrote it (tests/data/make_projects.py, v4_full): impassable areas, block
// corrections, fill and cut blocks, routes, hauls and distance classes.

#include "core/common/Text.h"
#include "core/document/DataUnit.h"

#include "core/document/ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavelto::test {
namespace {

// Reads the vertices of one impassable area in stored order, by count then position.
std::vector<TDoublePoint> AreaPoints(const TInputData& doc, int area) {
    std::vector<TDoublePoint> points;
    for (int i = 0; i < doc.GetNotPassagePointCount(area); ++i)
        points.push_back(doc.GetNotPassagePoint(area, i));
    return points;
}

// SetUp loads v4-full.msh into a fresh document before each test, so no test sees another's
// changes.
class ProjectFileHaulData : public ::testing::Test {
protected:
    void SetUp() override { Doc.FileLoad(FixturePath("v4-full.msh")); }
    TInputData Doc;
};

// The file holds a four-point and a three-point area, and two block corrections given by block
// number with their fill (BV) and cut (CV) values.
TEST_F(ProjectFileHaulData, ImpassableAreasAndBlockCorrections) {
    ASSERT_EQ(Doc.NotPassageAreaCount(), 2);
    EXPECT_EQ(AreaPoints(Doc, 0), (std::vector<TDoublePoint>{{5, 5}, {15, 5}, {15, 15}, {5, 15}}));
    EXPECT_EQ(AreaPoints(Doc, 1), (std::vector<TDoublePoint>{{-10, 0}, {-5, 2.5}, {-7.5, 8}}));

    ASSERT_EQ(Doc.BlockEditDataCount(), 2);
    const TBlockEditData e0 = Doc.BlockEditData(0);
    EXPECT_EQ(e0.Num, 1);
    EXPECT_EQ(e0.BV, 100);
    EXPECT_EQ(e0.CV, -50);
    const TBlockEditData e1 = Doc.BlockEditData(1);
    EXPECT_EQ(e1.Num, 4);
    EXPECT_EQ(e1.BV, 0);
    EXPECT_EQ(e1.CV, 25);
}

// The first fill and cut blocks of the haul calculation; the cut block carries six volume values.
TEST_F(ProjectFileHaulData, FillAndCutBlocksOfTheHaulCalculation) {
    const TCarryBankData* bank = Doc.GetCarryBankData(0);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->Num, 1);
    EXPECT_EQ(bank->BV, 45);
    EXPECT_EQ(bank->BPos(), (TDoublePoint{12.5, 12.5}));
    const TCarryCutData* cut = Doc.GetCarryCutData(0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Num, 1);
    EXPECT_EQ(cut->CV, (std::array<std::int32_t, 6>{109, 63, 46, 0, 0, 0}));
    EXPECT_EQ(cut->CPos(), (TDoublePoint{2.5, 2.5}));
}

// The route length 14.142135623730951 is the straight distance from (2.5, 2.5) to (12.5, 12.5):
// sqrt(10² + 10²).
TEST_F(ProjectFileHaulData, RoutesAndHaulPlan) {
    const std::optional<TCarrySoilData> route = Doc.GetRouteData(1, 1);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->Vol, (std::array<std::int32_t, 6>{}));
    EXPECT_EQ(route->Lng, 14.142135623730951);
    EXPECT_EQ(route->BPos(), (TDoublePoint{12.5, 12.5}));
    EXPECT_EQ(route->CPos(), (TDoublePoint{2.5, 2.5}));
    EXPECT_EQ(route->LineList, (std::vector<TDoublePoint>{{2.5, 2.5}, {12.5, 12.5}}));

    // Two hauls are stored. The first has a three-point line; the second has BNo -1, a length of
    // 30 and an empty line list.
    ASSERT_EQ(Doc.CarryCount(), 2);
    const TCarrySoilData* h0 = Doc.GetCarryData(0, -99);
    ASSERT_NE(h0, nullptr);
    EXPECT_EQ(h0->BNo, 1);
    EXPECT_EQ(h0->CNo, 1);
    EXPECT_EQ(h0->Vol, (std::array<std::int32_t, 6>{45, 26, 19, 0, 0, 0}));
    EXPECT_EQ(h0->LineList, (std::vector<TDoublePoint>{{2.5, 2.5}, {7.5, 2.5}, {12.5, 12.5}}));
    const TCarrySoilData* h1 = Doc.GetCarryData(1, -99);
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->BNo, -1) << "the adjustment point";
    EXPECT_EQ(h1->Vol[0], 64);
    EXPECT_EQ(h1->Lng, 30.0);
    EXPECT_EQ(h1->BPos(), (TDoublePoint{15, 25}));
    EXPECT_TRUE(h1->LineList.empty());
}

// The file's three distance classes replace the four a new document starts with; names are
// compared after conversion from Shift-JIS.
TEST_F(ProjectFileHaulData, DistanceClassesReplaceTheDefaults) {
    ASSERT_EQ(Doc.LengthGroupCount(), 3);
    const struct {
        double Length;
        TColor Color;
        const char* Name;
    } expected[] = {{100, 0x0000FF, "近距離"}, {1000, 0x00FF00, "中距離"}, {9999, 0xFF0000, "遠距離"}};
    for (int i = 0; i < 3; ++i) {
        const TLengthGroup* g = Doc.GetLengthGroup(i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Length, expected[i].Length);
        EXPECT_EQ(g->Color, expected[i].Color);
        EXPECT_EQ(SjisToUtf8(g->Name), expected[i].Name);
    }
}

} // namespace
} // namespace kavelto::test
