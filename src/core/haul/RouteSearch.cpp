#include "core/haul/RouteSearch.h"

#include "core/haul/HaulSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/common/Checked.h"
#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteGeometry.h"

namespace kavelto {

namespace {

// One corner of a candidate route: corner Num of area Area. (-1, -1) marks a corner that would
// have come twice into the same route; such a candidate is given up.
struct TRouteVertex {
    std::int32_t Area = -1;
    std::int32_t Num = -1;
    bool Marked() const { return Area < 0 || Num < 0; }
    friend bool operator==(const TRouteVertex&, const TRouteVertex&) = default;
};

using TPath = std::vector<TRouteVertex>;

struct TBox {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

TBox BoxOf(TDoublePoint a, TDoublePoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

bool Overlap(const TBox& a, const TBox& b) {
    return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

// The edges of one area with many corners, filed by the cells of a square grid over the area's
// box that their boxes cover. A crossing found by SegmentCross lies in the boxes of both
// segments and, to far less than a cell, on the searched segment: so only the cells along
// that segment (one more row or column each side) can hold an edge it crosses. A segment
// then meets about the square root of the area's edges instead of all of them.
class TEdgeGrid {
public:
    // Areas with fewer corners are scanned edge by edge: that is quicker than any filing.
    static constexpr std::size_t kMinCorners = 48;

    void Build(const std::vector<TDoublePoint>& pts, const TBox& box) {
        const std::size_t n = pts.size();
        usable_ = false;
        if (n < kMinCorners) {
            return;
        }
        const double w = box.MaxX - box.MinX;
        const double h = box.MaxY - box.MinY;
        // Cells about as long as the edges, so that a cell on the outline holds one or two of
        // them; but no more cells than a few per corner, however thin the outline.
        double outline = 0;
        for (std::size_t k = 0; k < n; ++k) {
            outline += Distance(pts[k], pts[(k + 1) % n]);
        }
        double cell = std::max(1.5 * outline / double(n), std::sqrt(w * h / (8.0 * double(n))));
        cell = std::max({cell, w / 4096, h / 4096});
        const double scale = std::fabs(box.MinX) + std::fabs(box.MinY) + w + h;
        // A cell below the coordinates' own precision would not hold a crossing's error.
        if (!(cell > 1e-9 * scale) || !std::isfinite(scale)) {
            return;
        }
        x0_ = box.MinX;
        y0_ = box.MinY;
        cell_ = cell;
        nx_ = std::int32_t(w / cell) + 1;
        ny_ = std::int32_t(h / cell) + 1;
        // Two passes: count the edges of each cell, then file them.
        start_.assign(std::size_t(nx_) * std::size_t(ny_) + 1, 0);
        std::size_t filed = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < n; ++k) {
                const TBox e = BoxOf(pts[k], pts[(k + 1) % n]);
                const std::int32_t cx0 = Col(e.MinX), cx1 = Col(e.MaxX);
                const std::int32_t cy0 = Row(e.MinY), cy1 = Row(e.MaxY);
                if (pass == 0) {
                    filed += std::size_t(cx1 - cx0 + 1) * std::size_t(cy1 - cy0 + 1);
                    // Long edges across most of the area: filing them would cost more than
                    // it saves.
                    if (filed > 16 * n) {
                        return;
                    }
                }
                for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
                    for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
                        const std::size_t c = std::size_t(cy) * std::size_t(nx_) + std::size_t(cx);
                        if (pass == 0) {
                            ++start_[c + 1];
                        } else {
                            edges_[fill_[c]++] = static_cast<std::int32_t>(k);
                        }
                    }
                }
            }
            if (pass == 0) {
                for (std::size_t c = 1; c < start_.size(); ++c) {
                    start_[c] += start_[c - 1];
                }
                edges_.resize(filed);
                fill_.assign(start_.begin(), start_.end() - 1);
            }
        }
        fill_.clear();
        fill_.shrink_to_fit();
        seen_.assign(n, 0);
        edgeBoxes_.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            edgeBoxes_[k] = BoxOf(pts[k], pts[(k + 1) % n]);
        }
        usable_ = true;
    }

    bool Usable() const { return usable_; }

