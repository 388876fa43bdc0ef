/*
 * Looks up route records by their cut/fill pair key, tells whether a pair lies between a cut entry
 * and a fill entry using two sorted lists of block numbers, and sums the exact millimetre work of
 * the hauls outside those pairs.
 */
#include "core/haul/HaulPairs.h"

#include "core/haul/ExactHaul.h"

#include <algorithm>

namespace kavelto {

std::int32_t FindRouteIndex(const TRouteIndexEntries& index, std::int32_t cut, std::int32_t fill) {
    const std::uint64_t key = CutFillPairKey(cut, fill);
    // lower_bound lands on the first entry with this key; BuildRouteIndex sorts the last record
    // first among equal keys, so that record is the one returned.
    auto it = std::lower_bound(index.begin(), index.end(), key,
                               [](const auto& e, std::uint64_t k) { return e.first < k; });
    return it == index.end() || it->first != key ? -1 : it->second;
}

TEntryPairs::TEntryPairs(const std::vector<TCarryCutData>& cuts, const std::vector<TCarryBankData>& fills) {
    FCuts.reserve(cuts.size());
    for (const TCarryCutData& cut : cuts)
        FCuts.push_back(cut.Num);
    FFills.reserve(fills.size());
    for (const TCarryBankData& fill : fills)
        FFills.push_back(fill.Num);
    // Sorted so that Contains can binary-search each list on its own.
    std::sort(FCuts.begin(), FCuts.end());
    std::sort(FFills.begin(), FFills.end());
}

bool TEntryPairs::Contains(std::int32_t cut, std::int32_t fill) const {
    return std::binary_search(FCuts.begin(), FCuts.end(), cut) &&
           std::binary_search(FFills.begin(), FFills.end(), fill);
}

std::optional<std::int64_t> FixedHaulWorkMm(const std::vector<TCarrySoilData>& hauls,
                                            const std::vector<TCarryCutData>& cuts,
                                            const std::vector<TCarryBankData>& fills) {
    const TEntryPairs pairs(cuts, fills);
    // Starts at zero, so no hauls give zero work; once AddWorkMm yields nothing, every later
    // addition stays nothing.
    std::optional<std::int64_t> fixed = 0;
    for (const TCarrySoilData& h : hauls)
        if (!pairs.Contains(h.CNo, h.BNo))
            fixed = AddWorkMm(fixed, h.Vol[0], h.Lng);
    return fixed;
}

} // namespace kavelto
