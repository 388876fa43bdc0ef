#include <gtest/gtest.h>

#include "core/common/Text.h"
#include "core/display/DepthMap.h"
#include "core/display/PlanLayout.h"
#include "core/display/SampleProject.h"
#include "core/document/DataUnit.h"
#include "core/document/ProjectFileTestSupport.h"
#include "core/haul/HaulFixture.h"
#include "core/output/DxfWriter.h"
#include "core/output/PlanVector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::ReadFileBytes;
using test::TTempFolder;

void AddPoint(TInputData& doc, std::int32_t x, std::int32_t y, double gh = 10, double fh = 9) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = gh;
    d.FH = fh;
    doc.SetMeshData(d);
}

template <class T>
std::vector<const T*> PartsOf(const TCadDrawing& v, std::string_view layer, TPartsType type) {
    std::vector<const T*> out;
    const std::int32_t i = v.FindLayer(layer);
    if (i < 0)
        return out;
    for (const auto& p : v.LayerParts(i))
        if (p->PartsType() == type)
            out.push_back(static_cast<const T*>(p.get()));
    return out;
}

std::vector<const TStringParts*> Texts(const TCadDrawing& v, std::string_view layer) {
    return PartsOf<TStringParts>(v, layer, ptText);
}

std::vector<const TLineParts*> Lines(const TCadDrawing& v, std::string_view layer) {
    return PartsOf<TLineParts>(v, layer, ptLine);
}

std::vector<std::string> LayerNames(const TCadDrawing& v) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < v.LayerCount(); ++i)
        out.push_back(v.LayerName(i));
    return out;
}

// The export's scale 1/x gives 1000 / x millimetres per metre: a tiny x makes it infinite,
// or so large that the site's coordinates on paper leave the doubles. Such a scale is refused
// with the scale's message, and nothing is left drawn.
TEST(PlanVector, AScaleThatPutsTheSiteBeyondTheDoublesIsRefused) {
    TInputData doc;
    doc.SetMeshSpan(20);
    for (std::int32_t x = 1; x <= 3; ++x)
        for (std::int32_t y = 1; y <= 2; ++y)
            AddPoint(doc, x, y);
    const double scales[] = {0, -2, std::numeric_limits<double>::quiet_NaN(), INFINITY, 1000 / 1e-305, 1e307};
    for (double scale : scales) {
        for (std::int32_t pattern : {0, 9}) {
            TCadDrawing d;
            try {
                DrawCadPlan(doc, d, pattern, scale, -1, false);
                ADD_FAILURE() << "drawn at " << scale << ", pattern " << pattern;
            } catch (const EDxfScaleError& e) {
                EXPECT_STREQ(e.what(), "作図スケールを正しく入力してください。");
            }
            EXPECT_EQ(d.PartsCount(), 0u) << scale;
        }
    }
    // A large but drawable scale still draws, with every coordinate finite.
    TCadDrawing d;
    DrawCadPlan(doc, d, 0, 1000 / 1e-300, -1, false);
    EXPECT_GT(d.PartsCount(), 0u);
    EXPECT_TRUE(std::isfinite(d.ExtMax.x) && std::isfinite(d.ExtMax.y));
}

