/*
 * Tests the CSV point import from file bytes to the stored points. MakeCsvLayout derives the
 * column titles from the project's layer count, input mode and topsoil and settlement switches.
 * DecodeCsvText and SplitCsvLine turn bytes into fields. ReadCsvRows drops comment lines, cuts
 * each row to the layout's column count and records the line each row came from. ImportGridData
 * writes the rows into a TInputData and returns counts, which CsvImportReport turns into a
 * message. LoadCsvFile is checked against unreadable paths, folders, oversized files and the
 * sample files that ship with the program.
 */
#include "core/entry/CsvImport.h"
#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"

#include "core/document/DocumentTestSupport.h"
#include "core/document/ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavelto::test {
namespace {

// Collects ColumnTitle for every index below ColCount, so a case can compare the whole header row
// in one expectation.
std::vector<std::string> Titles(const TCsvLayout& layout) {
    std::vector<std::string> t;
    for (int k = 0; k < layout.ColCount; ++k)
        t.push_back(layout.ColumnTitle(k));
    return t;
}

// One combination of project settings and the exact column titles it must give; What also names
// the instantiated test.
struct TLayoutCase {
    const char* What;
    int Layer;
    int SolidType;
    bool Hyoudo, Fumikomi, Atumitu;
    std::vector<std::string> Titles;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TLayoutCase& c, std::ostream* os) {
    *os << c.What;
}

class CsvLayout : public ::testing::TestWithParam<TLayoutCase> {};

// The prompter scripted with No is attached before the settings change, so any question
// SetSolidType asks gets that answer instead of waiting for a user.
TEST_P(CsvLayout, FollowsTheProjectSettings) {
    const TLayoutCase& c = GetParam();
    TInputData doc;
    TScriptedPrompter keep{TMsgButton::No};
    doc.SetPrompter(&keep);
    doc.SetLayer(c.Layer);
    doc.SetSolidType(c.SolidType);
    doc.SetHyoudo(c.Hyoudo);
    doc.SetFumikomi(c.Fumikomi);
    doc.SetAtumitu(c.Atumitu);
    EXPECT_EQ(Titles(MakeCsvLayout(doc)), c.Titles);
}

// X, Y, 計画高 and 地盤高 always come first, followed by Layer−1 layer columns. Thickness mode numbers
// them from １層厚 and elevation mode from ２層標高. Topsoil, trampling and consolidation follow in that
// order, each only when switched on. For example, five layers with everything on give 4 + 4 + 3 =
// 11 titles.
INSTANTIATE_TEST_SUITE_P(
    Settings, CsvLayout,
    ::testing::Values(
        TLayoutCase{"ThicknessTopsoilTrampling",
                    3,
                    0,
                    true,
                    true,
                    false,
                    {"Ｘ", "Ｙ", "計画高", "地盤高", "１層厚", "２層厚", "表土厚", "踏込沈下"}},
        TLayoutCase{"ElevationTopsoilTrampling",
                    3,
                    1,
                    true,
                    true,
                    false,
                    {"Ｘ", "Ｙ", "計画高", "地盤高", "２層標高", "３層標高", "表土厚", "踏込沈下"}},
        TLayoutCase{"OneLayerNothingElse", 1, 0, false, false, false, {"Ｘ", "Ｙ", "計画高", "地盤高"}},
        TLayoutCase{"FiveLayersEverything",
                    5,
                    0,
                    true,
                    true,
                    true,
                    {"Ｘ", "Ｙ", "計画高", "地盤高", "１層厚", "２層厚", "３層厚", "４層厚", "表土厚",
                     "踏込沈下", "圧密沈下"}},
        TLayoutCase{"ConsolidationOnly",
                    2,
                    1,
                    false,
                    false,
                    true,
                    {"Ｘ", "Ｙ", "計画高", "地盤高", "２層標高", "圧密沈下"}}),
    [](const auto& info) { return std::string(info.param.What); });

// One layer gives the four fixed columns 0..3, so 4 is the first index past the end and −1 lies
// before the start; both are titled 不明.
TEST(CsvLayout, ColumnsBeyondTheLayoutAreUnknown) {
    TInputData doc;
    doc.SetLayer(1);
    const TCsvLayout layout = MakeCsvLayout(doc);
    EXPECT_EQ(layout.ColumnTitle(4), "不明");
    EXPECT_EQ(layout.ColumnTitle(-1), "不明");
}

struct TSplitCase {
    const char* What;
    std::string Line;
    std::vector<std::string> Fields;
};

void PrintTo(const TSplitCase& c, std::ostream* os) {
    *os << c.What;
}

class CsvSplit : public ::testing::TestWithParam<TSplitCase> {};

// Each case pairs one raw line with the fields SplitCsvLine must return.
TEST_P(CsvSplit, GivesTheFields) {
    EXPECT_EQ(SplitCsvLine(GetParam().Line), GetParam().Fields);
}

// Commas and runs of blanks or tabs both separate fields. Blanks next to a comma add no field, but
// two commas in a row or a comma at the end give an empty one. Quotes keep commas and spaces
// inside a field, and a doubled quote reads as one quote. The strings built with an explicit
// length keep their embedded NUL bytes; NUL and DEL act as separators.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvSplit,
    ::testing::Values(TSplitCase{"Commas", "3,4,10.5,12.25", {"3", "4", "10.5", "12.25"}},
                      TSplitCase{"SingleSpaces", "3 4 10.5 12.25", {"3", "4", "10.5", "12.25"}},
                      TSplitCase{"CommaAndSpace", "3, 4 ,\t10.5", {"3", "4", "10.5"}},
                      TSplitCase{"BlanksAroundLine", "  3  4  ", {"3", "4"}},
                      TSplitCase{"TwoCommasEmptyField", "3,,5", {"3", "", "5"}},
                      TSplitCase{"CommaEndsLine", "3,4,", {"3", "4", ""}},
                      TSplitCase{"QuotedCommaAndSpace", "\"1, 2\",x", {"1, 2", "x"}},
                      TSplitCase{"DoubledQuote", "\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
                      TSplitCase{"EmptyQuoted", "\"\",7", {"", "7"}},
                      TSplitCase{"Japanese", "点Ａ,１", {"点Ａ", "１"}}, TSplitCase{"Empty", "", {}},
                      TSplitCase{"BlanksOnly", " \t ", {}},
                      TSplitCase{"NulBeforeFirstField",
                                 std::string("\0"
                                             "3,4",
                                             4),
                                 {"3", "4"}},
                      TSplitCase{"NulAndDelBetweenFields",
                                 std::string("3\0"
                                             "4\x7f"
                                             "5",
                                             5),
                                 {"3", "4", "5"}}),
    [](const auto& info) { return std::string(info.param.What); });

// Lines starting with # or ' are dropped, but " #3,4" starts with a blank and stays as data. \r\n,
// \n and a lone \r all end a line, and the blank line stays as an empty row. 11 is above the width
// of any row here, so nothing is cut.
TEST(CsvRows, SkipCommentsAndKeepBlankLinesAsEmptyRows) {
    const std::string text = "# survey 2026\r\n'note\r\n1,2\r\n\r\n #3,4\n5 6\r7,8";
    const std::vector<TCsvFields> rows = ReadCsvRows(text, 11);
    const std::vector<TCsvFields> expected = {{"1", "2"}, {}, {"#3", "4"}, {"5", "6"}, {"7", "8"}};
    EXPECT_EQ(rows, expected);
}

TEST(CsvRows, KeepOnlyTheColumnsOfTheLayout) {
    // A six-field row is cut to the first four fields, the column count passed in.
    EXPECT_EQ(ReadCsvRows("1,2,3,4,5,6\n", 4), (std::vector<TCsvFields>{{"1", "2", "3", "4"}}));
}

struct TDecodeCase {
    const char* What;
    std::string Bytes;
};

void PrintTo(const TDecodeCase& c, std::ostream* os) {
    *os << c.What;
}

class CsvDecode : public ::testing::TestWithParam<TDecodeCase> {};

// All four encodings must decode to the same UTF-8 text: CP932 without a mark, and UTF-8, UTF-16
// LE and UTF-16 BE each after their byte-order mark.
TEST_P(CsvDecode, ReadsTheSameText) {
    EXPECT_EQ(DecodeCsvText(GetParam().Bytes), "# 軟岩Ⅰ\r\n1,2");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, CsvDecode,
    ::testing::Values(TDecodeCase{"Cp932", Utf8ToSjis("# 軟岩Ⅰ\r\n1,2")},
                      TDecodeCase{"Utf8Bom", "\xEF\xBB\xBF# 軟岩Ⅰ\r\n1,2"},
                      // 軟 U+8EDF, 岩 U+5CA9, Ⅰ U+2160
                      TDecodeCase{"Utf16LeBom", std::string("\xFF\xFE#\0 \0\xDF\x8E\xA9\x5C\x60\x21\r\0\n\0"
                                                            "1\0,\0002\0",
                                                            22)},
                      TDecodeCase{"Utf16BeBom", std::string("\xFE\xFF\0#\0 \x8E\xDF\x5C\xA9\x21\x60\0\r\0\n\0"
                                                            "1\0,\0002",
                                                            22)}),
    [](const auto& info) { return std::string(info.param.What); });

// A three-layer project in thickness mode with topsoil and trampling
// settlement, standard values that differ from zero, and one point at (3, 4).
class CsvImport : public ::testing::Test {
protected:
    // Standard layer rates are 0.1·(j+1) for j 0..6, so layers 3 and 4 of a new point default to
    // 0.4 and 0.5. The existing point's values all differ from zero, so a test can tell kept
    // values from zeroed ones. The log is attached after these edits, so they are not among its
    // events.
    void SetUp() override {
        doc.SetPrompter(&prompter);
        doc.SetLayer(3);
        doc.SetHyoudo(true);
        doc.SetFumikomi(true);
        for (int j = 0; j < 7; ++j)
            doc.SetLayerRate(j, 1, 0.1 * (j + 1)); // 0.1 .. 0.7
        TGridData p = Point(3, 4, 20, 19);
        p.LAYER = {0.5, 1, 2, 3, 4};
        p.CSink = 0.25;
        p.BSink = 0.75;
        doc.SetMeshData(p);
        log.Attach(doc);
    }

