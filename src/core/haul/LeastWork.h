#pragma once

// What the document keeps of the least possible work of its haul plan, and how a haul
// assignment chooses between the improvement search and the exact plan.
//
// Work is kept as an exact integer of m³·mm: volumes in whole cubic metres times route
// lengths in whole millimetres (see ExactHaul.h). Both figures include the hauls inside
// blocks, which no assignment changes, so that they add up like the haul table's total.

#include <cstdint>
#include <string>

namespace kavelto {

struct THaulLeastWork {
    bool Known = false;       // false while there is no plan, or its work cannot be reckoned
    std::int64_t LeastMm = 0; // the least possible work, m³·mm
    std::int64_t PlanMm = 0;  // the work of the plan, m³·mm

    // Each length counts to the whole millimetre, so the work of any plan is off by up to half
    // a millimetre per cubic metre hauled. Two plans that take the same work can therefore
    // differ here by up to the volume hauled between blocks (m³·mm): within that, a plan is as
    // good as the least.
    std::int64_t ToleranceMm = 0;
    // The plan's total as the haul table shows it (each haul's work rounded to m⁴), −1 unknown.
    std::int64_t TableWork = -1;

    double LeastWork() const { return double(LeastMm) / 1000.0; } // m⁴
    double PlanWork() const { return double(PlanMm) / 1000.0; }   // m⁴
    // The least work in whole m⁴, as the line under the haul table states it.
    std::int64_t LeastShown() const;
    // How much more work the plan takes than the least, in percent of the least; with a least
    // work of 0, in percent of the plan's own work (100 for any plan that takes some).
    double GapPercent() const;
    // The plan takes the least work as far as the lengths in millimetres can tell, or the least
    // work stated would be no less than the total in the haul table.
    bool Optimal() const;
};

// The line under the haul table: "この計画は最小仕事量です。" for a plan with the least work,
// otherwise "最小仕事量 %.0n m⁴（この計画との差 %.3f %）"; empty when the least work is not known.
std::string LeastWorkText(const THaulLeastWork& least);

// How a haul assignment makes its plan.
enum class THaulPlanChoice {
    // The project's option decides; when the improvement search would take long, the user is
    // asked whether to take the exact plan this time.
    AskWhenLong,
    // The project's option decides; nobody is asked (the batch tool says so beforehand).
    NeverAsk,
    // The exact plan, whatever the option.
    Exact,
};

// Beyond this estimate (seconds) the user is asked before the improvement search starts.
inline constexpr double kHaulSearchAskSeconds = 10.0;

// The question, with the estimate in whole minutes (at least 1).
std::string HaulSearchQuestion(double seconds);
int HaulSearchMinutes(double seconds);

} // namespace kavelto