TEST(PlanVector, EveryPlanHasTheStandardLayersAndTheGridAtTheChosenScale) {
    TInputData doc;
    doc.SetMeshSpan(20);
    for (std::int32_t x = 1; x <= 3; ++x)
        for (std::int32_t y = 1; y <= 2; ++y)
            AddPoint(doc, x, y);
    TCadDrawing d;
    // 1/500: 2 mm of paper per metre.
    DrawCadPlan(doc, d, 0, 1000.0 / 500, -1, false);

    const std::vector<std::string> layers = {
        "0",          "メッシュ", "ブロック", "番号", "メッシュ文字", "ブロック文字",
        "その他文字", "切土重心", "盛土重心", "情報"};
    EXPECT_EQ(LayerNames(d), layers);
    const std::int32_t pens[] = {7, 9, 8, 8, 3, 3, 7, 4, 6, 5};
    for (std::int32_t i = 0; i < d.LayerCount(); ++i)
        EXPECT_EQ(d.LayerPenNum(i), pens[i]) << layers[std::size_t(i)];

    // A 20 m mesh is 40 mm on paper: neighbouring vertical grid lines 40 mm apart.
    std::vector<double> xs;
    for (const TLineParts* l : Lines(d, "メッシュ"))
        if (l->FrPos.x == l->ToPos.x)
            xs.push_back(l->FrPos.x);
    ASSERT_GE(xs.size(), 2u);
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_DOUBLE_EQ(xs[i] - xs[i - 1], 40);
    // Axis numbers are 25 % of a mesh high: 10 mm.
    const auto numbers = Texts(d, "番号");
    ASSERT_FALSE(numbers.empty());
    for (const TStringParts* t : numbers)
        EXPECT_DOUBLE_EQ(t->Height, 10);
    // The grid starts at the paper origin and fills the paper size.
    EXPECT_DOUBLE_EQ(*std::min_element(xs.begin(), xs.end()), 0);
    EXPECT_DOUBLE_EQ(*std::max_element(xs.begin(), xs.end()), d.PaperWidth());
    EXPECT_LT(d.ExtMin.x, 0) << "the row numbers left of the grid are in the extents";
}

TEST(PlanVector, AProjectWithoutPointsHasItsGridLinesButNoAxisNumbers) {
    TInputData doc;
    TCadDrawing d;
    DrawCadPlan(doc, d, 0, 2, -1, true);
    EXPECT_EQ(Lines(d, "メッシュ").size(), 2u);
    EXPECT_TRUE(Texts(d, "番号").empty());
    // The impassable areas' layer exists even when there are none.
    EXPECT_EQ(LayerNames(d).back(), "通行不能領域");
    EXPECT_TRUE(d.LayerParts(d.LayerCount() - 1).empty());
}

TEST(PlanVector, ImpassableAreasAreClosedByRepeatingTheirFirstVertex) {
    TInputData doc;
    doc.SetMeshSpan(10);
    AddPoint(doc, 1, 1);
    THaulTestAccess::Areas(doc).push_back({0, {{0, 0}, {20, 0}, {20, 20}}});
    TCadDrawing d;
    DrawCadPlan(doc, d, 0, 1, -1, false);
    EXPECT_EQ(d.FindLayer("通行不能領域"), -1) << "only when asked for";
    DrawCadPlan(doc, d, 0, 1, -1, true);
    const auto areas = PartsOf<TPolyLine>(d, "通行不能領域", ptPolyLine);
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_EQ(areas[0]->PointCount(), 4);
    EXPECT_EQ(areas[0]->Point(3), areas[0]->Point(0));
    EXPECT_FALSE(areas[0]->Closed);
}

// A DXF text stands on its baseline: the first value line sits one line lower than the screen's
// top-anchored one, below-right of its point on paper in every orientation.
TEST(PlanVector, MeshValuesStandBelowRightOfTheirPointInEveryOrientation) {
    for (std::int32_t code = 0; code < 8; ++code) {
        TInputData doc;
        doc.SetMeshSpan(10);
        doc.SetGridDirect(code / 2);
        doc.SetArrowStyle(code % 2);
        doc.SetViewInt(VI_MeshValueSize, 20); // u = 2 m
        doc.SetViewInt(VI_MeshPointSize, 10); // mark radius 0.5 m
        doc.SetViewInt(VI_MeshValueBase, 0);  // below-right on the screen
        doc.SetViewBool(VB_MeshPointPloted, true);
        AddPoint(doc, 4, 4, 10.25, 9);
        TCadDrawing d;
        DrawCadPlan(doc, d, 0, 2, -1, false);
        const auto marks = PartsOf<TCircleParts>(d, "情報", ptCircle);
        const auto values = Texts(d, "情報");
        ASSERT_EQ(marks.size(), 1u) << code;
        ASSERT_FALSE(values.empty()) << code;
        EXPECT_DOUBLE_EQ(marks[0]->Radius, 1) << code;
        // Right-aligned in eight columns: B = (8 − n) × 2 / 2 m; the baseline A = 2 + 0.5 m below.
        const double n = double(values[0]->Text.size());
        EXPECT_NEAR(values[0]->FrPos.x - marks[0]->CenterPos.x, (8 - n) * 2, 1e-9) << "code " << code;
        EXPECT_NEAR(values[0]->FrPos.y - marks[0]->CenterPos.y, -2.5 * 2, 1e-9) << "code " << code;
        EXPECT_DOUBLE_EQ(values[0]->Height, 0.9 * 4) << code;
        // The grid fills the paper from its origin.
        for (const TLineParts* l : Lines(d, "メッシュ"))
            for (const TVDoublePoint& p : {l->FrPos, l->ToPos}) {
                EXPECT_GE(p.x, -1e-9) << code;
                EXPECT_GE(p.y, -1e-9) << code;
                EXPECT_LE(p.x, d.PaperWidth() + 1e-9) << code;
                EXPECT_LE(p.y, d.PaperHeight() + 1e-9) << code;
            }
    }
}

