/*
 * Checks the printed volume reports: the summary, per-mesh and per-block tables that the
 * AddXxxReport functions append to a list document. Each test builds the hand-worked site, adds
 * one report and reads back its single table: texts, column widths, merges, row heights and ruled
 * lines. Cells are addressed as (column, row). VRule takes a column boundary from 0 to ColCount,
 * and HRule takes a row boundary from 0 to RowCount. The mesh and block lists are lazy tables, and
 * the last test checks that every slice of rows equals the whole table.
 */
#include "core/output/VolumeReports.h"

#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportStyle.h"
#include "core/output/ReportTestSupport.h"
#include "core/output/ResultSite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::ColWidths;
using test::MakeResultSite;
using test::RowTexts;
using test::TablesOf;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Returns a copy, which TablesOf has already made whole. The const references bound to the result
// keep that temporary alive. If no table exists, at(0) throws after the expectation has recorded
// the failure.
TReportTable OnlyTable(const TListDocument& list) {
    const auto tables = TablesOf(list);
    EXPECT_EQ(tables.size(), 1u);
    return *tables.at(0);
}

TEST(VolumeSummaryReport, RowsLabelsAndRatesOfACutCorrection) {
    TInputData doc;
    MakeResultSite(doc);
    TListDocument list;
    AddVolumeSummaryReport(list, doc);
    const TReportTable& t = OnlyTable(list);

    // Unlike the summary table, the report labels are spaced out, layer names are wrapped in
    // parentheses, and numbers carry a trailing space.
    EXPECT_EQ(t.Title, "土量集計表");
    ASSERT_EQ(t.RowCount(), 7);
    EXPECT_EQ(t.FixedRow, 7);
    EXPECT_THAT(ColWidths(t), ElementsAre(600, 300, 200, 400));
    EXPECT_THAT(RowTexts(t, 0), ElementsAre("", "土　　量", "変化率", "補正土量"));
    EXPECT_THAT(RowTexts(t, 1), ElementsAre(" 盛　 土　 量", "200 ", "", "200 "));
    EXPECT_THAT(RowTexts(t, 2), ElementsAre(" 切　 土　 量", "1,680 ", "", "1,842 "));
    EXPECT_THAT(RowTexts(t, 3), ElementsAre("　（砂質土）", "580 ", "0.900 ", "522 "));
    EXPECT_THAT(RowTexts(t, 4), ElementsAre("　（軟岩Ⅰ）", "1,100 ", "1.200 ", "1,320 "));
    EXPECT_THAT(RowTexts(t, 5), ElementsAre(" 残　 土 　量", "", "", "1,642 "));
    EXPECT_THAT(RowTexts(t, 6), ElementsAre(" 表　 土　 量", "", "", "20 "));
    EXPECT_TRUE(t.Cell(3, 5).Bold);
    for (std::int32_t r = 0; r < t.RowCount(); ++r) {
        EXPECT_EQ(t.RowHeight(r), -80) << r;
        EXPECT_EQ(t.Cell(1, r).FontHeight, 50) << r;
    }
    EXPECT_EQ(t.Cell(0, 3).Align, TReportAlign::Left);
    EXPECT_EQ(t.Cell(2, 3).Align, TReportAlign::Right);
    EXPECT_EQ(t.Cell(1, 0).Background, kReportHeaderBack);
    // The frame is heavy on every side, the lines inside thin.
    EXPECT_EQ(t.VRule(0, 3).Width, 3);
    EXPECT_EQ(t.VRule(4, 3).Width, 3);
    EXPECT_EQ(t.HRule(0, 1).Width, 3);
    EXPECT_EQ(t.HRule(7, 1).Width, 3);
    EXPECT_EQ(t.HRule(3, 1), (TReportRule{kReportRuleGrey, 1}));
    EXPECT_EQ(t.VRule(2, 3).Width, 1);
}

TEST(VolumeSummaryReport, FillCorrectionShowsOnlyTheFillRate) {
    TInputData doc;
    MakeResultSite(doc, 1);
    TListDocument list;
    AddVolumeSummaryReport(list, doc);
    const TReportTable& t = OnlyTable(list);
    // Under fill correction the default fill rate 1.0 is shown as "1.000 ".
    EXPECT_EQ(t.Cell(2, 1).Text, "1.000 ");
    EXPECT_EQ(t.Cell(2, 3).Text, "");
    EXPECT_EQ(t.Cell(2, 4).Text, "");
}

