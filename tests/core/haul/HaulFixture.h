#pragma once

// Direct access to the block and haul lists of a document, so that a test can lay out blocks
// and routes by hand instead of computing them from mesh points.

#include <ostream>
#include <vector>

#include "core/document/DataUnit.h"

namespace kavelto {

inline void PrintTo(const TDoublePoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

struct THaulTestAccess {
    static std::vector<TBlockCalcData>& Blocks(TInputData& d) { return d.FBlockCalcList; }
    static std::vector<TBlockEditData>& Edits(TInputData& d) { return d.FBlockEditList; }
    static std::vector<TCarryBankData>& Fills(TInputData& d) { return d.FCarryBankList; }
    static std::vector<TCarryCutData>& Cuts(TInputData& d) { return d.FCarryCutList; }
    static std::vector<TCarrySoilData>& Hauls(TInputData& d) { return d.FCarryList; }
    static TRouteRecords& Routes(TInputData& d) { return d.FAllCarryList; }
    static void SetRoutes(TInputData& d, const std::vector<TCarrySoilData>& routes) {
        d.FAllCarryList.clear();
        for (const TCarrySoilData& r : routes)
            d.FAllCarryList.push_back(r);
    }
    static std::vector<TNotPassageArea>& Areas(TInputData& d) { return d.FNotPassageList; }
};

// A block with cut (total and layers 1..) and fill, its centroids at the given points.
inline TBlockCalcData MakeBlock(std::int32_t num, std::int32_t fill, std::vector<std::int32_t> cutLayers,
                                TDoublePoint cutAt = {}, TDoublePoint fillAt = {}) {
    TBlockCalcData b;
    b.Num = num;
    b.BV = fill;
    for (std::size_t k = 0; k < cutLayers.size() && k < 5; ++k) {
        b.CV[k + 1] = cutLayers[k];
        b.CV[0] += cutLayers[k];
    }
    b.CXj = cutAt.X;
    b.CYj = cutAt.Y;
    b.BXj = fillAt.X;
    b.BYj = fillAt.Y;
    return b;
}

// A haul (or route) of vol m³ from cut block CNo to fill block BNo over lng metres, both ends at
// the origin: what the haul tables show of it.
inline TCarrySoilData MakeHaul(std::int32_t CNo, std::int32_t BNo, std::int32_t vol, double lng) {
    TCarrySoilData h = NewCarrySoilData(BNo, CNo, {}, {});
    h.Vol[0] = vol;
    h.Lng = lng;
    return h;
}

} // namespace kavelto