// Points X 1..6, Y 1..3 on 100 m meshes, 3 × 3 blocks, point method.
struct THaulPlan {
    TInputData doc;
    THaulPlan() {
        doc.SetMeshSpan(100);
        for (std::int32_t y = 1; y <= 3; ++y)
            for (std::int32_t x = 1; x <= 6; ++x)
                AddPoint(doc, x, y);
        EXPECT_TRUE(doc.Calcrate());
        doc.SetViewInt(VI_BlockCarryNoSize, 10);
        doc.SetViewInt(VI_BlockCarryValueSize, 20);
    }
    void Haul(std::int32_t cut, std::int32_t fill, double lng, std::int32_t vol) {
        TCarrySoilData h = NewCarrySoilData(fill, cut, {450, 150}, {150, 150});
        h.Lng = lng;
        h.Vol[0] = vol;
        h.LineList = {{150, 150}, {450, 150}};
        THaulTestAccess::Hauls(doc).push_back(h);
        doc.SetPhase(4, true);
        doc.SetPhase(6, true);
    }
    std::unique_ptr<TCadDrawing> Export(std::int32_t pattern, std::int32_t lengthFlg) {
        auto d = std::make_unique<TCadDrawing>();
        DrawCadPlan(doc, *d, pattern, 1, lengthFlg, false);
        return d;
    }
};

TEST(PlanVector, ThePlanByDistanceClassHasALayerPerClassAndLeavesOutClassesSwitchedOff) {
    THaulPlan site;
    site.doc.LengthGroupAllSet({{60, "ダンプ", 1}, {250, "ダンプ", 2}, {9999, "遠距離", 3}});
    site.Haul(1, 2, 100, 5); // class 1
    site.Haul(1, 2, 50, 7);  // class 0
    site.Haul(1, 2, 500, 9); // class 2

    const auto allDrawing = site.Export(8, 0b111);
    const TCadDrawing& all = *allDrawing;
    const std::vector<std::string> names = LayerNames(all);
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 10, names.end()),
              (std::vector<std::string>{"ダンプ", "ダンプ-1", "遠距離"}));
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(all.LayerPenNum(10 + i), 10 + i);
    EXPECT_EQ(PartsOf<TPolyLine>(all, "ダンプ", ptPolyLine).size(), 1u);
    EXPECT_EQ(PartsOf<TPolyLine>(all, "ダンプ-1", ptPolyLine).size(), 1u);

    // Class 1 switched off: its haul is not written and takes no label line at block 1, so
    // the class-0 haul's label moves up to the first line there.
    const auto someDrawing = site.Export(8, 0b101);
    const TCadDrawing& some = *someDrawing;
    EXPECT_TRUE(PartsOf<TPolyLine>(some, "ダンプ-1", ptPolyLine).empty());
    EXPECT_TRUE(Texts(some, "ダンプ-1").empty());
    const auto first = Texts(all, "ダンプ-1"); // the class-1 haul's labels when all are on
    const auto moved = Texts(some, "ダンプ");  // the class-0 haul's labels with class 1 off
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(SjisToUtf8(moved[0]->Text), "搬出先 No.2 L= 50.000m V=7");
    EXPECT_EQ(moved[0]->FrPos, first[0]->FrPos);
    EXPECT_EQ(moved[1]->FrPos, first[1]->FrPos);

    // A haul longer than every class has no class to be shown in; without any class at all
    // the plan by class shows every haul on the haul layer.
    site.Haul(1, 2, 20000, 11);
    const auto beyondDrawing = site.Export(8, 0b1111);
    EXPECT_EQ(beyondDrawing->PartsCount(), all.PartsCount());
    site.doc.LengthGroupAllSet({});
    const auto noClassesDrawing = site.Export(8, 0);
    EXPECT_EQ(PartsOf<TPolyLine>(*noClassesDrawing, "運土線", ptPolyLine).size(), 4u);

    // The haul plans of kinds 5 to 7 draw every haul whatever classes are chosen.
    const auto planDrawing = site.Export(7, 0);
    const TCadDrawing& plan = *planDrawing;
    EXPECT_EQ(PartsOf<TPolyLine>(plan, "運土線", ptPolyLine).size(), 4u);
    EXPECT_EQ(plan.LayerPenNum(plan.FindLayer("運土線")), 1);
    // Between blocks only in plans 6 to 8; plan 5 shows the hauls inside blocks.
    EXPECT_TRUE(PartsOf<TPolyLine>(*site.Export(5, -1), "運土線", ptPolyLine).empty());
}

