/*
 * Line work goes by slope and intercept, so segments parallel to an axis are caught before any
 * division by their run; distances come back squared, and kNoCross stands for no answer.
 */
#include "core/haul/RouteGeometry.h"

#include <algorithm>

namespace kavelto {

double PointToSegmentDist(TDoublePoint A, TDoublePoint B, TDoublePoint P) {
    if (A.X == B.X) {
        if (std::min(A.Y, B.Y) <= P.Y && P.Y <= std::max(A.Y, B.Y)) {
            const double d = P.X - A.X;
            return d * d;
        }
        return kNoCross;
    }
    if (A.Y == B.Y) {
        if (std::min(A.X, B.X) <= P.X && P.X <= std::max(A.X, B.X)) {
            const double d = P.Y - A.Y;
            return d * d;
        }
        return kNoCross;
    }
    const double m = (B.Y - A.Y) / (B.X - A.X);
    const double c = A.Y - m * A.X;
    TDoublePoint F;
    // F is the foot of the perpendicular from P, where y = m x + c meets the line through P with
    // slope −1/m.
    F.X = m * (P.Y + P.X / m - c) / (m * m + 1);
    F.Y = c + m * F.X;
    // F lies on the line, so it is between A and B exactly when |AF|² + |BF|² ≤ |AB|²; past an end
    // the sum exceeds |AB|², and the 0.001 slack lets a foot just beyond an end through.
    if (SquaredDistance(A, B) + 0.001 >= SquaredDistance(A, F) + SquaredDistance(B, F)) {
        return SquaredDistance(P, F);
    }
    return kNoCross;
}

bool SegmentCross(TDoublePoint P1, TDoublePoint P2, TDoublePoint Q1, TDoublePoint Q2, TDoublePoint& I) {
    I = {kNoCross, kNoCross};
    if (P1 == Q1 || P1 == Q2 || P2 == Q1 || P2 == Q2) {
        return false;
    }
    // Slopes with a vertical segment made steep rather than infinite: the crossing with a
    // vertical edge then comes out at its abscissa to within far less than a millimetre.
    double dxP = P2.X - P1.X;
    double dxQ = Q2.X - Q1.X;
    if (dxP == 0) {
        dxP = 1e-20;
    }
    if (dxQ == 0) {
        dxQ = 1e-20;
    }
    const double mP = (P2.Y - P1.Y) / dxP;
    const double mQ = (Q2.Y - Q1.Y) / dxQ;
    if (mP == mQ) {
        return false;
    }
    // t is the run from P1 to the crossing, solved from P1.Y + mP t = Q1.Y + mQ (P1.X + t − Q1.X).
    const double t = ((Q1.Y - P1.Y) - mQ * (Q1.X - P1.X)) / (mP - mQ);
    I = {P1.X + t, P1.Y + mP * t};
    return (P1.X - I.X) * (P2.X - I.X) <= 0 && (P1.Y - I.Y) * (P2.Y - I.Y) <= 0 &&
           (Q1.X - I.X) * (Q2.X - I.X) <= 0 && (Q1.Y - I.Y) * (Q2.Y - I.Y) <= 0;
}

int WindingNumber(const std::vector<TDoublePoint>& polygon, double X, double Y) {
    const std::size_t n = polygon.size();
    if (n == 0) {
        return 0;
    }
    int w = 0;
    TDoublePoint prev{};
    bool prevRight = false;
    bool prevUp = false;
    // i = n brings the closing edge. For the square (0,0), (2,0), (2,2), (0,2) and the point
    // (1,1), the edge up x = 2 lies wholly right and adds 1, the edge down x = 0 lies wholly left
    // and adds nothing: w = 1.
    for (std::size_t i = 0; i <= n; ++i) {
        const TDoublePoint p = polygon[i % n];
        const bool right = p.X >= X;
        // A vertex exactly at height Y counts as above, so an edge pair through it is counted
        // once, not twice.
        const bool up = p.Y >= Y;
        if (i > 0 && up != prevUp) {
            const int step = prevUp ? -1 : 1;
            if (right == prevRight) {
                if (right) {
                    w += step;
                }
            } else {
                const double xi = prev.X + (p.X - prev.X) * (Y - prev.Y) / (p.Y - prev.Y);
                if (xi >= X) {
                    w += step;
                }
            }
        }
        prev = p;
        prevRight = right;
        prevUp = up;
    }
    return w;
}

double AreaWithout(const std::vector<TDoublePoint>& polygon, std::int32_t skip) {
    const auto n = static_cast<std::int32_t>(polygon.size());
    // The ring closes from the last remaining vertex back to the first.
    std::int32_t prev = (n - 1 == skip) ? n - 2 : n - 1;
    if (prev < 0) {
        return 0;
    }
    double sum = 0;
    // For the unit square (0,0), (1,0), (1,1), (0,1) the sum is 2 and the area 1; leaving out
    // (1,1) leaves a triangle of 0.5, smaller, as for a convex vertex.
    for (std::int32_t k = 0; k < n; ++k) {
        if (k == skip) {
            continue;
        }
        const TDoublePoint& a = polygon[std::size_t(k)];
        const TDoublePoint& b = polygon[std::size_t(prev)];
        sum += (a.X + b.X) * (a.Y - b.Y);
        prev = k;
    }
    return sum / 2;
}

} // namespace kavelto
