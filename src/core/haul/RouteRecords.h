#pragma once

// The route records of a project: one haul route for every pair of a cut block and a fill block,
// millions of them on a large site. Each keeps everything the project file holds of it (block
// numbers, end positions, the six volumes, the length and the polyline) exactly, but most of it
// is said once for many records:
//
// - the ends: each distinct (block number, position) of a cut or a fill is kept once, and a
//   record refers to its two ends. The route calculation lists the pairs cut by cut and fill by
//   fill; while the records follow that pattern their ends follow from their places and nothing
//   is kept per record;
// - the polyline: a route that starts at its cut's position and ends at its fill's keeps only its
//   bends (none for a straight route), all in one shared pool; any other polyline is kept whole;
// - the volumes: the route calculation leaves them at zero; others are kept beside the records.
//
// A record is read whole (operator[]) or field by field without building its polyline. Records
// keep their order; two records of the same pair are both kept, and the last one is the one that
// counts (Find).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/Records.h"

namespace kavelto {

class TRouteRecords {
public:
    std::size_t size() const { return FLng.size(); }
    bool empty() const { return FLng.empty(); }
    void clear();
    void reserve(std::size_t n);

    void push_back(const TCarrySoilData& record);
    // A route as the route calculation finds it: from the cut's position over its bends to the
    // fill's position, volumes zero.
    void AppendRoute(std::int32_t cut, TDoublePoint cutPos, std::int32_t fill, TDoublePoint fillPos,
                     double lng, std::span<const TDoublePoint> bends);

    // The whole record k.
    TCarrySoilData operator[](std::size_t k) const;
    std::int32_t CNo(std::size_t k) const { return FCutEnds.List[CutRef(k)].Num; }
    std::int32_t BNo(std::size_t k) const { return FFillEnds.List[FillRef(k)].Num; }
    TDoublePoint CPos(std::size_t k) const { return FCutEnds.List[CutRef(k)].Pos; }
    TDoublePoint BPos(std::size_t k) const { return FFillEnds.List[FillRef(k)].Pos; }
    double Lng(std::size_t k) const { return FLng[k]; }
    std::array<std::int32_t, 6> Vol(std::size_t k) const;
    std::size_t PointCount(std::size_t k) const;
    TDoublePoint Point(std::size_t k, std::size_t i) const;
    std::vector<TDoublePoint> Points(std::size_t k) const;

    void SetLng(std::size_t k, double lng) { FLng[k] = lng; }
    void SetPoints(std::size_t k, const std::vector<TDoublePoint>& points);
    void Set(std::size_t k, const TCarrySoilData& record);

    // Position of the record that counts for the pair (the last of its records), or −1.
    std::int32_t Find(std::int32_t cut, std::int32_t fill) const;

private:
    struct TEnd {
        std::int32_t Num = 0;
        TDoublePoint Pos;
    };
    // The ends by number and exact position (to the bit: a −0 is not a 0).
    struct TEndKey {
        std::int32_t Num;
        std::uint64_t X, Y;
        bool operator==(const TEndKey&) const = default;
    };
    struct TEndKeyHash {
        std::size_t operator()(const TEndKey& k) const;
    };
    struct TEnds {
        std::vector<TEnd> List;
        std::unordered_map<TEndKey, std::uint32_t, TEndKeyHash> Index;
        std::uint32_t Ref(std::int32_t num, TDoublePoint pos);
    };
    enum : std::uint8_t {
        kFramed = 1, // the polyline runs from the cut's position over the bends to the fill's
    };

    std::uint32_t CutRef(std::size_t k) const {
        return FRefs ? FCutRefs[k] : FGridFills != 0 ? std::uint32_t(k / FGridFills) : 0;
    }
    std::uint32_t FillRef(std::size_t k) const {
        return FRefs ? FFillRefs[k] : FGridFills != 0 ? std::uint32_t(k % FGridFills) : std::uint32_t(k);
    }
    // Records the ends of record k (== size() for a new one), leaving the pattern when they break it.
    void PlaceEnds(std::size_t k, std::uint32_t cut, std::uint32_t fill);
    void LeaveGrid();
    // Replaces the polyline kept for record k (== size() for a new one).
    void PlacePoints(std::size_t k, const std::vector<TDoublePoint>& points);
    void PlacePool(std::size_t k, std::uint8_t flags, std::span<const TDoublePoint> kept);
    void SetVol(std::size_t k, const std::array<std::int32_t, 6>& vol);
    void BuildIndex() const;

    TEnds FCutEnds;
    TEnds FFillEnds;
    // While the records follow the route calculation's pattern, record k joins cut k / FGridFills
    // and fill k % FGridFills (FGridFills 0: every record so far of the first cut, record k joins
    // fill k). Otherwise each record names its ends.
    std::size_t FGridFills = 0;
    bool FRefs = false;
    std::vector<std::uint32_t> FCutRefs;
    std::vector<std::uint32_t> FFillRefs;

    std::vector<double> FLng;
    std::vector<std::uint8_t> FFlags;
    std::vector<std::uint32_t> FPointStart{0}; // size() + 1 offsets into FPool
    std::vector<TDoublePoint> FPool;
    std::vector<std::pair<std::uint32_t, std::array<std::int32_t, 6>>> FVols; // by record, not all zero

    // The lookup by pair, built on first use: while the records follow the pattern and no two
    // ends share a block number, the place of a pair follows from its ends' numbers; otherwise
    // the pairs are sorted.
    mutable bool FIndexBuilt = false;
    mutable bool FIndexByPlace = false;
    mutable std::vector<std::pair<std::int32_t, std::uint32_t>> FCutNums;  // number, end; sorted
    mutable std::vector<std::pair<std::int32_t, std::uint32_t>> FFillNums; // number, end; sorted
    mutable std::vector<std::pair<std::uint64_t, std::int32_t>> FIndex;
};

} // namespace kavelto
