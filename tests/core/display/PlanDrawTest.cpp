/*
 * Tests how plan pages are drawn by running the document's drawing methods onto a TRecordingCanvas
 * and checking the recorded primitives: their order, points, pens, brushes, fonts and texts. Each
 * test builds a TInputData, sets view options and data, calls MeshInputDraw, BlockCalcOutDraw,
 * PlotDraw or DrawNotPassageAreas, then filters the records by operation with Of. THaulSite
 * provides a shared 6 × 3 point site. Hauls and routes are pushed straight into the document
 * through THaulTestAccess, and phases are switched on before drawing. Several tests put a sentinel
 * pen, brush or font on the canvas first, so they can check what the drawing leaves behind.
 */
#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace kavelto {
namespace {

using Ops = std::vector<const TCanvasRecord*>;

// The default heights put the ground 1 m above the formation, which the centroid test below treats
// as a cut mesh.
void AddPoint(TInputData& doc, std::int32_t x, std::int32_t y, double gh = 10, double fh = 9) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = gh;
    d.FH = fh;
    doc.SetMeshData(d);
}

// Keeps the recorded order, so tests can compare the sequence in which labels were drawn, not just
// the set of labels.
std::vector<std::string> Texts(const TRecordingCanvas& c) {
    std::vector<std::string> out;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
        out.push_back(r->Text);
    return out;
}

// Returns the first text record with exactly this string; later duplicates are not seen, and
// nullptr means the text was never drawn.
const TCanvasRecord* FindText(const TRecordingCanvas& c, const std::string& text) {
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
        if (r->Text == text)
            return r;
    return nullptr;
}

TEST(PlanDraw, MarksAreCirclesDiscsAndACrossAroundTheCentre) {
    TInputData doc;
    // Radius 10: the inner radius rnd(5.5) is 6, the cross reaches rnd(7.07) = 7 pixels out.
    const TCanvasPoint outer[2] = {{90, 190}, {111, 211}};
    // The inner circle has radius 6, so 100 ± 6 gives 94 and 106, stored as 94 and 107.
    const TCanvasPoint inner[2] = {{94, 194}, {107, 207}};
    // One expected primitive; Filled says whether an ellipse must carry a solid brush or a clear
    // one.
    struct TPrim {
        TCanvasOp Op;
        std::vector<TCanvasPoint> Points;
        bool Filled;
    };
    // Indexed by mark code 0..4. Each cross line also ends one pixel further along its own
    // direction: 100 ± 7 gives 93→108 and 107→92.
    const std::vector<TPrim> expected[5] = {
        {{TCanvasOp::Ellipse, {outer[0], outer[1]}, false}},
        {{TCanvasOp::Ellipse, {inner[0], inner[1]}, false},
         {TCanvasOp::Ellipse, {outer[0], outer[1]}, false}},
        {{TCanvasOp::Ellipse, {outer[0], outer[1]}, true}},
        {{TCanvasOp::Ellipse, {inner[0], inner[1]}, true}, {TCanvasOp::Ellipse, {outer[0], outer[1]}, false}},
        {{TCanvasOp::Ellipse, {outer[0], outer[1]}, false},
         {TCanvasOp::Line, {{93, 193}, {108, 208}}, false},
         {TCanvasOp::Line, {{107, 193}, {92, 208}}, false}},
    };
    for (std::int32_t mark = 0; mark < 5; ++mark) {
        TRecordingCanvas c;
        // The caller's pen and brush are red and solid; the marks must draw in that pen colour and
        // leave that brush in place afterwards.
        c.Pen().Color = clRed;
        c.Brush() = {clRed, TBrushStyle::Solid};
        doc.PlotDraw(c, {100, 200}, mark, 10);
        // A mark emits exactly its listed primitives and nothing else, so the count must match
        // before the pairs are compared.
        ASSERT_EQ(c.Records.size(), expected[mark].size()) << "mark " << mark;
        for (std::size_t i = 0; i < c.Records.size(); ++i) {
            const TCanvasRecord& r = c.Records[i];
            EXPECT_EQ(r.Op, expected[mark][i].Op) << "mark " << mark << " #" << i;
            EXPECT_EQ(r.Points, expected[mark][i].Points) << "mark " << mark << " #" << i;
            if (r.Op == TCanvasOp::Ellipse) {
                // Filled parts use the solid brush; plain rings use a clear brush so whatever lies
                // beneath stays visible.
                EXPECT_EQ(r.Brush.Style, expected[mark][i].Filled ? TBrushStyle::Solid : TBrushStyle::Clear)
                    << "mark " << mark << " #" << i;
            }
            EXPECT_EQ(r.Pen.Color, clRed);
        }
        EXPECT_EQ(c.Brush(), (TCanvasBrush{clRed, TBrushStyle::Solid})) << "the caller's brush is back";
    }
}

