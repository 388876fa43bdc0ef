/*
 * Tests the mesh data entry helpers: which of the entry columns the project settings open, and how
 * Enter moves between them. It also covers filling a row of texts from a point and reading it
 * back, and choosing the stored point that a registration goes to. The rest checks the list
 * columns with their sort keys and texts, and the Shift-JIS CSV export from MeshDataCsvText and
 * WriteMeshDataCsv.
 */
#include "core/entry/MeshEntry.h"
#include "core/common/Error.h"
#include "core/common/MergeSort.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"

#include "core/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kavelto::test {
namespace {

// Gathers the indices below kMeshInputColumns that IsMeshInputColumnOpen reports for this
// document.
std::vector<int> OpenColumns(const TInputData& doc) {
    std::vector<int> open;
    for (int c = 0; c < kMeshInputColumns; ++c)
        if (IsMeshInputColumnOpen(doc, c))
            open.push_back(c);
    return open;
}

struct TOpenCase {
    const char* What;
    int Layer;
    bool Hyoudo, Fumikomi, Atumitu;
    std::vector<int> Open;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TOpenCase& c, std::ostream* os) {
    *os << c.What;
}

class MeshInputColumns : public ::testing::TestWithParam<TOpenCase> {};

TEST_P(MeshInputColumns, OpenByTheProjectSettings) {
    const TOpenCase& c = GetParam();
    TInputData doc;
    doc.SetLayer(c.Layer);
    doc.SetHyoudo(c.Hyoudo);
    doc.SetFumikomi(c.Fumikomi);
    doc.SetAtumitu(c.Atumitu);
    EXPECT_EQ(OpenColumns(doc), c.Open);
}

// Columns 0–3 are always open. Column 4 is topsoil, and 5–8 are the layers, of which Layer−1 open:
// five layers open 5..8, three open 5 and 6. Column 9 is trampling and 10 consolidation.
INSTANTIATE_TEST_SUITE_P(
    Settings, MeshInputColumns,
    ::testing::Values(TOpenCase{"OneLayer", 1, false, false, false, {0, 1, 2, 3}},
                      TOpenCase{"FiveLayers", 5, false, false, false, {0, 1, 2, 3, 5, 6, 7, 8}},
                      TOpenCase{"ThreeLayersTopsoil", 3, true, false, false, {0, 1, 2, 3, 4, 5, 6}},
                      TOpenCase{"Settlements", 1, false, true, true, {0, 1, 2, 3, 9, 10}}),
    [](const auto& info) { return std::string(info.param.What); });

TEST(MeshInputColumns, EnterSkipsClosedColumns) {
    TInputData doc;
    doc.SetLayer(2);
    doc.SetAtumitu(true);
    // Two layers open only layer column 5 besides consolidation's 10. From 3, topsoil's closed 4
    // is skipped; from 5, the jump goes past 6–9; after the last open column the answer is −1.
    EXPECT_EQ(NextOpenMeshInputColumn(doc, 3), 5);
    EXPECT_EQ(NextOpenMeshInputColumn(doc, 5), 10);
    EXPECT_EQ(NextOpenMeshInputColumn(doc, 10), -1);
}

TEST(MeshInputColumns, HeadersFollowTheInputMode) {
    // The same index 5 reads １層厚 in mode 0 but ２層標高 in mode 1: elevation columns start one layer
    // later.
    EXPECT_EQ(MeshInputHeaders(0)[5], "１層厚\r\n(m)");
    EXPECT_EQ(MeshInputHeaders(1)[5], "２層標高\r\n(m)");
    EXPECT_EQ(MeshInputHeaders(1)[8], "５層標高\r\n(m)");
}

// Typing the X and Y of a point and leaving ＹNo fills the rest of the row.
TEST(MeshInputRow, LookupFillsAnExistingPoint) {
    TInputData doc;
    doc.SetHyoudo(true);
    TGridData p = Point(3, 4, 12.5, 11.25);
    p.LAYER = {0.3, 1, 2, 3, 4};
    doc.SetMeshData(p);
    TMeshInputRow row;
    row[0] = "3";
    row[1] = "4";
    FillMeshInputRow(row, doc.GetXYToData(3, 4));
    // Every value is written with three decimals. Point's third argument shows up in column 3 and
    // its fourth in column 2.
    EXPECT_EQ(row, (TMeshInputRow{"3", "4", "11.250", "12.500", "0.300", "1.000", "2.000", "3.000", "4.000",
                                  "0.000", "0.000"}));
}

TEST(MeshInputRow, LookupOfANewPointFillsTheStandardValues) {
    TInputData doc;
    doc.SetHyoudo(true);
    doc.SetFumikomi(true);
    for (int j = 0; j < 7; ++j)
        doc.SetLayerRate(j, 1, 0.125 * (j + 1));
    TMeshInputRow row;
    row[0] = "7";
    row[1] = "8";
    row[2] = "10";
    const TGridData missing = doc.GetXYToData(7, 8);
    // Index 0 marks a point not yet stored. The typed X, Y and 計画高 stay, and the untyped 地盤高 stays
    // blank. The rates 0.125 to 0.75 fill topsoil, the four layers and trampling.
    FillMeshInputRow(row, missing);
    EXPECT_EQ(missing.Index, 0);
    // What the user typed stays; consolidation is not entered, so 0.
    EXPECT_EQ(row, (TMeshInputRow{"7", "8", "10", "", "0.125", "0.250", "0.375", "0.500", "0.625", "0.750",
                                  "0.000"}));
}

TEST(MeshInputRow, ReadsLenientlyAndKeepsTheIndex) {
    const TMeshInputRow row = {" 3", "x", "10.5", "", "0.3", "1", "abc", "", "", "0.01", "1e-2"};
    // " 3" reads as 3 despite the blank. x, abc and empty cells give 0. 1e-2 reads as 0.01 for
    // BSink. The index passed in is kept as is.
    const TGridData d = ReadMeshInputRow(row, 7);
    EXPECT_EQ(d.Index, 7);
    EXPECT_EQ(d.X, 3);
    EXPECT_EQ(d.Y, 0);
    EXPECT_EQ(d.FH, 10.5);
    EXPECT_EQ(d.GH, 0);
    EXPECT_EQ(d.LAYER, (std::array<double, 5>{0.3, 1, 0, 0, 0}));
    EXPECT_EQ(d.CSink, 0.01);
    EXPECT_EQ(d.BSink, 0.01);
}

TEST(MeshInputRow, RegisterGoesToThePointOfTheIndicesShown) {
    // Two live points at (1, 1), as a CSV file can leave them, and one at (2, 1).
    TInputData doc;
    // The loop stores three points: two at (1, 1) with GH 10 and 11, then one at (2, 1). They get
    // indices 1, 2 and 3.
    for (auto [x, gh] : {std::pair{1, 10.0}, std::pair{1, 11.0}, std::pair{2, 12.0}}) {
        TGridData p = Point(x, 1, gh, 9);
        doc.SetMeshData(p);
    }
    struct TCase {
        std::int32_t Shown, X, Y, Index;
    };
    // With a point shown whose coordinates match the typed ones, that point is kept. With nothing
    // shown (0), the point found by a lookup is used. With coordinates typed over another point,
    // the point at the typed coordinates wins. If nothing lies there, 0 asks for a new point.
    for (const TCase c : {TCase{1, 1, 1, 1},    // the older twin, chosen in the list
                          TCase{0, 1, 1, 2},    // typed: the later twin, as a lookup finds it
                          TCase{1, 2, 1, 3},    // typed over the shown point
                          TCase{3, 7, 7, 0}}) { // a new point
        EXPECT_EQ(MeshRegisterIndex(doc, c.Shown, c.X, c.Y), c.Index) << c.Shown << " " << c.X << "," << c.Y;
    }
    doc.DeleteMeshData(2, 1);
    EXPECT_EQ(MeshRegisterIndex(doc, 3, 2, 1), 0) << "a deleted point is registered anew";
}

std::vector<std::string> ListTitles(const TInputData& doc) {
    std::vector<std::string> t;
    for (const TMeshListColumn& c : MeshListColumns(doc))
        t.push_back(c.Title);
    return t;
}

TEST(MeshList, ColumnsFollowTheSettings) {
    TInputData doc;
    doc.SetLayer(3);
    // The first title is empty: it is the index column, 16 wide and at most 16.
    EXPECT_EQ(ListTitles(doc),
              (std::vector<std::string>{"", "Ｘ", "Ｙ", "計画高(m)", "地盤高(m)", "１層厚(m)", "２層厚(m)"}));
    TScriptedPrompter keep{TMsgButton::No};
    doc.SetPrompter(&keep);
    doc.SetSolidType(1);
    doc.SetHyoudo(true);
    doc.SetAtumitu(true);
    EXPECT_EQ(ListTitles(doc),
              (std::vector<std::string>{"", "Ｘ", "Ｙ", "計画高(m)", "地盤高(m)", "表土厚(m)", "２層標高(m)",
                                        "３層標高(m)", "圧密沈下(m)"}));
    const TMeshListColumn first = MeshListColumns(doc).front();
    EXPECT_EQ(first.Width, 16);
    EXPECT_EQ(first.MaxWidth, 16);
}

// Sorting by "１層厚(m)" while the topsoil column is hidden must order by
// the first layer, not by the value that a fixed column position would give.
TEST(MeshList, SortsByTheValueOfTheClickedColumn) {
    // LAYER[0] falls 9, 8, 7 while LAYER[1] is 2, 0.5, 1. Sorting by the first layer must give X
    // order 1, 2, 0; sorting by LAYER[0] would give 2, 1, 0.
    TInputData doc;
    doc.SetLayer(3);
    std::vector<TGridData> rows;
    const double layer1[] = {2.0, 0.5, 1.0};
    for (int i = 0; i < 3; ++i) {
        TGridData p = Point(i, 0);
        p.LAYER = {9.0 - i, layer1[i], 0, 0, 0};
        p.Index = i + 1;
        rows.push_back(p);
    }
    const auto cols = MeshListColumns(doc);
    const auto col =
        std::find_if(cols.begin(), cols.end(), [](const auto& c) { return c.Title == "１層厚(m)"; });
    ASSERT_NE(col, cols.end());
    MergeSort(rows,
              [&](const TGridData& a, const TGridData& b) { return CompareMeshRows(a, b, col->Value); });
    EXPECT_EQ(rows[0].X, 1);
    EXPECT_EQ(rows[1].X, 2);
    EXPECT_EQ(rows[2].X, 0);
}

TEST(MeshList, CompareKeys) {
    TGridData a = Point(1, 5, 10.0);
    TGridData b = Point(2, 3, 10.0004);
    a.Index = 9;
    b.Index = 2;
    // X: 1 against 2 is negative. Y: 5 against 3 is positive. Index: 9 against 2 is positive. GH:
    // 10 and 10.0004 compare equal, while 10.001 is smaller.
    EXPECT_LT(CompareMeshRows(a, b, TMeshValue::X), 0);
    EXPECT_GT(CompareMeshRows(a, b, TMeshValue::Y), 0);
    EXPECT_GT(CompareMeshRows(a, b, TMeshValue::Index), 0);
    EXPECT_EQ(CompareMeshRows(a, b, TMeshValue::GH), 0); // within half a millimetre
    b.GH = 10.001;
    EXPECT_LT(CompareMeshRows(a, b, TMeshValue::GH), 0);
    b.X = 1;
    EXPECT_GT(CompareMeshRows(a, b, TMeshValue::X), 0); // same X: by Y
}

TEST(MeshList, Texts) {
    TGridData p = Point(-3, 4, 12.3456, 1);
    p.CSink = 0.0625;
    // The index column shows no text, X prints as an integer, and metres round to three decimals:
    // 12.3456 gives 12.346 and 0.0625 gives 0.063.
    EXPECT_EQ(MeshListText(p, TMeshValue::Index), "");
    EXPECT_EQ(MeshListText(p, TMeshValue::X), "-3");
    EXPECT_EQ(MeshListText(p, TMeshValue::GH), "12.346");
    EXPECT_EQ(MeshListText(p, TMeshValue::CSink), "0.063");
}

TEST(MeshCsv, HeaderForThreeLayersInElevationMode) {
    TInputData doc;
    TScriptedPrompter keep{TMsgButton::No};
    doc.SetPrompter(&keep);
    doc.SetLayer(3);
    doc.SetSolidType(1);
    // The export is Shift-JIS bytes, so they are converted to UTF-8 for comparison. It starts with
    // a title line and a blank line, then the titles of the layout's columns.
    const std::string text = SjisToUtf8(MeshDataCsvText(doc));
    EXPECT_EQ(text, "入力メッシュデータ\r\n\r\nＸ,Ｙ,計画高,地盤高,２層標高,３層標高\r\n");
}

TEST(MeshCsv, LiveAndDeletedPointsWithEveryOption) {
    TInputData doc;
    doc.SetLayer(2);
    doc.SetHyoudo(true);
    doc.SetFumikomi(true);
    doc.SetAtumitu(true);
    TGridData a = Point(1, 2, 10.5, 9.25);
    a.LAYER = {0.3, 1.25, 7, 7, 7};
    a.CSink = 0.01;
    a.BSink = 0.02;
    doc.SetMeshData(a);
    TGridData gone = Point(5, 5);
    doc.SetMeshData(gone);
    doc.DeleteMeshData(5, 5);
    TGridData b = Point(-1, 0, 1, 2);
    doc.SetMeshData(b);
    // The deleted point (5, 5) is not written. Two layers give only １層厚, so LAYER[1] is 1.25 and
    // the 7s beyond it are left out. Point b has no layers or settlements and writes 0.000 for
    // each.
    const std::string bytes = MeshDataCsvText(doc);
    EXPECT_EQ(SjisToUtf8(bytes), "入力メッシュデータ\r\n\r\n"
                                 "Ｘ,Ｙ,計画高,地盤高,表土厚,１層厚,踏込沈下,圧密沈下\r\n"
                                 "1,2,9.250,10.500,0.300,1.250,0.010,0.020\r\n"
                                 "-1,0,2.000,1.000,0.000,0.000,0.000,0.000\r\n");
    EXPECT_EQ(bytes.substr(0, 2), "\x93\xFC"); // 入 in Shift-JIS

    const std::string path = (std::filesystem::temp_directory_path() / "kavelto_mesh_csv_test.csv").string();
    WriteMeshDataCsv(doc, path);
    std::ifstream in(path, std::ios::binary);
    // The file must hold exactly the bytes MeshDataCsvText returned.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, bytes);
    std::filesystem::remove(path);
}

TEST(MeshCsv, UnwritableFileRaisesTheWriteError) {
    TInputData doc;
    // The folder does not exist, so writing must raise the program's error rather than fail
    // silently.
    EXPECT_THROW(WriteMeshDataCsv(doc, "/nonexistent/dir/out.csv"), EKaveltoError);
}

} // namespace
} // namespace kavelto::test
