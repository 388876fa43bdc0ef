// The plan's cost follows what the view shows and the points that exist, not
// the extent of the mesh numbers: one mistyped point far away must not make
// every grid line between it and the site a drawing primitive.

#include "core/common/NumberFormat.h"
#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kavelto {
namespace {

constexpr TCanvasRect kView{0, 0, 800, 600};

void AddPoint(TInputData& doc, std::int32_t x, std::int32_t y, double fh) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = 10;
    d.FH = fh;
    doc.SetMeshData(d);
}

// Three points of a small site and one typed with too many digits.
void MakeFarPointSite(TInputData& doc) {
    AddPoint(doc, 0, 0, 11);
    AddPoint(doc, 1, 0, 11);
    AddPoint(doc, 0, 1, 11);
    AddPoint(doc, 30000000, 30000000, 12.5);
}

// The base point that shows mesh metres (x, y) at the centre of the view.
TDoublePoint CentreOn(const TInputData& doc, double x, double y, double scale) {
    const TDoublePoint r = doc.MeshToRasterPos(x, y);
    return {r.X - 400 / scale, r.Y - 300 / scale};
}

bool Inside(TCanvasPoint p, const TCanvasRect& r) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

TEST(PlanDrawVisible, AFarPointCostsWhatTheViewShowsAndIsDrawnWhereItIs) {
    TInputData doc;
    MakeFarPointSite(doc);
    const double span = doc.MeshSpan();
    // Zoomed out on the whole spread (the grid lines a fraction of a pixel
    // apart), on the small site, and on the far point, zoomed in so far that
    // the site lies billions of pixels away.
    const struct {
        const char* What;
        double Scale;
        TDoublePoint Centre;
        const char* Value; // a value text that must be in the view, or nullptr
    } views[] = {
        {"whole spread", 0.01, {3e8, 3e8}, nullptr},
        {"site", 1, {0, 0}, "11.000"},
        {"far point", 10, {30000000 * span, 30000000 * span}, "12.500"},
    };
    for (const auto& v : views) {
        for (std::int32_t page = 0; page < 2; ++page) {
            SCOPED_TRACE(std::string(v.What) + " page " + std::to_string(page));
            TRecordingCanvas c;
            c.SetClipRect(kView);
            const TDoublePoint base = CentreOn(doc, v.Centre.X, v.Centre.Y, v.Scale);
            if (page == 0)
                doc.MeshInputDraw(c, 0, v.Scale, base, true);
            else
                doc.BlockCalcOutDraw(c, 0, v.Scale, base, true, true, true, -1);
            // Lines at most half a pixel apart across 800 × 600 pixels, each
            // with its numbers: a few thousand primitives, not millions.
            EXPECT_LT(c.Records.size(), 20000u);
            if (v.Value == nullptr || page != 0)
                continue;
            bool shown = false;
            for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
                shown = shown || (r->Text == v.Value && Inside(r->Points[0], kView));
            EXPECT_TRUE(shown) << v.Value;
        }
    }
}

// Leaving out what lies outside changes nothing inside: every text the whole
// plan would put into the view is there, at the same pixel, and every grid
// line crossing the view is there.
TEST(PlanDrawVisible, APartOfTheViewShowsWhatTheWholePlanShowsThere) {
    TInputData doc;
    for (std::int32_t x = 0; x < 40; ++x)
        for (std::int32_t y = 0; y < 30; ++y)
            AddPoint(doc, x, y, 9 + 0.01 * x);
    for (const double rotate : {0.0, 0.5}) {
        SCOPED_TRACE(rotate);
        doc.SetRasterRotate(rotate);
        const double scale = 0.5;
        const TDoublePoint base = CentreOn(doc, 20 * doc.MeshSpan(), 15 * doc.MeshSpan(), scale);
        TRecordingCanvas whole;
        doc.MeshInputDraw(whole, 0, scale, base, true);
        const TCanvasRect part{100, 100, 300, 250};
        TRecordingCanvas seen;
        seen.SetClipRect(part);
        doc.MeshInputDraw(seen, 0, scale, base, true);

        std::set<std::pair<std::string, std::pair<std::int32_t, std::int32_t>>> texts;
        for (const TCanvasRecord* r : seen.Of(TCanvasOp::Text))
            texts.insert({r->Text, {r->Points[0].X, r->Points[0].Y}});
        std::size_t inside = 0;
        for (const TCanvasRecord* r : whole.Of(TCanvasOp::Text)) {
            if (!Inside(r->Points[0], part))
                continue;
            ++inside;
            EXPECT_TRUE(texts.count({r->Text, {r->Points[0].X, r->Points[0].Y}})) << r->Text;
        }
        EXPECT_GT(inside, 10u);
        EXPECT_LT(seen.Records.size(), whole.Records.size() / 4);
        if (rotate == 0) {
            // Unturned, grid lines are vertical or horizontal: the columns
            // and rows they cover inside the part are the same.
            auto covered = [&](const TRecordingCanvas& c) {
                std::set<std::pair<char, std::int32_t>> lines;
                for (const TCanvasRecord* r : c.Of(TCanvasOp::Line)) {
                    const TCanvasPoint a = r->Points[0], b = r->Points[1];
                    if (a.X == b.X && a.X >= part.Left && a.X < part.Right)
                        lines.insert({'x', a.X});
                    if (a.Y == b.Y && a.Y >= part.Top && a.Y < part.Bottom)
                        lines.insert({'y', a.Y});
                }
                return lines;
            };
            EXPECT_EQ(covered(seen), covered(whole));
        }
    }
}

// Grid lines closer than half a pixel are thinned to every k-th line, still
// at most half a pixel apart: they cover exactly the pixel columns all of them
// would.
TEST(PlanDrawVisible, GridLinesCloserThanAPixelCoverTheSamePixels) {
    TInputData doc;
    doc.SetMeshSpan(1);
    AddPoint(doc, 0, 0, 11);
    AddPoint(doc, 6000, 10, 11);
    const TIntRect area = doc.GetMeshArea();
    for (const double scale : {0.3, 0.07, 0.013}) {
        SCOPED_TRACE(scale);
        TRecordingCanvas c;
        c.SetClipRect({0, 0, 2000, 600});
        const TDoublePoint base{-10, -10};
        doc.MeshInputDraw(c, 0, scale, base, false);
        std::set<std::int32_t> drawn;
        std::size_t lines = 0;
        for (const TCanvasRecord* r : c.Of(TCanvasOp::Line)) {
            if (r->Points[0].X == r->Points[1].X) {
                drawn.insert(r->Points[0].X);
                ++lines;
            }
        }
        std::set<std::int32_t> all;
        for (std::int32_t i = area.Left; i <= area.Right; ++i) {
            const TIntPoint a = doc.MeshToViewPos(i, area.Top, base, scale);
            const TIntPoint b = doc.MeshToViewPos(i, area.Bottom, base, scale);
            if (a.X == b.X)
                all.insert(a.X);
        }
        for (std::int32_t j = area.Top; j <= area.Bottom; ++j) {
            const TIntPoint a = doc.MeshToViewPos(area.Left, j, base, scale);
            const TIntPoint b = doc.MeshToViewPos(area.Right, j, base, scale);
            if (a.X == b.X)
                all.insert(a.X);
        }
        EXPECT_EQ(drawn, all);
        EXPECT_LE(lines, 4 * all.size() + 4) << "a few lines per pixel column at most";
    }
}

} // namespace
} // namespace kavelto