TEST(PlanDraw, AProjectWithoutPointsDrawsOneGridLineEachWayAndNoNumbers) {
    TInputData doc;
    TRecordingCanvas c;
    doc.MeshInputDraw(c, 0, 1, {0, 0}, true);
    // Even with no points, one line is drawn each way, and there are no axis numbers at all.
    EXPECT_EQ(c.Of(TCanvasOp::Line).size(), 2u);
    EXPECT_TRUE(c.Of(TCanvasOp::Text).empty());
}

// Axis numbers sit just outside the mesh area, centred on their grid lines, in every orientation.
TEST(PlanDraw, AxisNumbersFrameTheMeshAreaOnAllFourSidesForEveryOrientation) {
    const double span = 40;
    // Code runs over the eight orientations: GridDirect is code / 2 (0..3) and ArrowStyle is code
    // % 2.
    for (std::int32_t code = 0; code < 8; ++code) {
        TInputData doc;
        doc.SetMeshSpan(span);
        doc.SetBlockXSize(1);
        doc.SetBlockYSize(1);
        doc.SetGridDirect(code / 2);
        doc.SetArrowStyle(code % 2);
        for (std::int32_t x = 10; x <= 13; ++x)
            for (std::int32_t y = 0; y <= 2; ++y)
                AddPoint(doc, x, y);
        // The area reaches past the points: one column on each side in X, and two rows before and
        // one after in Y.
        const TIntRect area = doc.GetMeshArea(); // columns 9..14, rows -2..3
        ASSERT_EQ(area, (TIntRect{9, -2, 14, 3}));
        TRecordingCanvas c;
        doc.MeshInputDraw(c, 0, 1, {-1000, -1000}, false);
        auto view = [&](double x, double y) { return doc.MeshToViewPos(x, y, {-1000, -1000}, 1); };

        // The pixel box of the area is taken over all four corners, because an orientation can
        // swap or reverse the axes on screen.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const double x : {area.Left * span, area.Right * span})
            for (const double y : {area.Top * span, area.Bottom * span}) {
                const TIntPoint p = view(x, y);
                left = std::min(left, double(p.X));
                right = std::max(right, double(p.X));
                top = std::min(top, double(p.Y));
                bottom = std::max(bottom, double(p.Y));
            }

        // Indexed by value + 5, so the numbers -2..14 fall in slots 3..19; each slot counts how
        // often that number appears.
        std::vector<int> seen(30, 0);
        for (const TCanvasRecord* r : c.Of(TCanvasOp::Text)) {
            if (r->Font.Height != 10) // px(25) of 40 m: the axis numbers; values are smaller
                continue;
            const int value = std::stoi(r->Text);
            ++seen[std::size_t(value + 5)];
            const double w = 5.0 * r->Text.size(); // half the height per digit
            const double bl = r->Points[0].X, bt = r->Points[0].Y, br = bl + w, bb = bt + 10;
            const std::string where = "code " + std::to_string(code) + " text " + r->Text;
            // A number's box must lie wholly on one side of the area box, touching allowed.
            const bool outside = br <= left || bl >= right || bb <= top || bt >= bottom;
            EXPECT_TRUE(outside) << where;
            // For a box outside the area, the largest of the four differences is its distance from
            // the area; it must be from 3 px up to half a mesh (20 px).
            const double gap = std::max({left - br, bl - right, top - bb, bt - bottom});
            EXPECT_GE(gap, 3) << where;
            EXPECT_LE(gap, span / 2) << where;
            // Centred on its grid line: a column number on the line of mesh X = value.
            const bool column = value >= 9;
            const TIntPoint line = column ? view(value * span, 0) : view(0, value * span);
            // With ArrowStyle 0 (even codes) the column lines run vertically; with ArrowStyle 1
            // they run horizontally.
            const bool lineIsVertical = (column == (code % 2 == 0));
            const double centre = lineIsVertical ? (bl + br) / 2 : (bt + bb) / 2;
            EXPECT_NEAR(centre, lineIsVertical ? line.X : line.Y, 1) << where;
        }
        // Every column and row number appears exactly twice, once on each side of the area; 4..8
        // belong to neither and must be absent.
        for (int v = -2; v <= 14; ++v)
            EXPECT_EQ(seen[std::size_t(v + 5)], (v >= 9 || v <= 3) ? 2 : 0)
                << "code " << code << " number " << v;
    }
}