TEST(PlanVector, TheAdjustmentPointIsDrawnOnlyWhenPlacedAndUsed) {
    struct TCase {
        const char* Name;
        double X;
        bool AutoEdit;
        std::size_t Circles;
    };
    const TCase cases[] = {
        {"never placed", kUnsetControlPos, true, 0},
        {"placed, balancing off", -200, false, 0},
        {"placed and used", -200, true, 2},
    };
    for (const TCase& c : cases) {
        THaulPlan site;
        site.doc.SetViewInt(VI_BlockCutMarkNo, 0);
        site.doc.SetViewInt(VI_BlockBankMarkNo, 0);
        site.doc.SetBlockControlPosX(c.X);
        site.doc.SetBlockControlPosY(c.X < 1e90 ? 50 : kUnsetControlPos);
        site.doc.SetBlockAutoEdit(c.AutoEdit);
        const auto dDrawing = site.Export(6, -1);
        const TCadDrawing& d = *dDrawing;
        // The adjustment point's mark: two rings and a cross, west of every block centroid.
        std::size_t circles = 0;
        std::size_t lines = 0;
        for (const char* layer : {"切土重心", "盛土重心"}) {
            for (const TCircleParts* circle : PartsOf<TCircleParts>(d, layer, ptCircle))
                circles += circle->CenterPos.x < 0 ? 1 : 0;
            lines += Lines(d, layer).size();
        }
        EXPECT_EQ(circles, c.Circles) << c.Name;
        EXPECT_EQ(lines, c.Circles) << c.Name;
    }
}

// The legend of the block values goes to a grid position that holds no block and is laid out
// as that block's own values would be, in every orientation.
TEST(PlanVector, TheBlockLegendTakesThePlaceOfTheValuesOfAnEmptyBlock) {
    for (std::int32_t code = 0; code < 8; ++code) {
        THaulPlan site;
        site.doc.SetGridDirect(code / 2);
        site.doc.SetArrowStyle(code % 2);
        site.doc.SetBlockXSize(3);
        site.doc.SetBlockYSize(2);
        ASSERT_TRUE(site.doc.Calcrate());
        site.doc.SetViewBool(VB_BlockNoPloted, false);
        const auto legendDrawing = site.Export(3, -1);
        const TCadDrawing& legend = *legendDrawing;
        const auto names = Texts(legend, "その他文字");
        ASSERT_FALSE(names.empty()) << code;

        // The first candidate number that no block has.
        std::vector<std::int32_t> numbers;
        for (std::int32_t i = 0; i < site.doc.CalcBlocCount(); ++i)
            numbers.push_back(site.doc.GetIndexToBlockData(i).Num);
        const std::int32_t nx = site.doc.BlockCount().X, ny = site.doc.BlockCount().Y;
        std::int32_t free = nx * ny + 1;
        for (std::int32_t n : {1, nx, nx * (ny - 1) + 1, nx * ny})
            if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
                free = n;
                break;
            }
        // A block of that number, where it lies in the block grid, and its value lines.
        TBlockCalcData b;
        b.Num = free;
        b.X = (free - 1) % nx + site.doc.BlockMinNo().X;
        b.Y = (free - 1) / nx + site.doc.BlockMinNo().Y;
        THaulTestAccess::Blocks(site.doc).push_back(b);
        const auto valuesDrawing = site.Export(3, -1);
        const TCadDrawing& values = *valuesDrawing;
        const auto lines = Texts(values, "ブロック文字");
        ASSERT_GE(lines.size(), names.size()) << code;
        // Texts run along paper x: the lines of the block stand at the legend's heights.
        const std::size_t k = names.size();
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_NEAR(names[j]->FrPos.y, lines[lines.size() - k + j]->FrPos.y, 1e-9)
                << "code " << code << " line " << j;
    }
}

