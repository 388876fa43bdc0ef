// The screen's level of detail: a whole large site at fit-all shows a grid that
// can be read, and zooming in brings back everything where it fits.

#include "core/display/PlanDetail.h"

#include "core/display/PlanLayout.h"
#include "core/display/PlanView.h"
#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kavelto {
namespace {

TEST(PlanDetail, GridStepKeepsLinesApartInRoundSteps) {
    const struct {
        double Span;  // metres
        double Scale; // view pixels per metre
        std::int64_t Step;
    } cases[] = {
        {10, 1, 1},       // 10 px apart: every line
        {10, 0.8, 1},     // 8 px: just far enough
        {10, 0.5, 2},     // 5 px
        {10, 0.25, 5},    // 2.5 px
        {10, 0.09, 10},   // 0.9 px: a 1,000-mesh site fitted into 900 pixels
        {1, 0.05, 200},   // 0.05 px
        {1, 0.013, 1000}, // 0.013 px
        {5, -0.2, 10},    // a mirrored scale counts by its size
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridLineStep(c.Span * c.Scale, kScreenDetail.MinLineSpacing), c.Step)
            << c.Span << " " << c.Scale;
    EXPECT_GT(GridLineStep(0, 6), std::int64_t(1) << 32) << "lines that do not advance: one at most";
    EXPECT_GT(GridLineStep(NAN, 6), std::int64_t(1) << 32);
    EXPECT_EQ(GridLineStep(0.01, 0), 1) << "no minimum: every line";

    EXPECT_EQ(LighterColor(clBlack), 0x808080u);
    EXPECT_EQ(LighterColor(clGray), 0xC0C0C0u);
    EXPECT_EQ(LighterColor(clWhite), clWhite);
}

void AddPoint(TInputData& doc, std::int32_t x, std::int32_t y) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = 10;
    d.FH = 10.5;
    doc.SetMeshData(d);
}

struct TSite {
    TInputData Doc;
    explicit TSite(std::int32_t side) {
        Doc.SetMeshSpan(10);
        for (std::int32_t y = 0; y < side; ++y)
            for (std::int32_t x = 0; x < side; ++x)
                AddPoint(Doc, x, y);
    }
};

// Positions of the vertical and horizontal lines drawn, sorted.
void LinePositions(const TRecordingCanvas& c, std::vector<std::int32_t>& xs, std::vector<std::int32_t>& ys) {
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Line)) {
        if (r->Points[0].X == r->Points[1].X)
            xs.push_back(r->Points[0].X);
        else if (r->Points[0].Y == r->Points[1].Y)
            ys.push_back(r->Points[0].Y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
}

TEST(PlanDetail, AtFitAllNoLineIsCloserThanTheMinimum) {
    TSite site(300);
    TInputData& doc = site.Doc;
    constexpr std::int32_t w = 400, h = 300;
    TPlanViewState view;
    view.SetMeshArea(doc.GetMeshArea());
    view.FitAll(doc, w, h);
    TRecordingCanvas c;
    c.SetClipRect({0, 0, w, h});
    doc.MeshInputDraw(c, 0, view.Scale(), view.BasePoint(), false, &kScreenDetail);

    std::vector<std::int32_t> xs, ys;
    LinePositions(c, xs, ys);
    ASSERT_GT(xs.size(), 10u);
    ASSERT_GT(ys.size(), 10u);
    for (const auto* lines : {&xs, &ys})
        for (std::size_t i = 1; i < lines->size(); ++i)
            EXPECT_GE((*lines)[i] - (*lines)[i - 1], kScreenDetail.MinLineSpacing) << i;
    // About one mesh per pixel: every tenth line, on mesh numbers 0, 10, 20, …
    const std::int64_t k = GridLineStep(doc.MeshSpan() * view.Scale(), kScreenDetail.MinLineSpacing);
    EXPECT_EQ(k, 10);
    std::set<std::int32_t> expected;
    const TIntRect a = doc.GetMeshArea();
    for (std::int32_t i = a.Left; i <= a.Right; ++i)
        if (i % 10 == 0)
            expected.insert(doc.MeshToViewPos(i * doc.MeshSpan(), 0, view.BasePoint(), view.Scale()).X);
    EXPECT_EQ(std::set<std::int32_t>(xs.begin(), xs.end()), expected);
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Line))
        EXPECT_EQ(r->Pen.Color, LighterColor(clBlack));
    EXPECT_TRUE(c.Of(TCanvasOp::Ellipse).empty()) << "point marks of a pixel are left out";
    EXPECT_TRUE(c.Of(TCanvasOp::Text).empty()) << "values and numbers of a pixel are left out";

    // Printing keeps every line and every mark.
    TRecordingCanvas all;
    all.SetClipRect({0, 0, w, h});
    doc.MeshInputDraw(all, 0, view.Scale(), view.BasePoint(), false);
    EXPECT_GT(all.Of(TCanvasOp::Line).size(), 5 * c.Of(TCanvasOp::Line).size());
    EXPECT_EQ(all.Of(TCanvasOp::Ellipse).size(), 300u * 300u);
}