TEST(PlanDraw, TextsTurnWithARotatedMeshInEveryOrientation) {
    for (std::int32_t code = 0; code < 8; ++code) {
        TInputData doc;
        doc.SetGridDirect(code / 2);
        doc.SetArrowStyle(code % 2);
        doc.SetRasterRotate(std::numbers::pi / 6);
        AddPoint(doc, 1, 1);
        AddPoint(doc, 2, 1);
        ASSERT_TRUE(doc.Calcrate());
        // A rotation of π/6 (30°) must show as 300 in Orientation, positive for codes 0, 3, 4 and
        // 7 and negative for the rest.
        const std::int32_t expected = (code == 0 || code == 3 || code == 4 || code == 7) ? 300 : -300;
        for (std::int32_t page = 0; page < 5; ++page) {
            TRecordingCanvas c;
            // A sentinel orientation; it must be back on the canvas after each page is drawn.
            c.Font().Orientation = 77;
            // Five pages in all: mesh input pages 0 and 2, then block pages 0..2.
            if (page < 2)
                doc.MeshInputDraw(c, page == 0 ? 0 : 2, 1, {0, 0}, false);
            else
                doc.BlockCalcOutDraw(c, page - 2, 1, {0, 0}, false, true, true, -1);
            const Ops texts = c.Of(TCanvasOp::Text);
            ASSERT_FALSE(texts.empty());
            for (const TCanvasRecord* r : texts) {
                EXPECT_EQ(r->Font.Orientation, expected)
                    << "code " << code << " page " << page << " " << r->Text;
                EXPECT_EQ(r->Font.Name, "ＭＳ ゴシック");
                EXPECT_EQ(r->Brush.Style, TBrushStyle::Clear) << "texts have no background";
            }
            EXPECT_EQ(c.Font().Orientation, 77) << "the caller's font is back";
        }
    }
}

TEST(PlanDraw, SwitchedOffDisplayItemsLeaveNoGapInTheValueLines) {
    TInputData doc;
    doc.SetMeshSpan(100);
    TGridData p;
    p.X = 5;
    p.Y = 5;
    p.FH = 9.5;
    p.GH = 10;
    p.LAYER = {0, 1.5, 2, 0.5, 0.25};
    doc.SetMeshData(p);
    // Switches off display item 2; the values of the remaining items must move up and close the
    // gap.
    doc.SetMeshViewListOnOff(2, 0, false); // ground height, between formation height and the layers
    TRecordingCanvas c;
    doc.MeshInputDraw(c, 0, 1, {0, 0}, false);

    // Code 6, base 0: below-right of the point; the mark radius is 5 m, a line 15 m high, each
    // five-character value right-aligned in eight columns (22.5 m in, rounded to even).
    const std::vector<std::string> lines = {"9.500", "1.500", "2.000", "0.500", "0.250"};
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const TCanvasRecord* r = FindText(c, lines[j]);
        ASSERT_NE(r, nullptr) << lines[j];
        // Rows step down 15 px from y = 505, the point at 500 plus the 5-pixel mark radius.
        EXPECT_EQ(r->Points[0], (TCanvasPoint{522, std::int32_t(505 + 15 * j)})) << lines[j];
    }
    // The switched-off ground height, 10.000, must not be drawn at all.
    EXPECT_EQ(FindText(c, "10.000"), nullptr);
    // The red mesh point mark of radius 5.
    const Ops ellipses = c.Of(TCanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    // The top-left corner is the point (500, 500) less the mark radius of 5.
    EXPECT_EQ(ellipses[0]->Points[0], (TCanvasPoint{495, 495}));
    EXPECT_EQ(ellipses[0]->Pen.Color, clRed);
}

