#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/document/Records.h"

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// What one mouse edit changed: the impassable areas, one route's polyline, or the placement
// of the mesh on the background image.
enum class TEditKind { Areas, Route, Placement };

// Undo and redo of the plan view's mouse edits for the life of the window.
//
// Each step keeps the state of what it touched before and after, together with the
// calculation phases: moving an area vertex clears the routes, and taking the move back at once
// gives them back, because they were computed around exactly the areas restored. After a
// calculation that no longer holds: taking an edit back then puts its geometry back as a new
// edit would, clearing the results that geometry invalidates (an area the routes and the plan,
// a route the plan). Calculations therefore leave the history alone; a change made another way
// (a loaded file, a setting, an edit in another window) ends it, and a step whose geometry no
// longer matches the project (routes computed anew) is dropped rather than applied.
class TEditHistory {
public:
    // Runs `edit` on doc as one step. Route is the index of the route edited (TEditKind::Route).
    // True when the edit changed something and became a step.
    bool Record(TInputData& doc, TEditKind kind, std::int32_t route, const std::function<void()>& edit);

    bool CanUndo() const { return FPos > 0; }
    bool CanRedo() const { return FPos < FSteps.size(); }
    // False when there was nothing to take back or the project no longer matched the step
    // (the history is then cleared).
    bool Undo(TInputData& doc);
    bool Redo(TInputData& doc);
    void Clear();

    // The project announced a change: unless it is one of ours, the history ends here.
    // Display settings (sizes, colours) leave it alone, and so do calculations, which change
    // only the phases.
    void DataChanged(TChangeDataType kind);
    // A phase changed (a calculation, unless it is one of ours): the steps made so far can no
    // longer give back the results of their time.
    void PhaseChanged();
    // True while a step is being made or applied.
    bool Busy() const { return FBusy; }

    // Called whenever CanUndo or CanRedo may have changed.
    std::function<void()> OnChange;

private:
    struct TState {
        std::vector<TNotPassageArea> Areas;
        std::vector<TDoublePoint> Route;
        std::int32_t CNo = 0;
        std::int32_t BNo = 0;
        double Rotate = 0;
        double Scale = 0;
        TIntPoint Pos;
        std::array<bool, 10> Phases{};
    };
    struct TStep {
        TEditKind Kind = TEditKind::Areas;
        std::int32_t RouteIndex = -1;
        TState Before;
        TState After;
        bool PhasesValid = true; // no calculation since the step was made or last applied
    };

    static TState Capture(const TInputData& doc, TEditKind kind, std::int32_t route);
    static bool SameGeometry(TEditKind kind, const TState& a, const TState& b);
    static bool Same(TEditKind kind, const TState& a, const TState& b);
    void Apply(TInputData& doc, const TStep& step, const TState& state, bool phases);
    bool Move(TInputData& doc, bool back);
    void Changed();

    std::vector<TStep> FSteps;
    std::size_t FPos = 0; // steps before FPos are done
    bool FBusy = false;
};

} // namespace kavelto::ui
