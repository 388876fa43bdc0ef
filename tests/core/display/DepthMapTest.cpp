// The cut/fill map: its scale, the depth of each mesh under the three
// calculation methods, the fills drawn and the legend.

#include "core/display/DepthMap.h"

#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavelto {
namespace {

void AddPoint(TInputData& doc, std::int32_t x, std::int32_t y, double gh, double fh, double topsoil = 0,
              double bSink = 0) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = gh;
    d.FH = fh;
    d.LAYER[0] = topsoil;
    d.BSink = bSink;
    doc.SetMeshData(d);
}

TEST(DepthScale, BreaksAreSymmetricRoundStepsThatCoverTheSite) {
    std::vector<double> outlier(200, 0.35);
    outlier.push_back(50); // a mistyped height among two hundred meshes
    const struct {
        const char* What;
        std::vector<double> Depths;
        double Step;
        std::int32_t Classes;
    } cases[] = {
        {"all cut", {-0.05, -0.12, -0.3}, 0.1, 3},
        {"all fill", {0.2, 1.1, 2.3}, 0.5, 5},
        {"mixed", {-4.2, 0.3, 1.0}, 1, 5},
        {"a step that ends on the deepest", {-0.5, 0.25}, 0.1, 5},
        {"deep fill", {12.0, -3.0}, 2, 6},
        {"flat", {0, 0, 0}, 0.1, 1},
        {"below a millimetre", {0.0004, -0.0003}, 0.1, 1},
        {"nothing", {}, 0.1, 1},
        {"one outlier", outlier, 0.1, 4},
        {"not a number", {NAN, 0.15}, 0.1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TDepthScale s = TDepthScale::For(c.Depths);
        EXPECT_DOUBLE_EQ(s.Step(), c.Step);
        EXPECT_EQ(s.Classes(), c.Classes);
    }
    const std::vector<double> breaks = TDepthScale(0.5, 3).Breaks();
    const std::vector<double> expected = {-1.5, -1, -0.5, 0, 0.5, 1, 1.5};
    ASSERT_EQ(breaks.size(), expected.size());
    for (std::size_t i = 0; i < breaks.size(); ++i)
        EXPECT_DOUBLE_EQ(breaks[i], expected[i]);
}

TEST(DepthScale, ClassesRunFromLevelOutwardsWithTheDeepestClassOpen) {
    const TDepthScale s(0.5, 3);
    const struct {
        double Depth;
        std::int32_t Class;
    } cases[] = {
        {0, 0},   {0.0004, 0}, {-0.0004, 0}, {0.001, 1},  {0.5, 1},  {0.5001, 2},
        {1.5, 3}, {40, 3},     {-0.5, -1},   {-0.51, -2}, {-40, -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.ClassOf(c.Depth), c.Class) << c.Depth;
    EXPECT_EQ(s.ClassOf(NAN), 0);

    // Light grey at level, reds deepening into the cut, blues into the fill.
    EXPECT_EQ(s.ColorOf(0), kLevelDepthColor);
    EXPECT_NE(kLevelDepthColor, clWhite) << "level is told apart from paper and meshes without data";
    const auto red = [](TColor c) { return int(c & 0xFF); };
    const auto blue = [](TColor c) { return int((c >> 16) & 0xFF); };
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_GT(red(s.ColorOf(-i)), blue(s.ColorOf(-i))) << i;
        EXPECT_GT(blue(s.ColorOf(i)), red(s.ColorOf(i))) << i;
        if (i > 1) {
            EXPECT_LT(blue(s.ColorOf(-i)), blue(s.ColorOf(-i + 1))) << "deeper cut, deeper red";
            EXPECT_LT(red(s.ColorOf(i)), red(s.ColorOf(i - 1))) << "higher fill, deeper blue";
        }
    }
}

TEST(DepthLegend, ListsTheBreaksInOrderFromTheHighestFillToTheDeepestCut) {
    const TDepthLegend legend = DepthLegend(TDepthScale(0.5, 3));
    EXPECT_EQ(legend.Labels, (std::vector<std::string>{"+1.5", "+1.0", "+0.5", "0", "-0.5", "-1.0", "-1.5"}));
    ASSERT_EQ(legend.LabelRows.size(), legend.Labels.size());
    for (std::size_t i = 1; i < legend.LabelRows.size(); ++i)
        EXPECT_LT(legend.LabelRows[i - 1], legend.LabelRows[i]);
    EXPECT_EQ(legend.LabelRows.front(), 0) << "the highest fill at the top edge";
    EXPECT_EQ(legend.LabelRows.back(), 7) << "the deepest cut at the bottom edge";
    ASSERT_EQ(legend.Swatches.size(), 7u);
    EXPECT_EQ(legend.Swatches[3], kLevelDepthColor);
    EXPECT_EQ(DepthLegend(TDepthScale(2, 2)).Labels, (std::vector<std::string>{"+4", "+2", "0", "-2", "-4"}));

    // Drawn, the breaks read top to bottom in the same order, between the
    // title and the words for fill and cut.
    TRecordingCanvas c;
    const TDepthScale scale(0.5, 3);
    DrawDepthLegend(c, scale, {10, 20}, TDepthLegendLook{});
    std::vector<std::pair<std::int32_t, std::string>> texts;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
        texts.emplace_back(r->Points[0].Y, r->Text);
    ASSERT_GE(texts.size(), 10u);
    EXPECT_EQ(texts[0].second, "切盛図 (m)");
    for (std::size_t i = 0; i < legend.Labels.size(); ++i) {
        EXPECT_EQ(texts[i + 1].second, legend.Labels[i]);
        if (i > 0) {
            EXPECT_GT(texts[i + 1].first, texts[i].first);
        }
    }
    EXPECT_EQ(texts[8].second, "盛土");
    EXPECT_EQ(texts[9].second, "切土");
    EXPECT_LT(texts[8].first, texts[9].first);
    const TCanvasSize size = DepthLegendSize(scale, TDepthLegendLook{});
    for (const auto& r : c.Records)
        for (const TCanvasPoint& p : r.Points) {
            EXPECT_GE(p.X, 10);
            EXPECT_LE(p.Y, 20 + size.Height);
        }
}

// Four points: +1 m, −1 m, +0.5 m and +0.2 m of planned height over the
// ground, with 0.1 m of consolidation settlement under each.
void FourPoints(TInputData& doc, std::int32_t method) {
    doc.SetMeshSpan(10);
    doc.SetLayer(1);
    doc.SetCalcType(method);
    doc.SetAtumitu(true);
    AddPoint(doc, 0, 0, 10, 11, 0, 0.1);
    AddPoint(doc, 1, 0, 10, 9, 0, 0.1);
    AddPoint(doc, 0, 1, 10, 10.5, 0, 0.1);
    AddPoint(doc, 1, 1, 10, 10.2, 0, 0.1);
}

std::map<std::pair<std::int32_t, std::int32_t>, double> DepthsOf(const TDepthMap& map) {
    std::map<std::pair<std::int32_t, std::int32_t>, double> depths;
    for (const TDepthCell& c : map.Cells())
        depths[{c.X, c.Y}] = c.Depth;
    return depths;
}

TEST(DepthMap, EachMethodTakesItsOwnCorners) {
    {
        SCOPED_TRACE("point method: the point itself, a fill with its settlement");
        TInputData doc;
        FourPoints(doc, 0);
        const TDepthMap map(doc);
        EXPECT_EQ(map.Offset(), -0.5);
        const auto d = DepthsOf(map);
        ASSERT_EQ(d.size(), 4u);
        EXPECT_NEAR(d.at({0, 0}), 1.1, 1e-6);
        EXPECT_NEAR(d.at({1, 0}), -1.0, 1e-6);
        EXPECT_NEAR(d.at({0, 1}), 0.6, 1e-6);
        EXPECT_NEAR(d.at({1, 1}), 0.3, 1e-6);
    }
    {
        SCOPED_TRACE("column method: the mean of the corners, a missing one level");
        TInputData doc;
        FourPoints(doc, 1);
        const TDepthMap map(doc);
        EXPECT_EQ(map.Offset(), 0);
        const auto d = DepthsOf(map);
        ASSERT_EQ(d.size(), 9u) << "every cell with a corner, from (-1, -1) to (1, 1)";
        EXPECT_NEAR(d.at({0, 0}), (1.1 - 1 + 0.6 + 0.3) / 4, 1e-6);
        EXPECT_NEAR(d.at({-1, -1}), 1.1 / 4, 1e-6);
        EXPECT_NEAR(d.at({0, -1}), (1.1 - 1) / 4, 1e-6);
    }
    {
        SCOPED_TRACE("average method: the averaged heights, then fill or cut");
        TInputData doc;
        FourPoints(doc, 2);
        const auto d = DepthsOf(TDepthMap(doc));
        ASSERT_EQ(d.size(), 9u);
        EXPECT_NEAR(d.at({0, 0}), (1 - 1 + 0.5 + 0.2) / 4 + 0.1, 1e-6);
        EXPECT_NEAR(d.at({0, -1}), 0, 1e-6) << "+1 and -1 average to level: no settlement to make up";
        EXPECT_NEAR(d.at({1, 0}), (-1 + 0.2) / 4, 1e-6);
    }
}

// The map and the volumes see the same ground: depth × mesh area is each
// mesh's volume before the change rate (to the rounding of the volumes), with
// topsoil, trampling and consolidation settlement taken into account.
TEST(DepthMap, DepthTimesAreaIsTheVolumeOfTheMesh) {
    for (std::int32_t method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        TInputData doc;
        doc.SetMeshSpan(10);
        doc.SetLayer(1);
        doc.SetCalcType(method);
        doc.SetHyoudo(true);
        doc.SetFumikomi(true);
        doc.SetAtumitu(true);
        for (std::int32_t y = 0; y < 7; ++y)
            for (std::int32_t x = 0; x < 9; ++x) {
                if (x == 4 && y == 3)
                    continue; // a hole in the site
                TGridData d;
                d.X = x;
                d.Y = y;
                d.GH = 20 + 0.7 * std::sin(x * 1.3) + 0.4 * y;
                d.FH = 21 - 0.15 * x;
                d.LAYER[0] = 0.2;
                d.CSink = 0.05;
                d.BSink = 0.08;
                doc.SetMeshData(d);
            }
        ASSERT_TRUE(doc.Calcrate());
        const auto depths = DepthsOf(TDepthMap(doc));
        const double area = 100;
        std::map<std::pair<std::int32_t, std::int32_t>, double> volumes;
        for (std::int32_t i = 0; i < doc.CalcMeshCount(); ++i) {
            const TGridCalcData m = doc.GetIndextoCalcMesh(i);
            volumes[{m.X, m.Y}] = double(m.BV[0]) - m.CV[0][0];
        }
        EXPECT_GT(volumes.size(), 40u);
        for (const auto& [at, volume] : volumes) {
            const auto it = depths.find(at);
            ASSERT_NE(it, depths.end()) << at.first << "," << at.second;
            EXPECT_NEAR(it->second * area, volume, 1.0) << at.first << "," << at.second;
        }
        // The column method drops a cell with no volume; the map shows it level.
        for (const auto& [at, depth] : depths) {
            if (!volumes.contains(at)) {
                EXPECT_LT(std::abs(depth * area), 1.0) << at.first << "," << at.second;
            }
        }
    }
}

TEST(DepthMap, AMeshExactlyAtZeroDepthIsLevelGrey) {
    TInputData doc;
    doc.SetMeshSpan(10);
    doc.SetHyoudo(true);
    AddPoint(doc, 0, 0, 10.3, 10.0, 0.3); // level once the topsoil is off
    AddPoint(doc, 1, 0, 10, 10.4);
    AddPoint(doc, 2, 0, 10, 10.0);
    AddPoint(doc, 4, 0, 10, 9.0);
    const TDepthMap map(doc);
    ASSERT_EQ(map.Cells().size(), 4u);
    EXPECT_EQ(map.Cells()[0].Class, 0);
    EXPECT_EQ(map.Cells()[2].Class, 0);

    TRecordingCanvas c;
    c.SetClipRect({0, 0, 400, 300});
    DrawDepthMap(c, doc, map, 2, {-20, -20}, TDepthMapLook{});
    // Point 0 and point 2 are level, point 1 between them is fill, point 4
    // stands apart: four fills, left to right.
    const auto fills = c.Of(TCanvasOp::Polygon);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0]->Brush.Color, kLevelDepthColor);
    EXPECT_EQ(fills[0]->Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(fills[0]->Pen.Style, TPenStyle::Clear);
    EXPECT_EQ(fills[1]->Brush.Color, map.Scale().ColorOf(map.Cells()[1].Class));
    EXPECT_EQ(fills[2]->Brush.Color, kLevelDepthColor);
    EXPECT_EQ(fills[3]->Brush.Color, map.Scale().ColorOf(-map.Scale().Classes()));
    // The square of side 10 m around point 0 at (0, 0): 20 pixels, from -10 to 10 m.
    EXPECT_EQ(fills[0]->Points, (std::vector<TCanvasPoint>{{30, 30}, {50, 30}, {50, 50}, {30, 50}}));

    // The view's brightening lightens the map as it does the image.
    TRecordingCanvas light;
    light.SetClipRect({0, 0, 400, 300});
    DrawDepthMap(light, doc, map, 2, {-20, -20}, TDepthMapLook{0x5F5F5F, 0, false});
    EXPECT_EQ(light.Of(TCanvasOp::Polygon)[3]->Brush.Color,
              map.Scale().ColorOf(-map.Scale().Classes()) | 0x5F5F5F);
}

