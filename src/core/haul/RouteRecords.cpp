/*
 * Holds haul route records column by column: lengths in FLng, whose size is the record count,
 * polylines in one shared point pool addressed by offsets, ends as references into deduplicated
 * lists of cut and fill ends, and nonzero volumes in a sparse sorted list. While records arrive
 * cut by cut over the same fills, their end references follow a grid and are not stored; the first
 * record off the grid writes them out. operator[] rebuilds a full record, and Find looks up by cut
 * and fill number through an index built on the first Find after a change.
 */
#include "core/haul/RouteRecords.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#include "core/common/Error.h"
#include "core/haul/HaulPairs.h"

namespace kavelto {

namespace {

// Compares bit patterns, not values, so an end counts as matched only when it would come back
// exactly as stored: 0.0 and −0.0 differ here.
bool SameBits(TDoublePoint a, TDoublePoint b) {
    return std::bit_cast<std::uint64_t>(a.X) == std::bit_cast<std::uint64_t>(b.X) &&
           std::bit_cast<std::uint64_t>(a.Y) == std::bit_cast<std::uint64_t>(b.Y);
}

bool AllZero(const std::array<std::int32_t, 6>& vol) {
    return std::all_of(vol.begin(), vol.end(), [](std::int32_t v) { return v == 0; });
}

} // namespace

std::size_t TRouteRecords::TEndKeyHash::operator()(const TEndKey& k) const {
    std::uint64_t h = std::uint64_t(std::uint32_t(k.Num)) * 0x9E3779B97F4A7C15ull;
    h ^= k.X + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= k.Y + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return std::size_t(h);
}

// Gives the index of an end in List, adding it on first sight. Ends match by number and exact
// bits: on an empty list Ref(3, (1, 2)) gives 0, a second time 0, and Ref(3, (1, 2.5)) gives 1.
std::uint32_t TRouteRecords::TEnds::Ref(std::int32_t num, TDoublePoint pos) {
    const TEndKey key{num, std::bit_cast<std::uint64_t>(pos.X), std::bit_cast<std::uint64_t>(pos.Y)};
    const auto [it, added] = Index.try_emplace(key, std::uint32_t(List.size()));
    if (added)
        List.push_back({num, pos});
    return it->second;
}

void TRouteRecords::clear() {
    *this = TRouteRecords();
}

// FPointStart holds one offset more than there are records: record k's kept points run from
// FPointStart[k] to FPointStart[k + 1].
void TRouteRecords::reserve(std::size_t n) {
    FLng.reserve(n);
    FFlags.reserve(n);
    FPointStart.reserve(n + 1);
    if (FRefs) {
        FCutRefs.reserve(n);
        FFillRefs.reserve(n);
    }
}

void TRouteRecords::LeaveGrid() {
    if (FRefs)
        return;
    // Writes out the references the grid implied for every record so far; from then on each
    // record's ends are read from these arrays.
    const std::size_t n = size();
    FCutRefs.resize(n);
    FFillRefs.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        FCutRefs[k] = CutRef(k);
        FFillRefs[k] = FillRef(k);
    }
    FRefs = true;
}

void TRouteRecords::PlaceEnds(std::size_t k, std::uint32_t cut, std::uint32_t fill) {
    if (!FRefs) {
        bool fits;
        if (k < size()) {
            fits = cut == CutRef(k) && fill == FillRef(k);
        } else if (FGridFills == 0) {
            // The first cut's fills so far; the second cut starts the pattern's next row.
            fits = (cut == 0 && fill == k) || (cut == 1 && fill == 0 && k > 0);
            if (fits && cut == 1)
                FGridFills = k;
        } else {
            // Records (c0,f0), (c0,f1), (c0,f2), (c1,f0) fix FGridFills at 3 on the fourth; the
            // fifth then fits only as (c1,f1), that is k / 3 and k % 3.
            fits = cut == k / FGridFills && fill == k % FGridFills;
        }
        if (fits)
            return;
        LeaveGrid();
    }
    if (k < size()) {
        FCutRefs[k] = cut;
        FFillRefs[k] = fill;
    } else {
        FCutRefs.push_back(cut);
        FFillRefs.push_back(fill);
    }
}

