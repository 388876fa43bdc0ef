#pragma once

// Reading mesh points from survey CSV files into a project.
//
// The columns of an import file are not described in the file: the engineer
// arranges them to match the project settings (X, Y, formation and ground
// height, the layer values in use, then topsoil and settlements as switched
// on). Lines starting with "'" or "#" are comments; there is no header line.

#include "core/document/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto {

class TInputData;

// Kinds of import column: which field of a mesh point a file column feeds.
enum TCsvColumnKind : int {
    CCK_X = 0,
    CCK_Y = 1,
    CCK_FH = 2,
    CCK_GH = 3,
    CCK_Layer1 = 4, // .. CCK_Layer1 + 3: LAYER[1]..LAYER[4]
    CCK_Topsoil = 8,
    CCK_CSink = 9,
    CCK_BSink = 10,
};
inline constexpr int kCsvColumnKinds = 11;

// Title of a file column that feeds nothing.
inline constexpr std::string_view kCsvUnknownTitle = "不明";

// The column layout of an import file for the settings of one project.
struct TCsvLayout {
    std::array<std::string, kCsvColumnKinds> Title; // title of every kind
    std::array<int, kCsvColumnKinds> Index{};       // kind of each file column, -1: none
    int ColCount = 0;                               // file columns read

    // The title shown above file column `column`.
    std::string ColumnTitle(int column) const;
};

TCsvLayout MakeCsvLayout(const TInputData& doc);

// The fields of one data line, as many as the line holds.
using TCsvFields = std::vector<std::string>;

// True for a comment line: its very first character is "'" or "#".
bool IsCsvCommentLine(std::string_view line);

// Splits one line into fields. Commas separate fields; outside double quotes
// blanks and control characters separate them as well and are skipped around
// separators. Inside quotes commas and blanks are kept and "" is one quote.
// Two commas in a row give an empty field, as does a comma ending the line.
TCsvFields SplitCsvLine(std::string_view line);

// The text of a file as UTF-8: a byte-order mark selects UTF-8 or UTF-16
// (either byte order); without one the file is Shift-JIS (code page 932).
std::string DecodeCsvText(std::string_view bytes);

// Numbers as engineers type them in Japanese spreadsheets: full-width digits
// (０-９), the full-width minus, period and comma, and the minus sign U+2212
// become their ASCII forms; everything else stays as it is.
std::string NormalizeCsvNumberText(std::string_view utf8);

// The file line (1-based) of every row ReadCsvRows gives, for messages.
using TCsvLineNumbers = std::vector<std::int32_t>;

// Every data line of a UTF-8 text split into fields, in file order; comment
// lines are left out, blank lines are kept as rows without fields. Each line
// is read through NormalizeCsvNumberText first (so a full-width comma
// separates fields like a comma). At most maxFields fields are kept per row.
// lines, when given, receives the file line of each row.
std::vector<TCsvFields> ReadCsvRows(std::string_view utf8Text, std::size_t maxFields,
                                    TCsvLineNumbers* lines = nullptr);

// The largest CSV file the import reads. A survey of a million mesh points
// takes well under half of it; a file beyond it is refused before reading.
inline constexpr std::int64_t kMaxCsvFileBytes = std::int64_t(256) << 20;

// ReadCsvRows on a file, keeping the columns of the layout. A file that cannot
// be read raises the read error with the system's reason; a file larger than
// kMaxCsvFileBytes is refused before anything is read, with its size.
std::vector<TCsvFields> LoadCsvFile(const std::string& fileName, const TCsvLayout& layout,
                                    TCsvLineNumbers* lines = nullptr);

// The refusal of a file of `bytes` bytes: "ファイル「%s」は %s MB あり、…".
std::string CsvTooLargeMessage(const std::string& fileName, std::int64_t bytes);

// True when a row carries at least one non-empty field. Rows without any
// (blank lines, lines of bare commas) would otherwise read as point (0, 0)
// with every value 0 and wipe a real point there.
bool CsvRowHasData(const TCsvFields& row);

struct TCsvImportResult {
    std::int32_t Imported = 0;       // rows written through SetMeshData
    std::int32_t Skipped = 0;        // rows without any field
    std::int32_t Unreadable = 0;     // cells that held text but no number, imported as 0
    std::int32_t UnreadableLine = 0; // file line of the first of them (0: none)
};

// What the engineer is told after an import: "%d 点を読み込みました。", and
// when cells could not be read, "読み取れない値 %d 個を 0 としました（%d 行目など）。"
// on a second line.
std::string CsvImportReport(const TCsvImportResult& result);
// The second line alone; empty when every cell was read.
std::string CsvUnreadableReport(const TCsvImportResult& result);

// Writes every row into the document: the point at (X, Y) is updated, or a
// new point is appended with the standard values of a new point, and each
// file column of the layout overwrites its field (0 for an empty or
// unreadable cell). A cell with text that is no number (and an empty X or Y)
// is counted in the result. A row whose mesh index puts the point beyond the
// plan (kMaxPlanCoordinate) refuses the whole import before anything
// changes, naming the line. The document's data-change notification is held
// back and raised once with CDT_MeshData at the end, also when a row fails.
// lines: the file line of each row (ReadCsvRows); without it rows count from 1.
TCsvImportResult ImportGridData(TInputData& doc, const TCsvLayout& layout,
                                const std::vector<TCsvFields>& rows, const TCsvLineNumbers* lines = nullptr);

} // namespace kavelto
