#include "core/common/Rounding.h"

#include <cassert>
#include <cfenv>
#include <cmath>

#include "core/common/Error.h"

namespace kavelto {

namespace {

// The noise step multiplies by 10^4 once more; beyond this bound that product would leave
// the 64-bit integers the step was designed for, and the value is passed through unrounded.
constexpr double kRoundToLimit = 922337203685477.6;

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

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
    // q is a whole number below 2^63. The rest of the step is integer arithmetic: in doubles a
    // large q loses its last digits in q ± 5000 and the quotient can round up to the next
    // integer (1,927,209,048.00005 m³ would come out as ….0001 instead of ….0000).
    const double q = rnd(p * 1e4);
    const auto n = static_cast<std::int64_t>(q);
    const std::int64_t magnitude = n < 0 ? -n : n;
    const auto m = static_cast<double>(magnitude / 10000 + (magnitude % 10000 + 5000) / 10000);
    return p >= 0 ? m / scale : -m / scale;
}

double RoundTo4(double x) {
    return RoundToDecimals(x, 4);
}

int32_t RoundVolume(double x, int32_t roundType) {
    const double a = RoundTo4(x);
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