    // The layout bounds how many fields ReadCsvRows keeps per row. The line numbers it records go
    // on to ImportGridData, so errors and the report can name lines of the file.
    TCsvImportResult Import(const std::string& text) {
        const TCsvLayout layout = MakeCsvLayout(doc);
        TCsvLineNumbers lines;
        const std::vector<TCsvFields> rows = ReadCsvRows(text, std::size_t(layout.ColCount), &lines);
        return ImportGridData(doc, layout, rows, &lines);
    }

    TScriptedPrompter prompter;
    TInputData doc;
    TNotificationLog log;
};

TEST_F(CsvImport, UpdatesAPointAndZeroesItsColumnsWithoutCells) {
    // The row fills only FH and GH. Every other column of the layout has no cell and becomes 0,
    // while LAYER[3] and LAYER[4] have no column in a three-layer project and keep 3 and 4.
    // MeshCount stays 1 because the row updates the fixture's point rather than adding one.
    Import("3,4,10.5,12.25\n");
    const TGridData p = doc.GetXYToData(3, 4);
    EXPECT_EQ(doc.MeshCount(), 1);
    EXPECT_EQ(p.FH, 10.5);
    EXPECT_EQ(p.GH, 12.25);
    EXPECT_EQ(p.LAYER, (std::array<double, 5>{0, 0, 0, 3, 4})); // topsoil, layers 1, 2 have columns
    EXPECT_EQ(p.CSink, 0);
    EXPECT_EQ(p.BSink, 0.75); // consolidation is not entered in this project
}

TEST_F(CsvImport, SpacesSeparateLikeCommas) {
    // The thickness-mode order is X, Y, 計画高, 地盤高, １層厚, ２層厚, 表土厚, 踏込沈下. So 1.5 and 2.5 go to
    // LAYER[1] and LAYER[2], 0.3 to the topsoil LAYER[0], and 0.05 to CSink.
    Import("3 4 10.5 12.25 1.5 2.5 0.3 0.05\n");
    const TGridData p = doc.GetXYToData(3, 4);
    EXPECT_EQ(p.FH, 10.5);
    EXPECT_EQ(p.GH, 12.25);
    EXPECT_EQ(p.LAYER, (std::array<double, 5>{0.3, 1.5, 2.5, 3, 4}));
    EXPECT_EQ(p.CSink, 0.05);
}

TEST_F(CsvImport, ShortRowForANewPointKeepsStandardValuesOutsideTheLayout) {
    Import("5,6\n");
    const TGridData p = doc.GetXYToData(5, 6);
    // The fixture's point holds index 1, so the new point gets 2. Its 0.4 and 0.5 are the standard
    // rates for j = 3 and 4.
    ASSERT_EQ(p.Index, 2);
    EXPECT_EQ(p.FH, 0);
    EXPECT_EQ(p.GH, 0);
    // Topsoil and layers 1, 2 have columns and get 0; layers 3, 4 keep the
    // standard values; trampling has a column; consolidation is off (0).
    EXPECT_EQ(p.LAYER, (std::array<double, 5>{0, 0, 0, 0.4, 0.5}));
    EXPECT_EQ(p.CSink, 0);
    EXPECT_EQ(p.BSink, 0);
}

TEST_F(CsvImport, ElevationModeFillsTheLayerTops) {
    TScriptedPrompter keep{TMsgButton::No};
    doc.SetPrompter(&keep);
    doc.SetSolidType(1);
    // In elevation mode, the two columns after 地盤高 are ２層標高 and ３層標高, so 11.5 and 9.25 land in
    // LAYER[1] and LAYER[2].
    Import("7,8,10,12,11.5,9.25,0.2,0.01\n");
    const TGridData p = doc.GetXYToData(7, 8);
    EXPECT_EQ(p.LAYER,
              (std::array<double, 5>{0.2, 11.5, 9.25, 0, 0})); // no standard layers in elevation mode
    EXPECT_EQ(p.CSink, 0.01);
}

TEST_F(CsvImport, RowsWithoutAnyFieldChangeNothing) {
    TGridData origin = Point(0, 0, 30, 29);
    doc.SetMeshData(origin);
    log.Events.clear();
    // A blank line, a blanks-only line and ",,," each reach the importer as a row without a usable
    // field, which makes 3 skipped. The # line never becomes a row, so it is not counted. The two
    // points are (0, 0) and the fixture's point.
    const TCsvImportResult r = Import("\r\n   \r\n,,,\r\n# 0,0\r\n");
    EXPECT_EQ(r.Imported, 0);
    EXPECT_EQ(r.Skipped, 3);
    EXPECT_EQ(doc.GetXYToData(0, 0).GH, 30);
    EXPECT_EQ(doc.MeshCount(), 2);
}

TEST_F(CsvImport, UnreadableCellsCountAsZero) {
    // Per cell: abc cannot be read and gives 0; quoted "12.5" reads as 12.5; 1e1 reads as 10 for
    // LAYER[1]; nan gives 0.
    Import("3,4,abc,\"12.5\",1e1,nan\n");
    const TGridData p = doc.GetXYToData(3, 4);
    EXPECT_EQ(p.FH, 0);
    EXPECT_EQ(p.GH, 12.5);
    EXPECT_EQ(p.LAYER[1], 10);
    EXPECT_EQ(p.LAYER[2], 0);
}

// Numbers as spreadsheets in Japan let engineers type them: full-width digits and signs
// read as their ASCII forms; what still is no number imports as 0 but is counted, with the
// first line it was on.
struct TCharacterCase {
    const char* What;
    std::string Line;
    // X and Y are where the point is expected to land; an X that cannot be read lands at 0.
    std::int32_t X, Y;
    double FH, GH;
    std::int32_t Unreadable;
};

TEST_F(CsvImport, FullWidthNumbersReadAndTheRestIsCounted) {
    // Each case runs on a fresh one-layer document whose four columns are X, Y, FH and GH. A
    // decimal or empty X, a value that overflows a double, plain text and a full-width plus each
    // count as one unreadable cell. An empty value cell is not counted.
    const std::vector<TCharacterCase> cases = {
        {"ASCII", "1,2,52,53", 1, 2, 52, 53, 0},
        {"full-width digits", "１,２,５２,５３", 1, 2, 52, 53, 0},
        {"full-width period", "1,2,５２．５,53", 1, 2, 52.5, 53, 0},
        {"full-width minus", "1,2,－５,53", 1, 2, -5, 53, 0},
        {"minus sign U+2212", "1,2,−5,−0.25", 1, 2, -5, -0.25, 0},
        {"full-width commas", "１，２，５２，５３", 1, 2, 52, 53, 0},
        {"Shift-JIS full-width", SjisToUtf8("\x82\x50,\x82\x51,\x81\x7C\x82\x54,\x82\x54\x82\x52"), 1, 2, -5,
         53, 0},
        {"decimal X", "1.5,2,52,53", 0, 2, 52, 53, 1},
        {"empty X", ",2,52,53", 0, 2, 52, 53, 1},
        {"out of range", "1,2,1e400,53", 1, 2, 0, 53, 1},
        {"text", "1,2,abc,53", 1, 2, 0, 53, 1},
        {"full-width plus is no sign", "1,2,＋5,53", 1, 2, 0, 53, 1},
        {"empty value cell is the file's own 0", "1,2,,53", 1, 2, 0, 53, 0},
    };
    for (const TCharacterCase& c : cases) {
        SCOPED_TRACE(c.What);
        TInputData fresh;
        fresh.SetLayer(1);
        const TCsvLayout layout = MakeCsvLayout(fresh);
        const TCsvImportResult r = ImportGridData(fresh, layout, ReadCsvRows(c.Line + "\r\n", 4));
        EXPECT_EQ(r.Imported, 1);
        EXPECT_EQ(r.Unreadable, c.Unreadable);
        EXPECT_EQ(r.UnreadableLine, c.Unreadable > 0 ? 1 : 0);
        const TGridData p = fresh.GetXYToData(c.X, c.Y);
        EXPECT_EQ(p.Index, 1) << "the point lands where the row says";
        EXPECT_EQ(p.FH, c.FH);
        EXPECT_EQ(p.GH, c.GH);
    }
}

TEST_F(CsvImport, TheReportNamesThePointsAndTheFirstLineWithAnUnreadableValue) {
    TCsvLineNumbers lines;
    const TCsvLayout layout = MakeCsvLayout(doc);
    const std::vector<TCsvFields> rows =
        ReadCsvRows("# survey 2026\r\n1,1,5,6\r\n\r\n2,1,x,6,?\r\n3,1,5,6\r\n4,1,−,6\r\n",
                    std::size_t(layout.ColCount), &lines);
    EXPECT_EQ(lines, (TCsvLineNumbers{2, 3, 4, 5, 6}));
    const TCsvImportResult r = ImportGridData(doc, layout, rows, &lines);
    EXPECT_EQ(r.Imported, 4);
    EXPECT_EQ(r.Unreadable, 3);
    EXPECT_EQ(r.UnreadableLine, 4);
    EXPECT_EQ(CsvImportReport(r),
              "4 点を読み込みました。\n読み取れない値 3 個を 0 としました（4 行目など）。");
    // With no unreadable value the report is just the count sentence.
    EXPECT_EQ(CsvImportReport(TCsvImportResult{120, 0, 0, 0}), "120 点を読み込みました。");
}

// A mesh index that puts the point beyond any site refuses the file before anything changes.
TEST_F(CsvImport, AnIndexBeyondThePlanRefusesTheWholeFile) {
    log.Events.clear();
    // The bound is ±10,000,000 m. At 20 m per mesh, index 500000 is the last allowed.
    const std::int32_t before = doc.MeshCount();
    // 500,000 meshes of 20 m are 10,000 km: the last one allowed.
    Import("500000,0,5,6\n");
    EXPECT_EQ(doc.MeshCount(), before + 1);
    try {
        Import("1,1,5,6\n# note\n-500001,7,5,6\n");
        FAIL() << "imported";
    } catch (const EKaveltoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "3 行目のメッシュ番号 (-500001, 7) は平面図の範囲（±10,000,000 m）の外にあるため、"
                  "ファイルを読み込めません。");
    }
    EXPECT_EQ(doc.MeshCount(), before + 1);
    EXPECT_EQ(doc.GetXYToData(1, 1).Index, 0);
}