    // Calls f(k) once for every edge k that may cross the segment P1P2; stops early when f
    // returns true.
    template <typename F>
    void Near(TDoublePoint P1, TDoublePoint P2, F&& f) const {
        if (++visit_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0u);
            visit_ = 1;
        }
        const TBox s = BoxOf(P1, P2);
        const double dx = P2.X - P1.X;
        const double dy = P2.Y - P1.Y;
        const bool steep = std::fabs(dy) > std::fabs(dx);
        // Along the longer side of the segment's box, cell by cell; across, the cells that the
        // segment passes in that strip and one more each side.
        const std::int32_t a0 = steep ? Row(s.MinY) : Col(s.MinX);
        const std::int32_t a1 = steep ? Row(s.MaxY) : Col(s.MaxX);
        const std::int32_t bMin = steep ? Col(s.MinX) : Row(s.MinY);
        const std::int32_t bMax = steep ? Col(s.MaxX) : Row(s.MaxY);
        for (std::int32_t a = a0; a <= a1; ++a) {
            std::int32_t b0 = bMin;
            std::int32_t b1 = bMax;
            if (dx != 0 || dy != 0) {
                const double lo = steep ? y0_ + a * cell_ : x0_ + a * cell_;
                const double u0 = std::max(lo, steep ? s.MinY : s.MinX);
                const double u1 = std::min(lo + cell_, steep ? s.MaxY : s.MaxX);
                const double v0 = steep ? P1.X + dx * ((u0 - P1.Y) / dy) : P1.Y + dy * ((u0 - P1.X) / dx);
                const double v1 = steep ? P1.X + dx * ((u1 - P1.Y) / dy) : P1.Y + dy * ((u1 - P1.X) / dx);
                const std::int32_t c0 = steep ? Col(std::min(v0, v1)) : Row(std::min(v0, v1));
                const std::int32_t c1 = steep ? Col(std::max(v0, v1)) : Row(std::max(v0, v1));
                b0 = std::max(bMin, c0 - 1);
                b1 = std::min(bMax, c1 + 1);
            }
            for (std::int32_t b = b0; b <= b1; ++b) {
                const std::size_t c = steep ? std::size_t(a) * std::size_t(nx_) + std::size_t(b)
                                            : std::size_t(b) * std::size_t(nx_) + std::size_t(a);
                for (std::uint32_t q = start_[c]; q < start_[c + 1]; ++q) {
                    const auto k = std::size_t(edges_[q]);
                    // A crossing lies in the boxes of both: an edge whose box misses the
                    // segment's is not crossed.
                    if (seen_[k] != visit_) {
                        seen_[k] = visit_;
                        if (Overlap(edgeBoxes_[k], s) && f(k)) {
                            return;
                        }
                    }
                }
            }
        }
    }

private:
    // The cell's column of x, the nearest one outside the grid (and the first for a point that
    // is not a number).
    std::int32_t Col(double x) const {
        const double c = std::floor((x - x0_) / cell_);
        return c >= 0 ? (c >= nx_ ? nx_ - 1 : std::int32_t(c)) : 0;
    }
    std::int32_t Row(double y) const {
        const double c = std::floor((y - y0_) / cell_);
        return c >= 0 ? (c >= ny_ ? ny_ - 1 : std::int32_t(c)) : 0;
    }

    bool usable_ = false;
    double x0_ = 0, y0_ = 0, cell_ = 1;
    std::int32_t nx_ = 1, ny_ = 1;
    std::vector<std::uint32_t> start_; // per cell, row by row: first of its edges in edges_
    std::vector<std::int32_t> edges_;
    std::vector<std::uint32_t> fill_;
    std::vector<TBox> edgeBoxes_;
    mutable std::vector<std::uint32_t> seen_; // per edge: the query that last met it
    mutable std::uint32_t visit_ = 0;
};

// The summands of the signed area, as AreaWithout adds them, in absolute value: a bound for
// the rounding of that sum.
double AreaTermSize(const std::vector<TDoublePoint>& pts) {
    double sum = 0;
    const std::size_t n = pts.size();
    for (std::size_t k = 0; k < n; ++k) {
        const TDoublePoint& a = pts[k];
        const TDoublePoint& b = pts[(k + n - 1) % n];
        sum += std::fabs((a.X + b.X) * (a.Y - b.Y));
    }
    return sum;
}

