#include "core/common/Rounding.h"

#include <cassert>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/common/Error.h"

namespace kavelto {

namespace {

// The noise step multiplies by 10^4 once more; beyond this bound that product would leave
// the 64-bit integers the step was designed for, and the value is passed through unrounded.
constexpr double kRoundToLimit = 922337203685477.6;

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The noise step on p (|p| below the limit): |p| rounded to a whole number with halves going
// up, after p × 10^4 has been rounded to a whole number, halves to even. q is a whole number
// below 2^63 and the rest is integer arithmetic: in doubles a large q loses its last digits in
// q ± 5000 and the quotient can round up to the next integer (1,927,209,048.00005 m³ would
// come out as ….0001 instead of ….0000).
std::int64_t NoiseStepMagnitude(double p) {
    const double q = rnd(p * 1e4);
    const auto n = static_cast<std::int64_t>(q);
    const std::int64_t magnitude = n < 0 ? -n : n;
    return magnitude / 10000 + (magnitude % 10000 + 5000) / 10000;
}

// floor and ceiling of n / 10^4.
std::int64_t FloorDiv4(std::int64_t n) {
    const std::int64_t q = n / 10000;
    return n % 10000 != 0 && n < 0 ? q - 1 : q;
}

std::int64_t CeilDiv4(std::int64_t n) {
    const std::int64_t q = n / 10000;
    return n % 10000 != 0 && n > 0 ? q + 1 : q;
}

} // namespace

double rnd(double x) {
    assert(std::fegetround() == FE_TONEAREST);
    return std::nearbyint(x);
}

double round3(double x) {
    return rnd(x * 1000.0) / 1000.0;
}

double RoundToDecimals(double x, int decimals) {
    assert(decimals >= 0 && decimals <= 8);
    const double scale = kPowersOfTen[decimals];
    const double p = x * scale;
    if (!(std::fabs(p) < kRoundToLimit)) {
        return p / scale;
    }
    const auto m = static_cast<double>(NoiseStepMagnitude(p));
    return p >= 0 ? m / scale : -m / scale;
}

double RoundTo4(double x) {
    return RoundToDecimals(x, 4);
}

int32_t RoundVolume(double x, int32_t roundType) {
    const double p = x * 1e4;
    if (std::fabs(p) < kRoundToLimit) {
        // Every mesh volume comes through here, so the final step stays in integers too.
        // a = m / 10^4 lies at least 10^-4 from every whole number unless it is one (or a half),
        // and below 10^11 the division errs by less than 2 × 10^-5: floor(a), ceil(a) and
        // floor(a + 0.5) are exactly the integer quotients of m, m and m + 5000 by 10^4.
        const std::int64_t magnitude = NoiseStepMagnitude(p);
        const std::int64_t m = p >= 0 ? magnitude : -magnitude;
        std::int64_t r;
        switch (roundType) {
        case static_cast<int32_t>(TRoundType::Down):
            r = FloorDiv4(m);
            break;
        case static_cast<int32_t>(TRoundType::Up):
            r = CeilDiv4(m);
            break;
        default:
            r = FloorDiv4(m + 5000);
            break;
        }
        if (r < INT32_MIN || r > INT32_MAX) {
            RaiseOverflow();
        }
        return static_cast<int32_t>(r);
    }
    const double a = p / 1e4;
    double r;
    switch (roundType) {
    case static_cast<int32_t>(TRoundType::Down):
        r = std::floor(a);
        break;
    case static_cast<int32_t>(TRoundType::Up):
        r = std::ceil(a);
        break;
    default:
        r = std::floor(a + 0.5);
        break;
    }
    return ToInt32Checked(r);
}

int32_t ToInt32Checked(double x) {
    // Written so that NaN fails both comparisons and lands in the error.
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        RaiseOverflow();
    }
    return static_cast<int32_t>(x);
}

int32_t RndInt32(double x) {
    return ToInt32Checked(rnd(x));
}

} // namespace kavelto
