/*
 * Fixes what each parser accepts. ParseInt takes the bare text, ParseIntLeadingBlanks also allows
 * blanks and tabs before it, and ParseIntTrimmed and ParseRealTrimmed allow them on both sides. A
 * rejected text, or one outside int32_t or double, gives an empty optional. ParseGroupedIntTrimmed
 * reads comma-grouped numbers, and IntOrDefault and RealOrDefault return a given value when the
 * parse fails.
 */
#include <cstdint>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "core/common/Parse.h"

namespace kavelto {
namespace {

// Texts that are not a number under every rule.
const char* const kNotNumbers[] = {
    "",     " ",     "\t",    "+",   "-",   ".",   "+-5",   "--5",      "12abc",
    "abc",  "1,500", "1 000", "nan", "NaN", "inf", "-inf",  "Infinity", "0x1A",
    "0X1a", "$1A",   "１２",  "5-",  "1e",  "e3",  "1.5.2", "1e3e2",
};

// Every parser must refuse each of these texts, including nan, inf and 0x1A, which strtod would
// accept.
TEST(Parse, NotANumberUnderAnyRule) {
    for (const char* text : kNotNumbers) {
        EXPECT_FALSE(ParseInt(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(ParseIntLeadingBlanks(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(ParseIntTrimmed(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(ParseReal(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(ParseRealTrimmed(text).has_value()) << '"' << text << '"';
    }
}

// An empty optional in a column means that rule must reject the text.
struct TIntCase {
    const char* text;
    std::optional<int32_t> exact, leading, trimmed;
};

TEST(Parse, IntegerRules) {
    const std::optional<int32_t> none;
    // A sign must touch the digits, so "- 5" fails under every rule. The range is exactly int32_t:
    // one past either end is rejected, never wrapped.
    const TIntCase cases[] = {
        {"5", 5, 5, 5},
        {"+5", 5, 5, 5},
        {"-5", -5, -5, -5},
        {"007", 7, 7, 7},
        {"  12", none, 12, 12},
        {"\t12", none, 12, 12},
        {"12 ", none, none, 12},
        {"  -12  ", none, none, -12},
        {"- 5", none, none, none},
        {"1.0", none, none, none},
        {"1e3", none, none, none},
        {"2147483647", INT32_MAX, INT32_MAX, INT32_MAX},
        {"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN},
        {"2147483648", none, none, none},
        {"-2147483649", none, none, none},
        {"99999999999999999999", none, none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.exact) << '"' << c.text << '"';
        EXPECT_EQ(ParseIntLeadingBlanks(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(ParseIntTrimmed(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

// Matches what "%13.0n" writes. Commas, if any, must split the digits into groups of three counted
// from the right, and no decimal part is allowed; blanks at either end are trimmed.
TEST(Parse, GroupedIntegerAsAVolumeFieldShowsIt) {
    const std::optional<int32_t> none;
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"1,500", 1500},
        {"        1,100", 1100}, // as "%13.0n" fills the field
        {" -12,345,678 ", -12345678},
        {"+999", 999},
        {"1500", 1500},
        {"2,147,483,647", INT32_MAX},
        {"-2,147,483,648", INT32_MIN},
        {"2,147,483,648", none},
        {"15,00", none},
        {"1,5000", none},
        {"1,,500", none},
        {",500", none},
        {"1,500,", none},
        {"1,500.0", none},
        {"1, 500", none},
        {"", none},
        {"abc", none},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseGroupedIntTrimmed(text), value) << '"' << text << '"';
    }
}

struct TRealCase {
    const char* text;
    std::optional<double> exact, trimmed;
};

// A real may lack its whole part or its fractional part, and may carry an exponent written with e
// or E. "1e400" overflows double and is rejected rather than turned into infinity.
TEST(Parse, RealRules) {
    const std::optional<double> none;
    const TRealCase cases[] = {
        {"1.5", 1.5, 1.5},          {"+1.5", 1.5, 1.5},     {"-1.5", -1.5, -1.5},   {".5", 0.5, 0.5},
        {"-.5", -0.5, -0.5},        {"5.", 5.0, 5.0},       {"7", 7.0, 7.0},        {"1e3", 1000.0, 1000.0},
        {"2.5E-2", 0.025, 0.025},   {"1e+2", 100.0, 100.0}, {"  3.14", none, 3.14}, {"  3.14  ", none, 3.14},
        {"\t-0.25\t", none, -0.25}, {"0.1", 0.1, 0.1}, // the same double as the literal: no locale, no double
                                                       // rounding
        {"1e400", none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseReal(c.text), c.exact) << '"' << c.text << '"';
        EXPECT_EQ(ParseRealTrimmed(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

// RealOrDefault trims both ends, unlike IntOrDefault, and "nan" gives the default rather than a
// NaN.
TEST(Parse, DefaultsForFieldsThatAreNotNumbers) {
    EXPECT_EQ(IntOrDefault("  7", 3), 7);
    EXPECT_EQ(IntOrDefault("7 ", 3), 3); // entry fields take integers with leading blanks only
    EXPECT_EQ(IntOrDefault("1,500", 3), 3);
    EXPECT_EQ(IntOrDefault("", 1), 1);
    EXPECT_DOUBLE_EQ(RealOrDefault(" 20.50 ", 1.0), 20.5);
    EXPECT_DOUBLE_EQ(RealOrDefault("nan", 20.0), 20.0);
    EXPECT_EQ(RealOrDefault("x", 1e99), 1e99);
}

// Only blanks and tabs at the ends are removed, and a text of nothing but blanks becomes empty.
TEST(Parse, TrimBlanksKeepsInnerText) {
    EXPECT_EQ(TrimBlanks("  a b\t "), "a b");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

} // namespace
} // namespace kavelto