class TRouteSearcher {
public:
    TRouteSearcher(const std::vector<TNotPassageArea>& areas, std::size_t limit, TRouteScan scan)
        : areas_(areas), limit_(limit), indexed_(scan == TRouteScan::Indexed) {
        const std::size_t n = areas.size();
        boxes_.resize(n);
        full_.resize(n);
        termSize_.resize(n);
        without_.resize(n);
        withoutDone_.resize(n);
        grids_.resize(n);
        for (std::size_t a = 0; a < n; ++a) {
            const auto& pts = areas[a].Points;
            if (!pts.empty()) {
                TBox box{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
                for (const TDoublePoint& p : pts) {
                    box.MinX = std::min(box.MinX, p.X);
                    box.MinY = std::min(box.MinY, p.Y);
                    box.MaxX = std::max(box.MaxX, p.X);
                    box.MaxY = std::max(box.MaxY, p.Y);
                }
                boxes_[a] = box;
                if (indexed_) {
                    grids_[a].Build(pts, box);
                }
            }
            full_[a] = AreaWithout(pts, -1);
            termSize_[a] = AreaTermSize(pts);
            // The area without each corner is worked out when first asked for: most corners
            // never are, and each costs a pass round the area.
            without_[a].assign(pts.size(), 0);
            withoutDone_[a].assign(pts.size(), 0);
            vertexTotal_ += pts.size();
        }
    }

    TRouteFound Find(TDoublePoint S, TDoublePoint E) {
        paths_.clear();
        limitReached_ = false;
        peak_ = 0;
        TRouteFound found;
        if (RouteSearch(S, E, -1, -1)) {
            RefinePaths(S, E);
            double best = kNoCross;
            std::size_t chosen = paths_.size();
            for (std::size_t i = 0; i < paths_.size(); ++i) {
                const double len = PathLength(paths_[i], S, E);
                if (len < best) {
                    best = len;
                    chosen = i;
                }
            }
            if (chosen < paths_.size()) {
                for (const TRouteVertex& v : paths_[chosen]) {
                    found.Detour.push_back(Point(v));
                }
            }
        }
        found.LimitReached = limitReached_;
        found.Candidates = peak_;
        return found;
    }

private:
    std::int32_t Count(std::int32_t a) const {
        if (a < 0 || std::size_t(a) >= areas_.size()) {
            return 0;
        }
        return static_cast<std::int32_t>(areas_[std::size_t(a)].Points.size());
    }

    static std::int32_t Wrap(std::int32_t v, std::int32_t n) {
        const std::int32_t r = v % n;
        return r < 0 ? r + n : r;
    }

    // Corner Num of area A, counted round the polygon; the origin for no such area.
    TDoublePoint Corner(std::int32_t a, std::int32_t num) const {
        const std::int32_t n = Count(a);
        if (n == 0) {
            return {};
        }
        return areas_[std::size_t(a)].Points[std::size_t(Wrap(num, n))];
    }

    TDoublePoint Point(const TRouteVertex& v) const { return Corner(v.Area, v.Num); }

    double Without(const TRouteVertex& v) const {
        const std::int32_t n = Count(v.Area);
        if (n == 0 || v.Num < 0 || v.Num >= n) {
            return 0;
        }
        const auto a = std::size_t(v.Area);
        const auto k = std::size_t(v.Num);
        if (!withoutDone_[a][k]) {
            without_[a][k] = AreaWithout(areas_[a].Points, v.Num);
            withoutDone_[a][k] = 1;
        }
        return without_[a][k];
    }

    double Full(std::int32_t a) const { return Count(a) == 0 ? 0 : full_[std::size_t(a)]; }

    static constexpr int kUnordered = 2;

    // How the area of v's polygon without v compares with the whole area, as the two sums
    // compare in floating point: 1 larger (v is a reflex corner of a counterclockwise area),
    // 0 equal, −1 smaller, kUnordered when one is not a number. The two sums differ by the
    // triangle of v and its neighbours; where that triangle is larger than both sums' rounding
    // can be, its sign decides without the sums, and only nearly straight corners need them.
    int CompareWithout(const TRouteVertex& v) const {
        const std::int32_t n = Count(v.Area);
        if (indexed_ && n >= 4 && v.Num >= 0 && v.Num < n) {
            const auto& pts = areas_[std::size_t(v.Area)].Points;
            const TDoublePoint& a = pts[std::size_t(Wrap(v.Num - 1, n))];
            const TDoublePoint& b = pts[std::size_t(v.Num)];
            const TDoublePoint& c = pts[std::size_t(Wrap(v.Num + 1, n))];
            const double p = (b.X - a.X) * (c.Y - a.Y);
            const double q = (b.Y - a.Y) * (c.X - a.X);
            const double twice = p - q; // twice the triangle, positive counterclockwise
            const double bridge = std::fabs((c.X + a.X) * (c.Y - a.Y));
            // Both sums of n terms, each within (n + 3) units of the last place of the sum
            // of the terms' sizes; taken twice over, and the triangle's own rounding.
            const double eps = 0x1p-52;
            const double sums = 2 * double(n + 8) * eps * (termSize_[std::size_t(v.Area)] + bridge);
            const double own = 4 * eps * (std::fabs(p) + std::fabs(q));
            if (std::fabs(twice) / 2 > 2 * sums + own) {
                return twice > 0 ? -1 : 1;
            }
        }
        const double without = Without(v);
        const double full = Full(v.Area);
        if (without > full) {
            return 1;
        }
        if (without < full) {
            return -1;
        }
        return without == full ? 0 : kUnordered;
    }

    // Distance from P1 to the nearest crossing of P1P2 with an edge of area a (kNoCross for
    // none), and that edge. A crossing point always lies in the bounding boxes of both
    // segments, so an area whose box the segment's box misses is not crossed.
    double NearestCross(TDoublePoint P1, TDoublePoint P2, std::int32_t a, std::int32_t& edge) const {
        edge = -1;
        double best = kNoCross;
        if (!Overlap(BoxOf(P1, P2), boxes_[std::size_t(a)])) {
            return best;
        }
        const auto& pts = areas_[std::size_t(a)].Points;
        const std::size_t n = pts.size();
        // The first edge on equal distances, in whatever order the edges come.
        ForEachEdge(P1, P2, a, [&](std::size_t k) {
            TDoublePoint I;
            if (SegmentCross(P1, P2, pts[k], pts[(k + 1) % n], I)) {
                const double d = Distance(P1, I);
                if (d < best || (d == best && static_cast<std::int32_t>(k) < edge)) {
                    best = d;
                    edge = static_cast<std::int32_t>(k);
                }
            }
            return false;
        });
        return best;
    }

    // Whether P1P2 crosses an edge of area a, as NearestCross would find one.
    bool Crosses(TDoublePoint P1, TDoublePoint P2, std::int32_t a) const {
        if (!Overlap(BoxOf(P1, P2), boxes_[std::size_t(a)])) {
            return false;
        }
        const auto& pts = areas_[std::size_t(a)].Points;
        const std::size_t n = pts.size();
        bool crossed = false;
        ForEachEdge(P1, P2, a, [&](std::size_t k) {
            TDoublePoint I;
            crossed = SegmentCross(P1, P2, pts[k], pts[(k + 1) % n], I) && Distance(P1, I) < kNoCross;
            return crossed;
        });
        return crossed;
    }

    // Calls f(k) for the edges k of area a that P1P2 may cross (all of them, or those the
    // area's grid gives), until f returns true.
    template <typename F>
    void ForEachEdge(TDoublePoint P1, TDoublePoint P2, std::int32_t a, F&& f) const {
        const TEdgeGrid& grid = grids_[std::size_t(a)];
        if (grid.Usable()) {
            grid.Near(P1, P2, f);
            return;
        }
        const std::size_t n = areas_[std::size_t(a)].Points.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (f(k)) {
                return;
            }
        }
    }

