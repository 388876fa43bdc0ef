/*
 * Builds the haul arrowhead triangle: it finds the last leg of nonzero length, caps the head at
 * the whole polyline's length, and sets the two back corners half a width to each side of that
 * leg.
 */
#include "core/display/Arrowhead.h"

#include <cmath>

namespace kavelto {

std::optional<std::array<TDoublePoint, 3>> Arrowhead(const std::vector<TDoublePoint>& line, double length) {
    if (line.size() < 2 || !(length > 0) || !std::isfinite(length))
        return std::nullopt;
    const TDoublePoint tip = line.back();
    // The last leg of any length: a route may end on a repeated point.
    double total = 0;
    std::size_t i = line.size() - 1;
    double dx = 0;
    double dy = 0;
    // Walks back from the tip to the first earlier point that differs from it; if every point
    // equals the tip, leg stays 0 and there is no head.
    while (i > 0) {
        --i;
        dx = tip.X - line[i].X;
        dy = tip.Y - line[i].Y;
        if (std::hypot(dx, dy) > 0)
            break;
    }
    const double leg = std::hypot(dx, dy);
    if (!(leg > 0) || !std::isfinite(leg))
        return std::nullopt;
    for (std::size_t k = 1; k < line.size(); ++k)
        total += std::hypot(line[k].X - line[k - 1].X, line[k].Y - line[k - 1].Y);
    // Example: length 10 on a 6-long line gives l = 6 and half width w = 2.1.
    const double l = std::min(length, total);
    const double w = l * kArrowHalfWidthPerLength;
    const double ux = dx / leg;
    const double uy = dy / leg;
    const TDoublePoint back{tip.X - ux * l, tip.Y - uy * l};
    // (−uy, ux) is the leg direction turned a quarter, so the corners sit on either side of back.
    return std::array<TDoublePoint, 3>{tip, TDoublePoint{back.X - uy * w, back.Y + ux * w},
                                       TDoublePoint{back.X + uy * w, back.Y - ux * w}};
}

} // namespace kavelto
