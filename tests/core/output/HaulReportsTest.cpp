/*
 * Tests for the haul reports. AddInBlockHaulReport, AddOutBlockHaulReport and
 * AddDistanceClassReport each append tables and other items to a TListDocument, built from the
 * document's blocks, manual edits, hauls and leftover cut and fill data. MakeHaulSite builds the
 * shared fixture described in its comment. Haul builds a single haul whose per-layer volumes are
 * summed into Vol[0]. The tests read each table's texts, alignments, merged ranges and column
 * widths, where widths come from the available width, capped and scaled for wide columns.
 * HaulClasses maps each haul's length to a distance class index.
 */
#include "core/output/HaulReports.h"

#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::ColWidths;
using test::ItemKinds;
using test::RowTexts;
using test::TablesOf;
using testing::ElementsAre;

TCarrySoilData Haul(std::int32_t cno, std::int32_t bno, std::vector<std::int32_t> layers, double lng,
                    std::vector<TDoublePoint> route = {}) {
    TCarrySoilData h = NewCarrySoilData(bno, cno, {30, 40}, {10, 20});
    // Layer k goes into Vol[k + 1] and is added to Vol[0]. For example, {60, 40} gives Vol[1] =
    // 60, Vol[2] = 40 and a total of 100.
    for (std::size_t k = 0; k < layers.size(); ++k) {
        h.Vol[k + 1] = layers[k];
        h.Vol[0] += layers[k];
    }
    h.Lng = lng;
    // The default route is the straight line from (10,20) to (30,40), so only a route given
    // explicitly can have bend points.
    h.LineList = route.empty() ? std::vector<TDoublePoint>{{10, 20}, {30, 40}} : route;
    return h;
}

// Two soil layers, the default distance classes (60, 250, 1,200, 9,999 m) and a haul plan of
//   block 3 inside itself    100 m³ (60 + 40) over  12.3456 m
//   block 3 → block 5        250 m³ (200 + 50) over 60 m, exactly the first class's limit
//   調整点 → block 5           10 m³ (10 + 0)  over 300.5 m round two corners
// with block 3 (cut 300, 100 + 200) cut down by a manual correction of -500 m³.
void MakeHaulSite(TInputData& doc) {
    doc.SetLayer(2);
    doc.SetLayerName(1, "砂質土");
    doc.SetLayerName(2, "軟岩Ⅰ");
    for (int p = 0; p <= 6; ++p)
        doc.SetPhase(p, true);
    // Block 3 has a fill of 20 and a cut of 100 + 200 = 300. Block 5 has a fill of 400 and no cut.
    THaulTestAccess::Blocks(doc).push_back(MakeBlock(3, 20, {100, 200}));
    THaulTestAccess::Blocks(doc).push_back(MakeBlock(5, 400, {}));
    doc.SetBlockManualEdit(true);
    // The edit adjusts block 3 by +10 fill and −500 cut, as the adjustment table shows.
    THaulTestAccess::Edits(doc).push_back({3, 10, -500});
    auto& hauls = THaulTestAccess::Hauls(doc);
    hauls.push_back(Haul(3, 3, {60, 40}, 12.3456));
    hauls.push_back(Haul(3, 5, {200, 50}, 60.0));
    hauls.push_back(Haul(-1, 5, {10, 0}, 300.5, {{10, 20}, {15, 25.5}, {20.25, 30}, {30, 40}}));
    TCarryCutData cut;
    cut.Num = 3;
    // CV[0] is the total, 200, followed by the layer parts 150 and 50.
    cut.CV = {200, 150, 50, 0, 0, 0};
    cut.Cx = 1.5;
    cut.Cy = 2.25;
    THaulTestAccess::Cuts(doc).push_back(cut);
    // Num −1 is the adjustment point, which the tables label 調整.
    cut.Num = -1;
    cut.CV = {10, 10, 0, 0, 0, 0};
    THaulTestAccess::Cuts(doc).push_back(cut);
    THaulTestAccess::Fills(doc).push_back({5, 260, 7, 8});
}

