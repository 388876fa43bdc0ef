#pragma once

// The bookkeeping of hauls between a cut and a fill, said once for every part
// of the haul planning that needs it: the key of a cut/fill pair, which of two
// route records of the same pair counts, and the work that no assignment can
// change (the hauls inside blocks).

#include "core/document/Records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kavelto {

// One number for the pair (cut block, fill block); the adjustment point's −1
// is a block number like any other.
inline std::uint64_t CutFillPairKey(std::int32_t cut, std::int32_t fill) {
    return (std::uint64_t(std::uint32_t(cut)) << 32) | std::uint32_t(fill);
}

// Pair keys and record positions, sorted for lookup.
using TRouteIndexEntries = std::vector<std::pair<std::uint64_t, std::int32_t>>;

// The index of n route records by their pair, keyOf(k) giving record k's
// CutFillPairKey. Where a list holds two records of the same pair (an edited
// route appended, a damaged file), the LAST one counts: it is the one a scan of
// the list from its end finds first, and the one the route table, the haul
// assignment and the plan all show.
template <typename KeyOf>
void BuildRouteIndex(std::size_t n, KeyOf keyOf, TRouteIndexEntries& index) {
    index.clear();
    index.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        index.emplace_back(keyOf(k), static_cast<std::int32_t>(k));
    // By key, and among equal keys the last record first.
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
}
// Position in the list of the record that counts for (cut, fill), or −1.
std::int32_t FindRouteIndex(const TRouteIndexEntries& index, std::int32_t cut, std::int32_t fill);

// The pairs of a cut entry and a fill entry: the pairs the assignment chooses
// between. A pair is one when its cut is a cut entry and its fill a fill entry,
// so the two lists of block numbers say it without listing every pair (millions
// on a large site).
class TEntryPairs {
public:
    TEntryPairs(const std::vector<TCarryCutData>& cuts, const std::vector<TCarryBankData>& fills);
    bool Contains(std::int32_t cut, std::int32_t fill) const;

private:
    std::vector<std::int32_t> FCuts;  // sorted
    std::vector<std::int32_t> FFills; // sorted
};

// The work (m³ × mm, as AddWorkMm counts it) of the hauls that lie outside the
// assignment between the cut entries and the fill entries: the hauls inside
// blocks, the same in every plan. None when it leaves the 64-bit range.
std::optional<std::int64_t> FixedHaulWorkMm(const std::vector<TCarrySoilData>& hauls,
                                            const std::vector<TCarryCutData>& cuts,
                                            const std::vector<TCarryBankData>& fills);

} // namespace kavelto