// One mistyped point far away must not make the plan draw kilometres of empty grid.
TEST(PlanVector, AFarPointGetsItsOwnGridInsteadOfAGridOverEmptySpace) {
    TInputData doc;
    doc.SetMeshSpan(10);
    for (std::int32_t x = 1; x <= 3; ++x)
        AddPoint(doc, x, 1);
    AddPoint(doc, 1000000, 1000000);
    TCadDrawing d;
    DrawCadPlan(doc, d, 0, 2, -1, false);
    EXPECT_LT(d.PartsCount(), 500u);
    // The far point has grid lines around it and its value where it is.
    bool far = false;
    for (const TLineParts* l : Lines(d, "メッシュ"))
        far = far || l->FrPos.x > 1e7;
    EXPECT_TRUE(far);
    EXPECT_GT(d.ExtMax.x, 1e7);
}

// 切盛図: a layer per class ahead of the standard layers (so that CAD draws the grid over
// the fills), every mesh a solid fill on the layer of its class, neighbours of one class
// along a row one fill, and a legend right of the plan with the breaks in order.
TEST(PlanVector, TheCutFillMapHasALayerPerClassWithItsFills) {
    ASSERT_EQ(kDxfPlanTypeCount, 10);
    EXPECT_EQ(kDxfPlanTypes[9].Name, "切盛図");
    TInputData doc;
    doc.SetMeshSpan(10);
    // A row of points 2 m in cut, 0.5 m in fill and level; a second row all 2 m in cut.
    const double fh[] = {8, 8, 10.5, 10.5, 10};
    for (std::int32_t x = 0; x < 5; ++x) {
        AddPoint(doc, x, 0, 10, fh[x]);
        AddPoint(doc, x, 1, 10, 8);
    }
    TCadDrawing d;
    DrawCadPlan(doc, d, 9, 2, -1, false);

    const TDepthScale scale = TDepthMap(doc).Scale();
    ASSERT_EQ(scale.Step(), 0.5);
    ASSERT_EQ(scale.Classes(), 4);
    const std::vector<std::string> layers = LayerNames(d);
    ASSERT_EQ(layers.size(), 9u + 10u);
    EXPECT_EQ(std::vector<std::string>(layers.begin(), layers.begin() + 9),
              (std::vector<std::string>{"切土 1.5～2.0", "切土 1.0～1.5", "切土 0.5～1.0", "切土 0.0～0.5",
                                        "切盛図 ±0", "盛土 0.0～0.5", "盛土 0.5～1.0", "盛土 1.0～1.5",
                                        "盛土 1.5～2.0"}));
    EXPECT_EQ(layers[9], "0");
    EXPECT_EQ(d.LayerPenNum(4), 9) << "level in light grey";
    for (std::int32_t cls = -4; cls <= 4; ++cls)
        EXPECT_EQ(d.LayerPenNum(cls + 4), DxfDepthPen(scale, cls)) << cls;

    // Without the legend's swatch (the last fill of each class layer): the fills of the plan.
    const auto fills = [&](std::string_view layer) {
        auto parts = PartsOf<TSolidParts>(d, layer, ptSolid);
        EXPECT_FALSE(parts.empty()) << layer << ": the legend's swatch at least";
        if (!parts.empty())
            parts.pop_back();
        return parts;
    };
    const auto cut = fills("切土 1.5～2.0");
    ASSERT_EQ(cut.size(), 2u) << "two meshes of row 0 as one fill, the five of row 1 as another";
    const auto level = fills("切盛図 ±0");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(fills("盛土 0.0～0.5").size(), 1u);
    EXPECT_TRUE(fills("切土 0.0～0.5").empty());
    // The point method's mesh is the square around its point: 10 m, 20 mm at 1/500, the
    // first one's corners round its outline.
    const auto& c = cut[0]->Corners;
    EXPECT_DOUBLE_EQ(std::abs(c[1].x - c[0].x), 40) << "two meshes along the row";
    EXPECT_DOUBLE_EQ(std::abs(c[2].y - c[1].y), 20);
    EXPECT_DOUBLE_EQ(c[3].x, c[0].x);
    EXPECT_DOUBLE_EQ(c[2].x, c[1].x);
    EXPECT_DOUBLE_EQ(std::abs(level[0]->Corners[1].x - level[0]->Corners[0].x), 20);

    // The grid is drawn solid, with no block lines.
    for (const TLineParts* l : Lines(d, "メッシュ"))
        EXPECT_EQ(l->Pen.Style, TPenStyle::Solid);
    EXPECT_TRUE(Lines(d, "ブロック").empty());

    std::vector<std::string> legend;
    double x = 0;
    for (const TStringParts* t : Texts(d, "その他文字")) {
        legend.push_back(SjisToUtf8(t->Text));
        x = t->FrPos.x;
        EXPECT_GT(x, d.PaperWidth()) << "right of the plan";
    }
    std::vector<std::string> expected = {"切盛図 (m)"};
    for (const std::string& label : DepthLegend(scale).Labels)
        expected.push_back(label);
    expected.push_back("盛土");
    expected.push_back("切土");
    EXPECT_EQ(legend, expected);
}