TEST(PlanDraw, OnlyMeshesWithVolumeGetCentroidMarks) {
    TInputData doc;
    doc.SetMeshSpan(100);
    doc.SetViewColor(VC_MeshCutMarkColor, 0x00FF00);
    AddPoint(doc, 1, 1, 10, 9);  // cut
    // This mesh has equal heights, so it has no volume and must get no centroid mark.
    AddPoint(doc, 2, 1, 10, 10); // level: no volume
    ASSERT_TRUE(doc.Calcrate());
    TRecordingCanvas c;
    // Page 2 of the mesh input view is the page that carries the centroid marks and the CV/BV
    // labels.
    doc.MeshInputDraw(c, 2, 1, {0, 0}, false);
    // Mark 1 of radius px(5) = 5: rings of radius 3 and 5 around (100, 100) only.
    const Ops ellipses = c.Of(TCanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0]->Points, (std::vector<TCanvasPoint>{{97, 97}, {104, 104}}));
    EXPECT_EQ(ellipses[1]->Points, (std::vector<TCanvasPoint>{{95, 95}, {106, 106}}));
    for (const TCanvasRecord* r : ellipses)
        EXPECT_EQ(r->Pen.Color, 0x00FF00u);
    std::vector<const TCanvasRecord*> labels;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
        if (r->Text.starts_with("CV=") || r->Text.starts_with("BV="))
            labels.push_back(r);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->Text, "CV=13,000"); // 1 m into the bottom layer, rate 1.3
    EXPECT_EQ(labels[0]->Font.Color, 0x00FF00u);
    EXPECT_EQ(labels[0]->Points[0], (TCanvasPoint{105, 102})); // right by S, down by S div 2
}

// Points X 1..6, Y 1..3 on 100 m meshes, 3 × 3 blocks, point method: block 1 holds X 0..2 and
// block 2 X 3..5 of the first block row; the half-mesh offset is 50 m.
struct THaulSite {
    TInputData doc;
    THaulSite() {
        doc.SetMeshSpan(100);
        for (std::int32_t y = 1; y <= 3; ++y)
            for (std::int32_t x = 1; x <= 6; ++x)
                AddPoint(doc, x, y);
        EXPECT_TRUE(doc.Calcrate());
        // Blocks three meshes wide: X 1..6 spans three block columns (0–2, 3–5, 6–8) and Y 1..3
        // spans two rows.
        EXPECT_EQ(doc.BlockCount(), (TIntPoint{3, 2}));
        doc.SetViewInt(VI_BlockCarryNoSize, 10);    // 10 pixels
        doc.SetViewInt(VI_BlockCarryValueSize, 20); // 20 pixels, lines 20 m apart
        doc.SetViewColor(VC_BlockInCarryColor, 0x0000AA);
        doc.SetViewColor(VC_BlockOutCarryColor, 0x00AA00);
    }
    // Adds one haul from block cut to block fill (NewCarrySoilData takes fill first), starting at
    // (150, 150), with a straight line to fillPos; phases 4 and 6 are switched on with every haul
    // added.
    void Haul(std::int32_t cut, std::int32_t fill, double lng, std::int32_t vol, TDoublePoint fillPos = {}) {
        TCarrySoilData h = NewCarrySoilData(fill, cut, fillPos, {150, 150});
        h.Lng = lng;
        h.Vol[0] = vol;
        h.LineList = {{150, 150}, {fillPos.X, fillPos.Y}};
        THaulTestAccess::Hauls(doc).push_back(h);
        doc.SetPhase(4, true);
        doc.SetPhase(6, true);
    }
    // Draws block page 2 at scale 1 from base (0, 0), passing on the in/out switches and the
    // distance-class flags.
    TRecordingCanvas Draw(bool in, bool out, std::int32_t lengthFlg) {
        TRecordingCanvas c;
        doc.BlockCalcOutDraw(c, 2, 1, {0, 0}, false, in, out, lengthFlg);
        return c;
    }
};

