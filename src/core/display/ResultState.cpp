#include "core/display/ResultState.h"

#include "core/document/DataUnit.h"

#include <initializer_list>

namespace kavelto {

namespace {

bool AnyOutOfDate(const TInputData& doc, std::initializer_list<int> phases) {
    for (int p : phases)
        if (ResultsOutOfDate(doc, p))
            return true;
    return false;
}

} // namespace

bool ResultsOutOfDate(const TInputData& doc, int phase) {
    return !doc.GetPhase(phase) && PlanHoldsResults(doc, phase);
}

bool PlanPageOutOfDate(const TInputData& doc, TPlanPageId page) {
    switch (page.Page) {
    case 0:
        return page.MeshTab == 1 && AnyOutOfDate(doc, {2});
    case 1:
        return AnyOutOfDate(doc, {2});
    case 2:
    case 3:
        return AnyOutOfDate(doc, {2, 3});
    case 4:
        return AnyOutOfDate(doc, {3, 4, 5, 6});
    default:
        return false;
    }
}

std::string_view OutOfDateBanner(const TInputData& doc, TPlanPageId page) {
    if (!PlanPageOutOfDate(doc, page))
        return {};
    // The haul page is put right by the haul calculation, unless the blocks
    // it stands on are themselves out of date.
    if (page.Page == 4 && !ResultsOutOfDate(doc, 3))
        return kHaulOutOfDateBanner;
    return kVolumeOutOfDateBanner;
}

} // namespace kavelto