TEST_F(CsvImport, RaisesTheDataChangeOnceForTheWholeFile) {
    // Three rows raise one CDT_MeshData event, not three. The input mesh count becomes the fixture
    // point plus three.
    Import("1,1,5,6\n2,1,5,6\n3,1,5,6\n");
    EXPECT_EQ(log.Events, (std::vector<std::string>{"data " + std::to_string(int(CDT_MeshData))}));
    EXPECT_EQ(doc.GetInputMeshCount(), 4);
    EXPECT_TRUE(doc.GetPhase(1));
}

TEST_F(CsvImport, RaisesTheDataChangeOnceAfterAFailingRow) {
    doc.DeleteMeshData(3, 4); // phase 1 falls; the first row raises it again
    log.Events.clear();
    // Every phase change now throws. The first row sets phase 1 again, so the import fails there.
    doc.OnPhaseChange = [](TInputData&, int, bool) { throw std::runtime_error("listener failed"); };
    EXPECT_THROW(Import("1,1,5,6\n2,1,5,6\n"), std::runtime_error);
    // Even so, the single data-change event is raised, and OnDataChange is still installed
    // afterwards.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"data " + std::to_string(int(CDT_MeshData))}));
    EXPECT_TRUE(static_cast<bool>(doc.OnDataChange));
}

