/*
 * Turns a CSV file of mesh points into document data. LoadCsvFile reads the file whole under a
 * size limit. DecodeCsvText picks UTF-8, UTF-16 or SjisToUtf8 by the leading byte-order mark.
 * ReadCsvRows splits the text into lines and fields, cuts each row to the layout's column count
 * and keeps each row's file line. MakeCsvLayout maps each column to a value kind from the
 * document's layer count and optional items, and both loading and importing read that layout's
 * ColCount and Index. ImportGridData checks every row's mesh index first, then stores the rows
 * through SetMeshData.
 */
#include "core/entry/CsvImport.h"

#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Parse.h"
#include "core/common/PlanBounds.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavelto {

namespace {

// Titles in column-kind order; MakeCsvLayout copies them, and ColumnTitle reaches them through
// Index.
constexpr std::array<std::string_view, kCsvColumnKinds> kThicknessTitles = {
    "Ｘ", "Ｙ", "計画高", "地盤高", "１層厚", "２層厚", "３層厚", "４層厚", "表土厚", "踏込沈下", "圧密沈下",
};
// Its three placeholders are filled in turn by the nested FormatMessage calls in ImportGridData:
// the line number, the index text and the plan range text.
constexpr std::string_view kOutsidePlanText =
    "%d 行目のメッシュ番号 %s は平面図の範囲（%s）の外にあるため、ファイルを読み込めません。";

// With elevation input the four layer values are the tops of layers 2..5.
constexpr std::array<std::string_view, 4> kElevationTitles = {"２層標高", "３層標高", "４層標高", "５層標高"};

// Blanks and control characters, the separators of unquoted fields. NUL and
// DEL are control characters too: a stray NUL in front of a row must not glue
// itself to the X value and make it unreadable.
bool IsBlank(char c) {
    // The cast matters where char is signed: UTF-8 lead and trail bytes would otherwise be
    // negative and pass as blanks.
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F;
}

// Encodes one code point in one to four bytes, chosen by its range; U+FFFD becomes EF BF BD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// UTF-16 without its mark; unpaired surrogates and an odd last byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Little-endian bytes 41 00 give U+0041; big-endian reads the same bytes as 0x4100.
        return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        // A high surrogate followed by a low one joins into a single code point: D83D DE00 gives
        // U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t v = unit(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : u);
    }
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, 0xFFFD);
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Maps a value kind onto the grid record. Layer kinds 1 to 4 go to LAYER[1..4] and topsoil to
// LAYER[0], so CCK_Layer1 + 2 fills LAYER[3]. X, Y and any other kind store nothing.
void StoreValue(TGridData& d, int kind, double v) {
    switch (kind) {
    case CCK_FH:
        d.FH = v;
        break;
    case CCK_GH:
        d.GH = v;
        break;
    case CCK_Layer1:
    case CCK_Layer1 + 1:
    case CCK_Layer1 + 2:
    case CCK_Layer1 + 3:
        d.LAYER[std::size_t(kind - CCK_Layer1 + 1)] = v;
        break;
    case CCK_Topsoil:
        d.LAYER[0] = v;
        break;
    case CCK_CSink:
        d.CSink = v;
        break;
    case CCK_BSink:
        d.BSink = v;
        break;
    default:
        break;
    }
}

// A field missing from a short row reads as the empty string; the static keeps the returned
// reference valid after the call.
const std::string& Cell(const TCsvFields& row, std::size_t k) {
    static const std::string empty;
    return k < row.size() ? row[k] : empty;
}

} // namespace

std::string TCsvLayout::ColumnTitle(int column) const {
    // A column past the layout, or one that Index leaves at -1, gets kCsvUnknownTitle.
    if (column < 0 || column >= kCsvColumnKinds || Index[std::size_t(column)] < 0)
        return std::string(kCsvUnknownTitle);
    return Title[std::size_t(Index[std::size_t(column)])];
}

