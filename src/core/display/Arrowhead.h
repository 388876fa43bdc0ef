#pragma once

// The arrowhead that says which way the earth of a haul goes: a small closed
// triangle whose tip is the fill end of the haul line, pointing along the
// line's last leg. The same geometry serves the screen (view pixels), printed
// figures and the DXF plans (paper millimetres): it is worked out on points
// already in the drawing's units, so that a y axis pointing up or down and a
// turned plan need no case of their own.

#include "core/document/Records.h"

#include <array>
#include <optional>
#include <vector>

namespace kavelto {

// Length of the head against the height of the haul labels; its half width
// against its length. A label size of 0 (projects that never set it) is read
// as the plan view's starting label size before this applies.
inline constexpr double kArrowLengthPerLabel = 1.2;
inline constexpr double kArrowHalfWidthPerLength = 0.35;

// Tip, then the two back corners. None when the line has no length at all.
// A head longer than the line is shortened to the line: it never points
// back past the cut end.
std::optional<std::array<TDoublePoint, 3>> Arrowhead(const std::vector<TDoublePoint>& line, double length);

} // namespace kavelto
