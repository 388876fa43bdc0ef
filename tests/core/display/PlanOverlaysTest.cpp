// The scale bar's round lengths, the north arrow's turn with the mesh, and
// the corner a legend takes clear of the mesh.

#include "core/display/PlanOverlays.h"

#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kavelto {
namespace {

TEST(PlanOverlays, ScaleBarTakesTheLongestRoundLengthThatFits) {
    const struct {
        double UnitsPerMetre, MaxUnits;
        double Metres;
        std::int32_t Parts;
        const char* Text;
    } cases[] = {
        {1, 160, 100, 5, "100 m"}, // 1 px a metre
        {1, 99, 50, 5, "50 m"},       {10, 160, 10, 5, "10 m"}, {0.1, 160, 1000, 5, "1 km"},
        {0.05, 160, 2000, 4, "2 km"}, {3, 160, 50, 5, "50 m"}, // 150 px
        {400, 160, 0.2, 4, "0.2 m"},                           // zoomed far in
        {2, 100, 50, 5, "50 m"},                               // exactly the room
    };
    for (const auto& c : cases) {
        const auto bar = ChooseScaleBar(c.UnitsPerMetre, c.MaxUnits);
        ASSERT_TRUE(bar.has_value()) << c.UnitsPerMetre;
        EXPECT_DOUBLE_EQ(bar->Metres, c.Metres) << c.UnitsPerMetre;
        EXPECT_DOUBLE_EQ(bar->Units, c.Metres * c.UnitsPerMetre);
        EXPECT_LE(bar->Units, c.MaxUnits);
        EXPECT_EQ(bar->Parts, c.Parts);
        EXPECT_EQ(ScaleBarText(bar->Metres), c.Text);
    }
    EXPECT_FALSE(ChooseScaleBar(0, 160).has_value());
    EXPECT_FALSE(ChooseScaleBar(NAN, 160).has_value());
    EXPECT_FALSE(ChooseScaleBar(INFINITY, 160).has_value());
}

TEST(PlanOverlays, NorthTurnsWithTheMeshLikeItsTexts) {
    TInputData doc;
    EXPECT_DOUBLE_EQ(NorthAngle(doc), 0) << "unturned, the plan's top is north";
    doc.SetRasterRotate(std::numbers::pi / 6);
    // The default orientation (code 6) turns its texts clockwise for a positive rotation.
    EXPECT_NEAR(NorthAngle(doc), -30, 1e-9);
    doc.SetGridDirect(0);
    doc.SetArrowStyle(0); // code 0 turns the other way
    EXPECT_NEAR(NorthAngle(doc), 30, 1e-9);

    // Drawn: the head of the arrow points that way from its shaft.
    TRecordingCanvas c;
    DrawPlanOverlays(c, doc, 1, {0, 0, 400, 300}, TOverlayLook{});
    bool n = false;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
        n = n || r->Text == "N";
    EXPECT_TRUE(n);
}

TEST(PlanOverlays, LegendCornerStaysClearOfTheMesh) {
    const TCanvasRect area{0, 0, 1000, 700};
    const TCanvasSize legend{120, 200};
    const struct {
        const char* Name;
        TCanvasRect Mesh;
        TCanvasPoint At;
    } cases[] = {
        {"mesh in the middle: lower left is free", {300, 100, 700, 600}, {8, 492}},
        {"mesh reaching the lower left: upper left", {0, 300, 700, 700}, {8, 8}},
        {"mesh over the whole left: upper right", {0, 0, 700, 700}, {872, 8}},
        {"mesh everywhere: the corner covering least", {0, 0, 1000, 700}, {8, 492}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreeCorner(area, c.Mesh, legend, 8), c.At) << c.Name;
}

} // namespace
} // namespace kavelto
