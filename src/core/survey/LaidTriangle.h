#pragma once
// One triangle of a TIN laid onto the mesh: its corners mapped into mesh index space (an
// affine map, so heights stay linear) and the rule that decides whether a mesh point lies in
// it. Both samplers of TINs use it, so that a mesh point gets the same height, to the last
// bit, whichever of them finds its triangle.
//
// Barycentric weights a little below zero still count as inside: rounding of the mapping must
// not drop a mesh point that lies exactly on an edge. A point on an edge shared by two
// triangles is inside both; the samplers give it the height of the triangle that comes last.
// A point on the hull's edge is inside, as a surveyor expects of a boundary point.

#include "core/survey/Georeference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kavelto::survey {

inline constexpr double kEdgeSlack = 1e-9;

inline std::int32_t ClampMeshIndex(double v) {
    return std::int32_t(std::clamp(v, -2.0e9, 2.0e9));
}

class TLaidTriangle {
public:
    TLaidTriangle(const TMeshPos& a, const TMeshPos& b, const TMeshPos& c)
        : A(a), B(b), C(c), Area((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X)) {}

    // A sliver has no inside.
    bool Sliver() const { return !(std::abs(Area) > 1e-12); }

    // The mesh points that may lie in it (inclusive; unclamped to any window).
    std::int32_t MinX() const { return ClampMeshIndex(std::ceil(std::min({A.X, B.X, C.X}) - 1e-9)); }
    std::int32_t MaxX() const { return ClampMeshIndex(std::floor(std::max({A.X, B.X, C.X}) + 1e-9)); }
    std::int32_t MinY() const { return ClampMeshIndex(std::ceil(std::min({A.Y, B.Y, C.Y}) - 1e-9)); }
    std::int32_t MaxY() const { return ClampMeshIndex(std::floor(std::max({A.Y, B.Y, C.Y}) + 1e-9)); }

    // The height at mesh point (x, y) from the corners' elevations, when the point lies in it
    // (within its bounds, not a sliver).
    bool HeightAt(std::int32_t x, std::int32_t y, double za, double zb, double zc, double& height) const {
        // weights of b and c; a takes the rest
        const double wb = ((x - A.X) * (C.Y - A.Y) - (y - A.Y) * (C.X - A.X)) / Area;
        const double wc = ((B.X - A.X) * (y - A.Y) - (B.Y - A.Y) * (x - A.X)) / Area;
        const double wa = 1 - wb - wc;
        if (wa < -kEdgeSlack || wb < -kEdgeSlack || wc < -kEdgeSlack)
            return false;
        height = wa * za + wb * zb + wc * zc;
        return true;
    }

    TMeshPos A, B, C;
    double Area;
};

} // namespace kavelto::survey