TEST(CsvFile, UnreadableFileRaisesTheReadError) {
    TInputData doc;
    try {
        LoadCsvFile("/nonexistent/points.csv", MakeCsvLayout(doc));
        FAIL() << "no error";
    } catch (const EKaveltoError& e) {
        // The message must contain the read-error text with the path; more may follow it.
        EXPECT_NE(std::string(e.what()).find("ファイル「/nonexistent/points.csv」を読み込めません。"),
                  std::string::npos);
    }
}

// A file that cannot be read as a file is an error before any row is
// imported: a folder, for one, would otherwise read as an empty file.
TEST(CsvFile, AFolderIsNotACsvFile) {
    // Opening a folder must fail with the read-error text for the folder's path, followed by the
    // system's reason on the next line.
    TTempFolder folder;
    TInputData doc;
    try {
        LoadCsvFile(folder.Path().string(), MakeCsvLayout(doc));
        FAIL() << "a folder read as a CSV file";
    } catch (const EKaveltoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  FormatMessage(kReadErrorText, folder.Path().string()) + "\nIs a directory");
    }
}

// A stray NUL in front of a row, as some survey loggers write, is a separator.
TEST(CsvFile, ANulByteBeforeTheFirstFieldIsSkipped) {
    TTempFolder folder;
    const std::filesystem::path path = folder.Path() / "points.csv";
    // The row starts with a 0 byte followed by 3,4,10.5,12. The import must read the point as (3,
    // 4) with FH 10.5 and GH 12.
    WriteFileBytes(path, {0, '3', ',', '4', ',', '1', '0', '.', '5', ',', '1', '2', '\r', '\n'});
    TInputData doc;
    const TCsvLayout layout = MakeCsvLayout(doc);
    ImportGridData(doc, layout, LoadCsvFile(path.string(), layout));
    const TGridData p = doc.GetXYToData(3, 4);
    EXPECT_EQ(p.Index, 1);
    EXPECT_EQ(p.FH, 10.5);
    EXPECT_EQ(p.GH, 12);
}

