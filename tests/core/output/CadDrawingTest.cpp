/*
 * Tests for TCadDrawing. CreateLayer returns an index, which AddParts, LayerName and the layer
 * accessors take; AddParts also takes a layer name, takes ownership of the part and returns a
 * reference to it. Failures are thrown as EKaveltoError with Japanese messages, which ErrorOf
 * turns into strings. The tests also cover the pen palette, what ClearAll keeps and resets, and
 * the extents that AreaAllReset computes from every part.
 */
#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/output/CadDrawing.h"

#include <memory>
#include <string>

namespace kavelto {
namespace {

// Any other exception type passes on to the test framework; a call that throws nothing gives "(no
// error)".
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EKaveltoError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CadDrawing, LayerNamesStayUniqueAsCadProgramsCompareThem) {
    TCadDrawing v;
    struct TCase {
        const char* Asked;
        const char* Given;
    };
    // Worked through: the first "A" is free; the next two get A-1 and A-2; "a" clashes with A
    // regardless of case and takes the next number, 3; "A-1" is taken, so it gets a suffix of its
    // own. The slash becomes "_", and an empty name becomes "_".
    const TCase cases[] = {
        {"A", "A"},
        {"A", "A-1"},
        {"A", "A-2"},
        {"a", "a-3"},     // CAD programs ignore the letter case of layer names
        {"A-1", "A-1-1"}, // a taken "name-n" is extended, not renumbered
        {"ダンプトラック", "ダンプトラック"},
        {"ダンプトラック", "ダンプトラック-1"},
        {"0-60m/10t", "0-60m_10t"}, // characters CAD refuses in a layer name
        {"", "_"},
    };
    for (const TCase& c : cases) {
        // Every layer here is given pen 7 and starts visible.
        const std::int32_t i = v.CreateLayer(c.Asked, 7);
        EXPECT_EQ(v.LayerName(i), c.Given) << c.Asked;
        EXPECT_TRUE(v.LayerVisible(i));
        EXPECT_EQ(v.LayerPenNum(i), 7);
    }
    EXPECT_EQ(v.LayerCount(), std::int32_t(std::size(cases)));
}

TEST(CadDrawing, PartsGoOnlyToLayersThatExist) {
    TCadDrawing v;
    const std::int32_t a = v.CreateLayer("A", 3);
    // The reference has the part's own type, and the part learns its layer index.
    TLineParts& line = v.AddParts(a, std::make_unique<TLineParts>());
    EXPECT_EQ(line.LayerNum(), a);
    TPointParts& point = v.AddParts("A", std::make_unique<TPointParts>());
    ASSERT_EQ(v.LayerParts(a).size(), 2u);
    // The part stays at the address returned, now owned by the layer's list.
    EXPECT_EQ(&point, v.LayerParts(a)[1].get());

    const std::string noLayer = "存在しないレイヤーに図形を作成しようとしています。";
    // Only layer 0 exists, so 1 and −1 are out of range, and "B" names no layer.
    EXPECT_EQ(ErrorOf([&] { v.AddParts(1, std::make_unique<TLineParts>()); }), noLayer);
    EXPECT_EQ(ErrorOf([&] { v.AddParts(-1, std::make_unique<TLineParts>()); }), noLayer);
    EXPECT_EQ(ErrorOf([&] { v.AddParts("B", std::make_unique<TLineParts>()); }), noLayer);
    EXPECT_EQ(ErrorOf([&] { (void)v.LayerVisible(1); }), "その番号のレイヤーは存在しません");
    // The failed calls left no part behind.
    EXPECT_EQ(v.PartsCount(), 2u);
}

TEST(CadDrawing, PaletteFollowsTheDxfColourNumbers) {
    TCadDrawing v;
    struct TCase {
        std::int32_t Pen;
        TColor Colour; // 0x00BBGGRR
    };
    // Colours are 0x00BBGGRR, so red is the low byte. For pen 20, green is 255 · 15 / 60 = 63.75,
    // which rounds to 0x40.
    const TCase cases[] = {
        {0, 0xFFFFFF},   {1, 0x0000FF},   {2, 0x00FFFF}, {3, 0x00FF00},  {5, 0xFF0000},
        {7, 0x000000},   {8, 0x808080},   {9, 0xC0C0C0}, {10, 0x0000FF}, // hue 0°, value 255, full saturation
        {11, 0x7F7FFF},                                                  // … half saturation
        {12, 0x0000A5},                                                  // value 165
        {20, 0x0040FF},                                                  // hue 15°: green 63.75 rounds to 64
        {250, 0x000000}, {255, 0xC8C8C8},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(v.PenColor(c.Pen), c.Colour) << "pen " << c.Pen;
    // Pen 256 has no colour of its own, so PenColor refuses it.
    EXPECT_EQ(ErrorOf([&] { (void)v.PenColor(256); }), "指定された番号に色情報は設定されていません。");

    // Giving a part a pen number takes its screen colour from the palette.
    TCircleParts c;
    c.SetPenNum(5);
    EXPECT_EQ(c.Pen.Color, 0xFF0000u);
    // Pen 256 keeps the colour the part already had but stores the number.
    c.SetPenNum(256); // by layer: no colour of its own
    EXPECT_EQ(c.Pen.Color, 0xFF0000u);
    EXPECT_EQ(c.PenNum(), 256);
}

TEST(CadDrawing, ClearAllKeepsScalePaperAndPalette) {
    TCadDrawing v;
    v.BaseScale = 2;
    v.SetPaperSize(pptA3);
    // A3 makes the limits 420 by 297.
    EXPECT_EQ(v.LimMax, (TVDoublePoint{420, 297, 0, 0}));
    v.AddParts(v.CreateLayer("A", 3), std::make_unique<TLineParts>());
    v.BasePos = {1, 2, 3};
    v.ExtMin = {4, 5, 6};
    v.ClearAll();
    EXPECT_EQ(v.LayerCount(), 0);
    EXPECT_EQ(v.BasePos, TVDoublePoint{});
    EXPECT_EQ(v.ExtMin, TVDoublePoint{});
    EXPECT_EQ(v.LimMax, TVDoublePoint{});
    EXPECT_EQ(v.BaseScale, 2);
    EXPECT_EQ(v.PaperSize(), pptA3);
    // The palette still answers after the clear.
    EXPECT_EQ(v.PenColor(1), 0x0000FFu);
}

// The extents written into the file's header: every part's box, curves by their real extent.
TEST(CadDrawing, ExtentsCoverEveryPartIncludingArcsBulgesAndTexts) {
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TBaseParts>()> Make;
        TVDoublePoint Min;
        TVDoublePoint Max;
    };
    // Worked numbers: the 270°→90° arc passes 0°, so x reaches 1, while both ends lie at x = 0.
    // The text box is 2 characters × 0.65 × 10 = 13 wide, 0.42 × 10 = 4.2 below the base point and
    // 0.86 × 10 = 8.6 above it. With HorPoz 2 the box is placed from ToPos, not FrPos.
    const TCase cases[] = {
        {"line",
         [] {
             auto p = std::make_unique<TLineParts>();
             p->FrPos = {3, -1, 0};
             p->ToPos = {-2, 4, 0};
             return p;
         },
         {-2, -1},
         {3, 4}},
        {"quarter arc from 0° to 90° (counter-clockwise)",
         [] {
             auto p = std::make_unique<TArcParts>();
             p->CenterPos = {10, 10, 0};
             p->Radius = 2;
             p->SpArc = 0;
             p->EpArc = 90;
             return p;
         },
         {10, 10},
         {12, 12}},
        {"arc from 270° over 0° to 90°",
         [] {
             auto p = std::make_unique<TArcParts>();
             p->Radius = 1;
             p->SpArc = 270;
             p->EpArc = 90;
             return p;
         },
         {0, -1},
         {1, 1}},
        {"half circle bulging below the chord",
         [] {
             auto p = std::make_unique<TPolyLine>();
             p->Add({0, 0, 0, 1}); // counter-clockwise from (0, 0) to (2, 0): through (1, -1)
             p->Add({2, 0, 0, 0});
             return p;
         },
         {0, -1},
         {2, 0}},
        {"closing segment of a closed polyline bulges too",
         [] {
             auto p = std::make_unique<TPolyLine>();
             p->Add({0, 0, 0, 0});
             p->Add({2, 0, 0, 1}); // back to (0, 0) counter-clockwise: through (1, 1)
             p->Closed = true;
             return p;
         },
         {0, 0},
         {2, 1}},
        {"text of two characters, height 10",
         [] {
             auto p = std::make_unique<TStringParts>();
             p->FrPos = {100, 50, 0};
             p->Height = 10;
             p->Text = "12";
             return p;
         },
         {100, 50 - 4.2},
         {100 + 13, 50 + 8.6}},
        {"right-aligned text ends at its second point",
         [] {
             auto p = std::make_unique<TStringParts>();
             p->ToPos = {100, 50, 0};
             p->Height = 10;
             p->Text = "12";
             p->HorPoz = 2;
             return p;
         },
         {100 - 13, 50 - 4.2},
         {100, 50 + 8.6}},
    };
    for (const TCase& c : cases) {
        TCadDrawing v;
        v.AddParts(v.CreateLayer("0", 7), c.Make());
        // The extents are recomputed from the parts only when this is called.
        v.AreaAllReset();
        EXPECT_NEAR(v.ExtMin.x, c.Min.x, 1e-9) << c.Name;
        EXPECT_NEAR(v.ExtMin.y, c.Min.y, 1e-9) << c.Name;
        EXPECT_NEAR(v.ExtMax.x, c.Max.x, 1e-9) << c.Name;
        EXPECT_NEAR(v.ExtMax.y, c.Max.y, 1e-9) << c.Name;
    }

    TCadDrawing empty;
    empty.AreaAllReset();
    // With no parts the extents keep their starting values, a minimum of 1e99 and a maximum of
    // −1e99, which any part would narrow.
    EXPECT_EQ(empty.ExtMin.x, 1e99);
    EXPECT_EQ(empty.ExtMax.y, -1e99);
}

} // namespace
} // namespace kavelto
