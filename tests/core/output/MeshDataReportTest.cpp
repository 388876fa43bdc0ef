/*
 * Tests for the mesh data list. AddMeshDataList adds one table whose columns depend on the layer
 * count, the solid type and three option flags. It has a single fixed header row and one row for
 * each live mesh point, ordered by Y and then by X.
 */
#include "core/output/MeshDataReport.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportTestSupport.h"
#include "core/volumes/VolumeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavelto {
namespace {

using test::AddPoint;
using test::ColWidths;
using test::RowTexts;
using test::TablesOf;
using testing::ElementsAre;

TEST(MeshDataList, ColumnsAndWidthsFollowTheSettings) {
    struct TCase {
        std::int32_t Layers;
        std::int32_t SolidType;
        bool Options;
        std::vector<std::string> Titles;
        std::vector<std::int32_t> Widths;
    };
    const TCase cases[] = {
        // 1800 div 4 = 450 → at most 250.
        {3, 0, false, {"Ｘ", "Ｙ", "計画高", "地盤高", "１層厚", "２層厚"}, {100, 100, 250, 250, 250, 250}},
        // 9 columns: 1800 div 7 = 257 → 250.
        {3,
         1,
         true,
         {"Ｘ", "Ｙ", "計画高", "地盤高", "表土厚", "２層標高", "３層標高", "踏込沈下", "圧密沈下"},
         {100, 100, 250, 250, 250, 250, 250, 250, 250}},
        // 11 columns: 1800 div 9 = 200.
        {5,
         0,
         true,
         {"Ｘ", "Ｙ", "計画高", "地盤高", "表土厚", "１層厚", "２層厚", "３層厚", "４層厚", "踏込沈下",
          "圧密沈下"},
         {100, 100, 200, 200, 200, 200, 200, 200, 200, 200, 200}},
    };
    for (const TCase& c : cases) {
        TInputData doc;
        // Any question raised by the setters below is answered No.
        TScriptedPrompter keep{TMsgButton::No};
        doc.SetPrompter(&keep);
        doc.SetLayer(c.Layers);
        doc.SetSolidType(c.SolidType);
        doc.SetHyoudo(c.Options);
        doc.SetFumikomi(c.Options);
        doc.SetAtumitu(c.Options);
        TListDocument list;
        AddMeshDataList(list, doc);
        const auto tables = TablesOf(list);
        const TReportTable& t = *tables.at(0);
        // With solid type 1, the layer columns after the topsoil one show 標高 rather than 厚.
        EXPECT_EQ(RowTexts(t, 0), c.Titles) << c.Layers;
        EXPECT_EQ(ColWidths(t), c.Widths) << c.Layers;
        // There are no points, so only the header row is present.
        EXPECT_EQ(t.RowCount(), 1);
        EXPECT_EQ(t.FixedRow, 1);
    }
}

TEST(MeshDataList, LivePointsByYThenX) {
    TInputData doc;
    doc.SetLayer(2);
    AddPoint(doc, {.X = 5, .Y = 2, .GH = 10, .FH = 11, .Layers = {1.5}});
    AddPoint(doc, {.X = 1, .Y = 3, .GH = 12, .FH = 12.25});
    AddPoint(doc, {.X = 7, .Y = 2, .GH = 9, .FH = 9.5});
    AddPoint(doc, {.X = 3, .Y = 0, .GH = 8, .FH = 8});
    // The deleted point must not appear in the list.
    ASSERT_TRUE(doc.DeleteMeshData(3, 0));
    TListDocument list;
    AddMeshDataList(list, doc);
    const auto tables = TablesOf(list);
    const TReportTable& t = *tables.at(0);
    ASSERT_EQ(t.RowCount(), 4);
    // Y = 2 comes first, with X = 5 before X = 7, then Y = 3. Cells carry a trailing space, and a
    // layer thickness that was not given prints as 0.000.
    EXPECT_THAT(RowTexts(t, 1), ElementsAre("5 ", "2 ", "11.000 ", "10.000 ", "1.500 "));
    EXPECT_THAT(RowTexts(t, 2), ElementsAre("7 ", "2 ", "9.500 ", "9.000 ", "0.000 "));
    EXPECT_THAT(RowTexts(t, 3), ElementsAre("1 ", "3 ", "12.250 ", "12.000 ", "0.000 "));
    // The header cell is shaded grey, and the vertical rules are one unit wide in mid grey.
    EXPECT_EQ(t.Cell(0, 0).Background, TColor(0xDEDEDE));
    EXPECT_EQ(t.VRule(1, 2), (TReportRule{0x808080, 1}));
}

} // namespace
} // namespace kavelto
