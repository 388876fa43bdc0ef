#pragma once

#include <array>
#include <functional>

#include <QPoint>
#include <QString>

#include "core/document/Records.h"

class QObject;

namespace kavelto {
class TCanvas;
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

// What a click on the plan does. The numbers are those the tool bar and the route window
// use.
enum TMouseCommandStyle : int {
    CS_FREE = 0,
    CS_SETPOS1,
    CS_SETPOS2,
    CS_ROTATE1,
    CS_ROTATE2,
    CS_ROTATE3,
    CS_SIZE1,
    CS_SIZE2,
    CS_SIZE3,
    CS_MAKE_NPAREA,
    CS_EDIT_NPPOINT,
    CS_DELETE_NPAREA,
    CS_MAKE_POINT,
    CS_SEARCH_ROOT,
    CS_EDIT_ROOT,
};

// Whether a drag moves the view.
enum TMouseDwnStyle : int { MDS_FREE = 0, MDS_MOVE };

// The instruction shown in the status bar while the command is active.
QString MouseCommandInstruction(TMouseCommandStyle command);

// The texts of the refused scale steps: the mesh would shrink to a point or the scale be
// undefined.
extern const char* const kScaleReferenceOnBaseText;
extern const char* const kScaleTargetOnBaseText;
extern const char* const kScaleCaption;

class TEditHistory;
class TFeedbackOverlay;
class TViewForm;

// A mouse event as the commands read it: view pixel, the button that changed, Shift, and the
// screen position (for pop-up menus).
struct TMouseInput {
    QPoint Pos;
    Qt::MouseButton Button = Qt::NoButton;
    bool Shift = false;
    QPoint Global;
};

// The mouse commands of the plan view: a small state machine that places the mesh on the
// background image (move, rotate, scale, each in steps), creates, edits and deletes
// impassable areas, shows and bends haul routes, and picks the adjustment point. The view
// paints and forwards its mouse events here; the rubber-band figures go to the feedback
// overlay, and every edit goes through the edit history so that it can be taken back.
class TMouseCommandUnit {
public:
    using TPickPointFunc = std::function<void(QObject* sender, double X, double Y)>;

    TMouseCommandUnit(TViewForm& view, TFeedbackOverlay& overlay, TEditHistory& history);

    TMouseCommandStyle Command() const { return FMouseCommand; }
    // Stores the command, shows its instruction and starts over (no figure, nothing grabbed).
    void SetCommand(TMouseCommandStyle command);
    void SetPickPointFunc(TPickPointFunc func) { FOnPickPoint = std::move(func); }

    void Press(const TMouseInput& in);
    void Move(const TMouseInput& in);
    void Release(const TMouseInput& in);
    bool Panning() const { return FMousDwnStyle == MDS_MOVE; }

    // The plan has been drawn anew: no figure is shown any more and nothing stays grabbed.
    void ResetPickState();
    // What the plan itself shows of the command in progress: the base point (and the
    // reference point, the axis line) chosen in the earlier steps.
    void PaintCommandMarks(TCanvas& canvas) const;
    // The pop-up menu's "構成点削除" on the vertex it was opened for.
    void DeletePickedPoint(bool route);

    // Read by the tests and the view.
    const TPickNpData& PickNpData() const { return FPickNpData; }
    const TPickNpData& PickRootData() const { return FPickRootData; }
    TDoublePoint MemoryMeshPos() const { return FMemoryMeshPos; }
    TDoublePoint ScaleMeshPos() const { return FScaleMeshPos; }
    TDoubleLine RotateMeshPos() const { return FRotateMeshPos; }

private:
    TInputData& Doc() const;
    double PickTolerance() const;
    TDoublePoint Snap(TDoublePoint p) const;
    TDoublePoint SnapDirection(TDoublePoint centre, TDoublePoint p) const;
    // Editing the vertices of impassable areas (route false) and of haul routes (true) is one
    // command on two lists: what is held, what is under the cursor, a vertex.
    TPickNpData& Grabbed(bool route) { return route ? FPickRootData : FPickNpData; }
    TPickNpData SearchElement(bool route, TDoublePoint p) const;
    TDoublePoint ElementPoint(bool route, std::int32_t element, std::int32_t i) const;
    void MoveEditPoint(const TMouseInput& in, TDoublePoint m, bool route);
    void ReleaseEditPoint(const TMouseInput& in, bool route);
    void ToggleElement(const TPickNpData& data, bool route);
    void MoveGrabbed(TDoublePoint a, TDoublePoint b, TDoublePoint to);
    void ShowPick(const TPickNpData& data);
    void MoveInCommand(const TMouseInput& in, TDoublePoint m);
    // True when the click still has to be placed by a move (no figure shows where it is).
    bool NeedsPlacing() const;
    void ReleaseInCommand(const TMouseInput& in);
    void PopupEditMenu(const TMouseInput& in, bool route);

    TViewForm& FView;
    TFeedbackOverlay& FOverlay;
    TEditHistory& FHistory;

    TMouseCommandStyle FMouseCommand = CS_FREE;
    TPickPointFunc FOnPickPoint;
    QPoint FMouseDwPos;
    TMouseDwnStyle FMousDwnStyle = MDS_FREE;
    TDoublePoint FOldMeshPos{1e99, 1e99};
    TDoublePoint FNowMeshPos;
    TDoublePoint FMemoryMeshPos;
    TDoubleLine FRotateMeshPos;
    TDoublePoint FScaleMeshPos;
    TPickNpData FOldNpData;
    TPickNpData FPickNpData;
    TPickNpData FPickRootData;
};

} // namespace kavelto::ui
