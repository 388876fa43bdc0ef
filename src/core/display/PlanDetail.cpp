#include "core/display/PlanDetail.h"

#include <cmath>

namespace kavelto {

namespace {

// Beyond this a step means "one line": no site has more mesh lines.
constexpr std::int64_t kOneLineStep = std::int64_t(1) << 40;

} // namespace

std::int64_t GridLineStep(double pixels, double minSpacing) {
    pixels = std::fabs(pixels);
    if (!(minSpacing > 0) || pixels >= minSpacing)
        return 1;
    if (!(pixels > 0) || !std::isfinite(pixels))
        return pixels == INFINITY ? 1 : kOneLineStep;
    // 1, 2, 5 times a power of ten: steps an engineer counts in, so that the
    // lines kept fall on round mesh numbers.
    for (std::int64_t decade = 1; decade < kOneLineStep; decade *= 10)
        for (std::int64_t m : {1, 2, 5}) {
            const std::int64_t k = m * decade;
            if (double(k) * pixels >= minSpacing)
                return k;
        }
    return kOneLineStep;
}

TColor LighterColor(TColor color) {
    TColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const TColor c = (color >> shift) & 0xFF;
        out |= (c + (0xFF - c + 1) / 2) << shift;
    }
    return out;
}

} // namespace kavelto