// Where meshes are wide enough for their lines, marks and values at the sizes
// the project sets (100 pixels a mesh), the screen draws exactly what paper
// does: the same primitives, in the same order, the texts placed last.
TEST(PlanDetail, ZoomedInEverythingIsBack) {
    TSite site(12);
    TInputData& doc = site.Doc;
    doc.Calcrate();
    const TDoublePoint base = {-20, -20};
    for (std::int32_t page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        TRecordingCanvas screen, paper;
        screen.SetClipRect({0, 0, 800, 600});
        paper.SetClipRect({0, 0, 800, 600});
        if (page < 3) {
            doc.MeshInputDraw(screen, page, 10, base, false, &kScreenDetail);
            doc.MeshInputDraw(paper, page, 10, base, false);
        } else {
            doc.BlockCalcOutDraw(screen, page - 3, 10, base, false, true, true, -1, &kScreenDetail);
            doc.BlockCalcOutDraw(paper, page - 3, 10, base, false, true, true, -1);
        }
        // The screen places its texts once the page is drawn (by priority, none over
        // another): the same texts at the same places, after the rest.
        auto split = [](const TRecordingCanvas& c, bool texts) {
            std::vector<const TCanvasRecord*> out;
            for (const TCanvasRecord& r : c.Records)
                if ((r.Op == TCanvasOp::Text) == texts)
                    out.push_back(&r);
            return out;
        };
        const auto screenShapes = split(screen, false);
        const auto paperShapes = split(paper, false);
        ASSERT_EQ(screenShapes.size(), paperShapes.size());
        for (std::size_t i = 0; i < screenShapes.size(); ++i) {
            EXPECT_EQ(screenShapes[i]->Points, paperShapes[i]->Points) << i;
            EXPECT_EQ(screenShapes[i]->Pen, paperShapes[i]->Pen) << i;
        }
        // Every text of the paper is on the screen at the same place, unless it would cover
        // one the screen keeps (half a pixel in from each side, as positions round).
        auto box = [](const TCanvasRecord* r) {
            const double h = std::max(1, r->Font.Height);
            const double x = r->Points[0].X;
            const double y = r->Points[0].Y;
            return std::array<double, 4>{x + 0.5, y + 0.5, x + TextColumns(r->Text) * h / 2 - 0.5,
                                         y + h - 0.5};
        };
        auto overlaps = [](const std::array<double, 4>& a, const std::array<double, 4>& b) {
            return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
        };
        const auto shown = split(screen, true);
        std::size_t same = 0;
        for (const TCanvasRecord* p : split(paper, true)) {
            const bool kept = std::any_of(shown.begin(), shown.end(), [&](const TCanvasRecord* r) {
                return r->Text == p->Text && r->Points == p->Points;
            });
            same += kept ? 1 : 0;
            const bool covered = std::any_of(
                shown.begin(), shown.end(), [&](const TCanvasRecord* r) { return overlaps(box(r), box(p)); });
            EXPECT_TRUE(kept || covered) << p->Text;
        }
        EXPECT_EQ(same, shown.size()) << "nothing on the screen that paper does not have";
        EXPECT_FALSE(screen.Of(TCanvasOp::Text).empty());
    }
}

// On the block pages the mesh lines thin out and lighten; the block lines keep
// their black pen as long as the blocks are wider than the minimum.
TEST(PlanDetail, BlockLinesKeepTheirPen) {
    TSite site(120);
    TInputData& doc = site.Doc;
    doc.SetBlockXSize(10);
    doc.SetBlockYSize(10);
    TRecordingCanvas c;
    c.SetClipRect({0, 0, 400, 300});
    // Two pixels a mesh, twenty a block.
    doc.BlockCalcOutDraw(c, 0, 0.2, {-50, -50}, false, false, false, -1, &kScreenDetail);
    std::size_t black = 0, light = 0;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Line)) {
        if (r->Pen.Color == clBlack && r->Pen.Style == TPenStyle::Solid)
            ++black;
        else if (r->Pen.Color == LighterColor(clGray) && r->Pen.Style == TPenStyle::Dot)
            ++light;
        else
            ADD_FAILURE() << "pen " << r->Pen.Color;
    }
    const TIntRect a = doc.GetMeshArea();
    const std::size_t across = std::size_t((a.Right + 1 - a.Left) / 10 + 1);
    const std::size_t down = std::size_t((a.Bottom + 1 - a.Top) / 10 + 1);
    EXPECT_EQ(black, across + down) << "every block line";
    EXPECT_GT(light, 0u);
    EXPECT_LT(light, 2u * 40) << "every fifth mesh line";

    // Blocks of three meshes at 0.8 pixels a mesh: every fifth block line, black, and no
    // thinned mesh lines to blur them.
    doc.SetBlockXSize(3);
    doc.SetBlockYSize(3);
    TRecordingCanvas crowded;
    crowded.SetClipRect({0, 0, 400, 300});
    doc.BlockCalcOutDraw(crowded, 0, 0.08, {-50, -50}, false, false, false, -1, &kScreenDetail);
    std::vector<std::int32_t> xs, ys;
    LinePositions(crowded, xs, ys);
    ASSERT_GT(xs.size(), 4u);
    for (const TCanvasRecord* r : crowded.Of(TCanvasOp::Line))
        EXPECT_EQ(r->Pen.Color, clBlack);
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_EQ(xs[i] - xs[i - 1], 12) << "15 meshes of 0.8 pixels";
}

} // namespace
} // namespace kavelto
