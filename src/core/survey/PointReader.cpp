// Scattered points as text, the way survey instruments and point-cloud programs export them:
// "X,Y,Z" a line, X easting and Y northing, separated by commas, blanks or tabs, perhaps under
// a header line, perhaps with further columns (intensity, colour) that do not concern heights.

#include "core/common/Error.h"
#include "core/common/Parse.h"
#include "core/survey/SurveyReaders.h"

#include <string>

namespace kavelto::survey {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into its first three fields: a run of blanks and tabs with at most one comma
// in it separates two fields. Returns the number of fields found (at most 3 kept).
int SplitFields(std::string_view line, std::string_view (&field)[3]) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && IsBlank(line[i]))
        ++i;
    int count = 0;
    while (i < n && count < 3) {
        const std::size_t start = i;
        while (i < n && !IsBlank(line[i]) && line[i] != ',')
            ++i;
        field[count++] = line.substr(start, i - start);
        // the separator: blanks, one optional comma, blanks
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i < n && line[i] == ',') {
            ++i;
            while (i < n && IsBlank(line[i]))
                ++i;
            if (i == n && count < 3)
                field[count++] = std::string_view(); // a trailing comma leaves an empty field
        }
    }
    return count;
}

std::string Shown(std::string_view text) {
    return std::string(text.substr(0, 60));
}

} // namespace

std::vector<TSurfacePoint> ReadPointText(std::string_view text, const std::string& fileName) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<TSurfacePoint> points;
    points.reserve(text.size() / 24);
    std::size_t lineNo = 0;
    bool firstDataLine = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        std::string_view field[3];
        const int count = SplitFields(line, field);
        if (count == 0 || field[0].starts_with('#'))
            continue;
        double v[3] = {0, 0, 0};
        bool numeric = count == 3;
        for (int k = 0; k < count && numeric; ++k) {
            const std::optional<double> parsed = ParseReal(field[k]);
            numeric = parsed.has_value();
            if (numeric)
                v[k] = *parsed;
        }
        const bool header = firstDataLine && !ParseReal(field[0]).has_value();
        firstDataLine = false;
        if (header)
            continue;
        if (!numeric) {
            if (count < 3)
                RefuseSurfaceFile(fileName, std::to_string(lineNo) + " 行目「" + Shown(line) +
                                                "」に X,Y,Z の3つの値がありません。");
            RefuseSurfaceFile(fileName, std::to_string(lineNo) + " 行目「" + Shown(line) +
                                            "」の座標が数値ではありません。");
        }
        if (!PlausibleCoordinate(v[0]) || !PlausibleCoordinate(v[1]) || !PlausibleCoordinate(v[2]))
            RefuseSurfaceFile(fileName,
                              std::to_string(lineNo) + " 行目「" + Shown(line) + "」の座標が大きすぎます。");
        points.push_back({v[0], v[1], v[2]});
    }
    if (points.empty())
        RefuseSurfaceFile(fileName, "点がありません。");
    return points;
}

} // namespace kavelto::survey