TEST(PlanDraw, HaulLabelsStackAtTheirBlocksAfterTheBlockNumber) {
    THaulSite site;
    site.doc.SetBlockControlPosX(-200);
    site.doc.SetBlockControlPosY(50);
    site.Haul(1, 2, 123.4567, 1500, {450, 150});
    // A fill block of -1 sends the haul to the adjustment point set above at (-200, 50).
    site.Haul(1, -1, 80, 20, {-200, 50}); // to the adjustment point
    site.Haul(2, 2, 12.5, 7, {450, 150}); // inside block 2: drawn first
    const TRecordingCanvas c = site.Draw(true, true, -1);

    // Block corners (code 6: top-left is the lowest X and Y) less the 50 m offset; labels move
    // right past a one-digit block number by rnd(1.1 × 10) div 2 = 5 pixels.
    struct TLabel {
        const char* Text;
        TCanvasPoint At;
    };
    // Worked positions: block 2 starts at X 300, so 300 - 50 + 5 = 255, and Y 0 - 50 = -50; a
    // second line at a block sits 20 px lower. The adjustment point gives -200 - 50 + 5 = -245 and
    // 50 - 50 = 0.
    const TLabel labels[] = {
        {"ブロック内 L= 12.500m V=7", {255, -50}},      {"搬出先 No.2 L=123.457m V=1,500", {-45, -50}},
        {"搬入元 No.1 L=123.457m V=1,500", {255, -30}}, // block 2's second line
        {"搬出先 調整点 L= 80.000m V=20", {-45, -30}},  // block 1's second line
        {"搬入元 No.1 L= 80.000m V=20", {-245, 0}},     // at the stored adjustment point
    };
    std::vector<std::string> drawn;
    for (const std::string& t : Texts(c))
        if (t.find(" L=") != std::string::npos)
            drawn.push_back(t);
    // The order matters as well as the set: the in-block label comes before the labels for hauls
    // between blocks.
    ASSERT_EQ(drawn.size(), std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(drawn[i], labels[i].Text);
        const TCanvasRecord* r = FindText(c, labels[i].Text);
        ASSERT_NE(r, nullptr) << labels[i].Text;
        EXPECT_EQ(r->Points[0], labels[i].At) << labels[i].Text;
        EXPECT_EQ(r->Font.Height, 20);
        EXPECT_EQ(r->Font.Color, clBlack);
    }
    // Block numbers at their corners, 10 pixels high (the axis numbers are px(25) = 25).
    std::vector<TCanvasPoint> numberOne;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
        if (r->Text == "1" && r->Font.Height == 10)
            numberOne.push_back(r->Points[0]);
    // Block 1's number is drawn only once, at its corner (-50, -50), 5 pixels left of its labels.
    EXPECT_EQ(numberOne, (std::vector<TCanvasPoint>{{-50, -50}}));

    // Haul lines: width 2, inside-block colour first, then between blocks.
    const Ops lines = c.Of(TCanvasOp::Polyline);
    // There are three hauls and three polylines; only the first two pens are checked for colour.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->Pen.Color, 0x0000AAu);
    EXPECT_EQ(lines[1]->Pen.Color, 0x00AA00u);
    for (const TCanvasRecord* r : lines)
        EXPECT_EQ(r->Pen.Width, 2);

    // The adjustment point: mark 3 then mark 4, red on aqua, radius px(5) = 5.
    int aqua = 0;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Ellipse))
        if (r->Brush.Color == clAqua && r->Pen.Color == clRed) {
            ++aqua;
            // The centre is recovered from bounds whose right and bottom edges are one past the
            // circle, hence the - 1.
            EXPECT_EQ((r->Points[0].X + r->Points[1].X - 1) / 2, -200);
            EXPECT_EQ((r->Points[0].Y + r->Points[1].Y - 1) / 2, 50);
        }
    // Mark 3 draws two ellipses and mark 4 draws one, so there are three in all.
    EXPECT_EQ(aqua, 3);
}