    bool FirstCrossAny(TDoublePoint P1, TDoublePoint P2) const {
        for (std::size_t a = 0; a < areas_.size(); ++a) {
            if (Crosses(P1, P2, static_cast<std::int32_t>(a))) {
                return true;
            }
        }
        return false;
    }

    bool FindObstacle(TDoublePoint S, TDoublePoint E, std::int32_t& area, std::int32_t& entry,
                      std::int32_t& exit) const {
        area = -1;
        entry = -1;
        exit = -1;
        double best = kNoCross;
        for (std::size_t a = 0; a < areas_.size(); ++a) {
            std::int32_t edge;
            const double d = NearestCross(S, E, static_cast<std::int32_t>(a), edge);
            if (d < best) {
                best = d;
                area = static_cast<std::int32_t>(a);
                entry = edge;
            }
        }
        if (area < 0) {
            return false;
        }
        const auto& pts = areas_[std::size_t(area)].Points;
        const std::size_t n = pts.size();
        double far = 0;
        ForEachEdge(S, E, area, [&](std::size_t k) {
            TDoublePoint I;
            if (SegmentCross(S, E, pts[k], pts[(k + 1) % n], I)) {
                const double d = Distance(S, I);
                if (d > far || (d == far && exit >= 0 && static_cast<std::int32_t>(k) < exit)) {
                    far = d;
                    exit = static_cast<std::int32_t>(k);
                }
            }
            return false;
        });
        return true;
    }

