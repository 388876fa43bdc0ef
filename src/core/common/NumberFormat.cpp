#include "core/common/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace kavelto {

namespace {

struct TPattern {
    std::string prefix;
    std::string suffix;
    bool leftAlign = false;
    int width = 0;
    int precision = -1; // -1: not given
    char kind = 'd';
};

constexpr int kMaxWidthOrPrecision = 99;

[[noreturn]] void BadPattern(std::string_view pattern, const char* why) {
    throw std::invalid_argument("number pattern \"" + std::string(pattern) + "\": " + why);
}

// Appends literal text, turning "%%" into "%"; a lone "%" is an error.
void AppendLiteral(std::string& out, std::string_view pattern, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 1 >= text.size() || text[i + 1] != '%') {
                BadPattern(pattern, "more than one conversion");
            }
            ++i;
        }
        out += text[i];
    }
}

int ReadCount(std::string_view pattern, std::size_t& pos) {
    int n = 0;
    const std::size_t start = pos;
    while (pos < pattern.size() && pattern[pos] >= '0' && pattern[pos] <= '9') {
        n = n * 10 + (pattern[pos] - '0');
        if (n > kMaxWidthOrPrecision) {
            BadPattern(pattern, "width or precision too large");
        }
        ++pos;
    }
    if (pos == start) {
        return -1;
    }
    return n;
}

TPattern ParsePattern(std::string_view pattern) {
    TPattern p;
    std::size_t pos = 0;
    // Find the conversion: the first "%" not doubled.
    for (;;) {
        pos = pattern.find('%', pos);
        if (pos == std::string_view::npos) {
            BadPattern(pattern, "no conversion");
        }
        if (pos + 1 < pattern.size() && pattern[pos + 1] == '%') {
            pos += 2;
            continue;
        }
        break;
    }
    AppendLiteral(p.prefix, pattern, pattern.substr(0, pos));
    ++pos;
    if (pos < pattern.size() && pattern[pos] == '-') {
        p.leftAlign = true;
        ++pos;
    }
    p.width = std::max(0, ReadCount(pattern, pos));
    if (pos < pattern.size() && pattern[pos] == '.') {
        ++pos;
        p.precision = std::max(0, ReadCount(pattern, pos));
    }
    if (pos >= pattern.size()) {
        BadPattern(pattern, "conversion without a type");
    }
    p.kind = pattern[pos++];
    if (p.kind != 'd' && p.kind != 'f' && p.kind != 'n') {
        BadPattern(pattern, "type must be d, f or n");
    }
    AppendLiteral(p.suffix, pattern, pattern.substr(pos));
    return p;
}

// "1234567" → "1,234,567"
std::string GroupThousands(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits.substr(0, first));
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits.substr(i, 3));
    }
    return out;
}

// Sign, integer digits and fraction digits of a number as it will be shown.
struct TDecimal {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

std::string Assemble(const TPattern& p, const TDecimal& d) {
    const bool allZero = d.integer.find_first_not_of('0') == std::string::npos &&
                         d.fraction.find_first_not_of('0') == std::string::npos;
    std::string body;
    if (d.negative && !allZero) {
        body += '-';
    }
    body += p.kind == 'n' ? GroupThousands(d.integer) : d.integer;
    if (!d.fraction.empty()) {
        body += '.';
        body += d.fraction;
    }
    std::string out = p.prefix;
    const std::size_t width = static_cast<std::size_t>(p.width);
    if (body.size() < width && !p.leftAlign) {
        out.append(width - body.size(), ' ');
    }
    out += body;
    if (body.size() < width && p.leftAlign) {
        out.append(width - body.size(), ' ');
    }
    out += p.suffix;
    return out;
}

// True when |v| lies exactly halfway between two multiples of 10^-decimals. Writing |v| as
// M × 2^e with M odd, 2 × 10^decimals × |v| = M × 5^decimals × 2^(e + decimals + 1) is an odd
// integer exactly when e = −(decimals + 1).
bool IsExactTie(double v, int decimals) {
    int exp2 = 0;
    double mant = std::frexp(std::fabs(v), &exp2); // |v| = mant × 2^exp2, mant in [0.5, 1)
    if (mant == 0.0) {
        return false;
    }
    // Make the mantissa an odd integer: 53 bits, then strip trailing zero bits.
    auto m = static_cast<uint64_t>(std::ldexp(mant, 53));
    int e = exp2 - 53;
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    return e == -(decimals + 1);
}

// Adds one unit in the last place to a string of decimal digits; returns true on carry out.
bool IncrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

TDecimal RoundReal(double value, int decimals) {
    TDecimal d;
    d.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    // Largest double: 309 integer digits; plus point, decimals and one guard digit.
    std::array<char, 320 + kMaxWidthOrPrecision + 2> buf;
    const bool tie = IsExactTie(magnitude, decimals);
    // to_chars rounds correctly; only an exact tie needs our rule, and its expansion ends at
    // the digit after the last shown one, so printing one more digit is exact there.
    const int printed = tie ? decimals + 1 : decimals;
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::fixed, printed);
    if (ec != std::errc()) {
        throw std::logic_error("FormatNumber: buffer too small");
    }
    std::string_view text(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const std::size_t point = text.find('.');
    d.integer = std::string(text.substr(0, point));
    if (point != std::string_view::npos) {
        d.fraction = std::string(text.substr(point + 1));
    }
    if (tie) {
        d.fraction.pop_back(); // the "5"
        std::string all = d.integer + d.fraction;
        if (IncrementDigits(all)) {
            all.insert(all.begin(), '1');
        }
        d.integer = all.substr(0, all.size() - d.fraction.size());
        d.fraction = all.substr(all.size() - d.fraction.size());
    }
    return d;
}

std::string NonFinite(const TPattern& p, double value) {
    TPattern plain = p;
    plain.kind = 'f';
    TDecimal d;
    d.negative = std::signbit(value) && std::isinf(value);
    d.integer = std::isnan(value) ? "NAN" : "INF";
    return Assemble(plain, d);
}

} // namespace

std::string FormatNumber(std::string_view pattern, double value) {
    const TPattern p = ParsePattern(pattern);
    if (p.kind == 'd') {
        BadPattern(pattern, "%d needs an integer value");
    }
    if (!std::isfinite(value)) {
        return NonFinite(p, value);
    }
    return Assemble(p, RoundReal(value, p.precision < 0 ? 2 : p.precision));
}

std::string FormatNumber(std::string_view pattern, int64_t value) {
    const TPattern p = ParsePattern(pattern);
    TDecimal d;
    d.negative = value < 0;
    // The magnitude as unsigned, so that INT64_MIN does not overflow.
    const uint64_t magnitude =
        d.negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude);
    (void)ec; // 24 characters hold any 64-bit value
    d.integer.assign(buf, end);
    if (p.kind == 'd') {
        if (p.precision > 0 && d.integer.size() < static_cast<std::size_t>(p.precision)) {
            d.integer.insert(0, static_cast<std::size_t>(p.precision) - d.integer.size(), '0');
        }
    } else {
        d.fraction.assign(static_cast<std::size_t>(p.precision < 0 ? 2 : p.precision), '0');
    }
    return Assemble(p, d);
}

} // namespace kavelto
