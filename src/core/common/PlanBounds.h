#pragma once

// How far from the mesh origin a point of the plan may lie. Mesh coordinates
// are metres (mesh index × mesh span); 10,000 km is beyond any site and any
// national survey grid by far, yet small enough that such a point, turned
// into millimetres of paper at 1/100 or into view pixels, stays within the
// 32-bit arithmetic of the drawing. A value beyond it, or one that is no
// number at all (NaN, infinity), is refused where it enters: the project
// file, the mouse and the CSV import.

#include <cmath>
#include <string>

namespace kavelto {

inline constexpr double kMaxPlanCoordinate = 1e7;
// The bound as the messages say it.
inline constexpr const char* kMaxPlanCoordinateText = "±10,000,000 m";

inline bool IsPlanCoordinate(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxPlanCoordinate;
}

// A coordinate as a message names it: "NaN", "+inf", "-inf", or the shortest
// text that gives the value back (1e+308, 12.5).
std::string PlanCoordinateText(double v);

// "(x, y)" with both as PlanCoordinateText writes them.
std::string PlanPointText(double x, double y);

} // namespace kavelto
