#pragma once

// Plane geometry of impassable areas and haul routes, in metres. The picks of the plan view and
// the route search share these, so a route that looks clear of an area on the plan is clear of
// it for the search too.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/Records.h"

namespace kavelto {

// Stands for "no crossing" and "no such point" in route geometry.
inline constexpr double kNoCross = 1e50;

inline double Distance(TDoublePoint a, TDoublePoint b) {
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

inline double SquaredDistance(TDoublePoint a, TDoublePoint b) {
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

// Squared distance from P to the segment AB, or kNoCross when the foot of the perpendicular lies
// off the segment (a tolerance of 0.001 m² lets a click near an end still find the segment).
double PointToSegmentDist(TDoublePoint A, TDoublePoint B, TDoublePoint P);

// Whether segment P1P2 crosses segment Q1Q2, and where (I). Segments that share an end point
// never cross; a segment that touches the other or runs exactly through its end does.
bool SegmentCross(TDoublePoint P1, TDoublePoint P2, TDoublePoint Q1, TDoublePoint Q2, TDoublePoint& I);

// Winding number of the closed polygon around (X, Y); a point on the right or lower boundary
// can count as inside.
int WindingNumber(const std::vector<TDoublePoint>& polygon, double X, double Y);

// The signed area of the polygon with vertex skip left out (-1: none), positive
// for a counterclockwise polygon. Leaving out a convex vertex makes it smaller, a reflex one
// larger.
double AreaWithout(const std::vector<TDoublePoint>& polygon, std::int32_t skip);

} // namespace kavelto