TEST(InBlockHaulReport, AdjustmentsHaulsAndTheBlocksLeft) {
    TInputData doc;
    MakeHaulSite(doc);
    TListDocument list;
    AddInBlockHaulReport(list, doc);
    EXPECT_EQ(ItemKinds(list), "TSTSTST");
    const auto tables = TablesOf(list);

    const TReportTable& edits = *tables[0];
    EXPECT_EQ(edits.Title, "ブロック土量調整");
    // The merged headings leave blank cells where they span more than one column.
    EXPECT_THAT(RowTexts(edits, 0), ElementsAre("Block\r\nNo.", "調　整　前", "", "調　整　量", "",
                                                "調　　整　　後", "", "", ""));
    EXPECT_THAT(RowTexts(edits, 1),
                ElementsAre("", "盛土", "切土", "盛土", "切土", "盛土", "切土", "砂質土", "軟岩Ⅰ"));
    // More cut taken than the block has: nothing left, nothing to split.
    EXPECT_THAT(RowTexts(edits, 2), ElementsAre("3", "20", "300", "10", "-500", "30", "0", "0", "0"));
    // w = min(1800 div 8, 200).
    EXPECT_THAT(ColWidths(edits), ElementsAre(100, 200, 200, 200, 200, 200, 200, 200, 200));

    const TReportTable& inside = *tables[1];
    EXPECT_EQ(inside.Title, "ブロック内搬土計算書");
    ASSERT_EQ(inside.RowCount(), 5);
    EXPECT_THAT(RowTexts(inside, 0),
                ElementsAre("Block\r\nNo.", "切土重心", "", "盛土重心", "", "距離\r\nＬ(m)",
                            "土量\r\nＶ(m%u3%b)", "仕事量\r\nＬ×Ｖ", "土量内訳", ""));
    // 12.3456 prints as 12.346. The work is 100 × 12.3456 = 1234.56, printed as 1,235.
    EXPECT_THAT(RowTexts(inside, 2), ElementsAre("3", "10.000", "20.000", "30.000", "40.000", "12.346", "100",
                                                 "1,235", "60", "40"));
    EXPECT_THAT(RowTexts(inside, 3), ElementsAre("計", "", "", "", "", "", "100", "1,235", "60", "40"));
    // The average is total work over total volume: 1234.56 / 100 = 12.346.
    EXPECT_EQ(inside.Cell(0, 4).Text, "平均搬土距離 Ｌ%dAVG%b ＝ 12.346 (ｍ)");
    // The average sentence spans columns 0 to 9 of row 4.
    EXPECT_EQ(inside.MergeOf(0, 4), (TCellRange{0, 4, 9, 4}));
    // w = min(1800 div 9, 200) = 200, the work column 1.5 w.
    EXPECT_EQ(inside.ColWidth(7), 300);

    const TReportTable& cuts = *tables[2];
    EXPECT_EQ(cuts.Title, "");
    EXPECT_EQ(cuts.Subtitle, "ブロック内搬土計算後、切土ブロック");
    // The leftover cut of 200 splits into layers as 150 + 50, and its centroid prints with three
    // decimals.
    EXPECT_THAT(RowTexts(cuts, 2), ElementsAre("3", "200", "1.500", "2.250", "150", "50"));
    EXPECT_THAT(RowTexts(cuts, 3), ElementsAre("調整", "10", "1.500", "2.250", "10", "0"));
    EXPECT_EQ(cuts.Cell(0, 2).Align, TReportAlign::Right);
    EXPECT_EQ(cuts.Cell(0, 3).Align, TReportAlign::Center);
    // The totals are 200 + 10 = 210, with layers 150 + 10 = 160 and 50 + 0 = 50.
    EXPECT_THAT(RowTexts(cuts, 4), ElementsAre("計", "210", "", "", "160", "50"));
    // w = min(1800 div 5, 200); the cut column 1.2 w.
    EXPECT_THAT(ColWidths(cuts), ElementsAre(100, 240, 200, 200, 200, 200));

    const TReportTable& fills = *tables[3];
    EXPECT_EQ(fills.Subtitle, "ブロック内搬土計算後、盛土ブロック");
    EXPECT_THAT(RowTexts(fills, 2), ElementsAre("5", "260", "7.000", "8.000"));
    EXPECT_THAT(RowTexts(fills, 3), ElementsAre("計", "260", "", ""));
}

TEST(InBlockHaulReport, WithoutManualAdjustmentItStartsWithTheHauls) {
    TInputData doc;
    MakeHaulSite(doc);
    // Without manual editing, the adjustment table and the item before it are not produced.
    doc.SetBlockManualEdit(false);
    TListDocument list;
    AddInBlockHaulReport(list, doc);
    EXPECT_EQ(ItemKinds(list), "TSTST");
    EXPECT_EQ(TablesOf(list)[0]->Title, "ブロック内搬土計算書");
}