// A file beyond the import's size is refused before it is read, with its size: read whole it
// would end in "out of memory" minutes later.
TEST(CsvFile, AFileBeyondTheSizeIsRefusedWithItsSize) {
    TTempFolder folder;
    const std::filesystem::path path = folder.Path() / "huge.csv";
    WriteFileBytes(path, {'1', ',', '2', '\n'});
    // Sparse: no disk space is taken.
    std::filesystem::resize_file(path, std::uintmax_t(kMaxCsvFileBytes) * 8);
    TInputData doc;
    try {
        LoadCsvFile(path.string(), MakeCsvLayout(doc));
        FAIL() << "read";
    } catch (const EKaveltoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "ファイル「" + path.string() +
                      "」は 2,048.0 MB あり、CSV として読み込める大きさ（256 MB）を超えています。");
    }
}

// The sample files that ship with the program: the same points, once in
// Shift-JIS and once in UTF-8 with a byte-order mark.
TEST(CsvFile, ShippedExamplesImportTheSamePoints) {
    // The examples folder is found relative to the test data directory. Each file is imported into
    // a fresh three-layer project with topsoil.
    const std::filesystem::path dir = std::filesystem::path(KAVELTO_TEST_DATA_DIR) / ".." / ".." / "examples";
    std::vector<std::vector<TGridData>> results;
    for (const char* name : {"points_cp932.csv", "points_utf8.csv"}) {
        TInputData doc;
        doc.SetLayer(3);
        doc.SetHyoudo(true);
        const TCsvLayout layout = MakeCsvLayout(doc);
        const TCsvImportResult r = ImportGridData(doc, layout, LoadCsvFile((dir / name).string(), layout));
        EXPECT_GT(r.Imported, 0) << name;
        std::vector<TGridData> points;
        for (std::int32_t i = 0; i < doc.MeshCount(); ++i)
            points.push_back(doc.GetIndexToData(i));
        results.push_back(points);
    }
    // Points are compared by index, so both files must also give the same order.
    ASSERT_EQ(results[0].size(), results[1].size());
    for (std::size_t i = 0; i < results[0].size(); ++i) {
        EXPECT_EQ(results[0][i].X, results[1][i].X);
        EXPECT_EQ(results[0][i].Y, results[1][i].Y);
        EXPECT_EQ(results[0][i].GH, results[1][i].GH);
        EXPECT_EQ(results[0][i].LAYER, results[1][i].LAYER);
    }
}

} // namespace
} // namespace kavelto::test