TEST(VolumeSummaryReport, CutEqualToFillIsAShortageOfNothing) {
    TInputData doc;
    doc.SetLayer(1);
    TListDocument list;
    // An empty one-layer document has zero cut and zero fill. The 7 rows of the two-layer site,
    // less the topsoil row and one layer row, leave 5, with the balance last.
    AddVolumeSummaryReport(list, doc);
    const TReportTable& t = OnlyTable(list);
    ASSERT_EQ(t.RowCount(), 5); // no topsoil row
    EXPECT_THAT(RowTexts(t, 4), ElementsAre(" 不 足 土 量", "", "", "0 "));
}

TEST(MeshVolumeReport, GroupsWidthsRowsAndTotals) {
    TInputData doc;
    MakeResultSite(doc);
    TListDocument list;
    AddMeshVolumeReport(list, doc);
    const TReportTable& t = OnlyTable(list);

    EXPECT_EQ(t.Title, "メッシュ土量計算一覧表");
    ASSERT_EQ(t.ColCount(), 12);
    // Two header rows and one totals row come on top of one row per calculated mesh.
    ASSERT_EQ(t.RowCount(), doc.CalcMeshCount() + 3);
    EXPECT_EQ(t.FixedRow, 2);
    // The 12 columns are mesh, X, Y and topsoil, then four raw volumes (fill, cut and two layers)
    // and the same four corrected.
    EXPECT_THAT(ColWidths(t), ElementsAre(100, 100, 100, 166, 166, 166, 166, 166, 166, 166, 166, 166));
    EXPECT_THAT(RowTexts(t, 0), ElementsAre("メッシュ\r\n番号", "Ｘ", "Ｙ", "表土", "土　　量", "", "", "",
                                            "補　正　土　量", "", "", ""));
    EXPECT_THAT(RowTexts(t, 1), ElementsAre("", "", "", "", "盛土", "切土", "砂質土", "軟岩Ⅰ", "盛土", "切土",
                                            "砂質土", "軟岩Ⅰ"));
    EXPECT_EQ(t.MergeOf(0, 1), (TCellRange{0, 0, 0, 1}));
    EXPECT_EQ(t.MergeOf(6, 0), (TCellRange{4, 0, 7, 0}));
    EXPECT_EQ(t.MergeOf(11, 0), (TCellRange{8, 0, 11, 0}));
    EXPECT_EQ(t.RowHeight(1), 60);
    EXPECT_EQ(t.RowHeight(2), -60);

    // Mesh (1,0) of the point method: single mesh numbers, each followed by a blank.
    std::int32_t row = -1;
    // Stops before the last row so the totals row is not searched.
    for (std::int32_t r = 2; r < t.RowCount() - 1; ++r)
        if (t.Cell(1, r).Text == "1 " && t.Cell(2, r).Text == "0 ")
            row = r;
    ASSERT_GE(row, 0);
    // Raw cut 180 = 80 + 100, and corrected cut 192 = 72 + 120. Here a zero fill is printed "0",
    // unlike the CSV.
    EXPECT_THAT(RowTexts(t, row), ElementsAre(t.Cell(0, row).Text, "1 ", "0 ", "20", "0", "180", "80", "100",
                                              "0", "192", "72", "120"));
    EXPECT_TRUE(t.Cell(5, row).Bold);
    EXPECT_FALSE(t.Cell(6, row).Bold);

    const std::int32_t total = t.RowCount() - 1;
    // Corrected fill equals raw fill at 200 because fill is converted with 1.0. The merge below
    // spans the label across the mesh, X and Y columns.
    EXPECT_THAT(RowTexts(t, total), ElementsAre("計", "", "", "20", "200", "1,680", "580", "1,100", "200",
                                                "1,842", "522", "1,320"));
    EXPECT_EQ(t.MergeOf(2, total), (TCellRange{0, total, 2, total}));
    EXPECT_TRUE(t.Cell(9, total).Bold);
    // Medium lines under the header, above the totals and where each group starts.
    EXPECT_EQ(t.HRule(2, 5).Width, 2);
    EXPECT_EQ(t.HRule(total, 5).Width, 2);
    EXPECT_EQ(t.VRule(4, 3).Width, 2);
    EXPECT_EQ(t.VRule(8, 3).Width, 2);
    EXPECT_EQ(t.VRule(5, 3).Width, 1);
}