TEST(InBlockHaulReport, NothingHauledHasNoAverage) {
    TInputData doc;
    doc.SetLayer(1);
    TListDocument list;
    AddInBlockHaulReport(list, doc);
    const auto tables = TablesOf(list);
    const TReportTable& inside = *tables[0];
    ASSERT_EQ(inside.RowCount(), 4);
    // With no hauls, the total volume prints as 0, and the average is a dash because there is
    // nothing to divide by.
    EXPECT_EQ(inside.Cell(6, 2).Text, "0");
    EXPECT_EQ(inside.Cell(0, 3).Text, "平均搬土距離 Ｌ%dAVG%b ＝ ──");
}

TEST(OutBlockHaulReport, HaulsBetweenBlocksAndTheirBendPoints) {
    TInputData doc;
    MakeHaulSite(doc);
    TListDocument list;
    AddOutBlockHaulReport(list, doc);
    EXPECT_EQ(ItemKinds(list), "TST");
    const auto tables = TablesOf(list);

    const TReportTable& t = *tables[0];
    EXPECT_EQ(t.Title, "ブロック外搬土計算書");
    // The three header rows stay fixed.
    EXPECT_EQ(t.FixedRow, 3);
    ASSERT_EQ(t.RowCount(), 7);
    EXPECT_THAT(RowTexts(t, 0), ElementsAre("切　　土", "", "", "盛　　土", "", "", "距離\r\nＬ(m)",
                                            "土量\r\nＶ(m%u3%b)", "仕事量\r\nＬ×Ｖ", "土量内訳", ""));
    EXPECT_THAT(RowTexts(t, 1), ElementsAre("Block\r\nNo.", "重　心", "", "Block\r\nNo.", "重　心", "", "",
                                            "", "", "砂質土", "軟岩Ⅰ"));
    EXPECT_THAT(RowTexts(t, 2), ElementsAre("", "Ｘ", "Ｙ", "", "Ｘ", "Ｙ", "", "", "", "", ""));
    // Only the haul from block 3 to block 5 goes between blocks: 250 × 60 = 15,000. The haul
    // within block 3 is left out.
    EXPECT_THAT(RowTexts(t, 3), ElementsAre("3", "10.000", "20.000", "5", "30.000", "40.000", "60.000", "250",
                                            "15,000", "200", "50"));
    // A haul from the adjustment point: its cut label reads 調整, centred.
    EXPECT_EQ(t.Cell(0, 4).Text, "調整");
    EXPECT_EQ(t.Cell(0, 4).Align, TReportAlign::Center);
    EXPECT_EQ(t.Cell(3, 4).Align, TReportAlign::Right);
    // The totals are 250 + 10 = 260 m³ and 15,000 + 10 × 300.5 = 18,005, with layers 200 + 10 and
    // 50 + 0.
    EXPECT_THAT(RowTexts(t, 5), ElementsAre("計", "", "", "", "", "", "", "260", "18,005", "210", "50"));
    // (15,000 + 3,005) / 260
    EXPECT_EQ(t.Cell(0, 6).Text, "平均搬土距離 Ｌ%dAVG%b ＝ 69.250 (ｍ)");
    // w = min(1700 div 9, 200) = 188; the block columns 100, the work 1.5 w.
    EXPECT_THAT(ColWidths(t), ElementsAre(100, 188, 188, 100, 188, 188, 188, 188, 282, 188, 188));
    // The first layer heading spans header rows 1 and 2 in column 9.
    EXPECT_EQ(t.MergeOf(9, 2), (TCellRange{9, 1, 9, 2}));

    const TReportTable& points = *tables[1];
    EXPECT_EQ(points.Subtitle, "切盛区間構成点一覧表");
    // Only the adjustment haul bends, so the table has three header rows and one data row.
    ASSERT_EQ(points.RowCount(), 4);
    EXPECT_THAT(ColWidths(points), ElementsAre(110, 150, 150, 110, 150, 150, 150, 900));
    EXPECT_THAT(RowTexts(points, 0), ElementsAre("切　　土", "", "", "盛　　土", "", "", "距離\r\nＬ(ｍ)",
                                                 "構　成　点 （Ｘ,Ｙ）"));
    // Only the inner points are listed, joined by " - ". The route's endpoints already appear in
    // the centroid columns.
    EXPECT_THAT(RowTexts(points, 3), ElementsAre("調整", "10.000", "20.000", "5", "30.000", "40.000",
                                                 "300.500", "(15.000,25.500) - (20.250,30.000)"));
    EXPECT_EQ(points.Cell(7, 3).Align, TReportAlign::Left);
}

