// Putting back impassable areas and route polylines as they were before an edit. The plan
// view's undo of its mouse edits is the one caller: it hands back lists it took from the
// document earlier, so the change handling is that of any other edit of the same kind.

#include "core/document/DataUnit.h"

namespace kavelto {

void TInputData::SetNotPassageAreas(std::vector<TNotPassageArea> Areas) {
    FNotPassageList = std::move(Areas);
    AreaChanged();
}

std::optional<TCarrySoilData> TInputData::RootData(std::int32_t Line) const {
    if (Line < 0 || std::size_t(Line) >= FAllCarryList.size()) {
        return std::nullopt;
    }
    return FAllCarryList[std::size_t(Line)];
}

void TInputData::SetRootPoints(std::int32_t Line, std::vector<TDoublePoint> Points) {
    // A route runs from one centroid to another: fewer than two points go nowhere.
    if (Line < 0 || std::size_t(Line) >= FAllCarryList.size() || Points.size() < 2) {
        return;
    }
    FAllCarryList.SetPoints(std::size_t(Line), Points);
    RouteChanged(Line);
}

} // namespace kavelto
