/*
 * Keeps the impassable areas as polygons in FNotPassageList and edits them for the plan view: a
 * new triangle at a click, corners inserted, moved or deleted, whole areas deleted, plus the picks
 * and reads the view makes. Every edit that changes the list ends in AreaChanged, which marks the
 * document edited, clears phase 5 and notifies CDT_NPTArea. New coordinates pass CheckAreaCorner
 * before anything changes, so a refused corner throws and leaves the list as it was, and an area
 * index out of range makes a call return without change.
 */
#include "core/common/Error.h"
#include "core/common/PlanBounds.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteGeometry.h"

namespace kavelto {

namespace {

bool ValidIndex(std::int32_t i, std::size_t size) {
    return i >= 0 && std::size_t(i) < size;
}

// A corner where nothing can draw or route around it (the view panned far out, a
// mesh span beyond reason) is refused before the area changes, naming it.
void CheckAreaCorner(double x, double y) {
    if (IsPlanCoordinate(x) && IsPlanCoordinate(y))
        return;
    // The message is filled in twice: the inner FormatMessage puts in the corner, the outer one
    // the plan's range.
    throw EKaveltoError(
        FormatMessage(FormatMessage("通行不可能エリアの頂点 %s は平面図の範囲（%s）の外にあるため、"
                                    "置くことが出来ません。",
                                    PlanPointText(x, y)),
                      kMaxPlanCoordinateText));
}

} // namespace

// Routes were found around the old areas: they and everything after them are stale.
void TInputData::AreaChanged() {
    FEditFlg = true;
    ArraySetPhase(5, false);
    NotifyDataChange(CDT_NPTArea);
}

std::int32_t TInputData::CreateNotPassageArea(double X, double Y) {
    // The corners lie at distance s from the click: for s = 10 and a click at (0, 0) they are (0,
    // −10), (8.66, 5) and (−8.66, 5).
    const double s = FMeshSpan;
    TNotPassageArea area;
    // A triangle around the click, counterclockwise: the route search tells convex from reflex
    // corners by this orientation.
    area.Points = {{X, Y - s}, {X + 0.866 * s, Y + 0.5 * s}, {X - 0.866 * s, Y + 0.5 * s}};
    CheckAreaCorner(X, Y);
    for (const TDoublePoint& p : area.Points)
        CheckAreaCorner(p.X, p.Y);
    // The checks above run first, so a throw leaves the list untouched; the new area is the last
    // one, and its index is returned.
    FNotPassageList.push_back(std::move(area));
    const auto index = static_cast<std::int32_t>(FNotPassageList.size() - 1);
    AreaChanged();
    return index;
}

void TInputData::AddNewNotPassagePoint(std::int32_t Area, std::int32_t Num, double NewX, double NewY) {
    if (!ValidIndex(Area, FNotPassageList.size())) {
        return;
    }
    CheckAreaCorner(NewX, NewY);
    auto& points = FNotPassageList[std::size_t(Area)].Points;
    const auto n = static_cast<std::int32_t>(points.size());
    // Num is the corner the new one follows, as a picked edge number is, edge k running from
    // corner k to k + 1. With 4 corners, Num = 1 puts the new corner at index 2, splitting edge 1;
    // Num = 3 (the closing edge) or more appends it.
    if (Num >= n - 1) {
        points.push_back({NewX, NewY});
    } else if (Num >= 0) {
        points.insert(points.begin() + Num + 1, TDoublePoint{NewX, NewY});
    }
    AreaChanged();
}

void TInputData::EditNotPassagePoint(std::int32_t Area, std::int32_t Num, double NewX, double NewY) {
    if (!ValidIndex(Area, FNotPassageList.size())) {
        return;
    }
    auto& points = FNotPassageList[std::size_t(Area)].Points;
    if (!ValidIndex(Num, points.size())) {
        return;
    }
    CheckAreaCorner(NewX, NewY);
    points[std::size_t(Num)] = {NewX, NewY};
    AreaChanged();
}

void TInputData::DeleteNotPassageArea(std::int32_t Area) {
    if (!ValidIndex(Area, FNotPassageList.size())) {
        return;
    }
    FNotPassageList.erase(FNotPassageList.begin() + Area);
    AreaChanged();
}

bool TInputData::DeleteNotPassagePoint(std::int32_t Area, std::int32_t Num) {
    if (!ValidIndex(Area, FNotPassageList.size())) {
        return false;
    }
    auto& points = FNotPassageList[std::size_t(Area)].Points;
    if (points.size() <= 3) {
        // Two corners do not fence anything off: the area goes as a whole or not at all.
        const TMsgButton answer =
            Prompter().Ask("このポイントを削除すると、通行不可能エリアを構成することが出来なくなります。\r\n"
                           "通行不可能エリアを削除しますか？",
                           "削除確認", TMsgIcon::Question, TMsgButton::Ok | TMsgButton::Cancel);
        if (answer != TMsgButton::Ok) {
            return false;
        }
        DeleteNotPassageArea(Area);
        return true;
    }
    if (!ValidIndex(Num, points.size())) {
        return false;
    }
    points.erase(points.begin() + Num);
    AreaChanged();
    return true;
}

TPickNpData TInputData::SearchNotPassageData(double X, double Y, double Area) const {
    TPickNpData result;
    const TDoublePoint p{X, Y};
    // Both searches compare squared distances, so the pick radius is squared too: Area = 2 accepts
    // a corner 1.5 away (2.25 < 4). Only a strictly nearer hit replaces the best, so of two
    // equally near the earlier stays.
    double best = Area * Area;
    // Corners before edges: a click near a corner grabs the corner even when an edge is nearer.
    for (std::size_t a = 0; a < FNotPassageList.size(); ++a) {
        const auto& points = FNotPassageList[a].Points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const double d = SquaredDistance(p, points[k]);
            if (d < best) {
                best = d;
                result.Area = static_cast<std::int32_t>(a);
                result.Point = static_cast<std::int32_t>(k);
            }
        }
    }
    if (result.Area >= 0) {
        return result;
    }
    for (std::size_t a = 0; a < FNotPassageList.size(); ++a) {
        const auto& points = FNotPassageList[a].Points;
        const std::size_t n = points.size();
        for (std::size_t k = 0; k < n; ++k) {
            // Edge k joins corner k to corner k + 1, the last back to the first; an edge whose
            // perpendicular foot falls off it gives kNoCross, beyond any usual pick radius
            // squared.
            const double d = PointToSegmentDist(points[k], points[(k + 1) % n], p);
            if (d < best) {
                best = d;
                result.Area = static_cast<std::int32_t>(a);
                result.Line = static_cast<std::int32_t>(k);
            }
        }
    }
    return result;
}