TEST(OutBlockHaulReport, StraightRoutesNeedNoPointTable) {
    TInputData doc;
    MakeHaulSite(doc);
    // With this route straight, no haul has bend points, so the point table and the item before it
    // disappear.
    THaulTestAccess::Hauls(doc)[2].LineList = {{10, 20}, {30, 40}};
    TListDocument list;
    AddOutBlockHaulReport(list, doc);
    EXPECT_EQ(ItemKinds(list), "T");
}

TEST(DistanceClassReport, TablesOfTheClassesWithHauls) {
    TInputData doc;
    MakeHaulSite(doc);
    TListDocument list;
    AddDistanceClassReport(list, doc);
    // Classes 0 (60 m, two hauls) and 2 (1,200 m, one); class 1 holds none.
    EXPECT_EQ(ItemKinds(list), "TSTS");
    const auto tables = TablesOf(list);

    const TReportTable& first = *tables[0];
    EXPECT_EQ(first.Title, "距離別集計表");
    EXPECT_EQ(first.Subtitle, "ブルドーザ : 距離区分 [0.000＜Ｌ≦60.000] (ｍ)");
    EXPECT_THAT(RowTexts(first, 0),
                ElementsAre("搬 出\r\nBlock\r\nNo.", "搬 入\r\nBlock\r\nNo.", "搬 土\r\n距 離\r\nＬ(ｍ)",
                            "土量 Ｖ(ｍ%u3%b)", "", "層別仕事量 Ｌ×Ｖ", ""));
    EXPECT_THAT(RowTexts(first, 1), ElementsAre("", "", "", "砂質土", "軟岩Ⅰ", "砂質土", "軟岩Ⅰ"));
    // The haul exactly at the limit belongs to this class.
    EXPECT_THAT(RowTexts(first, 2), ElementsAre("3", "3", "12.346", "60", "40", "741", "494"));
    EXPECT_THAT(RowTexts(first, 3), ElementsAre("3", "5", "60.000", "200", "50", "12,000", "3,000"));
    EXPECT_THAT(RowTexts(first, 4), ElementsAre("計", "", "", "260", "90", "12,741", "3,494"));
    // These equal the printed work totals over the layer volumes: 12,741 / 260 = 49.004 and 3,494
    // / 90 = 38.822.
    EXPECT_THAT(RowTexts(first, 5), ElementsAre("平均搬土距離", "", "", "", "", "49.004", "38.822"));
    // 計 spans columns 0 and 1 of the total row.
    EXPECT_EQ(first.MergeOf(1, 4), (TCellRange{0, 4, 1, 4}));
    // w = min(round(1700 / 5.6), 300) = 304 → 300; the work columns 1.3 w.
    EXPECT_THAT(ColWidths(first), ElementsAre(110, 110, 300, 300, 300, 390, 390));

    // An empty class still bounds the next one from below.
    const TReportTable& third = *tables[1];
    // Only the first class table carries the title.
    EXPECT_EQ(third.Title, "");
    EXPECT_EQ(third.Subtitle, "自走式スクレーパ : 距離区分 [250.000＜Ｌ≦1,200.000] (ｍ)");
    // The adjustment haul of 300.5 m falls in the 250 to 1,200 m class. Its work is 10 × 300.5 =
    // 3,005.
    EXPECT_THAT(RowTexts(third, 2), ElementsAre("調整", "5", "300.500", "10", "0", "3,005", "0"));
    // No volume in a layer: no average distance to give.
    EXPECT_EQ(third.Cell(6, 4).Text, "──");
    EXPECT_EQ(third.Cell(6, 4).Align, TReportAlign::Center);
}

TEST(DistanceClassReport, HaulsAssignedToTheMillimetre) {
    TInputData doc;
    for (int p = 0; p <= 6; ++p)
        doc.SetPhase(p, true);
    for (double lng : {60.0004, 60.0006, 250.0, 10000.0})
        THaulTestAccess::Hauls(doc).push_back(Haul(1, 2, {1}, lng));
    // 60.0004 rounds to 60.000 at the millimetre and stays in class 0, while 60.0006 moves to
    // class 1. 250 is class 1's inclusive limit. 10,000 exceeds the last limit of 9,999 and gets
    // −1.
    EXPECT_THAT(HaulClasses(doc), ElementsAre(0, 1, 1, -1));
}

} // namespace
} // namespace kavelto