TEST(MeshVolumeReport, OneLayerHasNoLayerColumnsAndFourPointMeshesShowPairs) {
    TInputData doc;
    test::MakeFourCornerSite(doc, 1);
    ASSERT_TRUE(doc.Calcrate());
    TListDocument list;
    AddMeshVolumeReport(list, doc);
    const TReportTable& t = OnlyTable(list);
    // With one layer and no topsoil, the 7 columns are mesh, X, Y, fill, cut, corrected fill and
    // corrected cut, widened to 250.
    ASSERT_EQ(t.ColCount(), 7);
    EXPECT_THAT(ColWidths(t), ElementsAre(100, 100, 100, 250, 250, 250, 250));
    // A four-point mesh lies between two mesh lines: both numbers are shown.
    const TGridCalcData first = doc.GetIndextoCalcMesh(0);
    EXPECT_EQ(t.Cell(1, 2).Text, std::to_string(first.X) + "," + std::to_string(first.X + 1));
    EXPECT_EQ(t.Cell(2, 2).Text, std::to_string(first.Y) + "," + std::to_string(first.Y + 1));

    doc.SetHyoudo(true);
    TListDocument withTopsoil;
    AddMeshVolumeReport(withTopsoil, doc);
    // Turning topsoil on adds its column, giving 8.
    EXPECT_EQ(OnlyTable(withTopsoil).ColCount(), 8);
}

TEST(BlockVolumeReport, HeaderMergesWidthsAndBlockRows) {
    TInputData doc;
    MakeResultSite(doc);
    TListDocument list;
    AddBlockVolumeReport(list, doc);
    const TReportTable& t = OnlyTable(list);

    EXPECT_EQ(t.Title, "ブロック土量集計表");
    // The 11 columns are block number, fill volume with its X and Y centroid, the same three for
    // cut, the balance, the mesh list and the two layers.
    ASSERT_EQ(t.ColCount(), 11);
    // Three header rows and a totals row come on top of one row per block.
    ASSERT_EQ(t.RowCount(), doc.CalcBlocCount() + 4);
    EXPECT_EQ(t.FixedRow, 3);
    // w = min(1800 div 10, 200) = 180; the mesh list column 1.5 w.
    EXPECT_THAT(ColWidths(t), ElementsAre(100, 180, 180, 180, 180, 180, 180, 180, 270, 180, 180));
    EXPECT_THAT(RowTexts(t, 0), ElementsAre("Block\r\nNo.", "盛　　　　土", "", "", "切　　　　土", "", "",
                                            "切盛\r\n過不足", "Block\r\n構成\r\nMesh", "層別土量", ""));
    EXPECT_THAT(RowTexts(t, 1),
                ElementsAre("", "土量", "重　心", "", "土量", "重　心", "", "", "", "砂質土", "軟岩Ⅰ"));
    EXPECT_THAT(RowTexts(t, 2), ElementsAre("", "", "Ｘ", "Ｙ", "", "Ｘ", "Ｙ", "", "", "", ""));
    // The layer heading spans both layer columns, each layer name spans header rows 1 and 2, and
    // the centroid heading spans X and Y.
    EXPECT_EQ(t.MergeOf(10, 0), (TCellRange{9, 0, 10, 0}));
    EXPECT_EQ(t.MergeOf(9, 2), (TCellRange{9, 1, 9, 2}));
    EXPECT_EQ(t.MergeOf(3, 1), (TCellRange{2, 1, 3, 1}));
    EXPECT_EQ(t.RowHeight(2), -45);
    EXPECT_EQ(t.RowHeight(3), -60);

    for (std::int32_t i = 0; i < doc.CalcBlocCount(); ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        std::string meshes;
        // The expected mesh list joins numbers with ", " and adds no separator before the first.
        for (std::int32_t m : b.Meshs)
            meshes += (meshes.empty() ? "" : ", ") + std::to_string(m);
        EXPECT_EQ(t.Cell(0, 3 + i).Text, std::to_string(b.Num));
        EXPECT_EQ(t.Cell(8, 3 + i).Text, meshes);
        EXPECT_EQ(t.Cell(8, 3 + i).Align, TReportAlign::Center);
    }
    const std::int32_t total = t.RowCount() - 1;
    EXPECT_THAT(RowTexts(t, total),
                ElementsAre("計", "200", "", "", "1,842", "", "", "", "", "522", "1,320"));
    for (std::int32_t c : {1, 4, 7, 8, 9})
        EXPECT_EQ(t.VRule(c, total).Width, 2) << c;
    EXPECT_EQ(t.VRule(2, total).Width, 1);
}