void TRouteRecords::PlacePool(std::size_t k, std::uint8_t flags, std::span<const TDoublePoint> kept) {
    if (k == size()) {
        // Offsets are 32-bit, so the pool may not outgrow them; an appended record's kept points
        // go on the end of the pool and its closing offset follows.
        if (FPool.size() + kept.size() > std::numeric_limits<std::uint32_t>::max())
            throw EKaveltoError(std::string(kOutOfMemoryText));
        FPool.insert(FPool.end(), kept.begin(), kept.end());
        FFlags.push_back(flags);
        FPointStart.push_back(std::uint32_t(FPool.size()));
        return;
    }
    // An edit of one route: the pool closes up or opens behind it.
    const std::size_t begin = FPointStart[k];
    const std::size_t end = FPointStart[k + 1];
    const std::size_t grown = FPool.size() - (end - begin) + kept.size();
    if (grown > std::numeric_limits<std::uint32_t>::max())
        throw EKaveltoError(std::string(kOutOfMemoryText));
    FPool.erase(FPool.begin() + std::ptrdiff_t(begin), FPool.begin() + std::ptrdiff_t(end));
    FPool.insert(FPool.begin() + std::ptrdiff_t(begin), kept.begin(), kept.end());
    // Every later record's offsets move by the change in size: record 2 going from 3 kept points
    // to 1 shifts FPointStart[3] onward by −2.
    const std::int64_t shift = std::int64_t(kept.size()) - std::int64_t(end - begin);
    if (shift != 0)
        for (std::size_t m = k + 1; m < FPointStart.size(); ++m)
            FPointStart[m] = std::uint32_t(std::int64_t(FPointStart[m]) + shift);
    FFlags[k] = flags;
}

void TRouteRecords::PlacePoints(std::size_t k, const std::vector<TDoublePoint>& points) {
    const TDoublePoint cutPos = CPos(k);
    const TDoublePoint fillPos = BPos(k);
    // With both ends matching the record's centroids bit for bit, only the bends between them are
    // kept, 2 of 4 points, and PointCount and Point add the ends back; otherwise every point is
    // kept as given.
    if (points.size() >= 2 && SameBits(points.front(), cutPos) && SameBits(points.back(), fillPos))
        PlacePool(k, kFramed, std::span(points).subspan(1, points.size() - 2));
    else
        PlacePool(k, 0, points);
}

void TRouteRecords::SetVol(std::size_t k, const std::array<std::int32_t, 6>& vol) {
    auto it = std::lower_bound(FVols.begin(), FVols.end(), k,
                               [](const auto& e, std::size_t key) { return e.first < key; });
    const bool present = it != FVols.end() && it->first == k;
    if (AllZero(vol)) {
        if (present)
            FVols.erase(it);
    } else if (present) {
        it->second = vol;
    } else {
        FVols.insert(it, {std::uint32_t(k), vol});
    }
}

