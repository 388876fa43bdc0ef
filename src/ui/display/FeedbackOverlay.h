#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QWidget>

#include "core/document/Records.h"

namespace kavelto::ui {

class TViewForm;

// One rubber-band figure of a mouse command, in mesh metres (areas and routes by their index
// in the project's lists), so that it is drawn where the plan is whatever the view shows.
struct TFeedbackFigure {
    enum class TKind {
        Marker,   // a disc of radius 5 pixels around P1
        Line,     // P1 to P2, Width pixels (0 or 1: the thinnest)
        Triangle, // the outline of a new impassable area around P1
        Area,     // impassable area Index, filled
        Route,    // route Index of the route list, wide
    };
    TKind Kind = TKind::Marker;
    TDoublePoint P1;
    TDoublePoint P2;
    std::int32_t Width = 0;
    std::int32_t Index = -1;
    friend bool operator==(const TFeedbackFigure&, const TFeedbackFigure&) = default;

    static TFeedbackFigure Marker(TDoublePoint p) { return {TKind::Marker, p, {}, 0, -1}; }
    static TFeedbackFigure Line(TDoublePoint a, TDoublePoint b, std::int32_t width = 0) {
        return {TKind::Line, a, b, width, -1};
    }
    static TFeedbackFigure Triangle(TDoublePoint p) { return {TKind::Triangle, p, {}, 0, -1}; }
    static TFeedbackFigure Area(std::int32_t index) { return {TKind::Area, {}, {}, 0, index}; }
    static TFeedbackFigure Route(std::int32_t index) { return {TKind::Route, {}, {}, 0, index}; }
};

// A transparent layer over the plan that carries what the mouse commands show while they wait
// for input, and the routes the distance table highlights. The plan below is a finished
// picture that a mouse move never redraws: a figure comes and goes on this layer alone.
//
// Figures follow the rule of an XOR pen: showing a figure that is already shown takes it away,
// so a command removes its old figure by showing it once more, as it would on a screen drawn
// in XOR mode.
class TFeedbackOverlay : public QWidget {
    Q_OBJECT
public:
    TFeedbackOverlay(TViewForm& view, QWidget* parent);

    void Toggle(const TFeedbackFigure& figure);
    // Takes every figure away: the plan has been drawn anew and the commands start over.
    void ClearFigures();
    const std::vector<TFeedbackFigure>& Figures() const { return FFigures; }

    // The route of the haul from cut block CNo to fill block BNo, red and wide; asking for it
    // again takes it away. These stay through repaints: they belong to the distance table,
    // not to a mouse command.
    void ToggleRouteMark(std::int32_t CNo, std::int32_t BNo);
    void ClearRouteMarks();
    const std::vector<std::pair<std::int32_t, std::int32_t>>& RouteMarks() const { return FRouteMarks; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TViewForm& FView;
    std::vector<TFeedbackFigure> FFigures;
    std::vector<std::pair<std::int32_t, std::int32_t>> FRouteMarks;
};

} // namespace kavelto::ui