// A row of meshes of one class is one fill; meshes far smaller than a pixel
// are drawn k × k together, each fill some pixels wide, at a cost that follows
// the view, not the site.
TEST(DepthMap, FillsFollowTheViewNotTheSite) {
    TInputData doc;
    doc.SetMeshSpan(1);
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 300; ++x)
            AddPoint(doc, x, y, 10, x < 150 ? 11 : 9);
    const TDepthMap map(doc);
    {
        TRecordingCanvas c;
        c.SetClipRect({0, 0, 1000, 1000});
        DrawDepthMap(c, doc, map, 2, {-10, -10}, TDepthMapLook{});
        EXPECT_EQ(c.Of(TCanvasOp::Polygon).size(), 400u) << "a fill and a cut run per row";
    }
    {
        TRecordingCanvas c;
        c.SetClipRect({0, 0, 100, 100});
        DrawDepthMap(c, doc, map, 0.3, {-10, -10}, TDepthMapLook{0, 3, false});
        const auto fills = c.Of(TCanvasOp::Polygon);
        EXPECT_LE(fills.size(), 2u * 200 / 10 + 2);
        for (const TCanvasRecord* f : fills)
            EXPECT_GE(f->Points[2].Y - f->Points[0].Y, 3);
    }
    {
        // Zoomed in on one corner: only the meshes in the view.
        TRecordingCanvas c;
        c.SetClipRect({0, 0, 200, 100});
        DrawDepthMap(c, doc, map, 40, {0, 0}, TDepthMapLook{});
        EXPECT_LE(c.Of(TCanvasOp::Polygon).size(), 5u);
    }
}

} // namespace
} // namespace kavelto
