#pragma once

// The printed haul reports: "ブロック内搬土計算書" (manual block adjustments,
// hauls inside blocks, the cut and fill blocks left for hauling between
// blocks), "ブロック外搬土計算書" (hauls between blocks and the bend points of
// their routes) and "距離別集計表" (the hauls of each distance class).

#include <cstdint>
#include <vector>

namespace kavelto {

class TInputData;
class TListDocument;
struct TCarrySoilData;

void AddInBlockHaulReport(TListDocument& list, const TInputData& doc);
void AddOutBlockHaulReport(TListDocument& list, const TInputData& doc);
void AddDistanceClassReport(TListDocument& list, const TInputData& doc);

// Work of a haul as the reports add it up: volume × distance rounded to
// three decimals, halves away from zero.
double ReportHaulWork(const TCarrySoilData& h);

// The distance class of every haul of the plan, in plan order: the first
// class whose length the haul does not exceed (compared to the millimetre),
// or -1 for a haul longer than every class.
std::vector<std::int32_t> HaulClasses(const TInputData& doc);

} // namespace kavelto