TEST(BlockVolumeReport, LayerHeadingByLayerCount) {
    TInputData doc;
    MakeResultSite(doc);
    // With 3 layers the heading is spaced out. With 1 layer (and 2 in the test above) it is not.
    const std::pair<std::int32_t, const char*> cases[] = {{1, "層別土量"}, {3, "層　別　土　量"}};
    for (const auto& [layers, heading] : cases) {
        doc.SetLayer(layers);
        TListDocument list;
        AddBlockVolumeReport(list, doc);
        const TReportTable& t = OnlyTable(list);
        EXPECT_EQ(t.ColCount(), layers + 9);
        EXPECT_EQ(t.Cell(9, 0).Text, heading);
        // With one layer the heading covers column 9 alone. From two layers on it reaches column 8
        // + layers, e.g. 10 for two and 11 for three.
        EXPECT_EQ(t.MergeOf(9, 0).Right, 8 + (layers >= 2 ? layers : 1)) << layers;
    }
}

TEST(BlockVolumeReport, ABlockOfOneMeshListsThatMeshAlone) {
    TInputData doc;
    MakeResultSite(doc);
    TListDocument list;
    AddBlockVolumeReport(list, doc);
    const TReportTable& t = OnlyTable(list);
    bool found = false;
    for (std::int32_t i = 0; i < doc.CalcBlocCount(); ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        // At least one such block must exist in the site, or found stays false. Its list must be
        // the bare number, with no separator.
        if (b.Meshs.size() == 1) {
            EXPECT_EQ(t.Cell(8, 3 + i).Text, std::to_string(b.Meshs[0]));
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// The lists as long as the site are lazy: the layout and the printer ask for slices of rows,
// and every slice must print its rows exactly as the whole table does (texts, looks, merged
// cells and ruled lines, the line under the header and the frame included).
TEST(LazyReportTables, EverySliceHoldsItsRowsAsTheWholeTable) {
    TInputData doc;
    MakeResultSite(doc);
    using TBuild = void (*)(TListDocument&, const TInputData&);
    // Both lazy reports go through the same checks by calling each builder through a function
    // pointer.
    for (const TBuild build : {TBuild(AddMeshVolumeReport), TBuild(AddBlockVolumeReport)}) {
        TListDocument list;
        build(list, doc);
        const auto& lazy = std::get<TReportTable>(list.Items().at(0));
        ASSERT_TRUE(lazy.IsLazy());
        const TReportTable whole = lazy.Whole();
        const std::int32_t head = lazy.HeadRows();
        for (const std::int32_t size : {1, 2, 5}) {
            // Slices start after the header rows and step by the slice size. The last slice may
            // run past the table, so end is clamped: with head 2 and size 5, first 2 gives end =
            // min(7, RowCount).
            for (std::int32_t first = head; first < whole.RowCount(); first += size) {
                const TReportTable slice = lazy.Slice(first, size);
                const std::int32_t end = std::min(first + size, whole.RowCount());
                std::vector<std::int32_t> rows;
                for (std::int32_t r = 0; r < head; ++r)
                    rows.push_back(r);
                for (std::int32_t r = first; r < end; ++r)
                    rows.push_back(r);
                // A slice must not claim the row just past its range.
                EXPECT_FALSE(slice.Holds(end)) << first;
                for (const std::int32_t r : rows) {
                    EXPECT_EQ(slice.RowHeight(r), whole.RowHeight(r)) << whole.Title << " row " << r;
                    EXPECT_EQ(RowTexts(slice, r), RowTexts(whole, r)) << whole.Title << " row " << r;
                    // Runs to ColCount inclusive because vertical rules sit on the ColCount + 1
                    // column boundaries. The right edge has no cell, so the cell checks are
                    // skipped there.
                    for (std::int32_t c = 0; c <= whole.ColCount(); ++c) {
                        EXPECT_EQ(slice.VRule(c, r), whole.VRule(c, r)) << r << "," << c;
                        if (c == whole.ColCount())
                            continue;
                        EXPECT_EQ(slice.Cell(c, r).Bold, whole.Cell(c, r).Bold);
                        EXPECT_EQ(slice.Cell(c, r).Align, whole.Cell(c, r).Align);
                        EXPECT_EQ(slice.Cell(c, r).Background, whole.Cell(c, r).Background);
                        EXPECT_EQ(slice.MergeOf(c, r), whole.MergeOf(c, r)) << r << "," << c;
                    }
                }
                // Checks the top edge, the line under the header, both slice edges and the bottom
                // of the whole table, since each may be drawn differently.
                for (const std::int32_t b : {0, head, first, end, whole.RowCount()})
                    for (std::int32_t c = 0; c < whole.ColCount(); ++c)
                        EXPECT_EQ(slice.HRule(b, c), whole.HRule(b, c)) << whole.Title << " boundary " << b;
            }
        }
    }
}

} // namespace
} // namespace kavelto
