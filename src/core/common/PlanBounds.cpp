/*
 * Writes plan coordinates and points as message text, naming NaN and the infinities by word.
 */
#include "core/common/PlanBounds.h"

#include <charconv>

namespace kavelto {

std::string PlanCoordinateText(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "+inf" : "-inf";
    char text[32];
    // With no format given, to_chars writes the shortest text that reads back as v, and 32
    // characters hold any double.
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

std::string PlanPointText(double x, double y) {
    return "(" + PlanCoordinateText(x) + ", " + PlanCoordinateText(y) + ")";
}

} // namespace kavelto