// With ArrowStyle 1 the X axis runs up or down the screen: a block longer along Y than along X
// must still get its labels at the corner that carries its number.
TEST(PlanDraw, HaulLabelsFollowTheBlockNumberOnOblongBlocksInEveryOrientation) {
    for (std::int32_t code = 0; code < 8; ++code) {
        THaulSite site;
        site.doc.SetGridDirect(code / 2);
        site.doc.SetArrowStyle(code % 2);
        site.doc.SetBlockXSize(2);
        site.doc.SetBlockYSize(4);
        ASSERT_TRUE(site.doc.Calcrate());
        // Block numbers are taken from the first two blocks in index order, because the numbering
        // changes with the orientation.
        const std::int32_t from = site.doc.GetIndexToBlockData(0).Num;
        const std::int32_t to = site.doc.GetIndexToBlockData(1).Num;
        site.Haul(from, to, 100, 5, {450, 150});
        const TRecordingCanvas c = site.Draw(false, true, -1);
        const TCanvasRecord* number = nullptr;
        for (const TCanvasRecord* r : c.Of(TCanvasOp::Text))
            if (r->Text == std::to_string(from) && r->Font.Height == 10)
                number = r;
        const TCanvasRecord* label = FindText(c, "搬出先 No." + std::to_string(to) + " L=100.000m V=5");
        ASSERT_NE(number, nullptr) << code;
        ASSERT_NE(label, nullptr) << code;
        const std::int32_t shift = from >= 10 ? 10 : 5; // rnd((digits + 0.1) × 10) div 2
        // The label starts at the block number's position, shifted right past its digits and at
        // the same Y.
        EXPECT_EQ(label->Points[0], (TCanvasPoint{number->Points[0].X + shift, number->Points[0].Y}))
            << "code " << code;
    }
}

TEST(PlanDraw, DistanceClassesChooseWhichHaulsAreDrawnAndTheirColour) {
    struct TCase {
        const char* Name;
        std::int32_t LengthFlg;
        bool NoClasses;
        std::vector<TColor> Colors; // of the drawn haul lines, in order
    };
    const TColor kClass1 = 0x123456;
    // Hauls of 50, 100 and 20000 m fall in the classes up to 60 and 250 m and above 9999 m. Bit n
    // of LengthFlg selects class n, -1 draws by kind in the colour for hauls between blocks, and
    // clearing all classes falls back to that same by-kind colouring.
    const TCase cases[] = {
        {"by kind", -1, false, {0x00AA00, 0x00AA00, 0x00AA00}},
        {"no class checked", 0, false, {}},
        {"second class", 0b10, false, {kClass1}},
        // Bit 4 would be the open class above 9999 m: such hauls are never drawn by class.
        {"every bit", 0x1F, false, {0x111111, kClass1}},
        {"no classes defined", 0, true, {0x00AA00, 0x00AA00, 0x00AA00}},
    };
    for (const TCase& t : cases) {
        THaulSite site;
        site.doc.LengthGroupAllSet(
            {{60, "a", 0x111111}, {250, "b", kClass1}, {1200, "c", 3}, {9999, "d", 4}});
        if (t.NoClasses)
            site.doc.LengthGroupAllSet({});
        site.Haul(1, 2, 50, 1, {450, 150});
        site.Haul(1, 2, 100, 1, {450, 150});
        site.Haul(1, 2, 20000, 1, {450, 150});
        const TRecordingCanvas c = site.Draw(true, true, t.LengthFlg);
        std::vector<TColor> colors;
        for (const TCanvasRecord* r : c.Of(TCanvasOp::Polyline))
            colors.push_back(r->Pen.Color);
        EXPECT_EQ(colors, t.Colors) << t.Name;
    }
}

