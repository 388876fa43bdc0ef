// A bent route beside its distance: the project's choice between the computed distance and the
// drawn length, what the haul plan and its report then count, and how a differing drawing is
// marked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/haul/HaulTables.h"
#include "core/haul/RouteLength.h"
#include "core/output/HaulReports.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportTestSupport.h"

namespace kavelto {
namespace {

using test::RowTexts;
using test::TablesOf;

// Cut block 1 (100 m³ at (0, 0)) ships everything to fill block 2 (100 m³ at (10, 0)) over a
// straight route of 10 m; the plan is made, then the route is bent through (5, 5), which draws
// it 2 × √50 = 14.142 m long.
void MakeSite(TInputData& doc) {
    doc.SetLayer(1);
    THaulTestAccess::Blocks(doc).push_back(MakeBlock(1, 0, {100}, {0, 0}, {}));
    THaulTestAccess::Blocks(doc).push_back(MakeBlock(2, 100, {}, {}, {10, 0}));
    THaulTestAccess::Cuts(doc).push_back({1, {100, 100}, 0, 0});
    THaulTestAccess::Fills(doc).push_back({2, 100, 10, 0});
    TCarrySoilData route = NewCarrySoilData(2, 1, {10, 0}, {0, 0});
    route.LineList = {{0, 0}, {10, 0}};
    route.Lng = 10;
    THaulTestAccess::Routes(doc).push_back(route);
    for (int p = 0; p <= 5; ++p) {
        doc.SetPhase(p, true);
    }
}

TCarrySoilData Route(TInputData& doc) {
    return THaulTestAccess::Routes(doc)[0];
}

// The distance, volume and work of the one haul in ブロック外搬土計算書.
std::vector<std::string> ReportRow(const TInputData& doc) {
    TListDocument list;
    AddOutBlockHaulReport(list, doc);
    const auto tables = TablesOf(list);
    const auto row = RowTexts(*tables.at(0), 3);
    return {row.at(6), row.at(7), row.at(8)};
}

class EditedRouteLengthTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        MakeSite(doc);
        ASSERT_TRUE(doc.CalcEfficiency());
    }

    TCarrySoilData Route() { return kavelto::Route(doc); }

    TScriptedPrompter prompter;
    TRecordingProgress progress;
    TInputData doc;
};

TEST(EditedRouteLength, TheChoiceDecidesWhatABentRouteCosts) {
    TScriptedPrompter prompter;
    TRecordingProgress progress;
    const double drawn = 2 * std::sqrt(50.0);
    struct Case {
        const char* what;
        bool option;
        double distance;
        std::int64_t work;
        std::vector<std::string> report;
        std::string text;
    };
    const Case cases[] = {
        {"off: the computed distance stays, the drawing is marked",
         false,
         10,
         1000,
         {"10.000", "100", "1,000"},
         "L=10.000m（図上 14.142m）"},
        {"on: the drawn length is the distance", true, drawn, 1414, {"14.142", "100", "1,414"}, "L=14.142m"},
    };
    for (const Case& c : cases) {
        TInputData doc;
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        MakeSite(doc);
        ASSERT_TRUE(doc.CalcEfficiency());
        const auto Route = [&doc]() -> TCarrySoilData { return kavelto::Route(doc); };
        doc.SetEditedRouteLength(c.option);
        doc.AddNewRootPoint(0, 0, 5, 5);
        EXPECT_FALSE(doc.GetPhase(6)) << c.what;
        EXPECT_DOUBLE_EQ(Route().Lng, c.distance) << c.what;
        EXPECT_DOUBLE_EQ(DrawnLength(Route()), drawn) << c.what;
        EXPECT_EQ(RouteLengthText(Route()), c.text) << c.what;
        EXPECT_DOUBLE_EQ(doc.GetCarryLength(1, 2), c.distance) << c.what;

        ASSERT_TRUE(doc.CalcEfficiency()) << c.what;
        const THaulTable table = HaulTable(doc);
        ASSERT_EQ(table.Rows.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(table.Rows[0].Haul->Lng, c.distance) << c.what;
        EXPECT_EQ(table.SumWork, c.work) << c.what;
        // The haul keeps the bent polyline for the report's point table either way.
        EXPECT_EQ(table.Rows[0].Haul->LineList.size(), 3u) << c.what;
        EXPECT_EQ(DrawnLengthNote(*table.Rows[0].Haul), c.option ? "" : "（図上 14.142m）") << c.what;
        EXPECT_EQ(ReportRow(doc), c.report) << c.what;
        EXPECT_TRUE(doc.HaulLeastWork().Optimal()) << c.what;
    }
}

TEST_F(EditedRouteLengthTest, SwitchingOnTakesTheDrawingOfRoutesAlreadyBent) {
    doc.AddNewRootPoint(0, 0, 5, 5);
    ASSERT_TRUE(doc.CalcEfficiency());
    ASSERT_TRUE(doc.GetPhase(6));
    doc.SetEditedRouteLength(true);
    EXPECT_DOUBLE_EQ(Route().Lng, 2 * std::sqrt(50.0));
    EXPECT_FALSE(doc.GetPhase(6)); // the plan was costed with the old distance
    EXPECT_TRUE(doc.GetPhase(5));
    EXPECT_TRUE(doc.EditFlg());

    // Switching off keeps the distances: nothing remembers the computed ones.
    doc.SetEditedRouteLength(false);
    EXPECT_DOUBLE_EQ(Route().Lng, 2 * std::sqrt(50.0));
    EXPECT_EQ(DrawnLengthNote(Route()), "");
}

TEST_F(EditedRouteLengthTest, TheChoiceIsKeptWithTheProjectAndANewProjectStartsWithout) {
    EXPECT_FALSE(doc.EditedRouteLength());
    doc.SetEditedRouteLength(true);
    std::vector<std::uint8_t> bytes;
    doc.SaveToBytes(bytes);
    TInputData loaded;
    loaded.LoadFromBytes(bytes);
    EXPECT_TRUE(loaded.EditedRouteLength());
    EXPECT_TRUE(loaded.GetCheckSetting(CK_EditedRouteLength));
    // Only the spare bit moved: the neighbouring options are as they were.
    EXPECT_EQ(loaded.ExactHaulPlan(), doc.ExactHaulPlan());
    EXPECT_EQ(loaded.BlockInNotCarry(), doc.BlockInNotCarry());

    loaded.Initialize();
    EXPECT_FALSE(loaded.EditedRouteLength());
}

TEST_F(EditedRouteLengthTest, UndoingABendWithTheChoiceOnGivesTheComputedDistanceBack) {
    doc.SetEditedRouteLength(true);
    const std::vector<TDoublePoint> straight = Route().LineList;
    doc.AddNewRootPoint(0, 0, 5, 5);
    doc.SetRootPoints(0, straight);
    EXPECT_EQ(Route().Lng, 10.0); // summed the same way as the route search summed it
    EXPECT_EQ(DrawnLengthNote(Route()), "");
}

} // namespace
} // namespace kavelto
