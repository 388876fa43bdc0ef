/*
 * Parses 32-bit integers and reals from text: space and tab are trimmed as each variant asks, one
 * optional sign is split off by hand, and std::from_chars must consume every remaining character,
 * so trailing garbage or an out-of-range value gives std::nullopt rather than a partial result.
 */
#include "core/common/Parse.h"

#include <charconv>
#include <string>
#include <system_error>

namespace kavelto {

namespace {

// Only space and tab count; a newline or carriage return stays in the text and makes a parse fail.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits off the sign. from_chars takes "-" but not "+", and it would read "-+5"; the sign is
// handled here so that exactly one optional sign is accepted.
std::string_view StripSign(std::string_view text, bool& negative) {
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    text = TrimLeading(text);
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    bool negative;
    const std::string_view digits = StripSign(text, negative);
    // This rejects an empty body and a second sign: "+" and "-+5" both give nullopt.
    if (digits.empty() || !IsDigit(digits[0])) {
        return std::nullopt;
    }
    // Read the magnitude wider than 32 bits so that "-2147483648" is accepted.
    int64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // "-2147483648" reads as 2147483648, negates to INT32_MIN and passes; "2147483648" fails the
    // range check.
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Trailing blanks remain, so "12 " fails while " 12" gives 12.
std::optional<int32_t> ParseIntLeadingBlanks(std::string_view text) {
    return ParseInt(TrimLeading(text));
}

std::optional<int32_t> ParseIntTrimmed(std::string_view text) {
    return ParseInt(TrimBlanks(text));
}

std::optional<int32_t> ParseGroupedIntTrimmed(std::string_view text) {
    text = TrimBlanks(text);
    if (text.find(',') == std::string_view::npos) {
        return ParseInt(text);
    }
    bool negative;
    const std::string_view grouped = StripSign(text, negative);
    // The digits are joined without commas and the sign kept, so ParseInt applies the same range
    // check: "-1,234" becomes "-1234".
    std::string plain = negative ? "-" : "";
    std::size_t groupLength = 0;
    bool firstGroup = true;
    for (const char c : grouped) {
        if (c == ',') {
            // The first group may hold one to three digits, each later one exactly three; ",123"
            // fails here, "12,34" at the end.
            if (groupLength == 0 || groupLength > 3 || (!firstGroup && groupLength != 3)) {
                return std::nullopt;
            }
            firstGroup = false;
            groupLength = 0;
            continue;
        }
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        plain += c;
        ++groupLength;
    }
    // The last group, after the final comma, must also be three digits: "1,2345" fails.
    if (groupLength != 3) {
        return std::nullopt;
    }
    return ParseInt(plain);
}

std::optional<double> ParseReal(std::string_view text) {
    bool negative;
    const std::string_view body = StripSign(text, negative);
    // A digit or a point must come first: this keeps out "inf", "nan" and a second sign.
    if (body.empty() || !(IsDigit(body[0]) || body[0] == '.')) {
        return std::nullopt;
    }
    double value = 0.0;
    // General format takes fixed or exponent notation, so "1.5e3" gives 1500; a value beyond the
    // range of double sets an error code and gives nullopt.
    const auto [ptr, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<double> ParseRealTrimmed(std::string_view text) {
    return ParseReal(TrimBlanks(text));
}

} // namespace kavelto