TEST(PlanVector, AWholePlanIsReadableAsDxf) {
    THaulPlan site;
    site.Haul(1, 2, 100, 5);
    const auto d = site.Export(8, -1);
    std::string file;
    WriteDxf(*d, [&](std::span<const std::uint8_t> c) { file.append(c.begin(), c.end()); });
    EXPECT_TRUE(file.ends_with("  0\r\nEOF\r\n"));
    EXPECT_NE(file.find(Utf8ToSjis("ブルドーザ")), std::string::npos);
}

// The sample's haul plans at the scales an engineer prints them: every haul has its head at the
// fill end and every label is written, none over another (the boxes as CAD sets the text:
// a half-width column 0.6 of the height wide).
TEST(PlanVector, SampleHaulLabelsAreAllKeptAndPairwiseApartWithAHeadOnEveryLine) {
    TInputData doc;
    LoadSampleWithHauls(doc);
    ASSERT_TRUE(doc.GetPhase(6));
    std::size_t inside = 0;
    std::size_t between = 0;
    for (const TCarrySoilData& h : THaulTestAccess::Hauls(doc))
        ++(h.CNo == h.BNo ? inside : between);
    const struct {
        std::int32_t Pattern;
        double Scale;
    } cases[] = {{7, 1000.0 / 500}, {7, 1000.0 / 1000}, {8, 1000.0 / 500}, {6, 1000.0 / 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.Pattern << " scale " << c.Scale);
        TCadDrawing d;
        DrawCadPlan(doc, d, c.Pattern, c.Scale, -1, false);
        struct TBox {
            std::string Text;
            double X0, Y0, X1, Y1;
        };
        std::vector<TBox> boxes;
        std::size_t lines = 0;
        for (std::int32_t layer = 0; layer < d.LayerCount(); ++layer) {
            const std::string name = d.LayerName(layer);
            std::vector<const TSolidParts*> heads;
            for (const auto& p : d.LayerParts(layer)) {
                if (p->PartsType() == ptSolid)
                    heads.push_back(static_cast<const TSolidParts*>(p.get()));
            }
            for (const auto& p : d.LayerParts(layer)) {
                if (p->PartsType() == ptText) {
                    const auto* t = static_cast<const TStringParts*>(p.get());
                    const std::string text = SjisToUtf8(t->Text);
                    if (text.find(" L=") == std::string::npos)
                        continue;
                    const double w = TextColumns(text) * t->Height * 0.6;
                    boxes.push_back({text, t->FrPos.x, t->FrPos.y, t->FrPos.x + w, t->FrPos.y + t->Height});
                } else if (p->PartsType() == ptPolyLine) {
                    const auto& pts = static_cast<const TPolyLine*>(p.get())->Points();
                    ++lines;
                    ASSERT_GE(pts.size(), 2u);
                    const bool headed = std::any_of(heads.begin(), heads.end(), [&](const TSolidParts* s) {
                        return std::abs(s->Corners[0].x - pts.back().x) < 1e-9 &&
                               std::abs(s->Corners[0].y - pts.back().y) < 1e-9;
                    });
                    const bool point = pts.front().x == pts.back().x && pts.front().y == pts.back().y;
                    EXPECT_TRUE(headed || point) << "a head at the fill end on layer " << name;
                }
            }
        }
        const std::size_t hauls = c.Pattern == 6 ? between : inside + between;
        EXPECT_EQ(lines, hauls);
        EXPECT_EQ(boxes.size(), (c.Pattern == 6 ? 0 : inside) + 2 * between) << "every label kept";
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t k = 0; k < i; ++k) {
                const TBox& a = boxes[i];
                const TBox& b = boxes[k];
                const bool overlap =
                    a.X0 < b.X1 - 1e-9 && b.X0 < a.X1 - 1e-9 && a.Y0 < b.Y1 - 1e-9 && b.Y0 < a.Y1 - 1e-9;
                EXPECT_FALSE(overlap) << a.Text << " / " << b.Text;
            }
    }
}

