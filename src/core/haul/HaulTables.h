#pragma once

// What the distance table and the haul table show, row by row, apart from any window: the
// route length of every cut × fill pair, and every haul of the plan with its work and the
// totals.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document/Records.h"

namespace kavelto {

class TInputData;

// A block number as the haul tables write it; the adjustment point (−1) has no number and
// reads "調整点".
std::string HaulBlockLabel(std::int32_t num);

// One row of the distance table: a cut block, a fill block and the length of the route
// between them. FirstOfCut marks the first row of each cut, where its number is written.
struct TRouteTableRow {
    std::int32_t CNo = 0;
    std::int32_t BNo = 0;
    double Lng = 0;
    bool FirstOfCut = false;
};

// Every pair of the last route calculation, cuts ascending and within a cut the fills
// ascending (the adjustment point, −1, first). Empty before routes are computed.
std::vector<TRouteTableRow> RouteTableRows(const TInputData& doc);

// Work of one haul in m⁴ as the tables show it: volume × distance, whole, halves away from
// zero (125 m³ over 80.004 m is 10,001).
std::int64_t HaulWork(const TCarrySoilData& haul);

struct THaulTableRow {
    const TCarrySoilData* Haul = nullptr;
    std::int64_t Work = 0;
};

struct THaulTable {
    std::vector<THaulTableRow> Rows; // in haul order
    std::int64_t SumVol = 0;
    std::int64_t SumWork = 0;
    // Work over volume to three decimals (halves away from zero); none when nothing is
    // hauled.
    std::optional<double> Average;
};

// The hauls of the plan (phase 4 or 6) with their work and the totals.
THaulTable HaulTable(const TInputData& doc);

// Puts the rows in ascending order of the key of a column of the haul table: 0 cut block,
// 1 fill block, 2 distance, 3 volume, 4 work (unrounded). The exchange sort the table has
// always used, so that rows with equal keys land where engineers are used to seeing them.
void SortHaulRows(std::vector<THaulTableRow>& rows, int column);

} // namespace kavelto
