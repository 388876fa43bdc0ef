// Results out of date: after each kind of edit that undoes a calculation, the
// pages that show its results say so, and the haul page still draws the old
// plan for the view to fade.

#include "core/display/ResultState.h"

#include "core/display/PlanDetail.h"
#include "core/display/RecordingCanvas.h"
#include "core/display/SampleProject.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kavelto {
namespace {

// An edit of mesh point (0, 0), as the mesh input makes it.
void ChangeMeshPoint(TInputData& d) {
    TGridData g;
    g.X = 0;
    g.Y = 0;
    g.GH = 123.4;
    g.FH = 100;
    d.SetMeshData(g);
}

// Which of the pages 0 (tab 1), 1, 2, 3, 4 are out of date, as a string of 0 and 1.
std::string Stale(const TInputData& doc) {
    const TPlanPageId pages[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    std::string out;
    for (const TPlanPageId& p : pages)
        out += PlanPageOutOfDate(doc, p) ? '1' : '0';
    return out;
}

TEST(ResultState, EachKindOfEditMarksThePagesItUndoes) {
    const struct {
        const char* Name;
        std::function<void(TInputData&)> Edit;
        std::string Pages;
        std::string_view HaulBanner;
    } cases[] = {
        {"nothing", [](TInputData&) {}, "00000", {}},
        {"an impassable area drawn", [](TInputData& d) { d.CreateNotPassageArea(200, 200); }, "00001",
         kHaulOutOfDateBanner},
        {"a route point added",
         [](TInputData& d) {
             const std::optional<TCarrySoilData> r = d.RootData(0);
             ASSERT_TRUE(r.has_value());
             d.AddNewRootPoint(0, 0, r->LineList.front().X + 1, r->LineList.front().Y + 1);
         },
         "00001", kHaulOutOfDateBanner},
        {"the adjustment point moved",
         [](TInputData& d) {
             d.SetBlockControlPosX(d.BlockControlPosX() < 1e90 ? d.BlockControlPosX() + 10 : 50);
         },
         "00001", kHaulOutOfDateBanner},
        {"a mesh point changed", [](TInputData& d) { ChangeMeshPoint(d); }, "11111", kVolumeOutOfDateBanner},
        // Computing the volumes again starts the haul planning afresh: no old plan is left to mark.
        {"volumes computed again after a mesh change",
         [](TInputData& d) {
             ChangeMeshPoint(d);
             ASSERT_TRUE(d.Calcrate());
         },
         "00000",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputData doc;
        LoadSampleWithHauls(doc);
        ASSERT_TRUE(doc.GetPhase(6)) << "the sample comes with its haul plan";
        c.Edit(doc);
        EXPECT_EQ(Stale(doc), c.Pages);
        EXPECT_EQ(OutOfDateBanner(doc, {4, 0}), c.HaulBanner);
        EXPECT_EQ(OutOfDateBanner(doc, {0, 0}), "") << "the input data never is";
        if (c.Pages[0] == '1') {
            EXPECT_EQ(OutOfDateBanner(doc, {1, 0}), kVolumeOutOfDateBanner);
        }
    }
}

TEST(ResultState, ANewPlanIsUpToDateAndAnEmptyProjectHasNothingOutOfDate) {
    TInputData empty;
    EXPECT_EQ(Stale(empty), "00000");
    TInputData doc;
    LoadSampleWithHauls(doc);
    doc.CreateNotPassageArea(200, 200);
    // The hauls cleared by the calculation itself are no results to mark.
    THaulTestAccess::Hauls(doc).clear();
    THaulTestAccess::Routes(doc).clear();
    EXPECT_EQ(Stale(doc), "00000");
}

// Haul lines drawn (pen width 2) on the haul page, and texts on the block volume page.
std::size_t HaulLinesDrawn(TInputData& doc, const TPlanDetail* detail) {
    TRecordingCanvas c;
    doc.BlockCalcOutDraw(c, 2, 1, {-100, -100}, false, true, true, -1, detail);
    std::size_t n = 0;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Polyline))
        n += r->Pen.Width == 2 ? 1 : 0;
    return n;
}

std::size_t BlockTextsDrawn(TInputData& doc, const TPlanDetail* detail) {
    TRecordingCanvas c;
    doc.BlockCalcOutDraw(c, 0, 1, {-100, -100}, false, true, true, -1, detail);
    return c.Of(TCanvasOp::Text).size();
}

TEST(ResultState, TheOldResultsAreDrawnOnlyWhenTheViewAsksToFadeThem) {
    TInputData doc;
    LoadSampleWithHauls(doc);
    TPlanDetail faded = kScreenDetail;
    faded.DrawOutOfDate = true;
    const std::size_t hauls = HaulLinesDrawn(doc, &kScreenDetail);
    const std::size_t texts = BlockTextsDrawn(doc, &kScreenDetail);
    ASSERT_GT(hauls, 0u);
    EXPECT_EQ(HaulLinesDrawn(doc, &faded), hauls) << "results up to date are drawn once, as they are";

    // A changed mesh point clears the volumes and everything after them.
    ChangeMeshPoint(doc);
    EXPECT_EQ(HaulLinesDrawn(doc, &kScreenDetail), 0u);
    EXPECT_EQ(HaulLinesDrawn(doc, nullptr), 0u) << "printed likewise";
    EXPECT_LT(BlockTextsDrawn(doc, &kScreenDetail), texts)
        << "block volumes gone, only the axis numbers left";
    EXPECT_EQ(HaulLinesDrawn(doc, &faded), hauls);
    EXPECT_EQ(BlockTextsDrawn(doc, &faded), texts);
}

} // namespace
} // namespace kavelto