// The export writes each part as it is drawn and puts the layers in order at the end: the
// file is byte for byte the one the whole drawing would make, for every plan type, with the
// layers created on the way (distance classes, the haul layer, the impassable areas).
TEST(PlanVector, TheFileWrittenWhileDrawingIsTheFileOfTheWholeDrawing) {
    THaulPlan site;
    site.doc.LengthGroupAllSet({{60, "ダンプ", 1}, {250, "ブルドーザ", 2}});
    site.Haul(1, 2, 100, 5);
    site.Haul(2, 2, 50, 7);
    site.Haul(1, 2, 500, 9);
    TTempFolder folder;
    const std::string path = (folder.Path() / "plan.dxf").string();
    for (std::int32_t pattern = 0; pattern < kDxfPlanTypeCount; ++pattern) {
        for (bool areas : {false, true}) {
            TCadDrawing whole;
            whole.SetPaperSize(pptA1);
            whole.LineScale = 0.3;
            DrawCadPlan(site.doc, whole, pattern, 2, 0b11, areas);
            std::string expected;
            WriteDxf(whole, [&](std::span<const std::uint8_t> c) { expected.append(c.begin(), c.end()); });

            const TDxfPlanCounts counts = SaveDxfPlan(site.doc, path, pattern, 2, 0b11, areas);
            const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << pattern << " " << areas;
            EXPECT_EQ(counts.Layers, whole.LayerCount());
            EXPECT_EQ(counts.Parts, whole.PartsCount());
        }
    }
}

// A scale too small to draw is refused before a file is chosen, and a file already there
// stays as it was when the export is refused.
TEST(PlanVector, ARefusedExportLeavesTheFileThere) {
    THaulPlan site;
    TTempFolder folder;
    const std::string path = (folder.Path() / "plan.dxf").string();
    SaveDxfPlan(site.doc, path, 0, 2, -1, false);
    const std::vector<std::uint8_t> before = ReadFileBytes(path);
    EXPECT_THROW(CheckDxfPlan(site.doc, 0, 1000 / 1e-305, -1, false), EDxfScaleError);
    EXPECT_THROW(SaveDxfPlan(site.doc, path, 0, 1000 / 1e-305, -1, false), EDxfScaleError);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_NO_THROW(CheckDxfPlan(site.doc, 0, 2, -1, false));
}

} // namespace
} // namespace kavelto
