#include "core/haul/RouteSearch.h"

#include "core/haul/HaulSolver.h"

#include <algorithm>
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

class TRouteSearcher {
public:
    TRouteSearcher(const std::vector<TNotPassageArea>& areas, std::size_t limit)
        : areas_(areas), limit_(limit) {
        const std::size_t n = areas.size();
        boxes_.resize(n);
        full_.resize(n);
        without_.resize(n);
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
            }
            full_[a] = AreaWithout(pts, -1);
            without_[a].resize(pts.size());
            for (std::size_t k = 0; k < pts.size(); ++k) {
                without_[a][k] = AreaWithout(pts, static_cast<std::int32_t>(k));
            }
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
        return without_[std::size_t(v.Area)][std::size_t(v.Num)];
    }

    double Full(std::int32_t a) const { return Count(a) == 0 ? 0 : full_[std::size_t(a)]; }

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
        for (std::size_t k = 0; k < n; ++k) {
            TDoublePoint I;
            if (SegmentCross(P1, P2, pts[k], pts[(k + 1) % n], I)) {
                const double d = Distance(P1, I);
                if (d < best) {
                    best = d;
                    edge = static_cast<std::int32_t>(k);
                }
            }
        }
        return best;
    }

    bool FirstCrossAny(TDoublePoint P1, TDoublePoint P2) const {
        for (std::size_t a = 0; a < areas_.size(); ++a) {
            std::int32_t edge;
            NearestCross(P1, P2, static_cast<std::int32_t>(a), edge);
            if (edge >= 0) {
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
        for (std::size_t k = 0; k < n; ++k) {
            TDoublePoint I;
            if (SegmentCross(S, E, pts[k], pts[(k + 1) % n], I)) {
                const double d = Distance(S, I);
                if (d > far) {
                    far = d;
                    exit = static_cast<std::int32_t>(k);
                }
            }
        }
        return true;
    }

    bool Visible(TDoublePoint P, std::int32_t a, std::int32_t v) const {
        std::int32_t edge;
        NearestCross(P, Corner(a, v), a, edge);
        return edge < 0;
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
            const double full = Full(A);
            for (std::int32_t i = static_cast<std::int32_t>(D.size()) - 2; i >= 1; --i) {
                if (Without(D[std::size_t(i)]) > full) {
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
                keep = !(Without(next) >= Full(next.Area));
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
    std::vector<TBox> boxes_;
    std::vector<double> full_;
    std::vector<std::vector<double>> without_;
    std::size_t vertexTotal_ = 0;
    std::vector<TPath> paths_;
    bool limitReached_ = false;
    std::size_t peak_ = 0;
};

} // namespace

TRouteFound FindRoute(const std::vector<TNotPassageArea>& areas, TDoublePoint S, TDoublePoint E,
                      std::size_t limit) {
    TRouteSearcher searcher(areas, limit);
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
    FRouteIndexBuilt = false;
    const std::int32_t pairs =
        CheckedMul(CheckedInt32(FCarryCutList.size()), CheckedInt32(FCarryBankList.size()));
    if (pairs > kMaxHaulPairs)
        throw EKaveltoError(std::string(kOutOfMemoryText));
    FAllCarryList.reserve(std::size_t(pairs));
    for (std::size_t i = 0; i < FCarryCutList.size(); ++i) {
        progress.SetPosition(static_cast<int>(i));
        const TCarryCutData& cut = FCarryCutList[i];
        for (const TCarryBankData& fill : FCarryBankList) {
            FAllCarryList.push_back(NewCarrySoilData(fill.Num, cut.Num, fill.BPos(), cut.CPos()));
        }
    }

    progress.Title("最短ルート算出");
    progress.SetMax(static_cast<int>(FAllCarryList.size()));
    FRouteLimitHits = 0;
    TRouteSearcher searcher(FNotPassageList, kRouteCandidateLimit);
    std::int32_t last = -99;
    bool cancelled = false;
    for (std::size_t k = 0; k < FAllCarryList.size(); ++k) {
        TCarrySoilData& r = FAllCarryList[k];
        if (r.CNo != last) {
            progress.Message(FormatMessage("CNo.%d", r.CNo));
            last = r.CNo;
        }
        progress.SetPosition(static_cast<int>(k));
        progress.ProcessEvents();
        // The record under way is still finished after a Cancel.
        cancelled = progress.Cancel();

        const TDoublePoint S = r.CPos();
        const TDoublePoint E = r.BPos();
        TRouteFound route = searcher.Find(S, E);
        if (route.LimitReached) {
            ++FRouteLimitHits;
        }
        r.LineList.clear();
        r.LineList.reserve(route.Detour.size() + 2);
        r.LineList.push_back(S);
        r.LineList.insert(r.LineList.end(), route.Detour.begin(), route.Detour.end());
        r.LineList.push_back(E);
        r.Lng = PolylineLength(r.LineList, S, E);
        if (cancelled) {
            break;
        }
    }
    if (!cancelled) {
        progress.SetPosition(static_cast<int>(FAllCarryList.size()));
    }
    SetPhase(5, !cancelled);
    return !cancelled;
}

std::int32_t TInputData::FindRouteRecord(std::int32_t CNo, std::int32_t BNo) const {
    auto keyOf = [](std::int32_t c, std::int32_t b) {
        return (std::uint64_t(std::uint32_t(c)) << 32) | std::uint32_t(b);
    };
    if (!FRouteIndexBuilt || FRouteIndexCount != FAllCarryList.size()) {
        FRouteIndex.clear();
        FRouteIndex.reserve(FAllCarryList.size());
        for (std::size_t i = 0; i < FAllCarryList.size(); ++i) {
            FRouteIndex.emplace_back(keyOf(FAllCarryList[i].CNo, FAllCarryList[i].BNo),
                                     static_cast<std::int32_t>(i));
        }
        // By key, and among equal keys the last record first: the lookup finds what a scan
        // from the end would.
        std::sort(FRouteIndex.begin(), FRouteIndex.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        FRouteIndexCount = FAllCarryList.size();
        FRouteIndexBuilt = true;
    }
    const std::uint64_t key = keyOf(CNo, BNo);
    auto it = std::lower_bound(FRouteIndex.begin(), FRouteIndex.end(), key,
                               [](const auto& e, std::uint64_t k) { return e.first < k; });
    if (it == FRouteIndex.end() || it->first != key) {
        return -1;
    }
    return it->second;
}

const TCarrySoilData* TInputData::GetCarryData(std::int32_t CNo, std::int32_t BNo) const {
    if (BNo == -99) {
        if (!(FPhase[4] || FPhase[6]) || CNo < 0 || std::size_t(CNo) >= FCarryList.size()) {
            return nullptr;
        }
        return &FCarryList[std::size_t(CNo)];
    }
    if (!FPhase[5]) {
        return nullptr;
    }
    const std::int32_t pos = FindRouteRecord(CNo, BNo);
    return pos < 0 ? nullptr : &FAllCarryList[std::size_t(pos)];
}

double TInputData::GetCarryLength(std::int32_t CNo, std::int32_t BNo) const {
    if (!FPhase[5]) {
        return 0;
    }
    const std::int32_t pos = FindRouteRecord(CNo, BNo);
    return pos < 0 ? 0 : FAllCarryList[std::size_t(pos)].Lng;
}

} // namespace kavelto
