/*
 * Checks the summary table, the detail columns and cells, and the CSV files built from the
 * hand-worked result site in ResultSite.h. BuildSummaryTable takes the document and a set of total
 * volumes, so the totals can be swapped for edge cases. SummaryCsvLines turns such a table into
 * text lines, and DetailCsvLines reads the document directly. WriteCsvFile turns lines into bytes
 * on disk, and the written files are compared byte for byte with CP932 fixtures.
 */
#include "core/output/ResultTables.h"
#include "core/output/CsvExport.h"

#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/output/ResultSite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::MakeResultSite;
using testing::ElementsAre;

// Flattens a four-cell summary row to its texts so ElementsAre can compare a whole row at once.
std::vector<std::string> Texts(const std::array<TTableCell, 4>& row) {
    return {row[0].Text, row[1].Text, row[2].Text, row[3].Text};
}

TEST(SummaryTable, CutCorrectionShowsLayerRates) {
    TInputData doc;
    MakeResultSite(doc);
    // The balance of row 5 follows from the site: converted cut 1,842 minus fill 200 gives a
    // surplus of 1,642. Rates show three decimals, and layer labels are indented by one
    // ideographic space.
    const TSummaryTable t = BuildSummaryTable(doc, doc.GetCalcSumVolume());
    ASSERT_EQ(t.Rows.size(), 7u);
    EXPECT_THAT(Texts(t.Rows[0]), ElementsAre("", "土　　量", "変化率", "補正土量"));
    EXPECT_THAT(Texts(t.Rows[1]), ElementsAre("盛　土　量", "200", "", "200"));
    EXPECT_THAT(Texts(t.Rows[2]), ElementsAre("切　土　量", "1,680", "", "1,842"));
    EXPECT_THAT(Texts(t.Rows[3]), ElementsAre("\u3000砂質土", "580", "0.900", "522"));
    EXPECT_THAT(Texts(t.Rows[4]), ElementsAre("\u3000軟岩Ⅰ", "1,100", "1.200", "1,320"));
    EXPECT_THAT(Texts(t.Rows[5]), ElementsAre("残土量", "", "", "1,642"));
    EXPECT_THAT(Texts(t.Rows[6]), ElementsAre("表　土　量", "", "", "20"));
}

TEST(SummaryTable, LooksOfTheCells) {
    TInputData doc;
    MakeResultSite(doc);
    const TSummaryTable t = BuildSummaryTable(doc, doc.GetCalcSumVolume());
    // Header centred on the grid colour.
    EXPECT_EQ(t.Rows[0][1].Align, TCellAlign::Center);
    // An empty Background optional means the cell keeps the grid colour rather than a set colour.
    EXPECT_FALSE(t.Rows[0][1].Background);
    // Fill, cut and balance rows bold; layer rows not.
    for (std::size_t r : {1u, 2u, 5u}) {
        EXPECT_TRUE(t.Rows[r][0].Bold) << r;
        EXPECT_TRUE(t.Rows[r][3].Bold) << r;
    }
    EXPECT_FALSE(t.Rows[3][0].Bold);
    // Values and shown rates white and right-aligned, labels left on grey.
    EXPECT_EQ(t.Rows[3][1].Background, kCellWhite);
    EXPECT_EQ(t.Rows[3][2].Background, kCellWhite);
    EXPECT_EQ(t.Rows[3][2].Align, TCellAlign::Right);
    EXPECT_FALSE(t.Rows[1][2].Background); // no fill rate in cut correction
    EXPECT_FALSE(t.Rows[5][1].Background);
    EXPECT_EQ(t.Rows[3][0].Align, TCellAlign::Left);
    EXPECT_FALSE(t.Rows[3][0].Background);
}

TEST(SummaryTable, FillCorrectionShowsTheFillRateOnly) {
    TInputData doc;
    // rateType 1 corrects the fill, so only the fill row shows a rate (1.15 as "1.150") and the
    // layer rate cells stay empty.
    MakeResultSite(doc, 1);
    doc.SetLayerRate(0, 0, 1.15);
    const TSummaryTable t = BuildSummaryTable(doc, doc.GetCalcSumVolume());
    EXPECT_EQ(t.Rows[1][2].Text, "1.150");
    EXPECT_EQ(t.Rows[3][2].Text, "");
    EXPECT_EQ(t.Rows[4][2].Text, "");
}

