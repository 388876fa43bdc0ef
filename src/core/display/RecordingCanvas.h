#pragma once

// A canvas that keeps every primitive with the pen, brush and font it was
// drawn with. Tests read the records; a printed figure keeps a recorded plan
// and replays it onto the printer's canvas at the size of its image item.

#include "core/common/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavelto {

enum class TCanvasOp {
    Line,     // Points: from, to (the end pixel not drawn)
    Polyline, // Points: the vertices
    Polygon,  // Points: the vertices
    Ellipse,  // Points: (x1, y1), (x2, y2) of the box, right and bottom exclusive
    Text,     // Points: the anchor; Text: the text
    Image,    // Points: dest top-left, dest bottom-right, src top-left, src bottom-right
};

struct TCanvasRecord {
    TCanvasOp Op = TCanvasOp::Line;
    std::vector<TCanvasPoint> Points;
    std::string Text;
    TCanvasPen Pen;
    TCanvasBrush Brush;
    TCanvasFont Font;
    std::shared_ptr<const std::vector<std::uint8_t>> Bmp; // Image only
};

class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasRecord> Records;

    // A recording is unbounded unless given the extent it will be shown at
    // (a printed figure's image, a test's view).
    void SetClipRect(const TCanvasRect& rect) { FClip = rect; }
    TCanvasRect ClipRect() const override { return FClip; }

    void Polyline(std::span<const TCanvasPoint> points) override;
    void Polygon(std::span<const TCanvasPoint> points) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    // A fixed-pitch estimate: Height / 2 per half-width column.
    TCanvasSize TextExtent(std::string_view text) override;
    void StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                     const TCanvasRect& src) override;

    // The records of one kind, in drawing order.
    std::vector<const TCanvasRecord*> Of(TCanvasOp op) const;
    // Draws the records again on another canvas, each with its own state.
    void Replay(TCanvas& target) const;

protected:
    void DrawLine(TCanvasPoint from, TCanvasPoint to) override;

private:
    TCanvasRecord& Add(TCanvasOp op);

    TCanvasRect FClip = kUnboundedCanvasRect;
};

} // namespace kavelto