TEST(PlanDraw, OnlySelectedRoutesAreDrawnAndEachKeepsTheRouteColour) {
    THaulSite site;
    auto& routes = THaulTestAccess::Routes(site.doc);
    // Three routes, with cut blocks 1, 2 and 1, each bending at (300, 400).
    for (const std::int32_t cut : {1, 2, 1}) {
        TCarrySoilData r = NewCarrySoilData(2, cut, {450, 150}, {150, 150});
        r.LineList = {{150, 150}, {300, 400}, {450, 150}};
        routes.push_back(r);
    }
    site.doc.SetPhase(5, true);
    // Selecting block 1 keeps the routes whose cut block is 1, which are routes 0 and 2.
    site.doc.BlockOutCarryAllSet({1});
    site.doc.RootPickPosEnabled = true;
    const TRecordingCanvas c = site.Draw(false, false, -1);

    const Ops lines = c.Of(TCanvasOp::Polyline);
    ASSERT_EQ(lines.size(), 2u); // routes 0 and 2
    for (const TCanvasRecord* r : lines) {
        EXPECT_EQ(r->Pen.Color, clNavy) << "a pick mark must not leave the pen black";
        EXPECT_EQ(r->Pen.Width, 1);
    }
    int marks = 0;
    for (const TCanvasRecord* r : c.Of(TCanvasOp::Ellipse))
        if (r->Brush.Color == clYellow) {
            ++marks;
            // The bend point (300, 400) less a radius of 4; there is one pick mark per drawn
            // route.
            EXPECT_EQ(r->Points[0], (TCanvasPoint{296, 396})); // the bend point, radius 4
            EXPECT_EQ(r->Pen.Color, clBlack);
        }
    EXPECT_EQ(marks, 2);
}

TEST(PlanDraw, ImpassableAreasAreHatchedRedWithPickMarksWhileEditing) {
    TInputData doc;
    doc.UpdateAxisAngles();
    THaulTestAccess::Areas(doc).push_back({0, {{10, 10}, {50, 10}, {30, 40}}});
    doc.NpPickPosEnabled = true;
    TRecordingCanvas c;
    // A dotted sentinel pen; after drawing, the pen must be solid again and the brush clear.
    c.Pen().Style = TPenStyle::Dot;
    doc.DrawNotPassageAreas(c, {0, 0}, 2);

    const Ops polygons = c.Of(TCanvasOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // Scale 2 from base (0, 0) doubles each vertex: (10, 10) becomes (20, 20).
    EXPECT_EQ(polygons[0]->Points, (std::vector<TCanvasPoint>{{20, 20}, {100, 20}, {60, 80}}));
    EXPECT_EQ(polygons[0]->Pen, (TCanvasPen{clRed, 1, TPenStyle::Solid, TPenMode::Copy}));
    EXPECT_EQ(polygons[0]->Brush, (TCanvasBrush{clRed, TBrushStyle::DiagCross}));
    const Ops marks = c.Of(TCanvasOp::Ellipse);
    ASSERT_EQ(marks.size(), 3u);
    // There is one pick mark per vertex; the last vertex, (60, 80), less a radius of 4.
    EXPECT_EQ(marks[2]->Points[0], (TCanvasPoint{56, 76}));
    EXPECT_EQ(marks[2]->Brush, (TCanvasBrush{clYellow, TBrushStyle::Solid}));
    EXPECT_EQ(marks[2]->Pen.Color, clBlack);
    EXPECT_EQ(c.Brush().Style, TBrushStyle::Clear);
    EXPECT_EQ(c.Pen().Style, TPenStyle::Solid);

    // There is only area 0, so asking to draw area 1 must throw rather than draw.
    EXPECT_THROW(doc.NotPassageAreaDraw(c, 1, {0, 0}, 1), EKaveltoError);
}

TEST(PlanDraw, ARecordedPlanReplaysPrimitiveForPrimitive) {
    THaulSite site;
    site.Haul(1, 2, 100, 5, {450, 150});
    const TRecordingCanvas first = site.Draw(true, true, -1);
    TRecordingCanvas copy;
    // Replaying onto a fresh canvas must reproduce every record with the same operation, points,
    // text and font.
    first.Replay(copy);
    ASSERT_EQ(copy.Records.size(), first.Records.size());
    for (std::size_t i = 0; i < first.Records.size(); ++i) {
        EXPECT_EQ(copy.Records[i].Op, first.Records[i].Op);
        EXPECT_EQ(copy.Records[i].Points, first.Records[i].Points);
        EXPECT_EQ(copy.Records[i].Text, first.Records[i].Text);
        EXPECT_EQ(copy.Records[i].Font, first.Records[i].Font);
    }
}

} // namespace
} // namespace kavelto
