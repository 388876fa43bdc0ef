/*
 * Formats a route's costed distance with its drawn length beside it where the two part, and
 * switches the project to costing bent routes by what they show.
 */
#include "core/haul/RouteLength.h"

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteSearch.h"

namespace kavelto {

double DrawnLength(const TCarrySoilData& route) {
    return PolylineLength(route.LineList, route.CPos(), route.BPos());
}

bool DrawnLengthDiffers(const TCarrySoilData& route) {
    // A record without a polyline has no drawing to differ.
    if (route.LineList.size() < 2) {
        return false;
    }
    // Compared as printed, to three decimals: 140.9024 and 140.9021 both read 140.902, so no note
    // appears for a difference nobody could see.
    return FormatNumber("%.3f", DrawnLength(route)) != FormatNumber("%.3f", route.Lng);
}

std::string DrawnLengthNote(const TCarrySoilData& route) {
    if (!DrawnLengthDiffers(route)) {
        return {};
    }
    return FormatNumber("（図上 %.3fm）", DrawnLength(route));
}

std::string RouteLengthText(const TCarrySoilData& route) {
    return FormatNumber("L=%.3fm", route.Lng) + DrawnLengthNote(route);
}

// --- the project's choice -----------------------------------------------------------------------

void TInputData::SetEditedRouteLength(bool v) {
    if (FCheckData[CK_EditedRouteLength] == v) {
        return;
    }
    FCheckData[CK_EditedRouteLength] = v;
    // Routes bent before the choice was made count with what they show from now on.
    bool changed = false;
    // Turning the choice off leaves every distance as it stands; routes without a polyline keep
    // theirs either way.
    if (v) {
        for (std::size_t k = 0; k < FAllCarryList.size(); ++k) {
            if (FAllCarryList.PointCount(k) < 2) {
                continue;
            }
            const double drawn = DrawnLength(FAllCarryList[k]);
            if (drawn != FAllCarryList.Lng(k)) {
                FAllCarryList.SetLng(k, drawn);
                changed = true;
            }
        }
    }
    FEditFlg = true;
    if (changed) {
        // Phase 6 is cleared only when some distance moved; the change notice goes out in any
        // case.
        ArraySetPhase(6, false);
    }
    NotifyDataChange(CDT_CarryData);
}

} // namespace kavelto