TCsvLayout MakeCsvLayout(const TInputData& doc) {
    TCsvLayout layout;
    for (int k = 0; k < kCsvColumnKinds; ++k)
        layout.Title[std::size_t(k)] = kThicknessTitles[std::size_t(k)];
    if (doc.SolidType() == 1)
        for (std::size_t i = 0; i < kElevationTitles.size(); ++i)
            layout.Title[std::size_t(CCK_Layer1) + i] = kElevationTitles[i];

    // Index maps a file column to a value kind; unused places keep -1, and ColCount counts the
    // used ones. With 3 layers and only Hyoudo on, CCK_X through CCK_GH are followed by
    // CCK_Layer1, CCK_Layer1 + 1 and CCK_Topsoil.
    layout.Index.fill(-1);
    int n = 0;
    for (int k = CCK_X; k <= CCK_GH; ++k)
        layout.Index[std::size_t(n++)] = k;
    // n layers have n - 1 boundaries to enter; the deepest layer has no bottom.
    for (int i = 0; i < doc.Layer() - 1 && i < 4; ++i)
        layout.Index[std::size_t(n++)] = CCK_Layer1 + i;
    if (doc.Hyoudo())
        layout.Index[std::size_t(n++)] = CCK_Topsoil;
    if (doc.Fumikomi())
        layout.Index[std::size_t(n++)] = CCK_CSink;
    if (doc.Atumitu())
        layout.Index[std::size_t(n++)] = CCK_BSink;
    layout.ColCount = n;
    return layout;
}

bool IsCsvCommentLine(std::string_view line) {
    // Only the first character counts: a line with a blank before the quote mark is data.
    return !line.empty() && (line[0] == '\'' || line[0] == '#');
}

