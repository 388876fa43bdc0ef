// Labels that do not cover one another: the legible height on the screen, the
// space of boxes taken, and the places a haul label is given when its own is
// taken; then the plan of the sample project drawn at its fit-all zoom.

#include "core/display/LabelLayout.h"

#include "core/common/NumberFormat.h"
#include "core/display/PlanDetail.h"
#include "core/display/PlanLayout.h"
#include "core/display/PlanView.h"
#include "core/display/RecordingCanvas.h"
#include "core/display/SampleProject.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kavelto {
namespace {

TEST(LabelLayout, LegibleHeightKeepsWhatCanBeReadAndRaisesWhatFits) {
    const struct {
        std::int32_t Nominal;
        double Columns, Lines, RoomW, RoomH;
        std::int32_t Height;
    } cases[] = {
        {12, 8, 2, 1, 1, 12}, // legible as it is: drawn at its own size wherever it stands
        {8, 8, 2, 1, 1, 8},   {3, 8, 2, 40, 40, 8}, // eight columns of 4 px and two lines of 8 px fit 40 px
        {3, 8, 2, 32, 16, 8},                       // exactly
        {3, 8, 2, 31, 40, 0},                       // a pixel too narrow: left out
        {3, 8, 2, 40, 15, 0},                       // too low
        {1, 4, 1, 0, 0, 0},                         // no room at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegibleHeight(c.Nominal, 8, c.Columns, c.Lines, c.RoomW, c.RoomH), c.Height)
            << c.Nominal << " " << c.RoomW << "x" << c.RoomH;
}

TEST(LabelLayout, SpaceFindsEveryOverlapThatAPairwiseTestFinds) {
    TLabelSpace space(10);
    EXPECT_TRUE(space.TryTake({0, 0, 30, 10}));
    EXPECT_FALSE(space.Free({29, 9, 40, 20})) << "a corner inside";
    EXPECT_TRUE(space.Free({30, 0, 60, 10})) << "touching at an edge: stacked lines";
    EXPECT_TRUE(space.Free({0, 10, 30, 20}));
    EXPECT_FALSE(space.Free({-1000, 2, 1000, 3})) << "a box over far more buckets than usual";
    EXPECT_FALSE(space.Free({10, 2, 11, 3})) << "one inside";

    // Random boxes of all sizes, negative coordinates too, against the plain pairwise answer.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> pos(-300, 300);
    std::uniform_real_distribution<double> size(0.5, 120);
    TLabelSpace grid(12);
    for (int i = 0; i < 400; ++i) {
        const double x = pos(rng);
        const double y = pos(rng);
        const TLabelBox b{x, y, x + size(rng), y + size(rng) / 4};
        bool free = true;
        for (const TLabelBox& o : grid.Boxes())
            free = free && !o.Overlaps(b);
        ASSERT_EQ(grid.Free(b), free) << i;
        if (free)
            grid.Take(b);
    }
}

TEST(LabelLayout, HaulLabelsStackMoveAlongTheirLineOrAreLeftOut) {
    // Two blocks side by side whose stacks of wide labels run into each other
    // (y up, as on paper: a stack runs downwards).
    const std::vector<TDoublePoint> line{{0, 0}, {100, 0}};
    std::vector<TLineLabel> labels;
    for (int block = 0; block < 2; ++block)
        for (int j = 0; j < 4; ++j) {
            TLineLabel l;
            l.Corner = {block * 20.0, -4.0 * j};
            l.Width = 40;
            l.Height = 3.6;
            l.StackStep = {0, -4};
            l.Line = &line;
            labels.push_back(l);
        }
    TLabelSpace space(4);
    const std::vector<TLinePlace> places = PlaceLineLabels(labels, space, true);
    ASSERT_EQ(places.size(), labels.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        ASSERT_TRUE(places[i].Placed) << "every label kept on paper: " << i;
        const TLabelBox a = BoxAt(places[i].Corner, labels[i].Width, labels[i].Height);
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_FALSE(a.Overlaps(BoxAt(places[k].Corner, labels[k].Width, labels[k].Height)))
                << i << " " << k;
        if (places[i].Leader) {
            EXPECT_DOUBLE_EQ(places[i].LeaderTo.Y, 0) << "a leader ends on its haul line";
            EXPECT_GE(places[i].LeaderTo.X, 0);
            EXPECT_LE(places[i].LeaderTo.X, 100);
        }
    }
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(places[std::size_t(j)].Corner.Y, -4.0 * j) << "the first block's stack stays as it was";
    EXPECT_TRUE(places[4].Leader) << "the neighbour's first label goes beside its line";
    EXPECT_FALSE(places[5].Leader) << "its second goes below the first block's stack";
    EXPECT_EQ(places[5].Corner.Y, -16);

    // On the screen a label with no free place near its block or line is left out.
    TLabelSpace crowded(4);
    crowded.Take({-1000, -1000, 1000, 1000});
    const std::vector<TLinePlace> none = PlaceLineLabels(labels, crowded, false);
    for (const TLinePlace& p : none)
        EXPECT_FALSE(p.Placed);
}

TEST(LabelLayout, PointAlongALineByItsLength) {
    const std::vector<TDoublePoint> line{{0, 0}, {10, 0}, {10, 30}};
    EXPECT_DOUBLE_EQ(PointAlong(line, 0.5).Y, 10);
    EXPECT_DOUBLE_EQ(PointAlong(line, 0.5).X, 10);
    EXPECT_DOUBLE_EQ(PointAlong(line, 0.125).X, 5);
    EXPECT_DOUBLE_EQ(PointAlong(line, 1).Y, 30);
    EXPECT_DOUBLE_EQ(PointAlong({{3, 4}, {3, 4}}, 0.5).X, 3) << "a line of no length";
}

struct TDrawnText {
    std::string Text;
    TLabelBox Box;
};

std::vector<TDrawnText> DrawnTexts(const TRecordingCanvas& c) {
    std::vector<TDrawnText> out;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text)) {
        const double h = std::max(1, r->Font.Height);
        const TDoublePoint at{double(r->Points[0].X), double(r->Points[0].Y)};
        // Lines a text height apart may share the pixel their positions round to.
        out.push_back(
            {r->Text, {at.X + 0.5, at.Y + 0.5, at.X + TextColumns(r->Text) * h / 2 - 0.5, at.Y + h - 0.5}});
    }
    return out;
}

