#include <algorithm>

#include "core/common/Error.h"
#include "core/common/PlanBounds.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteGeometry.h"
#include "core/haul/RouteLength.h"

namespace kavelto {

namespace {

// A bend where nothing can draw it (the view panned far out) is refused before the route
// changes, naming it, as an impassable area's corner is.
void CheckRoutePoint(double x, double y) {
    if (IsPlanCoordinate(x) && IsPlanCoordinate(y))
        return;
    throw EKaveltoError(FormatMessage(
        FormatMessage("運搬ルートの点 %s は平面図の範囲（%s）の外にあるため、置くことが出来ません。",
                      PlanPointText(x, y)),
        kMaxPlanCoordinateText));
}

bool ValidIndex(std::int32_t i, std::size_t size) {
    return i >= 0 && std::size_t(i) < size;
}

} // namespace

// A hand-edited route no longer matches the haul plan built on it. Its distance stays the one
// computed, which is what stored projects and their reports were costed with, unless the
// project takes the lengths of edited routes.
void TInputData::RouteChanged(std::int32_t Line) {
    if (EditedRouteLength() && ValidIndex(Line, FAllCarryList.size())) {
        FAllCarryList.SetLng(std::size_t(Line), DrawnLength(FAllCarryList[std::size_t(Line)]));
    }
    FEditFlg = true;
    ArraySetPhase(6, false);
    NotifyDataChange(CDT_CarryData);
}

void TInputData::AddNewRootPoint(std::int32_t Line, std::int32_t Num, double NewX, double NewY) {
    if (!ValidIndex(Line, FAllCarryList.size())) {
        return;
    }
    std::vector<TDoublePoint> points = FAllCarryList.Points(std::size_t(Line));
    const auto n = static_cast<std::int32_t>(points.size());
    if (Num >= n - 1 || Num < -1) {
        return;
    }
    CheckRoutePoint(NewX, NewY);
    points.insert(points.begin() + (Num + 1), TDoublePoint{NewX, NewY});
    FAllCarryList.SetPoints(std::size_t(Line), points);
    RouteChanged(Line);
}

void TInputData::EditRootPoint(std::int32_t Line, std::int32_t Num, double NewX, double NewY) {
    if (!ValidIndex(Line, FAllCarryList.size())) {
        return;
    }
    std::vector<TDoublePoint> points = FAllCarryList.Points(std::size_t(Line));
    if (!ValidIndex(Num, points.size())) {
        return;
    }
    CheckRoutePoint(NewX, NewY);
    points[std::size_t(Num)] = {NewX, NewY};
    FAllCarryList.SetPoints(std::size_t(Line), points);
    RouteChanged(Line);
}

bool TInputData::DeleteRootPoint(std::int32_t Line, std::int32_t Num) {
    if (!ValidIndex(Line, FAllCarryList.size())) {
        return false;
    }
    std::vector<TDoublePoint> points = FAllCarryList.Points(std::size_t(Line));
    const auto n = static_cast<std::int32_t>(points.size());
    // The ends are the centroids of the two blocks: a route without them goes nowhere.
    if (n <= 2 || Num <= 0 || Num >= n - 1) {
        Prompter().Notify("このポイントは削除することが出来ません。", "キャンセル", TMsgIcon::Error);
        return false;
    }
    points.erase(points.begin() + Num);
    FAllCarryList.SetPoints(std::size_t(Line), points);
    RouteChanged(Line);
    return true;
}

TPickNpData TInputData::SearchCarryRootData(double X, double Y, double Area) const {
    TPickNpData result;
    const TDoublePoint p{X, Y};
    double best = Area * Area;
    for (std::size_t l = 0; l < FAllCarryList.size(); ++l) {
        if (!std::binary_search(FRootViewFlgs.begin(), FRootViewFlgs.end(), FAllCarryList.CNo(l))) {
            continue;
        }
        const std::size_t n = FAllCarryList.PointCount(l);
        const auto point = [&](std::size_t k) { return FAllCarryList.Point(l, k); };
        // The centroids at the ends cannot be picked.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const double d = SquaredDistance(p, point(k));
            if (d < best) {
                best = d;
                result.Area = static_cast<std::int32_t>(l);
                result.Point = static_cast<std::int32_t>(k);
            }
        }
        // Once some route has a hit, later routes are searched for points only.
        if (result.Area >= 0) {
            continue;
        }
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const double d = PointToSegmentDist(point(k), point(k + 1), p);
            if (d < best) {
                best = d;
                result.Area = static_cast<std::int32_t>(l);
                result.Line = static_cast<std::int32_t>(k);
            }
        }
    }
    return result;
}

bool TInputData::SearchAllCarryRoot(double X, double Y, double Area, std::int32_t& RootNum) const {
    RootNum = SearchCarryRootData(X, Y, Area).Area;
    return RootNum >= 0;
}

TDoublePoint TInputData::GetRootPoint(std::int32_t Line, std::int32_t Num) const {
    if (!FPhase[5] || !ValidIndex(Line, FAllCarryList.size())) {
        return {};
    }
    if (!ValidIndex(Num, FAllCarryList.PointCount(std::size_t(Line)))) {
        return {};
    }
    return FAllCarryList.Point(std::size_t(Line), std::size_t(Num));
}

TDoubleLine TInputData::GetRootLine(std::int32_t Line, std::int32_t Num) const {
    if (!FPhase[5] || !ValidIndex(Line, FAllCarryList.size())) {
        return {};
    }
    if (Num < 0 || std::size_t(Num) + 1 >= FAllCarryList.PointCount(std::size_t(Line))) {
        return {};
    }
    return {FAllCarryList.Point(std::size_t(Line), std::size_t(Num)),
            FAllCarryList.Point(std::size_t(Line), std::size_t(Num) + 1)};
}

void TInputData::BlockOutCarryAllSet(const std::vector<std::int32_t>& Views) {
    FRootViewFlgs = Views;
    std::sort(FRootViewFlgs.begin(), FRootViewFlgs.end());
}

} // namespace kavelto
