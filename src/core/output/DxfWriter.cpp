// The DXF writer. The template lines are those CAD programs have read from
// these files for years; they are kept as they are, line for line, so that a
// drawing made today compares equal with one made before. The one addition
// is the code page in the header.

#include "core/output/DxfWriter.h"

#include "core/common/Error.h"
#include "core/common/Text.h"
#include "core/document/ReplaceFile.h"
#include "core/document/SpillFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto {

namespace {

// A group whose value never changes: the code and the exact text that the template writes for it.
struct TGroup {
    int Code;
    const char* Text;
};

// Header values taken from the drawing when it is written.
enum class THeaderValue {
    // A group with this value writes its Text as it stands; every other value makes WriteHeader
    // ignore Text and write the drawing's number, through HeaderValue, as a real.
    Text,
    BaseX,
    BaseY,
    BaseZ,
    ExtMinX,
    ExtMinY,
    ExtMinZ,
    ExtMaxX,
    ExtMaxY,
    ExtMaxZ,
    LimMinX,
    LimMinY,
    LimMaxX,
    LimMaxY,
    BaseScale,
};

// One header line. Value defaults to Text, so the plain two-field entries in kHeader are copied as
// they stand.
struct THeaderGroup {
    int Code;
    const char* Text;
    THeaderValue Value = THeaderValue::Text;
};

// clang-format off
constexpr THeaderGroup kHeader[] = {
    {9, "$ACADVER"},
    {1, "AC1009"},
    // Without a code page every reader outside a Japanese system takes the CP932
    // layer names and texts for Windows-1252.
    {9, "$DWGCODEPAGE"},
    {3, "ANSI_932"},
    {9, "$INSBASE"},
    {10, "", THeaderValue::BaseX},
    {20, "", THeaderValue::BaseY},
    {30, "", THeaderValue::BaseZ},
    {9, "$EXTMIN"},
    {10, "", THeaderValue::ExtMinX},
    {20, "", THeaderValue::ExtMinY},
    {30, "", THeaderValue::ExtMinZ},
    {9, "$EXTMAX"},
    {10, "", THeaderValue::ExtMaxX},
    {20, "", THeaderValue::ExtMaxY},
    {30, "", THeaderValue::ExtMaxZ},
    {9, "$LIMMIN"},
    {10, "", THeaderValue::LimMinX},
    {20, "", THeaderValue::LimMinY},
    {9, "$LIMMAX"},
    {10, "", THeaderValue::LimMaxX},
    {20, "", THeaderValue::LimMaxY},
    {9, "$ORTHOMODE"},
    {70, "     0"},
    {9, "$REGENMODE"},
    {70, "     1"},
    {9, "$FILLMODE"},
    {70, "     1"},
    {9, "$QTEXTMODE"},
    {70, "     0"},
    {9, "$MIRRTEXT"},
    {70, "     1"},
    {9, "$DRAGMODE"},
    {70, "     2"},
    {9, "$LTSCALE"},
    {40, "1.0"},
    {9, "$OSMODE"},
    {70, "  2309"},
    {9, "$ATTMODE"},
    {70, "     1"},
    {9, "$TEXTSIZE"},
    {40, "2.5"},
    {9, "$TRACEWID"},
    {40, "1.0"},
    {9, "$TEXTSTYLE"},
    {7, "STANDARD"},
    {9, "$CLAYER"},
    {8, "0"},
    {9, "$CELTYPE"},
    {6, "BYLAYER"},
    {9, "$CECOLOR"},
    {62, "   256"},
    {9, "$DIMSCALE"},
    {40, "", THeaderValue::BaseScale},
    {9, "$DIMASZ"},
    {40, "2.5"},
    {9, "$DIMEXO"},
    {40, "0.625"},
    {9, "$DIMDLI"},
    {40, "3.75"},
    {9, "$DIMRND"},
    {40, "0.0"},
    {9, "$DIMDLE"},
    {40, "0.0"},
    {9, "$DIMEXE"},
    {40, "1.25"},
    {9, "$DIMTP"},
    {40, "0.0"},
    {9, "$DIMTM"},
    {40, "0.0"},
    {9, "$DIMTXT"},
    {40, "2.5"},
    {9, "$DIMCEN"},
    {40, "2.5"},
    {9, "$DIMTSZ"},
    {40, "0.0"},
    {9, "$DIMTOL"},
    {70, "     0"},
    {9, "$DIMLIM"},
    {70, "     0"},
    {9, "$DIMTIH"},
    {70, "     0"},
    {9, "$DIMTOH"},
    {70, "     0"},
    {9, "$DIMSE1"},
    {70, "     0"},
    {9, "$DIMSE2"},
    {70, "     0"},
    {9, "$DIMTAD"},
    {70, "     1"},
    {9, "$DIMZIN"},
    {70, "     8"},
    {9, "$DIMBLK"},
    {1, ""},
    {9, "$DIMASO"},
    {70, "     1"},
    {9, "$DIMSHO"},
    {70, "     1"},
    {9, "$DIMPOST"},
    {1, ""},
    {9, "$DIMAPOST"},
    {1, ""},
    {9, "$DIMALT"},
    {70, "     0"},
    {9, "$DIMALTD"},
    {70, "     3"},
    {9, "$DIMALTF"},
    {40, "0.03937007874016"},
    {9, "$DIMLFAC"},
    {40, "1.0"},
    {9, "$DIMTOFL"},
    {70, "     1"},
    {9, "$DIMTVP"},
    {40, "0.0"},
    {9, "$DIMTIX"},
    {70, "     0"},
    {9, "$DIMSOXD"},
    {70, "     0"},
    {9, "$DIMSAH"},
    {70, "     0"},
    {9, "$DIMBLK1"},
    {1, ""},
    {9, "$DIMBLK2"},
    {1, ""},
    {9, "$DIMSTYLE"},
    {2, "ISO-25"},
    {9, "$DIMCLRD"},
    {70, "     0"},
    {9, "$DIMCLRE"},
    {70, "     0"},
    {9, "$DIMCLRT"},
    {70, "     0"},
    {9, "$DIMTFAC"},
    {40, "1.0"},
    {9, "$DIMGAP"},
    {40, "0.625"},
    {9, "$LUNITS"},
    {70, "     2"},
    {9, "$LUPREC"},
    {70, "     4"},
    {9, "$SKETCHINC"},
    {40, "1.0"},
    {9, "$FILLETRAD"},
    {40, "10.0"},
    {9, "$AUNITS"},
    {70, "     0"},
    {9, "$AUPREC"},
    {70, "     0"},
    {9, "$MENU"},
    {1, "."},
    {9, "$ELEVATION"},
    {40, "0.0"},
    {9, "$PELEVATION"},
    {40, "0.0"},
    {9, "$THICKNESS"},
    {40, "0.0"},
    {9, "$LIMCHECK"},
    {70, "     0"},
    {9, "$BLIPMODE"},
    {70, "     0"},
    {9, "$CHAMFERA"},
    {40, "10.0"},
    {9, "$CHAMFERB"},
    {40, "10.0"},
    {9, "$SKPOLY"},
    {70, "     0"},
    {9, "$TDCREATE"},
    {40, "2452088.770208715"},
    {9, "$TDUPDATE"},
    {40, "2452088.7704324191"},
    {9, "$TDINDWG"},
    {40, "0.0011091204"},
    {9, "$TDUSRTIMER"},
    {40, "0.000"},
    {9, "$USRTIMER"},
    {70, "     1"},
    {9, "$ANGBASE"},
    {50, "0.0"},
    {9, "$ANGDIR"},
    {70, "     0"},
    {9, "$PDMODE"},
    {70, "     0"},
    {9, "$PDSIZE"},
    {40, "0.0"},
    {9, "$PLINEWID"},
    {40, "0.0"},
    {9, "$COORDS"},
    {70, "     1"},
    {9, "$SPLFRAME"},
    {70, "     0"},
    {9, "$SPLINETYPE"},
    {70, "     6"},
    {9, "$SPLINESEGS"},
    {70, "     8"},
    {9, "$ATTDIA"},
    {70, "     0"},
    {9, "$ATTREQ"},
    {70, "     1"},
    {9, "$HANDLING"},
    {70, "0"},
    // The next free handle: above the two end-of-block handles of the BLOCKS
    // section. A seed of 0 made readers that number the other entities hand
    // out 1D and 21 a second time and drop those entities as duplicates.
    {9, "$HANDSEED"},
    {5, "22"},
    {9, "$SURFTAB1"},
    {70, "     6"},
    {9, "$SURFTAB2"},
    {70, "     6"},
    {9, "$SURFTYPE"},
    {70, "     6"},
    {9, "$SURFU"},
    {70, "     6"},
    {9, "$SURFV"},
    {70, "     6"},
    {9, "$UCSNAME"},
    {2, ""},
    {9, "$UCSORG"},
    {10, "0.0"},
    {20, "0.0"},
    {30, "0.0"},
    {9, "$UCSXDIR"},
    {10, "1.0"},
    {20, "0.0"},
    {30, "0.0"},
    {9, "$UCSYDIR"},
    {10, "0.0"},
    {20, "1.0"},
    {30, "0.0"},
    {9, "$PUCSNAME"},
    {2, ""},
    {9, "$PUCSORG"},
    {10, "0.0"},
    {20, "0.0"},
    {30, "0.0"},
    {9, "$PUCSXDIR"},
    {10, "1.0"},
    {20, "0.0"},
    {30, "0.0"},
    {9, "$PUCSYDIR"},
    {10, "0.0"},
    {20, "1.0"},
    {30, "0.0"},
    {9, "$USERI1"},
    {70, "     0"},
    {9, "$USERI2"},
    {70, "     0"},
    {9, "$USERI3"},
    {70, "     0"},
    {9, "$USERI4"},
    {70, "     0"},
    {9, "$USERI5"},
    {70, "     0"},
    {9, "$USERR1"},
    {40, "0.0"},
    {9, "$USERR2"},
    {40, "0.0"},
    {9, "$USERR3"},
    {40, "0.0"},
    {9, "$USERR4"},
    {40, "0.0"},
    {9, "$USERR5"},
    {40, "0.0"},
    {9, "$WORLDVIEW"},
    {70, "     1"},
    {9, "$SHADEDGE"},
    {70, "     3"},
    {9, "$SHADEDIF"},
    {70, "    70"},
    {9, "$TILEMODE"},
    {70, "     1"},
    {9, "$MAXACTVP"},
    {70, "    64"},
    {9, "$PLIMCHECK"},
    {70, "     0"},
    {9, "$PEXTMIN"},
    {10, "1.0000000000000000E+020"},
    {20, "1.0000000000000000E+020"},
    {30, "1.0000000000000000E+020"},
    {9, "$PEXTMAX"},
    {10, "-1.0000000000000000E+020"},
    {20, "-1.0000000000000000E+020"},
    {30, "-1.0000000000000000E+020"},
    {9, "$PLIMMIN"},
    {10, "", THeaderValue::LimMinX},
    {20, "", THeaderValue::LimMinY},
    {9, "$PLIMMAX"},
    {10, "", THeaderValue::LimMaxX},
    {20, "", THeaderValue::LimMaxY},
    {9, "$UNITMODE"},
    {70, "     0"},
    {9, "$VISRETAIN"},
    {70, "     1"},
    {9, "$PLINEGEN"},
    {70, "     0"},
    {9, "$PSLTSCALE"},
    {70, "     1"},
};
// The single active viewport, copied group by group into the VPORT table.
constexpr TGroup kVport[] = {
    {0, "VPORT"},
    {2, "*ACTIVE"},
    {70, "     0"},
    {10, "0.0"},
    {20, "0.0"},
    {11, "1.0"},
    {21, "1.0"},
    {12, "285.24374999999998"},
    {22, "148.5"},
    {13, "0.0"},
    {23, "0.0"},
    {14, "10.0"},
    {24, "10.0"},
    {15, "10.0"},
    {25, "10.0"},
    {16, "0.0"},
    {26, "0.0"},
    {36, "1.0"},
    {17, "0.0"},
    {27, "0.0"},
    {37, "0.0"},
    {40, "297.0"},
    {41, "1.9208333333333329"},
    {42, "50.0"},
    {43, "0.0"},
    {44, "0.0"},
    {50, "0.0"},
    {51, "0.0"},
    {71, "     0"},
    {72, "   100"},
    {73, "     1"},
    {74, "     3"},
    {75, "     0"},
    {76, "     0"},
    {77, "     0"},
    {78, "     0"},
};
// The one text style, STANDARD, which $TEXTSTYLE in the header names as current.
constexpr TGroup kStyle[] = {
    {0, "STYLE"},
    {2, "STANDARD"},
    {70, "     0"},
    {40, "0.0"},
    {41, "1.0"},
    {50, "0.0"},
    {71, "     0"},
    {42, "0.0"},
    {3, "MS Gothic.ttf"},
    {4, ""},
};
// The application name entry for the APPID table.
constexpr TGroup kAppId[] = {
    {0, "APPID"},
    {2, "ACAD"},
    {70, "     0"},
};
// The dimension style ISO-25 that $DIMSTYLE names; its values repeat the header's $DIM variables.
constexpr TGroup kDimStyle[] = {
    {0, "DIMSTYLE"},
    {2, "ISO-25"},
    {70, "     0"},
    {3, ""},
    {4, ""},
    {5, ""},
    {6, ""},
    {7, ""},
    {40, "1.0"},
    {41, "2.5"},
    {42, "0.625"},
    {43, "3.75"},
    {44, "1.25"},
    {45, "0.0"},
    {46, "0.0"},
    {47, "0.0"},
    {48, "0.0"},
    {140, "2.5"},
    {141, "2.5"},
    {142, "0.0"},
    {143, "0.03937007874016"},
    {144, "1.0"},
    {145, "0.0"},
    {146, "1.0"},
    {147, "0.625"},
    {71, "     0"},
    {72, "     0"},
    {73, "     0"},
    {74, "     0"},
    {75, "     0"},
    {76, "     0"},
    {77, "     1"},
    {78, "     8"},
    {170, "     0"},
    {171, "     3"},
    {172, "     1"},
    {173, "     0"},
    {174, "     0"},
    {175, "     0"},
    {176, "     0"},
    {177, "     0"},
    {178, "     0"},
};
// The model space block and then the paper space block, both empty. Group 67 with 1 puts the
// second block and its ENDBLK in paper space.
constexpr TGroup kBlocks[] = {
    {0, "BLOCK"},
    {8, "0"},
    {2, "$MODEL_SPACE"},
    {70, "     0"},
    {10, "0.0"},
    {20, "0.0"},
    {30, "0.0"},
    {3, "$MODEL_SPACE"},
    {1, ""},
    {0, "ENDBLK"},
    {5, "21"},
    {8, "0"},
    {0, "BLOCK"},
    {67, "     1"},
    {8, "0"},
    {2, "$PAPER_SPACE"},
    {70, "     0"},
    {10, "0.0"},
    {20, "0.0"},
    {30, "0.0"},
    {3, "$PAPER_SPACE"},
    {1, ""},
    {0, "ENDBLK"},
    {5, "1D"},
    {67, "     1"},
    {8, "0"},
};
// clang-format on

// The line types: name, description and the dash pattern in multiples of the
// line scale (negative: a gap).
struct TLineType {
    // Written as the type's name (group 2) in the LTYPE table; LineTypeName returns the same names
    // for entities.
    const char* Name;
    const char* Description;
    // The element count as ready-made text for group 73; it must equal ElementCount.
    const char* Count;
    // The pattern length, the sum of the element magnitudes: for DASHED 12.7 + 6.35 = 19.05.
    double Total;
    // How many leading entries of Elements are used, at most six; CONTINUOUS has none.
    int ElementCount;
    double Elements[6];
};

// Five types, matching the count "     5" that WriteTables gives the LTYPE table.
constexpr TLineType kLineTypes[] = {
    {"CONTINUOUS", "Solid line", "     0", 0, 0, {}},
    {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", "     2", 19.05, 2, {12.7, -6.35}},
    {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . .", "     2", 6.35, 2, {0, -6.35}},
    {"CENTER",
     "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____",
     "     4",
     50.8,
     4,
     {31.75, -6.35, 6.35, -6.35}},
    {"DIVIDE",
     "Divide ____ . . ____ . . ____ . . ____ . . ____",
     "     6",
     63.5,
     6,
     {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}},
};

// Any pen style not listed, the solid one included, falls back to CONTINUOUS. Every name returned
// has an entry in kLineTypes.
const char* LineTypeName(TPenStyle style) {
    switch (style) {
    case TPenStyle::Dash:
        return "DASHED";
    case TPenStyle::Dot:
        return "DOT";
    case TPenStyle::DashDot:
        return "CENTER";
    case TPenStyle::DashDotDot:
        return "DIVIDE";
    default:
        return "CONTINUOUS";
    }
}

// A null result makes WriteEntity skip the part entirely, so other part types leave no trace in
// the file.
const char* EntityName(TPartsType type) {
    switch (type) {
    case ptPoint:
        return "POINT";
    case ptLine:
        return "LINE";
    case ptCircle:
        return "CIRCLE";
    case ptArc:
        return "ARC";
    case ptPolyLine:
        return "POLYLINE";
    case ptEllipse:
        return "ELLIPSE";
    case ptText:
        return "TEXT";
    case ptSolid:
        return "SOLID";
    default:
        return nullptr;
    }
}

// Group lines into the byte stream.
class TDxfOut {
public:
    // Keeps only a reference: the writer must outlive this object and is flushed by its owner.
    explicit TDxfOut(TByteWriter& w) : W(w) {}

    // Writes one group, the code line and then the value line. Codes above 999 or below zero have
    // no three-character form here.
    void Group(int code, std::string_view value) {
        // The code in three characters, right-aligned: "  0", " 10", "140".
        // Both lines go out in one piece where they fit, as nearly all do.
        char line[96] = {' ', ' ', ' ', '\r', '\n'};
        // Digits are filled from the right. For code 10: '0' at index 2, then '1' at index 1, then
        // v is 0 and the loop stops, giving " 10". Code 0 still gets its '0' because index 2
        // always runs.
        int v = code;
        for (int i = 2; i >= 0 && (v > 0 || i == 2); --i, v /= 10)
            line[i] = static_cast<char>('0' + v % 10);
        // The 96-byte buffer holds 5 bytes of code line, the value and its CR LF, so values of up
        // to 89 bytes go out in a single Bytes call.
        if (value.size() + 7 <= sizeof line) {
            std::memcpy(line + 5, value.data(), value.size());
            line[5 + value.size()] = '\r';
            line[6 + value.size()] = '\n';
            W.Bytes(line, value.size() + 7);
            return;
        }
        // A longer value follows the code line in two more writes; the bytes in the file are the
        // same.
        W.Bytes(line, 5);
        Value(value);
    }

    // A real in fixed point with fifteen decimals. No negative zero: CAD
    // shows "-0.000" to nobody's benefit.
    void Real(int code, double v) {
        // The exception leaves this group unwritten and passes out of WriteEntity, WriteDxf or
        // Finish to the caller.
        if (!std::isfinite(v))
            throw EDxfScaleError();
        // -0.0 compares equal to 0, so this turns negative zero into positive zero before
        // formatting.
        if (v == 0)
            v = 0;
        // Fixed notation of the largest double needs over 300 digits before the point, plus
        // fifteen decimals, so 400 bytes always hold the result.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 15);
        std::string_view text(buf, std::size_t(r.ptr - buf));
        // A tiny negative value such as -1e-20 rounds to "-0.000000000000000"; the sign is dropped
        // when nothing but zeros and the point follow it.
        if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string_view::npos)
            text.remove_prefix(1);
        Group(code, text);
    }

    // An integer as "%6d" or "%d".
    void Int(int code, std::int64_t v, int width = 0) {
        // Twenty digits and a sign hold every 64-bit value.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        // The value is padded on the left up to width. With width 6, 5 gives "     5" and -3 gives
        // "    -3"; a value longer than width, or width 0, gets no padding.
        std::string value(std::size_t(std::max<std::ptrdiff_t>(0, width - (r.ptr - buf))), ' ');
        value.append(buf, r.ptr);
        Group(code, value);
    }

    // A text in CP932 as one value line: control characters would break the
    // file's line structure and become blanks.
    void Text(int code, std::string_view cp932) {
        // A first pass only checks, so the usual text with no control bytes is written without a
        // copy.
        bool clean = true;
        for (char ch : cp932)
            clean = clean && static_cast<unsigned char>(ch) >= 0x20;
        if (clean) {
            Group(code, cp932);
            return;
        }
        // CP932 trail bytes are never below 0x20, so this swaps only whole control characters and
        // leaves double-byte characters intact.
        std::string s(cp932);
        for (char& ch : s)
            if (static_cast<unsigned char>(ch) < 0x20)
                ch = ' ';
        Group(code, s);
    }

    // Writes template groups in array order, each value exactly as its text.
    void Groups(const TGroup* begin, const TGroup* end) {
        for (const TGroup* g = begin; g != end; ++g)
            Group(g->Code, g->Text);
    }

    // The coordinate codes step by ten: code 10 writes 10, 20 and 30; code 11 writes 11, 21 and
    // 31.
    void Point(int code, const TVDoublePoint& p) {
        Real(code, p.x);
        Real(code + 10, p.y);
        Real(code + 20, p.z);
    }

private:
    // Writes the value and its CR LF when they do not fit Group's buffer.
    void Value(std::string_view value) {
        W.Bytes(value.data(), value.size());
        W.Bytes("\r\n", 2);
    }

    TByteWriter& W;
};

// Maps a header placeholder to the drawing's number. WriteHeader never asks for Text, so the final
// 0 is not reached from there.
double HeaderValue(const TCadCanvas& d, THeaderValue v) {
    switch (v) {
    case THeaderValue::BaseX:
        return d.BasePos.x;
    case THeaderValue::BaseY:
        return d.BasePos.y;
    case THeaderValue::BaseZ:
        return d.BasePos.z;
    case THeaderValue::ExtMinX:
        return d.ExtMin.x;
    case THeaderValue::ExtMinY:
        return d.ExtMin.y;
    case THeaderValue::ExtMinZ:
        return d.ExtMin.z;
    case THeaderValue::ExtMaxX:
        return d.ExtMax.x;
    case THeaderValue::ExtMaxY:
        return d.ExtMax.y;
    case THeaderValue::ExtMaxZ:
        return d.ExtMax.z;
    case THeaderValue::LimMinX:
        return d.LimMin.x;
    case THeaderValue::LimMinY:
        return d.LimMin.y;
    case THeaderValue::LimMaxX:
        return d.LimMax.x;
    case THeaderValue::LimMaxY:
        return d.LimMax.y;
    case THeaderValue::BaseScale:
        return d.BaseScale;
    case THeaderValue::Text:
        break;
    }
    return 0;
}

// Takes the length from the array type, so a table added to or shortened in the template needs no
// count here.
template <std::size_t N>
void WriteGroups(TDxfOut& o, const TGroup (&groups)[N]) {
    o.Groups(groups, groups + N);
}

// The drawing only supplies the placeholder values; every other header group is the fixed template
// text.
void WriteHeader(TDxfOut& o, const TCadCanvas& d) {
    o.Group(0, "SECTION");
    o.Group(2, "HEADER");
    for (const THeaderGroup& g : kHeader) {
        if (g.Value == THeaderValue::Text)
            o.Group(g.Code, g.Text);
        else
            o.Real(g.Code, HeaderValue(d, g.Value));
    }
    o.Group(0, "ENDSEC");
}

// The count is ready-made six-character text such as "     3".
void BeginTable(TDxfOut& o, const char* name, const char* count) {
    o.Group(0, "TABLE");
    o.Group(2, name);
    o.Group(70, count);
}

// Writes the tables in a fixed order: viewport, line types, layers, text style, views, coordinate
// systems, application names and dimension style. layerNames must hold at least LayerCount
// entries.
void WriteTables(TDxfOut& o, const TCadCanvas& d, const std::vector<std::string>& layerNames) {
    o.Group(0, "SECTION");
    o.Group(2, "TABLES");

    BeginTable(o, "VPORT", "     3");
    WriteGroups(o, kVport);
    o.Group(0, "ENDTAB");

    BeginTable(o, "LTYPE", "     5");
    // The pattern lengths grow with the drawing and line scales. With BaseScale 100 and LineScale
    // 1, DASHED gets a length of 1905, a dash of 1270 and a gap of -635.
    const double k = d.BaseScale * d.LineScale;
    for (const TLineType& t : kLineTypes) {
        o.Group(0, "LTYPE");
        o.Group(2, t.Name);
        o.Group(70, "     0");
        o.Group(3, t.Description);
        o.Group(72, "    65");
        o.Group(73, t.Count);
        // CONTINUOUS keeps the template's literal zero length.
        if (t.ElementCount == 0)
            o.Group(40, "0.0");
        else
            o.Real(40, t.Total * k);
        for (int i = 0; i < t.ElementCount; ++i) {
            const double e = t.Elements[i];
            // A zero element, the dot, is written as the template's "0.0", whatever the scale.
            if (e == 0)
                o.Group(49, "0.0");
            else
                o.Real(49, e * k);
        }
    }
    o.Group(0, "ENDTAB");

    o.Group(0, "TABLE");
    o.Group(2, "LAYER");
    // Unlike the fixed tables, the count is the drawing's layer count, padded to six characters.
    o.Int(70, d.LayerCount(), 6);
    for (std::int32_t i = 0; i < d.LayerCount(); ++i) {
        o.Group(0, "LAYER");
        o.Text(2, layerNames[std::size_t(i)]);
        o.Group(70, "     0");
        const std::int64_t pen = d.LayerPenNum(i);
        // A negative colour number marks the layer as switched off; the pen number itself is kept.
        o.Int(62, d.LayerVisible(i) ? pen : -pen, 6);
        o.Group(6, "CONTINUOUS");
    }
    o.Group(0, "ENDTAB");

    BeginTable(o, "STYLE", "     1");
    WriteGroups(o, kStyle);
    o.Group(0, "ENDTAB");

    BeginTable(o, "VIEW", "     0");
    o.Group(0, "ENDTAB");

    BeginTable(o, "UCS", "     0");
    o.Group(0, "ENDTAB");

    BeginTable(o, "APPID", "     1");
    WriteGroups(o, kAppId);
    o.Group(0, "ENDTAB");

    BeginTable(o, "DIMSTYLE", "     1");
    WriteGroups(o, kDimStyle);
    o.Group(0, "ENDTAB");

    o.Group(0, "ENDSEC");
}

// Everything before the entities: the header, the tables and the blocks, and
// the opening of the entities section.
void WriteUpToEntities(TDxfOut& o, const TCadCanvas& d, const std::vector<std::string>& layerNames) {
    // The sections must come in this order: header, tables, blocks, and then the opening of the
    // entity section that the entities and WriteEnd follow.
    WriteHeader(o, d);
    WriteTables(o, d, layerNames);
    o.Group(0, "SECTION");
    o.Group(2, "BLOCKS");
    WriteGroups(o, kBlocks);
    o.Group(0, "ENDSEC");

    o.Group(0, "SECTION");
    o.Group(2, "ENTITIES");
}

// Closes the entity section that WriteUpToEntities opened.
void WriteEnd(TDxfOut& o) {
    o.Group(0, "ENDSEC");
    o.Group(0, "EOF");
}

// layer is the name already converted to CP932; layerPen decides whether the part's colour can be
// left to the layer.
void WriteEntity(TDxfOut& o, const TBaseParts& part, const std::string& layer, std::int32_t layerPen) {
    const char* name = EntityName(part.PartsType());
    if (name == nullptr)
        return;
    o.Group(0, name);
    o.Text(8, layer);
    o.Group(6, LineTypeName(part.Pen.Style));
    // A part with pen 0, or with the layer's own pen, gets colour 256, so it follows the layer
    // when the layer's colour changes in CAD.
    if (part.PenNum() == 0 || part.PenNum() == layerPen)
        o.Group(62, "256");
    else
        o.Int(62, part.PenNum());

    switch (part.PartsType()) {
    case ptPoint:
        o.Point(10, static_cast<const TPointParts&>(part).Pos);
        break;
    case ptLine: {
        const auto& l = static_cast<const TLineParts&>(part);
        o.Point(10, l.FrPos);
        o.Point(11, l.ToPos);
        break;
    }
    case ptCircle: {
        const auto& c = static_cast<const TCircleParts&>(part);
        o.Point(10, c.CenterPos);
        o.Real(40, c.Radius);
        break;
    }
    case ptArc: {
        const auto& a = static_cast<const TArcParts&>(part);
        o.Point(10, a.CenterPos);
        o.Real(40, a.Radius);
        o.Real(50, a.SpArc);
        o.Real(51, a.EpArc);
        break;
    }
    case ptPolyLine: {
        const auto& p = static_cast<const TPolyLine&>(part);
        // Group 66 announces that VERTEX entities follow, up to the SEQEND below. The polyline's
        // own point is left at zero, because the vertices carry the coordinates.
        o.Group(66, "      1");
        o.Group(10, "0");
        o.Group(20, "0");
        o.Group(30, "0");
        if (p.Closed)
            o.Group(70, "     1");
        for (const TVDoublePoint& v : p.Points()) {
            o.Group(0, "VERTEX");
            o.Text(8, layer);
            o.Point(10, v);
            // Group 42, the vertex bulge, is written only when it is not zero; a missing 42 means
            // a straight segment.
            if (v.Vo != 0)
                o.Real(42, v.Vo);
        }
        o.Group(0, "SEQEND");
        break;
    }
    case ptEllipse: {
        const auto& e = static_cast<const TEllipseParts&>(part);
        o.Point(10, e.CenterPos);
        o.Point(11, e.RotAxis);
        o.Real(40, e.Radius);
        // The start and end parameters are omitted for a full ellipse, 0 to 2π, and written for
        // any other range.
        if (!(e.SpArc == 0 && e.EpArc == 2 * std::numbers::pi)) {
            o.Real(41, e.SpArc);
            o.Real(42, e.EpArc);
        }
        break;
    }
    case ptSolid: {
        // A SOLID's third and fourth corners are crossed: 1-2-4-3 is its outline.
        const auto& s = static_cast<const TSolidParts&>(part);
        o.Point(10, s.Corners[0]);
        o.Point(11, s.Corners[1]);
        o.Point(12, s.Corners[3]);
        o.Point(13, s.Corners[2]);
        break;
    }
    case ptText: {
        const auto& t = static_cast<const TStringParts&>(part);
        o.Point(10, t.FrPos);
        o.Real(40, t.Height);
        o.Text(1, t.Text);
        // Each optional group is written only when it differs from the value a reader assumes when
        // it is missing: rotation 0, width factor 1, oblique angle 0 and justification 0.
        if (t.Rotate != 0)
            o.Real(50, t.Rotate);
        if (t.Width != 1)
            o.Real(41, t.Width);
        if (t.Angle != 0)
            o.Real(51, t.Angle);
        if (t.HorPoz > 0)
            o.Int(72, t.HorPoz);
        if (t.VertPoz > 0)
            o.Int(73, t.VertPoz);
        // The alignment point is written only when a justification is set, since a reader uses it
        // only then.
        if (t.HorPoz > 0 || t.VertPoz > 0)
            o.Point(11, t.ToPos);
        break;
    }
    default:
        break;
    }
}

// Each layer name in the file's code page, once.
std::vector<std::string> FileLayerNames(const TCadCanvas& d) {
    // Converts each layer name from UTF-8 to CP932 once, so the table and every entity reuse the
    // same bytes.
    std::vector<std::string> names;
    names.reserve(std::size_t(d.LayerCount()));
    for (std::int32_t i = 0; i < d.LayerCount(); ++i)
        names.push_back(Utf8ToSjis(d.LayerName(i)));
    return names;
}

} // namespace

// Builds the whole file in one pass through a chunked writer: names, sections up to the entities,
// the entities of layer 0, then layer 1 and onwards, and the end. Finish flushes what is left in
// the writer.
void WriteDxf(const TCadDrawing& Drawing, const TByteWriter::TFlush& Sink) {
    TByteWriter w(Sink);
    TDxfOut o(w);
    const std::vector<std::string> layerNames = FileLayerNames(Drawing);
    WriteUpToEntities(o, Drawing, layerNames);
    for (std::int32_t i = 0; i < Drawing.LayerCount(); ++i) {
        const std::int32_t pen = Drawing.LayerPenNum(i);
        for (const auto& part : Drawing.LayerParts(i))
            WriteEntity(o, *part, layerNames[std::size_t(i)], pen);
    }
    WriteEnd(o);
    w.Finish();
}

// The drawing is written to the sink that ReplaceFile hands to the callback; an exception from
// WriteDxf passes out of the callback.
void SaveDxf(const TCadDrawing& Drawing, const std::string& FileName) {
    ReplaceFile(FileName, [&Drawing](const TByteWriter::TFlush& sink) { WriteDxf(Drawing, sink); });
}

// --- the drawing written as it is drawn --------------------------------------------------

struct TDxfStream::TState {
    // One byte stream per layer index, so entities can arrive in any layer order and still come
    // out grouped by layer.
    TSpill Spill;
    // Grows in Put up to the highest layer seen so far; Finish converts the names again for every
    // layer.
    std::vector<std::string> LayerNames; // CP932, as far as parts have come
    // The bounds start inverted, so the first part's area replaces them. With no parts,
    // AreaAllReset sets the extents to 1e99 and -1e99.
    double MinX = 1e99;
    double MinY = 1e99;
    double MaxX = -1e99;
    double MaxY = -1e99;
    std::size_t Parts = 0;
};

TDxfStream::TDxfStream() : F(std::make_unique<TState>()) {}

TDxfStream::~TDxfStream() = default;

// The part's area widens the running extents before it is written. The part is destroyed when
// Parts goes out of scope.
void TDxfStream::Put(std::unique_ptr<TBaseParts> Parts) {
    TVDoublePoint lo;
    TVDoublePoint hi;
    Parts->GetArea(lo, hi);
    F->MinX = std::min(F->MinX, lo.x);
    F->MinY = std::min(F->MinY, lo.y);
    F->MaxX = std::max(F->MaxX, hi.x);
    F->MaxY = std::max(F->MaxY, hi.y);

    const std::int32_t layer = Parts->LayerNum();
    // Fills in the names of any skipped lower layers as well, so the name can be looked up by
    // layer index.
    while (std::int32_t(F->LayerNames.size()) <= layer)
        F->LayerNames.push_back(Utf8ToSjis(LayerName(std::int32_t(F->LayerNames.size()))));
    // The entity's bytes go to this layer's spill stream and not to the sink; Finish copies them
    // later in layer order.
    TDxfOut o(F->Spill.Stream(std::size_t(layer)));
    WriteEntity(o, *Parts, F->LayerNames[std::size_t(layer)], LayerPenNum(layer));
    ++F->Parts;
}

std::size_t TDxfStream::PartsCount() const {
    return F->Parts;
}

// Only x and y come from the parts; the z extents of the canvas are left as they were.
void TDxfStream::AreaAllReset() {
    ExtMin.x = F->MinX;
    ExtMin.y = F->MinY;
    ExtMax.x = F->MaxX;
    ExtMax.y = F->MaxY;
}

// A fresh state drops the spilled entities, the layer names, the extents and the part count.
void TDxfStream::ClearAll() {
    TCadCanvas::ClearAll();
    F = std::make_unique<TState>();
}

// AreaAllReset must come first so that the header holds the extents of every part put so far.
void TDxfStream::Finish(const TByteWriter::TFlush& Sink) {
    AreaAllReset();
    {
        TByteWriter w(Sink);
        TDxfOut o(w);
        // The names are converted for every layer of the canvas, including layers that received no
        // parts.
        WriteUpToEntities(o, *this, FileLayerNames(*this));
        w.Finish();
    }
    // Layers are copied in index order, the same order the layer table uses.
    for (std::int32_t i = 0; i < LayerCount(); ++i)
        F->Spill.CopyTo(std::size_t(i), Sink);
    // A second writer carries only the closing groups after the copied entities.
    TByteWriter w(Sink);
    TDxfOut o(w);
    WriteEnd(o);
    w.Finish();
}

} // namespace kavelto
