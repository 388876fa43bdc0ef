/*
 * Turns the plan view's press, move and release events into the steps of the current mouse command
 * held in FMouseCommand. Moves show rubber-band figures on the overlay by toggling them: the
 * figure at the place stored in FOldMeshPos or FOldNpData is shown again to take it away, then the
 * new one is shown and stored, so those fields must always name what the overlay shows. Commands
 * of several clicks store their points in FMemoryMeshPos, FScaleMeshPos and FRotateMeshPos and
 * step to the next command value on each left click; their last click changes the project through
 * TEditHistory::Record so it can be undone. SetCommand and most ends of a command call
 * ResetPickState, which forgets every pick and clears the overlay at once.
 */
#include "ui/display/MouseCommandUnit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "core/common/Canvas.h"
#include "core/common/Prompter.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulTables.h"
#include "core/haul/RouteLength.h"
#include "ui/display/EditHistoryUnit.h"
#include "ui/display/FeedbackOverlay.h"
#include "ui/display/ViewUnit.h"

namespace kavelto::ui {

namespace {

// Indexed by the command's integer value, so the order follows TMouseCommandStyle.
const char* const kInstructions[] = {
    "マウス左ボタンおよび中ボタンのドラッグ操作で表示範囲を移動できます。",
    "マウス左ボタンで移動する基準点をクリックしてください。",
    "基準点の移動先をクリックしてください。(SHIFTキーでメッシュ交点)",
    "回転中心点のメッシュ交点をクリックしてください。",
    "回転基準となる軸線をクリックしてください。",
    "軸線の方向をクリックしてください。(SHIFTで45°単位で回転)",
    "拡大縮小の基準点(メッシュ交点)をクリックしてください。",
    "拡大縮小の参照点(メッシュ交点)をクリックしてください。",
    "拡大縮小の目標点をクリックしてください。",
    "通行不可能エリアを作成する位置をクリックしてください。",
    "通行不可能エリアの構成点又は線分をドラッグしてください。",
    "削除する通行不可能エリアをクリックしてください。",
    "ブロック土量調整重心をクリックしてください。",
    "画面上で確認したいルート上にマウスを移動してください。",
    "ルート構成点又は線分をドラッグしてください。折れ点の移動と追加が可能です。",
};

// How near, in view pixels, the cursor must come to a vertex or a segment to pick it.
constexpr double kPickPixels = 4;
// Shift while dragging a route point: the nearest vertex of any impassable area, however far.
constexpr double kAnyDistance = 99999;
// Far beyond any real coordinate: IsSet counts a point with both coordinates below 1e98 as placed,
// and this value as no figure shown yet.
constexpr double kNoPosition = 1e99;

bool IsSet(TDoublePoint p) {
    return p.X < 1e98 && p.Y < 1e98;
}

} // namespace

// Shown when the scale reference click lands on the base point; the scale target text below is
// shown when the target does, or when scaling reports that nothing changed.
const char* const kScaleReferenceOnBaseText =
    "参照点が基準点と同じ位置です。基準点とは別のメッシュ交点をクリックしてください。";
const char* const kScaleTargetOnBaseText =
    "目標点が基準点と同じ位置です。スケールは変更しません。基準点とは別の位置をクリックしてください。";
const char* const kScaleCaption = "スケール変更";

QString MouseCommandInstruction(TMouseCommandStyle command) {
    const int i = int(command);
    // A value outside the table gives an empty instruction.
    if (i < 0 || i >= int(std::size(kInstructions))) {
        return {};
    }
    return QString::fromUtf8(kInstructions[i]);
}

TMouseCommandUnit::TMouseCommandUnit(TViewForm& view, TFeedbackOverlay& overlay, TEditHistory& history)
    : FView(view), FOverlay(overlay), FHistory(history) {}

TInputData& TMouseCommandUnit::Doc() const {
    return *FView.InputData();
}

void TMouseCommandUnit::SetCommand(TMouseCommandStyle command) {
    FMouseCommand = command;
    FView.ShowInstruction(MouseCommandInstruction(command));
    ResetPickState();
}

// Clearing the whole overlay removes any figure at once, so the old positions need not be toggled
// away first; FNowMeshPos and the stored command points are kept.
void TMouseCommandUnit::ResetPickState() {
    FOldMeshPos = {kNoPosition, kNoPosition};
    FOldNpData.Area = -1;
    FOldNpData.Line = -1;
    FPickNpData.Area = -1;
    FPickRootData.Area = -1;
    FOverlay.ClearFigures();
}

// Turns the pick distance from pixels into mesh units: with a raster scale of 0.5 and a view scale
// of 2, 4 / (0.5 × 2) gives 4.
double TMouseCommandUnit::PickTolerance() const {
    return kPickPixels / (Doc().RasterScale() * FView.Scale());
}

// Each coordinate becomes rnd(p / span) times span, a multiple of MeshSpan; a span that is zero,
// negative or NaN fails the test and returns the point unchanged.
TDoublePoint TMouseCommandUnit::Snap(TDoublePoint p) const {
    const double span = Doc().MeshSpan();
    if (!(span > 0)) {
        return p;
    }
    return {rnd(p.X / span) * span, rnd(p.Y / span) * span};
}

// The direction from the centre turned to the nearest multiple of 45° as the screen shows it,
// whatever the mesh's rotation on the image: the distance from the centre stays.
TDoublePoint TMouseCommandUnit::SnapDirection(TDoublePoint centre, TDoublePoint p) const {
    const TInputData& doc = Doc();
    const TDoublePoint c = doc.MeshToRasterPos(centre.X, centre.Y);
    const TDoublePoint m = doc.MeshToRasterPos(p.X, p.Y);
    const double r = std::hypot(c.X - m.X, c.Y - m.Y);
    const double step = std::numbers::pi / 4;
    // The angle is of the vector from the point to the centre, and subtracting it from the centre
    // puts the result on the point's side. Example: a point 10 right and 1 up of the centre in
    // raster terms gives about −174°, rounded to −180°, so the result lands about 10.05 right of
    // the centre on its level.
    const double theta = rnd(std::atan2(c.Y - m.Y, c.X - m.X) / step) * step;
    return doc.RasterPosToMesh(c.X - r * std::cos(theta), c.Y - r * std::sin(theta));
}

TPickNpData TMouseCommandUnit::SearchElement(bool route, TDoublePoint p) const {
    return route ? Doc().SearchCarryRootData(p.X, p.Y, PickTolerance())
                 : Doc().SearchNotPassageData(p.X, p.Y, PickTolerance());
}

TDoublePoint TMouseCommandUnit::ElementPoint(bool route, std::int32_t element, std::int32_t i) const {
    return route ? Doc().GetRootPoint(element, i) : Doc().GetNotPassagePoint(element, i);
}

void TMouseCommandUnit::ToggleElement(const TPickNpData& data, bool route) {
    if (data.Area < 0) {
        return;
    }
    if (data.Point >= 0) {
        FOverlay.Toggle(TFeedbackFigure::Marker(ElementPoint(route, data.Area, data.Point)));
        return;
    }
    const TInputData& doc = Doc();
    const TDoubleLine line =
        route ? doc.GetRootLine(data.Area, data.Line) : doc.GetNotPassageLine(data.Area, data.Line);
    FOverlay.Toggle(TFeedbackFigure::Line(line.Pos1, line.Pos2, 2));
}

void TMouseCommandUnit::ShowPick(const TPickNpData& data) {
    // Only a vertex shows its area and point numbers; a segment or nothing clears the text.
    FView.ShowInstruction(data.Point >= 0 ? QStringLiteral("%1:%2").arg(data.Area).arg(data.Point)
                                          : QString());
}

// The grabbed vertex or segment follows the mouse with the two lines to its neighbours.
void TMouseCommandUnit::MoveGrabbed(TDoublePoint a, TDoublePoint b, TDoublePoint to) {
    // On the first move after a reset FOldMeshPos is unset and there are no old lines to take
    // away. a and b are the neighbouring points of a vertex, or the two ends of a segment.
    if (IsSet(FOldMeshPos)) {
        FOverlay.Toggle(TFeedbackFigure::Line(a, FOldMeshPos));
        FOverlay.Toggle(TFeedbackFigure::Line(FOldMeshPos, b));
    }
    FOverlay.Toggle(TFeedbackFigure::Line(a, to));
    FOverlay.Toggle(TFeedbackFigure::Line(to, b));
    FOldMeshPos = to;
    FNowMeshPos = to;
}

// --- press, move, release ------------------------------------------------------------------

void TMouseCommandUnit::Press(const TMouseInput& in) {
    // Press only notes the position and what is grabbed; the command acts on release.
    FMouseDwPos = in.Pos;
    // The middle button always pans; the left button pans only when no command is active.
    if (in.Button == Qt::MiddleButton || (in.Button == Qt::LeftButton && FMouseCommand == CS_FREE)) {
        FMousDwnStyle = MDS_MOVE;
        return;
    }
    if (FView.InputData() == nullptr || in.Button != Qt::LeftButton) {
        return;
    }
    if (FMouseCommand == CS_EDIT_NPPOINT || FMouseCommand == CS_EDIT_ROOT) {
        const bool route = FMouseCommand == CS_EDIT_ROOT;
        FNowMeshPos = FView.ViewToMesh(in.Pos);
        // A press on empty space stores Area -1, so the following moves keep hovering instead of
        // dragging.
        Grabbed(route) = SearchElement(route, FNowMeshPos);
    }
}

void TMouseCommandUnit::Move(const TMouseInput& in) {
    if (FMousDwnStyle == MDS_MOVE) {
        // Each move pans by the step since the last one: a press at (100, 100) and a move to (110,
        // 95) pan by (10, −5), and the next step counts from (110, 95).
        if (in.Pos != FMouseDwPos) {
            FView.PanBy(in.Pos.x() - FMouseDwPos.x(), in.Pos.y() - FMouseDwPos.y());
            FMouseDwPos = in.Pos;
        }
        return;
    }
    if (FView.InputData() == nullptr) {
        return;
    }
    MoveInCommand(in, FView.ViewToMesh(in.Pos));
}

void TMouseCommandUnit::MoveInCommand(const TMouseInput& in, TDoublePoint m) {
    TInputData& doc = Doc();
    switch (FMouseCommand) {
    case CS_FREE:
        break;
    case CS_SETPOS1:
    case CS_ROTATE1:
    case CS_SIZE1:
    case CS_SIZE2:
    case CS_SIZE3:
    case CS_MAKE_POINT: {
        if (IsSet(FOldMeshPos)) {
            FOverlay.Toggle(TFeedbackFigure::Marker(FOldMeshPos));
        }
        // Base points, centres and reference points are mesh intersections; a target is
        // wherever the image shows it, unless Shift asks for an intersection.
        const bool always =
            FMouseCommand == CS_ROTATE1 || FMouseCommand == CS_SIZE1 || FMouseCommand == CS_SIZE2;
        // A base point, the first scale click or a placed control point may be free, unless Shift
        // snaps it.
        FNowMeshPos = always || in.Shift ? Snap(m) : m;
        FOverlay.Toggle(TFeedbackFigure::Marker(FNowMeshPos));
        FOldMeshPos = FNowMeshPos;
        break;
    }
    case CS_SETPOS2:
    case CS_ROTATE3: {
        if (IsSet(FOldMeshPos)) {
            FOverlay.Toggle(TFeedbackFigure::Line(FMemoryMeshPos, FOldMeshPos));
        }
        if (in.Shift) {
            // Shift snaps a move target to a mesh intersection and a rotation direction to a
            // multiple of 45°.
            m = FMouseCommand == CS_SETPOS2 ? Snap(m) : SnapDirection(FMemoryMeshPos, m);
        }
        FOverlay.Toggle(TFeedbackFigure::Line(FMemoryMeshPos, m));
        FOldMeshPos = m;
        break;
    }
    case CS_ROTATE2: {
        if (IsSet(FOldMeshPos)) {
            FOverlay.Toggle(TFeedbackFigure::Line(FNowMeshPos, FOldMeshPos));
        }
        // The axis through the centre along the mesh direction nearer to the cursor, long
        // enough to cross the whole site.
        const TDoublePoint c = FMemoryMeshPos;
        const TIntRect a = FView.MeshArea();
        const double span = doc.MeshSpan();
        // g is the larger side of the mesh area, so the axis runs g beyond both edges. Example:
        // Left 0, Right 20, Top 0, Bottom 10 and span 5 give g = 20 and a horizontal axis from x =
        // −100 to x = 200.
        const double g = std::max(std::abs(double(a.Top) - a.Bottom), std::abs(double(a.Right) - a.Left));
        // The axis is vertical when the cursor is farther from the centre up or down than
        // sideways.
        if (std::abs(m.Y - c.Y) > std::abs(m.X - c.X)) {
            FNowMeshPos = {c.X, (a.Top - g) * span};
            FOldMeshPos = {c.X, (a.Bottom + g) * span};
        } else {
            FNowMeshPos = {(a.Left - g) * span, c.Y};
            FOldMeshPos = {(a.Right + g) * span, c.Y};
        }
        if (FNowMeshPos == FOldMeshPos) {
            // No mesh to cross: the axis still needs a direction.
            const bool vertical = FNowMeshPos.X == c.X;
            // With no span the axis is two units long so that it still has a direction.
            const double d = span > 0 ? span : 1;
            FNowMeshPos = vertical ? TDoublePoint{c.X, c.Y - d} : TDoublePoint{c.X - d, c.Y};
            FOldMeshPos = vertical ? TDoublePoint{c.X, c.Y + d} : TDoublePoint{c.X + d, c.Y};
        }
        FOverlay.Toggle(TFeedbackFigure::Line(FNowMeshPos, FOldMeshPos));
        break;
    }
    case CS_MAKE_NPAREA:
        if (IsSet(FOldMeshPos)) {
            FOverlay.Toggle(TFeedbackFigure::Triangle(FOldMeshPos));
        }
        FNowMeshPos = in.Shift ? Snap(m) : m;
        FOldMeshPos = FNowMeshPos;
        FOverlay.Toggle(TFeedbackFigure::Triangle(FOldMeshPos));
        break;
    case CS_EDIT_NPPOINT:
        MoveEditPoint(in, m, false);
        break;
    case CS_DELETE_NPAREA: {
        if (FOldNpData.Area >= 0) {
            FOverlay.Toggle(TFeedbackFigure::Area(FOldNpData.Area));
        }
        // FOldNpData.Area holds the highlighted area, −1 when none.
        const std::int32_t a = doc.SearchNotPassageArea(m.X, m.Y);
        if (a >= 0) {
            FOverlay.Toggle(TFeedbackFigure::Area(a));
        }
        FOldNpData.Area = a;
        break;
    }
    case CS_SEARCH_ROOT: {
        if (FOldNpData.Line >= 0) {
            FOverlay.Toggle(TFeedbackFigure::Route(FOldNpData.Line));
        }
        // Here FOldNpData.Line holds the highlighted route's index, not a segment.
        std::int32_t n = -1;
        doc.SearchAllCarryRoot(m.X, m.Y, PickTolerance(), n);
        if (n >= 0) {
            FOverlay.Toggle(TFeedbackFigure::Route(n));
        }
        // The text is rewritten only when the route under the cursor changes, so small moves along
        // one route leave it alone.
        if (n != FOldNpData.Line) {
            // The route under the cursor with its distance, and its drawn length where they part.
            const std::optional<TCarrySoilData> r = doc.RootData(n);
            FView.ShowInstruction(r ? QString::fromStdString(HaulBlockLabel(r->CNo) + "→" +
                                                             HaulBlockLabel(r->BNo) + "  " +
                                                             RouteLengthText(*r))
                                    : MouseCommandInstruction(FMouseCommand));
        }
        FOldNpData.Line = n;
        break;
    }
    case CS_EDIT_ROOT:
        MoveEditPoint(in, m, true);
        break;
    }
}

// Before a press the vertex or segment under the cursor is shown; while one is held it follows
// the cursor.
void TMouseCommandUnit::MoveEditPoint(const TMouseInput& in, TDoublePoint m, bool route) {
    const TPickNpData grabbed = Grabbed(route);
    // Nothing held: the vertex or segment under the cursor is highlighted in place of the last
    // one.
    if (grabbed.Area < 0) {
        ToggleElement(FOldNpData, route);
        const TPickNpData found = SearchElement(route, m);
        ToggleElement(found, route);
        ShowPick(found);
        FOldNpData = found;
        return;
    }
    TDoublePoint to = m;
    if (route && in.Shift) {
        // A route bent around an area goes through its corners.
        const TInputData& doc = Doc();
        // kAnyDistance makes the search find the nearest area element wherever it is; only a
        // vertex, not a segment, moves the target.
        const TPickNpData corner = doc.SearchNotPassageData(m.X, m.Y, kAnyDistance);
        if (corner.Area >= 0 && corner.Point >= 0) {
            to = doc.GetNotPassagePoint(corner.Area, corner.Point);
        }
    }
    const bool vertex = grabbed.Point >= 0;
    // A held vertex drags the lines to points Point − 1 and Point + 1; a held segment Line drags
    // the lines to its own ends, points Line and Line + 1.
    const std::int32_t before = vertex ? grabbed.Point - 1 : grabbed.Line;
    const std::int32_t after = vertex ? grabbed.Point + 1 : grabbed.Line + 1;
    MoveGrabbed(ElementPoint(route, grabbed.Area, before), ElementPoint(route, grabbed.Area, after), to);
}

// True when the current pick has no figure on the overlay, so a release must place it before
// acting.
bool TMouseCommandUnit::NeedsPlacing() const {
    switch (FMouseCommand) {
    case CS_SETPOS1:
    case CS_SETPOS2:
    case CS_ROTATE1:
    case CS_ROTATE2:
    case CS_ROTATE3:
    case CS_SIZE1:
    case CS_SIZE2:
    case CS_SIZE3:
    case CS_MAKE_NPAREA:
    case CS_MAKE_POINT:
        return !IsSet(FOldMeshPos);
    case CS_DELETE_NPAREA:
        return FOldNpData.Area < 0;
    default:
        return false;
    }
}

void TMouseCommandUnit::Release(const TMouseInput& in) {
    // The last part of the drag is panned and the mouse returns to its free state.
    if (FMousDwnStyle == MDS_MOVE) {
        if (in.Pos != FMouseDwPos) {
            FView.PanBy(in.Pos.x() - FMouseDwPos.x(), in.Pos.y() - FMouseDwPos.y());
        }
        FMouseDwPos = in.Pos;
        FMousDwnStyle = MDS_FREE;
        return;
    }
    if (FMouseCommand == CS_FREE) {
        // With no command, the right button opens the menu of the background image.
        if (in.Button == Qt::RightButton) {
            FView.PopupImageMenu(in.Global);
        }
        return;
    }
    if (FView.InputData() == nullptr) {
        return;
    }
    // A click that arrives with no figure showing where it is (no move since the last
    // repaint, or none at all) is placed first, so that it acts where it was made.
    if (NeedsPlacing() && (in.Button == Qt::LeftButton || FMouseCommand == CS_MAKE_POINT)) {
        MoveInCommand(in, FView.ViewToMesh(in.Pos));
    }
    ReleaseInCommand(in);
}

void TMouseCommandUnit::ReleaseInCommand(const TMouseInput& in) {
    TInputData& doc = Doc();
    const bool left = in.Button == Qt::LeftButton;
    const bool right = in.Button == Qt::RightButton;
    TMouseCommandStyle next = FMouseCommand;
    bool stepped = false;
    switch (FMouseCommand) {
    case CS_FREE:
        break;
    case CS_SETPOS1:
    case CS_ROTATE1:
    case CS_SIZE1:
    case CS_SIZE2:
        if (!left) {
            break;
        }
        // A refused reference keeps CS_SIZE2 and the base point, so the next click tries again.
        if (FMouseCommand == CS_SIZE2) {
            if (FNowMeshPos == FMemoryMeshPos) {
                FView.Prompter().Notify(kScaleReferenceOnBaseText, kScaleCaption, TMsgIcon::Warning);
                ResetPickState();
                break;
            }
            FScaleMeshPos = FNowMeshPos;
        } else {
            FMemoryMeshPos = FNowMeshPos;
        }
        FOverlay.Toggle(TFeedbackFigure::Marker(FOldMeshPos));
        // Relies on the command order: SETPOS1 to SETPOS2, ROTATE1 to ROTATE2, SIZE1 to SIZE2 and
        // SIZE2 to SIZE3.
        next = TMouseCommandStyle(int(FMouseCommand) + 1);
        stepped = true;
        break;
    case CS_ROTATE2:
        if (!left) {
            break;
        }
        FOverlay.Toggle(TFeedbackFigure::Line(FNowMeshPos, FOldMeshPos));
        // The axis is stored by its two far ends, as CS_ROTATE2's move computed them.
        FRotateMeshPos = {FNowMeshPos, FOldMeshPos};
        next = CS_ROTATE3;
        stepped = true;
        break;
    case CS_SETPOS2:
    case CS_ROTATE3:
        if (!left) {
            break;
        }
        // The last click of a move or a rotation: the line from the base point to it goes, and
        // the placement changes as one step that can be taken back.
        FOverlay.Toggle(TFeedbackFigure::Line(FMemoryMeshPos, FOldMeshPos));
        // A Placement step snapshots rotation, scale and position together, so one step covers
        // whatever the move or rotation changes.
        FHistory.Record(doc, TEditKind::Placement, -1, [&, move = FMouseCommand == CS_SETPOS2] {
            if (move) {
                doc.MoveRasterPlacement(FMemoryMeshPos, FOldMeshPos);
            } else {
                doc.RotateRasterPlacement(FMemoryMeshPos, FRotateMeshPos, FOldMeshPos);
            }
        });
        FView.ReleaseToolButtons();
        next = CS_FREE;
        stepped = true;
        break;
    case CS_SIZE3: {
        if (!left) {
            break;
        }
        // A target on the base point would shrink the mesh to a point: refused, and the
        // command waits for another target.
        bool scaled = false;
        // When the target is on the base point, Record is skipped and scaled stays false; a scale
        // that reports failure ends the same way.
        if (!(FOldMeshPos == FMemoryMeshPos)) {
            FHistory.Record(doc, TEditKind::Placement, -1, [&] {
                scaled = doc.ScaleRasterPlacement(FMemoryMeshPos, FScaleMeshPos, FOldMeshPos);
            });
        }
        if (!scaled) {
            FView.Prompter().Notify(kScaleTargetOnBaseText, kScaleCaption, TMsgIcon::Warning);
            ResetPickState();
            break;
        }
        FView.ReleaseToolButtons();
        next = CS_FREE;
        stepped = true;
        break;
    }
    case CS_MAKE_NPAREA:
        if (!left) {
            break;
        }
        // The command stays active after each new area, so several can be placed in a row.
        FHistory.Record(doc, TEditKind::Areas, -1,
                        [&] { doc.CreateNotPassageArea(FOldMeshPos.X, FOldMeshPos.Y); });
        ResetPickState();
        break;
    case CS_EDIT_NPPOINT:
        ReleaseEditPoint(in, false);
        break;
    case CS_DELETE_NPAREA: {
        if (!left || FOldNpData.Area < 0) {
            break;
        }
        // The index is copied before the modal question; Cancel leaves the highlight and the
        // command as they were.
        const std::int32_t area = FOldNpData.Area;
        if (FView.Prompter().Ask("指定の通行不能エリアを削除します。", "削除確認", TMsgIcon::Question,
                                 TMsgButton::Ok | TMsgButton::Cancel) == TMsgButton::Ok) {
            FHistory.Record(doc, TEditKind::Areas, -1, [&] { doc.DeleteNotPassageArea(area); });
            ResetPickState();
        }
        break;
    }
    case CS_MAKE_POINT: {
        if (!left && !right) {
            break;
        }
        // The control point is set outside the history: no edit kind covers it.
        const TDoublePoint p = FNowMeshPos;
        doc.SetBlockControlPosX(p.X);
        doc.SetBlockControlPosY(p.Y);
        // The receiver is told once; it may ask for the next point itself.
        const TPickPointFunc func = std::move(FOnPickPoint);
        FOnPickPoint = nullptr;
        FView.ReleaseToolButtons();
        FView.SetMouseCommand(CS_FREE);
        FView.ReView();
        if (func) {
            func(&FView, p.X, p.Y);
        }
        return;
    }
    case CS_SEARCH_ROOT:
        break;
    case CS_EDIT_ROOT:
        ReleaseEditPoint(in, true);
        break;
    }
    if (stepped) {
        FView.SetMouseCommand(next);
        FView.ReView();
    }
}

// Letting go of a held segment adds a vertex where it was dropped, of a vertex moves it; the
// right button opens the menu for the vertex under the cursor.
void TMouseCommandUnit::ReleaseEditPoint(const TMouseInput& in, bool route) {
    // The right button opens the edit menu and leaves the held element for it.
    if (in.Button == Qt::RightButton) {
        PopupEditMenu(in, route);
        return;
    }
    if (in.Button != Qt::LeftButton) {
        return;
    }
    const TPickNpData grabbed = Grabbed(route);
    if (grabbed.Area >= 0) {
        TInputData& doc = Doc();
        const TDoublePoint to = FNowMeshPos;
        // An area edit snapshots every area, so its route index is −1; a route edit snapshots only
        // the route it holds.
        FHistory.Record(doc, route ? TEditKind::Route : TEditKind::Areas, route ? grabbed.Area : -1, [&] {
            const bool add = grabbed.Point < 0;
            if (route && add) {
                doc.AddNewRootPoint(grabbed.Area, grabbed.Line, to.X, to.Y);
            } else if (route) {
                doc.EditRootPoint(grabbed.Area, grabbed.Point, to.X, to.Y);
            } else if (add) {
                doc.AddNewNotPassagePoint(grabbed.Area, grabbed.Line, to.X, to.Y);
            } else {
                doc.EditNotPassagePoint(grabbed.Area, grabbed.Point, to.X, to.Y);
            }
        });
    }
    // Runs whether or not anything was held, so the next move starts from hovering.
    ResetPickState();
}

void TMouseCommandUnit::PopupEditMenu(const TMouseInput& in, bool route) {
    // The hovered element becomes the grabbed one so that a later DeletePickedPoint acts on it;
    // deleting is offered only for a vertex.
    const bool enabled = FOldNpData.Area >= 0 && FOldNpData.Point >= 0;
    Grabbed(route) = FOldNpData;
    FView.PopupEditMenu(route, enabled, in.Global);
}

void TMouseCommandUnit::DeletePickedPoint(bool route) {
    if (FView.InputData() == nullptr) {
        return;
    }
    TInputData& doc = Doc();
    const TPickNpData picked = Grabbed(route);
    // Only a held vertex can be deleted; a segment or nothing just resets.
    if (picked.Area >= 0 && picked.Point >= 0) {
        bool deleted = false;
        FHistory.Record(doc, route ? TEditKind::Route : TEditKind::Areas, route ? picked.Area : -1, [&] {
            deleted = route ? doc.DeleteRootPoint(picked.Area, picked.Point)
                            : doc.DeleteNotPassagePoint(picked.Area, picked.Point);
        });
        // When the delete reports false the plan is still redrawn.
        if (!deleted) {
            FView.ReView();
        }
    }
    ResetPickState();
}

// --- what the plan shows of the command ------------------------------------------------------

void TMouseCommandUnit::PaintCommandMarks(TCanvas& canvas) const {
    if (FView.InputData() == nullptr) {
        return;
    }
    // The cross is drawn with a Copy pen onto the plan's own canvas, not on the overlay, so it is
    // part of each full repaint.
    const auto cross = [&](TDoublePoint p) {
        const TIntPoint v = FView.MeshToView(p.X, p.Y);
        canvas.Pen() = {clRed, 3, TPenStyle::Solid, TPenMode::Copy};
        canvas.MoveTo(v.X - 5, v.Y - 5);
        canvas.LineTo(v.X + 6, v.Y + 6);
        canvas.MoveTo(v.X - 5, v.Y + 5);
        canvas.LineTo(v.X + 6, v.Y - 6);
    };
    // Every command past its first click shows its base point; CS_SIZE3 adds the reference point
    // and CS_ROTATE3 the chosen axis.
    switch (FMouseCommand) {
    case CS_SETPOS2:
    case CS_ROTATE2:
    case CS_ROTATE3:
    case CS_SIZE2:
    case CS_SIZE3:
        cross(FMemoryMeshPos);
        break;
    default:
        return;
    }
    if (FMouseCommand == CS_SIZE3) {
        cross(FScaleMeshPos);
    }
    if (FMouseCommand == CS_ROTATE3) {
        const TIntPoint a = FView.MeshToView(FRotateMeshPos.Pos1.X, FRotateMeshPos.Pos1.Y);
        const TIntPoint b = FView.MeshToView(FRotateMeshPos.Pos2.X, FRotateMeshPos.Pos2.Y);
        canvas.Pen() = {clRed, 3, TPenStyle::Solid, TPenMode::Copy};
        canvas.MoveTo(a.X, a.Y);
        canvas.LineTo(b.X, b.Y);
    }
}

} // namespace kavelto::ui