    bool Visible(TDoublePoint P, std::int32_t a, std::int32_t v) const {
        return !Crosses(P, Corner(a, v), a);
    }

    // The last corner of the unbroken run of corners visible from P that starts at v0, or v0.
    std::int32_t LastVisibleVertex(TDoublePoint P, std::int32_t v0, std::int32_t dir, std::int32_t a) const {
        const std::int32_t n = Count(a);
        std::int32_t result = v0;
        std::int32_t v = v0;
        for (std::int32_t step = 0; step < 2 * n + 1; ++step) {
            if (!Visible(P, a, v)) {
                break;
            }
            result = v;
            v = Wrap(v + dir, n);
        }
        return result;
    }

    // The first corner from v0 on that Q sees. An area drawn across itself may hide every
    // corner from Q; after one full round the walk gives up and keeps v0.
    std::int32_t FirstVisibleVertex(TDoublePoint Q, std::int32_t v0, std::int32_t dir, std::int32_t a) const {
        const std::int32_t n = Count(a);
        std::int32_t v = v0;
        for (std::int32_t step = 0; step < n; ++step) {
            if (Visible(Q, a, v)) {
                return v;
            }
            v = Wrap(v + dir, n);
        }
        return v0;
    }

    static bool Holds(const TPath& path, const TRouteVertex& v) {
        return std::find(path.begin(), path.end(), v) != path.end();
    }

    // Inserts the detours around the nearest area that S→E crosses: the forward one into a copy
    // of the candidate, the backward one into the candidate itself; then repairs every new leg.
    bool RouteSearch(TDoublePoint S, TDoublePoint E, std::int32_t pathIdx, std::int32_t insertPos) {
        std::int32_t A, entry, exit;
        if (!FindObstacle(S, E, A, entry, exit)) {
            return false;
        }
        const std::int32_t n = Count(A);
        bool found = true;
        for (const std::int32_t dir : {+1, -1}) {
            std::int32_t F, L;
            if (dir > 0) {
                const std::int32_t v0 = (entry == exit) ? entry : Wrap(entry + 1, n);
                F = LastVisibleVertex(S, v0, +1, A);
                L = FirstVisibleVertex(E, F, +1, A);
            } else {
                F = LastVisibleVertex(S, entry, -1, A);
                L = FirstVisibleVertex(E, F, -1, A);
            }
            TPath D;
            for (std::int32_t v = F;; v = Wrap(v + dir, n)) {
                D.push_back({A, v});
                if (v == L) {
                    break;
                }
            }
            // Reflex corners inside the detour are not needed to get round a counterclockwise
            // area; the first and last corner stay.
            for (std::int32_t i = static_cast<std::int32_t>(D.size()) - 2; i >= 1; --i) {
                if (CompareWithout(D[std::size_t(i)]) == 1) {
                    D.erase(D.begin() + i);
                }
            }

            std::size_t target;
            std::int32_t base;
            bool repeated = false;
            if (pathIdx < 0) {
                paths_.push_back(D);
                peak_ = std::max(peak_, paths_.size());
                target = paths_.size() - 1;
                base = -1;
            } else {
                if (dir > 0) {
                    if (paths_.size() >= limit_) {
                        // No more copies: this leg is repaired by the detour the other way
                        // round, inside the candidate itself.
                        limitReached_ = true;
                        continue;
                    }
                    TPath copy = paths_[std::size_t(pathIdx)];
                    paths_.push_back(std::move(copy));
                    peak_ = std::max(peak_, paths_.size());
                    target = paths_.size() - 1;
                } else {
                    target = std::size_t(pathIdx);
                }
                TPath& path = paths_[target];
                for (std::int32_t i = static_cast<std::int32_t>(D.size()) - 1; i >= 0; --i) {
                    TRouteVertex v = D[std::size_t(i)];
                    if (Holds(path, v)) {
                        v = {-1, -1};
                        repeated = true;
                    }
                    path.insert(path.begin() + (insertPos + 1), v);
                }
                base = insertPos;
                if (repeated) {
                    found = false;
                }
            }
            if (!repeated) {
                TDoublePoint e = E;
                for (std::int32_t k = base + static_cast<std::int32_t>(D.size()); k >= base; --k) {
                    const TDoublePoint s = k < 0 ? S : Point(paths_[target][std::size_t(k)]);
                    RouteSearch(s, e, static_cast<std::int32_t>(target), k);
                    e = s;
                }
            }
        }
        return found;
    }

