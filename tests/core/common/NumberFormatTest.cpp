/*
 * Checks FormatNumber against tables of pattern, value and expected text. A pattern holds one
 * printf-like conversion, optionally with literal text around it: %f prints fixed decimals, %n
 * adds comma thousands separators and %d prints integers. Width and precision work as in printf,
 * and the precision defaults to 2 for reals. Real and integer values get separate tables, and the
 * last test fixes which patterns throw std::invalid_argument.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/common/NumberFormat.h"

namespace kavelto {
namespace {

struct TRealCase {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(FormatNumber, RealPatterns) {
    // Exact binary ties go away from zero, so 2.5 gives 3. A decimal literal that the double holds
    // just below the tie rounds down, so 2.675 gives 2.67. A result that rounds to zero never
    // shows a minus sign.
    const TRealCase cases[] = {
        // thousands separators
        {"%.0n", 0.0, "0"},
        {"%.0n", 999.0, "999"},
        {"%.0n", 1000.0, "1,000"},
        {"%.0n", 1234567.0, "1,234,567"},
        {"%.0n", -1234.0, "-1,234"},
        {"%.0n", 999.5, "1,000"}, // the carry reaches a new group
        {"%.0n", 1e15, "1,000,000,000,000,000"},
        {"%.3n", 1234.5678, "1,234.568"},
        {"%.3n", -1234567.25, "-1,234,567.250"},
        {"%.3n", 0.5, "0.500"},
        // exact ties of the binary value go away from zero
        {"%.0n", 0.5, "1"},
        {"%.0n", 2.5, "3"},
        {"%.0n", -2.5, "-3"},
        {"%.3f", 10.0625, "10.063"},
        {"%.3f", -10.0625, "-10.063"},
        {"%.2f", 0.125, "0.13"},
        {"%.1f", 0.25, "0.3"},
        {"%.0n", 10000.5, "10,001"},
        // decimal-looking ties that the double does not hold exactly round to nearest
        {"%.3f", 1.0005, "1.000"}, // 1.000499999…
        {"%.3f", 2.0005, "2.001"}, // 2.000500000…2
        {"%.2f", 2.675, "2.67"},   // 2.674999…
        {"%.1f", 0.35, "0.3"},     // 0.349999…
        {"%.3f", 9.9995, "9.999"}, // 9.999499…
        {"%.3f", 0.1 + 0.2, "0.300"},
        {"%.0f", 0.49999999999999994, "0"},
        // no negative zero
        {"%.3f", -0.0004, "0.000"},
        {"%.3f", -0.0, "0.000"},
        {"%.0n", -0.4, "0"},
        {"%.3f", -0.0005, "-0.001"}, // 0.0005 lies just above the tie
        // widths
        {"%7.3f", 1.5, "  1.500"},
        {"%7.3f", -12.25, "-12.250"},
        {"%7.3f", 12345.5, "12345.500"}, // wider than the width: not cut
        {"%6.1n", 12.34, "  12.3"},
        {"%6.1n", 1234.56, "1,234.6"},
        {"%13.0n", 1234567.0, "    1,234,567"},
        {"%13.0n", -1234567.0, "   -1,234,567"},
        {"%5.3f", 1.0, "1.000"},
        {"%6.2f", 3.14159, "  3.14"},
        {"%.1f", 99.95, "100.0"}, // 99.950000000000002842… lies above the tie
        {"%-7.1f|", 1.25, "1.3    |"},
        // default precision 2, literal text around the conversion
        {"%f", 1.0, "1.00"},
        {"%n", 1234.0, "1,234.00"},
        {"%.0n ", 5.0, "5 "},
        {"(%.3n)", 80.004, "(80.004)"},
        {"%.1f%%", 12.5, "12.5%"},
        // values that should never be shown but must not break the table
        {"%.3f", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"%6.0n", -std::numeric_limits<double>::infinity(), "  -INF"},
        {"%.0n", std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases) {
        // Streaming c.value shows only six significant digits, so a row such as
        // 0.49999999999999994 prints rounded; the pattern printed beside it identifies the row.
        EXPECT_EQ(FormatNumber(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
    }
}

// The largest double must print all 309 integer digits under %.0f rather than an exponent form,
// and the smallest subnormal must round to 0.000.
TEST(FormatNumber, LargestAndSmallestDoubles) {
    const std::string max = FormatNumber("%.0f", std::numeric_limits<double>::max());
    EXPECT_EQ(max.size(), 309u);
    EXPECT_EQ(max.substr(0, 6), "179769");
    EXPECT_EQ(FormatNumber("%.3f", std::numeric_limits<double>::denorm_min()), "0.000");
    // With thousands groups this value runs to 416 characters, so only the sign and the first
    // groups are compared.
    EXPECT_EQ(FormatNumber("%.3n", -std::numeric_limits<double>::max()).substr(0, 8), "-179,769");
}

// An empty optional is never used here; int64_t lets the table reach INT64_MIN and INT64_MAX.
struct TIntCase {
    const char* pattern;
    int64_t value;
    const char* expected;
};

// Integer precision pads the digits with zeros after the sign, so -7 gives -007. The %n and %f
// conversions print integers like reals with the given decimals.
TEST(FormatNumber, IntegerPatterns) {
    const TIntCase cases[] = {
        {"%d", 0, "0"},
        {"%d", -5, "-5"},
        {"%d", 1234567, "1234567"},
        {"%6d", 42, "    42"},
        {"%6d", -42, "   -42"},
        {"%6d", 1234567, "1234567"},
        {"%-6d|", 42, "42    |"},
        {"%.3d", 7, "007"},
        {"%.3d", -7, "-007"},
        {"CNo.%d", 7, "CNo.7"},
        {"%d ", 12, "12 "},
        {"%.0n", 1234567, "1,234,567"},
        {"%.0n", -1234, "-1,234"},
        {"%15.0n", INT32_MIN, " -2,147,483,648"},
        {"%13.0n", INT32_MIN, "-2,147,483,648"},
        {"%.3f", 5, "5.000"},
        {"%.3n", 1000, "1,000.000"},
        {"%.3n", -1000, "-1,000.000"},
        {"%d", INT64_MIN, "-9223372036854775808"},
        {"%.0n", INT64_MAX, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
    }
    // An int32_t argument is accepted too and keeps its sign.
    EXPECT_EQ(FormatNumber("%6d", int32_t{-1}), "    -1");
}

// Each of these is rejected: text without a conversion, a lone or trailing %, an unknown letter, a
// width without a letter, two conversions, and a width or precision of 100.
TEST(FormatNumber, MalformedPatternsAreProgrammingErrors) {
    for (const char* pattern : {"", "abc", "%", "%x", "%5", "%.q", "%d %d", "%d%", "%100d", "%.100f"}) {
        EXPECT_THROW(FormatNumber(pattern, int64_t{1}), std::invalid_argument) << pattern;
    }
    // %d refuses a double, with or without a width, instead of truncating it.
    EXPECT_THROW(FormatNumber("%d", 1.0), std::invalid_argument);
    EXPECT_THROW(FormatNumber("%6d", 1.0), std::invalid_argument);
}

} // namespace
} // namespace kavelto
