/*
 * Keeps undo and redo for mouse edits as a list of steps with a cursor, FPos, between done and
 * undone steps. Each step holds two snapshots, taken before and after the edit, of only the part
 * of the project its kind touches, plus the ten phase flags. Record runs the edit between the two
 * captures with FBusy set, so the change notifications the edit causes reach DataChanged and
 * PhaseChanged and are ignored. Move first checks that the project still shows the geometry the
 * step expects, then applies the other snapshot. Changed reports every change of the cursor or the
 * list to OnChange.
 */
#include "ui/display/EditHistoryUnit.h"

#include "core/document/DataUnit.h"

namespace kavelto::ui {

namespace {

// Marks the history busy for a scope, however the scope ends.
class TBusy {
public:
    // Restoring the old value rather than false means an inner scope ending leaves an outer busy
    // scope still busy.
    explicit TBusy(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TBusy() { FFlag = FOld; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// Order counts: the same areas in another order compare as different, and only Reserved and Points
// take part.
bool SameAreas(const std::vector<TNotPassageArea>& a, const std::vector<TNotPassageArea>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Reserved != b[i].Reserved || a[i].Points != b[i].Points) {
            return false;
        }
    }
    return true;
}

} // namespace

// The fields of other kinds stay at their defaults, so two states of one kind differ only in that
// kind's part. A route index that RootData does not find leaves an empty polyline with numbers 0.
TEditHistory::TState TEditHistory::Capture(const TInputData& doc, TEditKind kind, std::int32_t route) {
    TState s;
    switch (kind) {
    case TEditKind::Areas:
        s.Areas = doc.NotPassageAreas();
        break;
    case TEditKind::Route:
        if (const std::optional<TCarrySoilData> r = doc.RootData(route)) {
            s.Route = r->LineList;
            s.CNo = r->CNo;
            s.BNo = r->BNo;
        }
        break;
    case TEditKind::Placement:
        s.Rotate = doc.RasterRotate();
        s.Scale = doc.RasterScale();
        s.Pos = doc.RasterPos();
        break;
    }
    for (int i = 0; i < 10; ++i) {
        s.Phases[std::size_t(i)] = doc.GetPhase(i);
    }
    return s;
}

// Record keeps a step when either the geometry or any phase flag changed.
bool TEditHistory::Same(TEditKind kind, const TState& a, const TState& b) {
    return a.Phases == b.Phases && SameGeometry(kind, a, b);
}

bool TEditHistory::SameGeometry(TEditKind kind, const TState& a, const TState& b) {
    switch (kind) {
    case TEditKind::Areas:
        return SameAreas(a.Areas, b.Areas);
    case TEditKind::Route:
        return a.Route == b.Route && a.CNo == b.CNo && a.BNo == b.BNo;
    case TEditKind::Placement:
        return a.Rotate == b.Rotate && a.Scale == b.Scale && a.Pos == b.Pos;
    }
    // Reached only for a value outside the three kinds.
    return false;
}

// Dragging a vertex and dropping it where it was leaves Before equal to After, so nothing is
// recorded and the redo steps survive.
bool TEditHistory::Record(TInputData& doc, TEditKind kind, std::int32_t route,
                          const std::function<void()>& edit) {
    TStep step;
    step.Kind = kind;
    step.RouteIndex = route;
    step.Before = Capture(doc, kind, route);
    {
        TBusy busy(FBusy);
        edit();
    }
    step.After = Capture(doc, kind, route);
    if (Same(kind, step.Before, step.After)) {
        return false;
    }
    // With five steps and FPos 3, steps 3 and 4 are dropped, the new step becomes index 3 and FPos
    // becomes 4.
    FSteps.resize(FPos);
    FSteps.push_back(std::move(step));
    FPos = FSteps.size();
    Changed();
    return true;
}

void TEditHistory::Apply(TInputData& doc, const TStep& step, const TState& state, bool phases) {
    TBusy busy(FBusy);
    switch (step.Kind) {
    case TEditKind::Areas:
        doc.SetNotPassageAreas(state.Areas);
        break;
    case TEditKind::Route:
        // Only the polyline is written back; CNo and BNo are captured for comparison alone.
        doc.SetRootPoints(step.RouteIndex, state.Route);
        break;
    case TEditKind::Placement:
        doc.SetRasterRotate(state.Rotate);
        doc.SetRasterScale(state.Scale);
        doc.SetRasterPos(state.Pos);
        break;
    }
    if (!phases) {
        return; // the edit's own change handling has cleared what it invalidates
    }
    // The phases are written after the geometry because the geometry setters may have cleared
    // them; writing them last gives back the flags of the snapshot.
    for (int i = 0; i < 10; ++i) {
        doc.SetPhase(i, state.Phases[std::size_t(i)]);
    }
}

bool TEditHistory::Move(TInputData& doc, bool back) {
    if (back ? !CanUndo() : !CanRedo()) {
        return false;
    }
    // Undo takes the step just done, at FPos - 1; redo takes the first undone one, at FPos.
    const TStep& step = FSteps[back ? FPos - 1 : FPos];
    const TState& expected = back ? step.After : step.Before;
    const TState now = Capture(doc, step.Kind, step.RouteIndex);
    // Only geometry is compared here: the phases may have moved on through a calculation without
    // making the step wrong.
    if (!SameGeometry(step.Kind, now, expected)) {
        Clear();
        return false;
    }
    // With the phases as the step left them, nothing has been calculated since: the results
    // of then are valid again. Otherwise the results are newer than the step.
    const bool samePhases = step.PhasesValid && now.Phases == expected.Phases;
    // The position moves first: the change notifications of Apply may ask CanUndo.
    FPos = back ? FPos - 1 : FPos + 1;
    Apply(doc, step, back ? step.Before : step.After, samePhases);
    Changed();
    return true;
}

bool TEditHistory::Undo(TInputData& doc) {
    return Move(doc, true);
}

bool TEditHistory::Redo(TInputData& doc) {
    return Move(doc, false);
}

void TEditHistory::Clear() {
    // An empty history stays silent, so OnChange is not called for nothing.
    if (FSteps.empty()) {
        return;
    }
    FSteps.clear();
    FPos = 0;
    Changed();
}

void TEditHistory::DataChanged(TChangeDataType kind) {
    // Changes made by Record or Apply arrive while FBusy is set and leave the history as it is.
    if (!FBusy && kind != CDT_ViewStyle) {
        Clear();
    }
}

void TEditHistory::PhaseChanged() {
    if (FBusy) {
        return;
    }
    // After this, Move passes phases false to Apply, so the geometry setters' own clearing decides
    // the results.
    for (TStep& step : FSteps) {
        step.PhasesValid = false;
    }
}

void TEditHistory::Changed() {
    if (OnChange) {
        OnChange();
    }
}

} // namespace kavelto::ui