TEST(SummaryTable, BalanceRow) {
    TInputData doc;
    MakeResultSite(doc);
    TGridCalcData v = doc.GetCalcSumVolume();
    // With fill equal to the converted cut, the row is labelled as a shortage of 0. Raising fill
    // to 2,000 gives 2,000 − 1,842 = 158.
    v.BV = {1842, 1842};
    TSummaryTable t = BuildSummaryTable(doc, v);
    EXPECT_THAT(Texts(t.Rows[5]), ElementsAre("不足土量", "", "", "0"));
    v.BV = {2000, 2000};
    t = BuildSummaryTable(doc, v);
    EXPECT_THAT(Texts(t.Rows[5]), ElementsAre("不足土量", "", "", "158"));
    // Totals far apart: the difference exceeds 32 bits but is still shown.
    v.BV = {INT32_MIN, INT32_MIN};
    v.CV[1][0] = INT32_MAX;
    t = BuildSummaryTable(doc, v);
    // 4,294,967,295 is INT32_MAX − INT32_MIN, a value no 32-bit int holds, so the balance must be
    // computed in a wider type before formatting.
    EXPECT_EQ(t.Rows[5][3].Text, "4,294,967,295");
}

TEST(SummaryTable, WithoutTopsoilNoTopsoilRow) {
    TInputData doc;
    MakeResultSite(doc);
    doc.SetHyoudo(false);
    // Dropping topsoil removes the last row, leaving 6.
    EXPECT_EQ(BuildSummaryTable(doc, doc.GetCalcSumVolume()).Rows.size(), 6u);
}

TEST(DetailTable, ColumnsBySettings) {
    TInputData doc;
    MakeResultSite(doc);
    // Calls DetailColumns anew each time, so the settings changed below take effect.
    auto titles = [&] {
        std::vector<std::string> out;
        for (const TDetailColumn& c : DetailColumns(doc))
            out.push_back(c.Title);
        return out;
    };
    EXPECT_THAT(titles(),
                ElementsAre("メッシュ", "Ｘ番号", "Ｙ番号", "表土量", "盛土量", "切土量", "砂質土", "軟岩Ⅰ"));
    doc.SetHyoudo(false);
    doc.SetLayer(1);
    EXPECT_THAT(titles(), ElementsAre("メッシュ", "Ｘ番号", "Ｙ番号", "盛土量", "切土量"));
}

// One detail-cell case: the column kind, the calculation type that decides single or paired mesh
// numbers, and the expected text and background.
struct TCellCase {
    const char* Name;
    TDetailColumnKind Kind;
    std::int32_t CalcType;
    std::string Text;
    std::optional<TColor> Background;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TCellCase& c, std::ostream* os) {
    *os << c.Name;
}

class DetailCellCase : public testing::TestWithParam<TCellCase> {};

// Only CV[1] carries volume in the mesh below, so both the Cut column and the LayerCut column read
// 1,234. Fill (BV) is zero.
TEST_P(DetailCellCase, TextAndColour) {
    const TCellCase& c = GetParam();
    TGridCalcData m;
    m.Num = 42;
    m.X = 12;
    m.Y = -3;
    m.BV = {0, 0};
    m.CV[1] = {1234, 1234, 0, 0, 0, 0};
    m.HV = 7;
    const TTableCell cell =
        DetailCell({c.Kind, c.Kind == TDetailColumnKind::LayerCut ? 1 : 0, "", 50}, m, c.CalcType);
    EXPECT_EQ(cell.Text, c.Text);
    EXPECT_EQ(cell.Background, c.Background);
}

// CalcType 0 shows single mesh numbers. Types 1 and 2 show the number and the next one, e.g. X 12
// → "12,13" and Y −3 → "−3,−2". The mesh number is padded to six places, and a zero fill gives an
// empty cell with no colour.
INSTANTIATE_TEST_SUITE_P(
    DetailTable, DetailCellCase,
    testing::Values(TCellCase{"MeshNumber", TDetailColumnKind::Mesh, 0, "    42", std::nullopt},
                    TCellCase{"PointX", TDetailColumnKind::XNo, 0, "12", kCellMeshPoint},
                    TCellCase{"PointY", TDetailColumnKind::YNo, 0, "-3", kCellMeshPoint},
                    TCellCase{"ColumnX", TDetailColumnKind::XNo, 1, "12,13", kCellMeshPair},
                    TCellCase{"AverageY", TDetailColumnKind::YNo, 2, "-3,-2", kCellMeshPair},
                    TCellCase{"Topsoil", TDetailColumnKind::Topsoil, 0, "7", kCellAqua},
                    TCellCase{"ZeroFillEmptyGrey", TDetailColumnKind::Fill, 0, "", std::nullopt},
                    TCellCase{"Cut", TDetailColumnKind::Cut, 0, "1,234", kCellCut},
                    TCellCase{"Layer", TDetailColumnKind::LayerCut, 0, "1,234", kCellLayer}),
    [](const auto& info) { return std::string(info.param.Name); });