    void RefinePaths(TDoublePoint S, TDoublePoint E) {
        for (std::size_t i = paths_.size(); i-- > 0;) {
            const TPath& p = paths_[i];
            if (std::any_of(p.begin(), p.end(), [](const TRouteVertex& v) { return v.Marked(); })) {
                paths_.erase(paths_.begin() + std::ptrdiff_t(i));
            }
        }
        // Each round on a candidate adds corners that it did not hold; far more rounds than
        // there are corners means the candidate goes round in circles, and it is given up.
        const std::size_t maxRounds = 2 * vertexTotal_ + 16;
        std::size_t idx = 0;
        std::size_t rounds = 0;
        while (idx < paths_.size()) {
            ShortcutPass(S, E, paths_[idx]);
            bool clean = true;
            bool invalid = false;
            TDoublePoint e = E;
            for (std::int32_t k = static_cast<std::int32_t>(paths_[idx].size()) - 1; k >= -1; --k) {
                if (k >= 0 && paths_[idx][std::size_t(k)].Marked()) {
                    invalid = true;
                    break;
                }
                const TDoublePoint s = k < 0 ? S : Point(paths_[idx][std::size_t(k)]);
                if (RouteSearch(s, e, static_cast<std::int32_t>(idx), k)) {
                    clean = false;
                }
                e = s;
            }
            if (clean || invalid) {
                ++idx;
                rounds = 0;
            } else if (++rounds > maxRounds) {
                limitReached_ = true;
                paths_[idx] = {{-1, -1}};
                ++idx;
                rounds = 0;
            }
        }
    }

    // Drops corners that the route can do without, from the end backwards.
    void ShortcutPass(TDoublePoint S, TDoublePoint E, TPath& path) const {
        TDoublePoint e = E;
        std::int32_t last = -1;
        for (std::int32_t k = static_cast<std::int32_t>(path.size()) - 2; k >= -1; --k) {
            if (k >= 0 && path[std::size_t(k)].Marked()) {
                break;
            }
            const TDoublePoint s = k < 0 ? S : Point(path[std::size_t(k)]);
            const std::int32_t sArea = k < 0 ? -1 : path[std::size_t(k)].Area;
            const TRouteVertex next = path[std::size_t(k + 1)];
            bool keep;
            if (FirstCrossAny(s, e)) {
                keep = true;
            } else if (sArea == next.Area && next.Area == last) {
                // A chord between two corners of one area crosses no edge even where it runs
                // inside the area: a convex corner between them must stay.
                const int cmp = CompareWithout(next);
                keep = cmp == -1 || cmp == kUnordered;
            } else {
                keep = false;
            }
            if (keep) {
                e = Point(next);
                last = next.Area;
            } else {
                path.erase(path.begin() + (k + 1));
            }
        }
    }

    double PathLength(const TPath& path, TDoublePoint S, TDoublePoint E) const {
        double sum = 0;
        TDoublePoint prev = S;
        for (const TRouteVertex& v : path) {
            const TDoublePoint p = Point(v);
            if (v.Marked()) {
                sum = kNoCross;
            } else {
                sum += Distance(p, prev);
            }
            prev = p;
        }
        sum += Distance(E, prev);
        return sum;
    }

    const std::vector<TNotPassageArea>& areas_;
    std::size_t limit_;
    bool indexed_;
    std::vector<TBox> boxes_;
    std::vector<double> full_;
    std::vector<double> termSize_;
    mutable std::vector<std::vector<double>> without_;
    mutable std::vector<std::vector<char>> withoutDone_;
    std::vector<TEdgeGrid> grids_;
    std::size_t vertexTotal_ = 0;
    std::vector<TPath> paths_;
    bool limitReached_ = false;
    std::size_t peak_ = 0;
};

} // namespace

