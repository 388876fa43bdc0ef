#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavelto {

// Number text for screens, reports and exports, with one conversion per pattern:
//
//   [text]%[-][width][.precision](d|f|n)[text]      "%%" stands for a literal "%"
//
//   d  integer; precision = minimum number of digits (zero-padded)
//   f  fixed-point with precision decimals (2 when none is given)
//   n  as f, with "," between groups of three integer digits: "1,234,567.890"
//   width pads on the left with blanks ("-": on the right)
//
// Examples: "%.0n" 1234567 → "1,234,567"; "%6d" 42 → "    42"; "%7.3f" 1.5 → "  1.500";
// "%.0n " → a trailing blank as reports use it.
//
// The result is the same whatever the C locale: "," groups and "." is the decimal point.
// A value is rounded to the shown decimals with exact ties going away from zero, judged on
// the exact binary value (10.0625 → "10.063", 2.675 → "2.67" since the double lies below
// 2.675). A value that rounds to zero is shown without a sign ("0.000", never "-0.000"):
// nobody reading a volume table expects a negative zero.
// NaN and infinities come out as "NAN", "INF" and "-INF".
//
// A malformed pattern, or "%d" with a real value, throws std::invalid_argument: the patterns
// are fixed in the program, so that is a programming error, not a user error.
std::string FormatNumber(std::string_view pattern, double value);
std::string FormatNumber(std::string_view pattern, int64_t value);

inline std::string FormatNumber(std::string_view pattern, int32_t value) {
    return FormatNumber(pattern, static_cast<int64_t>(value));
}

} // namespace kavelto