void ExpectApart(const std::vector<TDrawnText>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_FALSE(texts[i].Box.Overlaps(texts[k].Box)) << texts[i].Text << " / " << texts[k].Text;
}

bool Has(const std::vector<TDrawnText>& texts, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const TDrawnText& t) { return t.Text == text; });
}

// The sample at the plan view's fit-all zoom: which labels each page draws.
TEST(LabelLayout, SampleAtFitAllShowsBlockNumbersAndVolumesNoneOverlapping) {
    TInputData doc;
    LoadSampleWithHauls(doc);
    ASSERT_TRUE(doc.GetPhase(3)) << "the sample comes with its blocks";
    TPlanViewState view;
    view.SetMeshArea(doc.GetMeshArea());
    view.FitAll(doc, 1000, 700);
    const std::vector<TBlockCalcData>& blocks = THaulTestAccess::Blocks(doc);
    for (int page = 0; page <= 2; ++page) {
        SCOPED_TRACE(page); // block volumes, block centroids, haul plan
        TRecordingCanvas screen;
        screen.SetClipRect({0, 0, 1000, 700});
        doc.BlockCalcOutDraw(screen, page, view.Scale(), view.BasePoint(), true, true, true, -1,
                             &kScreenDetail);
        const std::vector<TDrawnText> texts = DrawnTexts(screen);
        for (const TDrawnText& t : texts)
            EXPECT_GE(t.Box.High - t.Box.Low + 1, kScreenDetail.LegibleTextHeight) << t.Text;
        for (const TBlockCalcData& b : blocks)
            EXPECT_TRUE(Has(texts, std::to_string(b.Num))) << "block number " << b.Num;
        if (page == 0) {
            EXPECT_TRUE(Has(texts, FormatNumber("%.0n", blocks.front().BV)) ||
                        Has(texts, FormatNumber("%.0n", blocks.front().CV[0])))
                << "the first block's volumes";
        }
        if (page == 1) {
            const bool labels = std::any_of(texts.begin(), texts.end(), [](const TDrawnText& t) {
                return t.Text.starts_with("CV=") || t.Text.starts_with("BV=");
            });
            EXPECT_TRUE(labels) << "centroid volumes";
        }
        ExpectApart(texts);

        // Printed, the sizes stay the share of the mesh the project sets: no text is raised.
        TRecordingCanvas paper;
        doc.BlockCalcOutDraw(paper, page, view.Scale(), view.BasePoint(), true, true, true, -1);
        for (const TDrawnText& t : DrawnTexts(paper))
            EXPECT_LT(t.Box.High - t.Box.Low + 1, kScreenDetail.LegibleTextHeight) << t.Text;
    }

    // Mesh values need the room of a mesh: none at fit-all, where a mesh is a few pixels wide,
    // and back, legible and apart, once a mesh has room for eight columns.
    TRecordingCanvas fit;
    fit.SetClipRect({0, 0, 1000, 700});
    doc.MeshInputDraw(fit, 0, view.Scale(), view.BasePoint(), true, &kScreenDetail);
    for (const TDrawnText& t : DrawnTexts(fit))
        EXPECT_EQ(t.Text.find('.'), std::string::npos) << t.Text;
    view.ZoomAt(view.Scale() * 4, {500, 350});
    TRecordingCanvas zoomed;
    zoomed.SetClipRect({0, 0, 1000, 700});
    doc.MeshInputDraw(zoomed, 0, view.Scale(), view.BasePoint(), true, &kScreenDetail);
    const std::vector<TDrawnText> values = DrawnTexts(zoomed);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(),
                            [](const TDrawnText& t) { return t.Text.find('.') != std::string::npos; }));
    for (const TDrawnText& t : values)
        EXPECT_GE(t.Box.High - t.Box.Low + 1, kScreenDetail.LegibleTextHeight) << t.Text;
    ExpectApart(values);
}

} // namespace
} // namespace kavelto
