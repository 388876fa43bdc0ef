/*
 * Builds the rows of the distance table and the haul table from the document. RouteTableRows sorts
 * the block numbers and pairs every cut with every fill. HaulTable walks the document's hauls,
 * gives each its whole work through HaulWork, and sums volume and work into the average.
 * SortHaulRows then reorders those rows by a chosen column.
 */
#include "core/haul/HaulTables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/common/Checked.h"
#include "core/common/Error.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"

namespace kavelto {

namespace {

std::int64_t WholeChecked(double x) {
    // 9.0e18 stays just under the int64 limit (about 9.22e18), so the cast below is always in
    // range.
    if (!std::isfinite(x) || std::fabs(x) > 9.0e18) {
        RaiseOverflow();
    }
    return static_cast<std::int64_t>(x);
}

double SortKey(const TCarrySoilData& h, int column) {
    switch (column) {
    case 0:
        return h.CNo;
    case 1:
        return h.BNo;
    case 2:
        return h.Lng;
    case 3:
        return h.Vol[0];
    default:
        // Column 4 and any unknown column: the product is taken in double so that large volumes do
        // not overflow an int.
        return double(h.Vol[0]) * h.Lng;
    }
}

} // namespace

std::string HaulBlockLabel(std::int32_t num) {
    return num > 0 ? std::to_string(num) : "調整点";
}

std::vector<TRouteTableRow> RouteTableRows(const TInputData& doc) {
    const std::int32_t nF = doc.BankBlockCount();
    const std::int32_t nC = doc.CutBlockCount();
    std::vector<std::int32_t> fills;
    std::vector<std::int32_t> cuts;
    fills.reserve(std::size_t(std::max(nF, 0)));
    cuts.reserve(std::size_t(std::max(nC, 0)));
    for (std::int32_t i = 0; i < nF; ++i) {
        fills.push_back(doc.GetBlockNumber(i, 0));
    }
    for (std::int32_t i = 0; i < nC; ++i) {
        cuts.push_back(doc.GetBlockNumber(i, 1));
    }
    // Sorting both lists gives cuts ascending and, within each cut, fills ascending, with −1
    // first.
    std::sort(fills.begin(), fills.end());
    std::sort(cuts.begin(), cuts.end());
    std::vector<TRouteTableRow> rows;
    rows.reserve(std::size_t(CheckedMul(CheckedInt32(cuts.size()), CheckedInt32(fills.size()))));
    for (const std::int32_t c : cuts) {
        bool first = true;
        for (const std::int32_t f : fills) {
            rows.push_back({c, f, doc.GetCarryLength(c, f), first});
            // Only the first fill of each cut gets FirstOfCut true.
            first = false;
        }
    }
    return rows;
}

std::int64_t HaulWork(const TCarrySoilData& haul) {
    return WholeChecked(RoundToDecimals(haul.Lng * double(haul.Vol[0]), 0));
}

THaulTable HaulTable(const TInputData& doc) {
    THaulTable table;
    const std::int32_t n = doc.CarryCount();
    table.Rows.reserve(std::size_t(std::max(n, 0)));
    for (std::int32_t i = 0; i < n; ++i) {
        const TCarrySoilData* h = doc.GetCarryData(i, -99);
        // Missing hauls add neither a row nor anything to the totals.
        if (h == nullptr) {
            continue;
        }
        const std::int64_t work = HaulWork(*h);
        table.Rows.push_back({h, work});
        table.SumVol += h->Vol[0];
        table.SumWork += work;
    }
    // With nothing hauled there is no distance to average.
    if (table.SumVol != 0) {
        // For example, 10,001 m⁴ over 125 m³ gives 80.008.
        table.Average = RoundToDecimals(double(table.SumWork) / double(table.SumVol), 3);
    }
    return table;
}

void SortHaulRows(std::vector<THaulTableRow>& rows, int column) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            // Swaps only on a strictly greater key, with n²/2 comparisons.
            if (SortKey(*rows[i].Haul, column) > SortKey(*rows[j].Haul, column)) {
                std::swap(rows[i], rows[j]);
            }
        }
    }
}

} // namespace kavelto
