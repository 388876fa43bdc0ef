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

    double LeastWork() const { return double(LeastMm) / 1000.0; } // m⁴
    double PlanWork() const { return double(PlanMm) / 1000.0; }   // m⁴
    // How much more work the plan takes than the least, in percent of the least; with a least
    // work of 0, in percent of the plan's own work (100 for any plan that takes some).
    double GapPercent() const;
    bool Optimal() const { return Known && PlanMm == LeastMm; }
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
