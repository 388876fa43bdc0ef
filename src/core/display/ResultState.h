#pragma once

// Results that no longer hold. An edit that clears a calculation's phase (an
// impassable area across the routes, a moved adjustment point, a changed mesh
// point) leaves the old results in the project until the calculation is run
// again. The plan must not show them as if they held: the page that shows
// them draws them faded under a banner that says what to run again.

#include <string_view>

namespace kavelto {

class TInputData;

// The pages of the plan view: 0 mesh data (tab 0 input, 1 results), 1 mesh
// centroids, 2 block volumes, 3 block centroids, 4 haul plan.
struct TPlanPageId {
    int Page = 0;
    int MeshTab = 0;
};

// Whether the project still holds the results of phase `phase` (2 mesh
// volumes, 3 blocks, 4 hauls inside blocks, 5 routes, 6 the haul plan):
// defined with the plan drawing, which reads them.
bool PlanHoldsResults(const TInputData& doc, int phase);

// Results of `phase` are held but the phase is cleared.
bool ResultsOutOfDate(const TInputData& doc, int phase);

// Whether the page shows results that are out of date.
bool PlanPageOutOfDate(const TInputData& doc, TPlanPageId page);

// The banner over such a page; empty when the page is up to date.
std::string_view OutOfDateBanner(const TInputData& doc, TPlanPageId page);

inline constexpr std::string_view kHaulOutOfDateBanner =
    "計算結果が古くなっています。運土計算をやり直してください。";
inline constexpr std::string_view kVolumeOutOfDateBanner =
    "計算結果が古くなっています。土量計算をやり直してください。";

} // namespace kavelto
