#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavelto {

// Reading numbers that the user typed or a file holds. Each field of the program reads with
// one of these rules; text that fails the rule is "not a number" and the field takes its own
// default. The rules do not depend on the C locale.
//
// A number is plain decimal text: an optional "+" or "-", then digits; for reals also a
// decimal point ("1.5", ".5", "5.") and an exponent ("1e3", "2.5E-2"). Not numbers: "",
// blanks only, "nan", "inf", hexadecimal ("0x1A", "$1A"), thousands separators ("1,500"),
// full-width digits, trailing garbage ("12abc"), a lone sign or point. Values beyond the
// type's range are not numbers either. Blanks are spaces and tabs.

// Exactly an integer, no blanks.
std::optional<int32_t> ParseInt(std::string_view text);
// An integer after optional leading blanks; trailing blanks make it "not a number". This is
// how the entry fields of the program read integers.
std::optional<int32_t> ParseIntLeadingBlanks(std::string_view text);
// An integer with optional leading and trailing blanks (cells of a file).
std::optional<int32_t> ParseIntTrimmed(std::string_view text);

// An integer as "%.0n" shows it, with optional leading and trailing blanks: digits grouped
// in threes by "," ("1,500", "-12,345,678") or not grouped at all. A "," anywhere else
// ("15,00", "1,,500", ",500") makes it not a number. This is how fields that show a volume
// with its separators read it back.
std::optional<int32_t> ParseGroupedIntTrimmed(std::string_view text);

// Exactly a real number, no blanks.
std::optional<double> ParseReal(std::string_view text);
// A real number with optional leading and trailing blanks, as numbers shown with a width
// ("%6.2f") come back from the screen. This is how the entry fields read reals.
std::optional<double> ParseRealTrimmed(std::string_view text);

// The entry-field rules with the field's default for text that is not a number.
inline int32_t IntOrDefault(std::string_view text, int32_t def) {
    return ParseIntLeadingBlanks(text).value_or(def);
}
inline double RealOrDefault(std::string_view text, double def) {
    return ParseRealTrimmed(text).value_or(def);
}

// text without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

} // namespace kavelto