// Fields are separated by commas, blanks or both: "1 2,3" and "1, 2 , 3" both give 1, 2, 3, while
// "1,,2" keeps an empty middle field. A quoted field runs to its closing quote or to the line's
// end, and a doubled quote inside it stands for one.
TCsvFields SplitCsvLine(std::string_view line) {
    TCsvFields fields;
    std::size_t p = 0;
    const std::size_t n = line.size();
    auto skipBlanks = [&] {
        while (p < n && IsBlank(line[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string field;
        if (line[p] == '"') {
            ++p;
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p; // closing quote
                    break;
                }
                field += line[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < n && !IsBlank(line[p]) && line[p] != ',')
                ++p;
            field.assign(line.substr(start, p - start));
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (p < n && line[p] == ',') {
            // Without this, a trailing comma would add nothing, since the loop ends with p at the
            // line's end; here "1," gives 1 and an empty field.
            if (p + 1 == n)
                fields.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

std::string DecodeCsvText(std::string_view bytes) {
    // The UTF-8 mark is dropped and the rest checked by ToValidUtf8; a file with no mark goes to
    // SjisToUtf8.
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return ToValidUtf8(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"))
        return Utf16ToUtf8(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"))
        return Utf16ToUtf8(bytes.substr(2), true);
    return SjisToUtf8(bytes);
}

std::string NormalizeCsvNumberText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        // The i + 2 bound keeps the three-byte read inside text; "－１" arrives as EF BC 8D EF BC 91
        // and leaves as "-1".
        if (b(i) == 0xEF && i + 2 < text.size() && b(i + 1) == 0xBC) {
            // U+FF0C..U+FF19: ，－．／０..９ (the slash stays).
            const unsigned char c = b(i + 2);
            if (c >= 0x90 && c <= 0x99) {
                out += char('0' + (c - 0x90));
                i += 2;
                continue;
            }
            if (c == 0x8C || c == 0x8D || c == 0x8E) {
                out += c == 0x8C ? ',' : c == 0x8D ? '-' : '.';
                i += 2;
                continue;
            }
        } else if (b(i) == 0xE2 && i + 2 < text.size() && b(i + 1) == 0x88 && b(i + 2) == 0x92) {
            out += '-'; // U+2212 MINUS SIGN
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Line numbers count every line, comment and empty lines included, so lines[r] is the file line of
// rows[r].
std::vector<TCsvFields> ReadCsvRows(std::string_view text, std::size_t maxFields, TCsvLineNumbers* lines) {
    std::vector<TCsvFields> rows;
    if (lines)
        lines->clear();
    std::int32_t lineNumber = 0;
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n) {
        std::size_t e = p;
        while (e < n && text[e] != '\r' && text[e] != '\n')
            ++e;
        const std::string_view line = text.substr(p, e - p);
        // CR LF, LF and CR alone all end a line.
        p = e;
        if (p < n && text[p] == '\r')
            ++p;
        // An LF right after a CR joins it as one break, and a bare LF ends a line on its own. So
        // "a\r\nb" is two lines and "a\n\nb" is three, the middle one empty with no fields.
        if (p < n && text[p] == '\n' && (p == e || text[p - 1] == '\r'))
            ++p;
        if (lineNumber < INT32_MAX)
            ++lineNumber;
        if (IsCsvCommentLine(line))
            continue;
        // Normalising before splitting lets full-width commas separate fields just as ASCII ones
        // do.
        TCsvFields fields = SplitCsvLine(NormalizeCsvNumberText(line));
        // Fields past the layout's columns are dropped.
        if (fields.size() > maxFields)
            fields.resize(maxFields);
        rows.push_back(std::move(fields));
        if (lines)
            lines->push_back(lineNumber);
    }
    return rows;
}

std::string CsvTooLargeMessage(const std::string& fileName, std::int64_t bytes) {
    std::string message = "ファイル「" + fileName + "」は " +
                          FormatNumber("%.1n", double(bytes) / (1 << 20)) +
                          " MB あり、CSV として読み込める大きさ（" +
                          FormatNumber("%.0n", double(kMaxCsvFileBytes >> 20)) + " MB）を超えています。";
    return message;
}

std::vector<TCsvFields> LoadCsvFile(const std::string& fileName, const TCsvLayout& layout,
                                    TCsvLineNumbers* lines) {
    // A folder opens for reading on this system and reads as nothing; an
    // import of "no rows" from it would be reported as a success.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseReadError(fileName, std::strerror(errno));
    std::string bytes;
    try {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            RaiseReadError(fileName, std::strerror(errno));
        if (S_ISDIR(st.st_mode))
            RaiseReadError(fileName, std::strerror(EISDIR));
        // Read whole, a file of gigabytes would end in "out of memory" after
        // minutes; the engineer is better told its size at once.
        if (S_ISREG(st.st_mode) && st.st_size > kMaxCsvFileBytes)
            throw EKaveltoError(CsvTooLargeMessage(fileName, st.st_size));
        // Only a regular file reports a size worth reserving for.
        if (S_ISREG(st.st_mode))
            bytes.reserve(std::size_t(st.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t k = ::read(fd, chunk, sizeof chunk);
            if (k == 0)
                break;
            if (k < 0) {
                if (errno == EINTR)
                    continue;
                RaiseReadError(fileName, std::strerror(errno));
            }
            bytes.append(chunk, std::size_t(k));
            // A pipe tells no size beforehand: count what it gives.
            if (std::int64_t(bytes.size()) > kMaxCsvFileBytes)
                throw EKaveltoError(CsvTooLargeMessage(fileName, std::int64_t(bytes.size())));
        }
    } catch (...) {
        ::close(fd);
        // Rethrown only after the close, so no error path leaves the descriptor open.
        throw;
    }
    ::close(fd);
    const std::string text = DecodeCsvText(bytes);
    // The raw bytes are freed before splitting, so only the decoded text and the rows are held at
    // the same time.
    bytes = std::string();
    return ReadCsvRows(text, std::size_t(layout.ColCount), lines);
}

// A row of only empty fields, such as an empty line or ",,,", counts as no data.
bool CsvRowHasData(const TCsvFields& row) {
    for (const std::string& f : row)
        if (!f.empty())
            return true;
    return false;
}

std::string CsvUnreadableReport(const TCsvImportResult& result) {
    if (result.Unreadable == 0)
        return {};
    // The inner call fills in the count, the outer one the first unreadable line.
    return FormatMessage(
        FormatMessage("読み取れない値 %d 個を 0 としました（%d 行目など）。", result.Unreadable),
        result.UnreadableLine);
}

std::string CsvImportReport(const TCsvImportResult& result) {
    std::string text = FormatMessage("%d 点を読み込みました。", result.Imported);
    if (const std::string unreadable = CsvUnreadableReport(result); !unreadable.empty())
        text += "\n" + unreadable;
    return text;
}

TCsvImportResult ImportGridData(TInputData& doc, const TCsvLayout& layout,
                                const std::vector<TCsvFields>& rows, const TCsvLineNumbers* lines) {
    TCsvImportResult result;
    // The file line recorded by ReadCsvRows when lines is given, else the row index plus one,
    // capped at INT32_MAX.
    const auto lineOf = [&](std::size_t r) {
        return lines && r < lines->size() ? (*lines)[r]
                                          : std::int32_t(std::min<std::size_t>(r + 1, INT32_MAX));
    };
    // Only the first unreadable row's line is kept, and the count stops at INT32_MAX.
    const auto unreadable = [&](std::size_t r) {
        if (result.Unreadable == 0)
            result.UnreadableLine = lineOf(r);
        if (result.Unreadable < INT32_MAX)
            ++result.Unreadable;
    };
    // A mesh index far beyond any site puts the point where nothing can draw
    // or compute it: the file is refused as a whole before anything changes.
    const double span = doc.MeshSpan() > 0 ? doc.MeshSpan() : 1.0;
    // This first pass only checks, taking an unreadable X or Y as 0; counting it as unreadable is
    // left to the second pass.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!CsvRowHasData(rows[r]))
            continue;
        const std::int32_t x = ParseIntTrimmed(NormalizeCsvNumberText(Cell(rows[r], 0))).value_or(0);
        const std::int32_t y = ParseIntTrimmed(NormalizeCsvNumberText(Cell(rows[r], 1))).value_or(0);
        // A span of 0 or less is taken as 1 for this check; with span 20, index 3 is tested as 60.
        if (!IsPlanCoordinate(x * span) || !IsPlanCoordinate(y * span)) {
            const std::string index = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            throw EKaveltoError(
                FormatMessage(FormatMessage(FormatMessage(kOutsidePlanText, int(lineOf(r))), index),
                              kMaxPlanCoordinateText));
        }
    }

    // One notification for the whole file: the plan view and the editor
    // rebuild once, not once per row.
    TInputData::TDataChange held = std::move(doc.OnDataChange);
    // With the handler moved out, SetMeshData notifies nobody during the loop. reattach restores
    // it and sends one CDT_MeshData, also when a row throws, since the rows before it are already
    // stored.
    doc.OnDataChange = nullptr;
    auto reattach = [&] {
        doc.OnDataChange = std::move(held);
        if (doc.OnDataChange)
            doc.OnDataChange(doc, CDT_MeshData);
    };
    try {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const TCsvFields& row = rows[r];
            if (!CsvRowHasData(row)) {
                ++result.Skipped;
                continue;
            }
            // An empty X or Y would silently put the values on column or row 0.
            const auto index = [&](std::size_t k) {
                const std::optional<std::int32_t> v = ParseIntTrimmed(NormalizeCsvNumberText(Cell(row, k)));
                if (!v)
                    unreadable(r);
                return v.value_or(0);
            };
            const std::int32_t x = index(0);
            const std::int32_t y = index(1);
            // Values of columns the layout lacks stay as GetXYToData returned them; when it gives
            // Index 0, X and Y are set from the file.
            TGridData d = doc.GetXYToData(x, y);
            if (d.Index == 0) {
                d.X = x;
                d.Y = y;
            }
            // Columns 0 and 1 are X and Y; from column 2 on, Index names each value's kind.
            for (int j = 2; j < layout.ColCount; ++j) {
                const std::string& cell = Cell(row, std::size_t(j));
                const std::optional<double> v = ParseRealTrimmed(NormalizeCsvNumberText(cell));
                // An empty cell is 0 by the file's own rule; text that is no number is a misread.
                if (!v && !TrimBlanks(cell).empty())
                    unreadable(r);
                // An empty or unreadable cell stores 0.
                StoreValue(d, layout.Index[std::size_t(j)], v.value_or(0.0));
            }
            doc.SetMeshData(d);
            ++result.Imported;
        }
    } catch (...) {
        reattach();
        throw;
    }
    reattach();
    return result;
}

} // namespace kavelto