TRouteFound FindRoute(const std::vector<TNotPassageArea>& areas, TDoublePoint S, TDoublePoint E,
                      std::size_t limit, TRouteScan scan) {
    TRouteSearcher searcher(areas, limit, scan);
    return searcher.Find(S, E);
}

double PolylineLength(const std::vector<TDoublePoint>& points, TDoublePoint S, TDoublePoint E) {
    if (points.empty()) {
        return Distance(E, S);
    }
    double sum = Distance(points.front(), S);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        sum += Distance(points[i + 1], points[i]);
    }
    sum += Distance(E, points.back());
    return sum;
}

// --- document operations -------------------------------------------------------------------

bool TInputData::CalcRoot() {
    ArraySetPhase(5, false);
    IProgress& progress = Progress();
    progress.Init();

    progress.Title("初期化");
    progress.SetMax(static_cast<int>(FCarryCutList.size()));
    FAllCarryList.clear();
    const std::int32_t pairs =
        CheckedMul(CheckedInt32(FCarryCutList.size()), CheckedInt32(FCarryBankList.size()));
    if (pairs > kMaxHaulPairs)
        throw EKaveltoError(std::string(kOutOfMemoryText));
    progress.SetPosition(progress.Max());

    // Cut by cut and fill by fill in list order, one record per pair: the order the assignment
    // and the route records count on to find a pair by its place.
    progress.Title("最短ルート算出");
    progress.SetMax(pairs);
    FAllCarryList.reserve(std::size_t(pairs));
    FRouteLimitHits = 0;
    TRouteSearcher searcher(FNotPassageList, kRouteCandidateLimit, TRouteScan::Indexed);
    std::vector<TDoublePoint> line;
    bool cancelled = false;
    const std::size_t nF = FCarryBankList.size();
    for (std::size_t k = 0; k < std::size_t(pairs) && !cancelled; ++k) {
        const TCarryCutData& cut = FCarryCutList[k / nF];
        const TCarryBankData& fill = FCarryBankList[k % nF];
        if (k % nF == 0) {
            progress.Message(FormatMessage("CNo.%d", cut.Num));
        }
        progress.SetPosition(static_cast<int>(k));
        progress.ProcessEvents();
        // The record under way is still finished after a Cancel.
        cancelled = progress.Cancel();

        const TDoublePoint S = cut.CPos();
        const TDoublePoint E = fill.BPos();
        TRouteFound route = searcher.Find(S, E);
        if (route.LimitReached) {
            ++FRouteLimitHits;
        }
        line.clear();
        line.push_back(S);
        line.insert(line.end(), route.Detour.begin(), route.Detour.end());
        line.push_back(E);
        FAllCarryList.AppendRoute(cut.Num, S, fill.Num, E, PolylineLength(line, S, E), route.Detour);
    }
    if (!cancelled) {
        progress.SetPosition(pairs);
    }
    // The pairs not reached keep their records, without a route, as a saved project lists them.
    for (std::size_t k = FAllCarryList.size(); k < std::size_t(pairs); ++k) {
        const TCarryCutData& cut = FCarryCutList[k / nF];
        const TCarryBankData& fill = FCarryBankList[k % nF];
        FAllCarryList.push_back(NewCarrySoilData(fill.Num, cut.Num, fill.BPos(), cut.CPos()));
    }
    SetPhase(5, !cancelled);
    return !cancelled;
}

const TCarrySoilData* TInputData::GetCarryData(std::int32_t CNo, std::int32_t BNo) const {
    if (BNo == -99) {
        if (!(FPhase[4] || FPhase[6]) || CNo < 0 || std::size_t(CNo) >= FCarryList.size()) {
            return nullptr;
        }
        return &FCarryList[std::size_t(CNo)];
    }
    return nullptr;
}

std::optional<TCarrySoilData> TInputData::GetRouteData(std::int32_t CNo, std::int32_t BNo) const {
    if (!FPhase[5]) {
        return std::nullopt;
    }
    const std::int32_t pos = FAllCarryList.Find(CNo, BNo);
    return pos < 0 ? std::nullopt : std::optional(FAllCarryList[std::size_t(pos)]);
}

double TInputData::GetCarryLength(std::int32_t CNo, std::int32_t BNo) const {
    if (!FPhase[5]) {
        return 0;
    }
    const std::int32_t pos = FAllCarryList.Find(CNo, BNo);
    return pos < 0 ? 0 : FAllCarryList.Lng(std::size_t(pos));
}

} // namespace kavelto