// A new record's ends go first: its polyline is kept against them, and its length last, which
// makes it count in size().
void TRouteRecords::push_back(const TCarrySoilData& record) {
    const std::size_t k = size();
    // Indices must fit the int32 that Find returns.
    if (k >= std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw EKaveltoError(std::string(kOutOfMemoryText));
    PlaceEnds(k, FCutEnds.Ref(record.CNo, record.CPos()), FFillEnds.Ref(record.BNo, record.BPos()));
    PlacePoints(k, record.LineList);
    // No search is needed: k is above every index in FVols, so appending keeps it sorted.
    if (!AllZero(record.Vol))
        FVols.push_back({std::uint32_t(k), record.Vol});
    FLng.push_back(record.Lng);
    FIndexBuilt = false;
}

void TRouteRecords::AppendRoute(std::int32_t cut, TDoublePoint cutPos, std::int32_t fill,
                                TDoublePoint fillPos, double lng, std::span<const TDoublePoint> bends) {
    const std::size_t k = size();
    if (k >= std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw EKaveltoError(std::string(kOutOfMemoryText));
    PlaceEnds(k, FCutEnds.Ref(cut, cutPos), FFillEnds.Ref(fill, fillPos));
    // Always framed: only the bends are passed, the ends being the positions just referenced.
    PlacePool(k, kFramed, bends);
    FLng.push_back(lng);
    FIndexBuilt = false;
}

TCarrySoilData TRouteRecords::operator[](std::size_t k) const {
    TCarrySoilData r;
    r.CNo = CNo(k);
    r.BNo = BNo(k);
    r.Vol = Vol(k);
    r.Lng = FLng[k];
    const TDoublePoint c = CPos(k);
    const TDoublePoint b = BPos(k);
    r.Cx = c.X;
    r.Cy = c.Y;
    r.Bx = b.X;
    r.By = b.Y;
    r.LineList = Points(k);
    return r;
}

std::array<std::int32_t, 6> TRouteRecords::Vol(std::size_t k) const {
    auto it = std::lower_bound(FVols.begin(), FVols.end(), k,
                               [](const auto& e, std::size_t key) { return e.first < key; });
    return it != FVols.end() && it->first == k ? it->second : std::array<std::int32_t, 6>{};
}

std::size_t TRouteRecords::PointCount(std::size_t k) const {
    const std::size_t kept = FPointStart[k + 1] - FPointStart[k];
    return (FFlags[k] & kFramed) ? kept + 2 : kept;
}

TDoublePoint TRouteRecords::Point(std::size_t k, std::size_t i) const {
    // i counts along the whole polyline; in a framed record the pool holds only points 1 to n − 2.
    if (!(FFlags[k] & kFramed))
        return FPool[FPointStart[k] + i];
    if (i == 0)
        return CPos(k);
    if (i + 1 == PointCount(k))
        return BPos(k);
    return FPool[FPointStart[k] + i - 1];
}

std::vector<TDoublePoint> TRouteRecords::Points(std::size_t k) const {
    const std::size_t n = PointCount(k);
    std::vector<TDoublePoint> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        points.push_back(Point(k, i));
    return points;
}

void TRouteRecords::SetPoints(std::size_t k, const std::vector<TDoublePoint>& points) {
    PlacePoints(k, points);
}

void TRouteRecords::Set(std::size_t k, const TCarrySoilData& record) {
    // As in push_back, the ends go first so that the polyline is kept against the new ends.
    PlaceEnds(k, FCutEnds.Ref(record.CNo, record.CPos()), FFillEnds.Ref(record.BNo, record.BPos()));
    FLng[k] = record.Lng;
    PlacePoints(k, record.LineList);
    SetVol(k, record.Vol);
    FIndexBuilt = false;
}

void TRouteRecords::BuildIndex() const {
    FIndex.clear();
    FCutNums.clear();
    FFillNums.clear();
    FIndexByPlace = false;
    // Lookup by place needs the grid and end numbers that each occur once among the cut ends and
    // once among the fill ends: a number then names one end, whose place in the grid gives the
    // record. Otherwise a general index of cut-fill pairs is built.
    if (!FRefs) {
        for (std::uint32_t i = 0; i < FCutEnds.List.size(); ++i)
            FCutNums.emplace_back(FCutEnds.List[i].Num, i);
        for (std::uint32_t i = 0; i < FFillEnds.List.size(); ++i)
            FFillNums.emplace_back(FFillEnds.List[i].Num, i);
        std::sort(FCutNums.begin(), FCutNums.end());
        std::sort(FFillNums.begin(), FFillNums.end());
        const auto sameNum = [](const auto& a, const auto& b) { return a.first == b.first; };
        FIndexByPlace = std::adjacent_find(FCutNums.begin(), FCutNums.end(), sameNum) == FCutNums.end() &&
                        std::adjacent_find(FFillNums.begin(), FFillNums.end(), sameNum) == FFillNums.end();
    }
    if (!FIndexByPlace) {
        FCutNums.clear();
        FFillNums.clear();
        BuildRouteIndex(
            size(), [&](std::size_t k) { return CutFillPairKey(CNo(k), BNo(k)); }, FIndex);
    }
    FIndexBuilt = true;
}

std::int32_t TRouteRecords::Find(std::int32_t cut, std::int32_t fill) const {
    if (!FIndexBuilt)
        BuildIndex();
    if (!FIndexByPlace)
        return FindRouteIndex(FIndex, cut, fill);
    const auto byNum = [](const auto& e, std::int32_t num) { return e.first < num; };
    const auto c = std::lower_bound(FCutNums.begin(), FCutNums.end(), cut, byNum);
    const auto f = std::lower_bound(FFillNums.begin(), FFillNums.end(), fill, byNum);
    if (c == FCutNums.end() || c->first != cut || f == FFillNums.end() || f->first != fill)
        return -1;
    std::size_t k;
    // Before a second cut arrives only cut end 0 exists and record k is fill end k. With
    // FGridFills = 3, cut end 1 and fill end 2 give record 5, returned only if that many records
    // exist yet.
    if (FGridFills == 0) {
        if (c->second != 0)
            return -1;
        k = f->second;
    } else {
        if (f->second >= FGridFills)
            return -1;
        k = std::size_t(c->second) * FGridFills + f->second;
    }
    return k < size() ? std::int32_t(k) : -1;
}

} // namespace kavelto