std::int32_t TInputData::SearchNotPassageArea(double X, double Y) const {
    for (std::size_t a = 0; a < FNotPassageList.size(); ++a) {
        // Any nonzero winding counts as inside, whichever way the area runs; where areas overlap,
        // the lowest index is found.
        if (WindingNumber(FNotPassageList[a].Points, X, Y) != 0) {
            return static_cast<std::int32_t>(a);
        }
    }
    return -1;
}

std::int32_t TInputData::GetNotPassagePointCount(std::int32_t i) const {
    if (!ValidIndex(i, FNotPassageList.size())) {
        return 0;
    }
    return static_cast<std::int32_t>(FNotPassageList[std::size_t(i)].Points.size());
}

TDoublePoint TInputData::GetNotPassagePoint(std::int32_t Area, std::int32_t Num) const {
    if (!ValidIndex(Area, FNotPassageList.size())) {
        return {};
    }
    const auto& points = FNotPassageList[std::size_t(Area)].Points;
    if (points.empty()) {
        return {};
    }
    const auto n = static_cast<std::int64_t>(points.size());
    // Num wraps both ways, so callers can ask for the corner before 0 or after the last: with 4
    // corners, −1 gives corner 3 and 4 gives corner 0. C++'s % keeps the sign of Num, hence the
    // correction.
    std::int64_t k = std::int64_t(Num) % n;
    if (k < 0) {
        k += n;
    }
    return points[std::size_t(k)];
}

TDoubleLine TInputData::GetNotPassageLine(std::int32_t Area, std::int32_t Num) const {
    if (!ValidIndex(Area, FNotPassageList.size())) {
        return {};
    }
    const auto& points = FNotPassageList[std::size_t(Area)].Points;
    if (!ValidIndex(Num, points.size())) {
        return {};
    }
    return {points[std::size_t(Num)], points[(std::size_t(Num) + 1) % points.size()]};
}

} // namespace kavelto
