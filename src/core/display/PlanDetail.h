#pragma once

// Level of detail of the plan on the screen. A site of a thousand meshes a side
// fitted into a window puts a mesh line on every pixel and a point mark on every
// mesh: the plan turns into one dark rectangle. The plan view therefore asks
// the drawing to keep only what can be read at the scale shown; zooming in
// brings the rest back where it fits. Printing, PDF, DXF and the batch tool
// draw without it: paper keeps every line.

#include "core/common/Canvas.h"

#include <cstdint>

namespace kavelto {

struct TPlanDetail {
    // Neighbouring mesh lines closer than this (view pixels) are thinned to
    // every k-th line, k = 2, 5, 10, 20, 50, …, drawn in a lighter pen. Block
    // lines keep their pen and are thinned the same way only where they
    // themselves crowd that close.
    double MinLineSpacing = 8;
    // Texts whose cell would be lower than this (pixels) are left out.
    std::int32_t MinTextHeight = 6;
    // Point and centroid marks of a smaller radius (pixels) are left out.
    std::int32_t MinMarkRadius = 2;
    // Block numbers, volumes, mesh values and haul labels whose share of the
    // mesh would make them lower than this (pixels) are drawn at this height
    // where they fit their mesh or block and touch no text placed before them.
    std::int32_t LegibleTextHeight = 8;
    // Centroid marks of a smaller radius are drawn at this one where the mark
    // fits its mesh or block several times over.
    std::int32_t LegibleMarkRadius = 3;
    // Results whose calculation phase is cleared are drawn all the same: the
    // view fades them and says they are out of date.
    bool DrawOutOfDate = false;
};

// What the plan view uses.
inline constexpr TPlanDetail kScreenDetail{};

// The step k of 1, 2, 5, 10, 20, 50, … that keeps lines `pixels` apart at
// least `minSpacing` apart when only every k-th is drawn: 1 when they already
// are. Lines that do not advance at all (0, not a number) get a step so large
// that one line at most remains.
std::int64_t GridLineStep(double pixels, double minSpacing);

// A pen colour half way to white: the thinned mesh lines are a background to
// what stands on them, not a net over it.
TColor LighterColor(TColor color);

} // namespace kavelto