// The expected files were written by hand as UTF-8 text with CR LF line ends
// and converted with `iconv -f UTF-8 -t CP932`; they do not come from the
// exporter. Regenerate the same way when the site above changes.
std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the CR LF line ends as written, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Fixture(const char* name) {
    return ReadFile(std::filesystem::path(KAVELTO_TEST_DATA_DIR) / "csv" / name);
}

TEST(ResultCsv, SummaryFileMatchesFixture) {
    TInputData doc;
    MakeResultSite(doc);
    const auto path = std::filesystem::path(testing::TempDir()) / "summary.csv";
    // The stale file is longer than nothing but is meant to be overwritten. A writer that did not
    // truncate would leave its tail behind and fail the comparison.
    std::ofstream(path) << "an older export, longer than the new one\n";
    WriteCsvFile(path.string(), SummaryCsvLines(BuildSummaryTable(doc, doc.GetCalcSumVolume())));
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes, Fixture("summary.csv"));
    // The first 25 UTF-8 bytes are the seven title characters at 3 bytes each (21) plus two CR LF
    // pairs (4). Converting them back proves the file was CP932.
    EXPECT_EQ(SjisToUtf8(bytes).substr(0, 25), "土量計算集計表\r\n\r\n"); // CP932 as the fixture
}

TEST(ResultCsv, DetailFileMatchesFixture) {
    TInputData doc;
    MakeResultSite(doc);
    const auto path = std::filesystem::path(testing::TempDir()) / "detail.csv";
    WriteCsvFile(path.string(), DetailCsvLines(doc));
    EXPECT_EQ(ReadFile(path), Fixture("detail.csv"));
    // A mesh without fill leaves the field empty, not "0".
    EXPECT_EQ(DetailCsvLines(doc)[4], "    59,1,0,\"20\",,\"192\",\"72\",\"120\"");
}

TEST(ResultCsv, FourPointMeshesGiveQuotedNumberPairs) {
    TInputData doc;
    test::MakeFourCornerSite(doc, 1);
    ASSERT_TRUE(doc.Calcrate());
    const std::vector<std::string> lines = DetailCsvLines(doc);
    // The three extra lines are the title, the blank line and the column heading.
    ASSERT_EQ(lines.size(), std::size_t(doc.CalcMeshCount()) + 3);
    EXPECT_EQ(lines[2], "メッシュ,Ｘ番号,Ｙ番号,盛土量,切土量");
    for (std::int32_t i = 0; i < doc.CalcMeshCount(); ++i) {
        const TGridCalcData m = doc.GetIndextoCalcMesh(i);
        if (m.X == 0 && m.Y == 0) {
            // FormatNumber with "%6d" reproduces the padded mesh number. The pairs are quoted
            // because they contain a comma.
            EXPECT_THAT(lines[std::size_t(i) + 3],
                        testing::StartsWith(FormatNumber("%6d", m.Num) + ",\"0,1\",\"0,1\","));
        }
    }
}

TEST(ResultCsv, NoResultsGiveTheHeaderOnly) {
    TInputData doc;
    doc.SetLayer(1);
    EXPECT_THAT(DetailCsvLines(doc),
                ElementsAre("土量計算一覧表", "", "メッシュ,Ｘ番号,Ｙ番号,盛土量,切土量"));
}

TEST(ResultCsv, SoilNamesCannotBreakTheColumns) {
    TInputData doc;
    MakeResultSite(doc);
    doc.SetLayerName(1, "砂,礫");
    doc.SetLayerName(2, "岩\"硬\"");
    EXPECT_EQ(DetailCsvLines(doc)[2],
              "メッシュ,Ｘ番号,Ｙ番号,表土量,盛土量,切土量,\"砂,礫\",\"岩\"\"硬\"\"\"");
    EXPECT_EQ(SummaryCsvLines(BuildSummaryTable(doc, doc.GetCalcSumVolume()))[6],
              "\"\u3000岩\"\"硬\"\"\",\"1,100\",\"1.200\",\"1,320\"");
}

TEST(ResultCsv, Utf8WithByteOrderMark) {
    // The byte-order mark comes first, and every line, the empty one included, ends in CR LF.
    EXPECT_EQ(CsvBytes({"土量", ""}, TCsvEncoding::Utf8Bom), "\xEF\xBB\xBF土量\r\n\r\n");
}

TEST(ResultCsv, UnwritableFileRaisesTheFileError) {
    // The folder does not exist, so the file cannot be created.
    const auto path = std::filesystem::path(testing::TempDir()) / "no-such-folder" / "x.csv";
    try {
        WriteCsvFile(path.string(), {"a"});
        FAIL() << "no error";
    } catch (const EKaveltoError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("を書き込めません。"));
    }
}

} // namespace
} // namespace kavelto
