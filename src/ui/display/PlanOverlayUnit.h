#pragma once

// What the plan view lays over the plan once it is drawn: a veil and a banner
// when the page shows results that are out of date, and the corner overlay of
// a scale bar and a north arrow that follows the zoom.

#include <string_view>

#include <QSize>

#include "core/display/ResultState.h"

class QPainter;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// Fades what is drawn so far and writes the banner across the top.
void PaintOutOfDate(QPainter& painter, QSize size, std::string_view banner);

// Scale bar lower right and north arrow upper right, at `pixelsPerMetre`.
void PaintScaleAndNorth(QPainter& painter, QSize size, const TInputData& doc, double pixelsPerMetre);

} // namespace kavelto::ui
