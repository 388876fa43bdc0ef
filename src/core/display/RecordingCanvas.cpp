/*
 * Stores each drawing call as a record and can draw the records again later. Add snapshots the
 * canvas state at the moment of each call, and each primitive then fills in its own points, text
 * or image. Replay walks the records in order and sets each record's pen, brush and font on the
 * target before drawing it.
 */
#include "core/display/RecordingCanvas.h"

#include "core/display/PlanLayout.h"

#include <algorithm>

namespace kavelto {

// Pen, brush and font are copied into the record, so later state changes leave earlier records as
// they were. The returned reference holds only until the next Add, because emplace_back may
// reallocate Records.
TCanvasRecord& TRecordingCanvas::Add(TCanvasOp op) {
    TCanvasRecord& r = Records.emplace_back();
    r.Op = op;
    r.Pen = Pen();
    r.Brush = Brush();
    r.Font = Font();
    return r;
}

void TRecordingCanvas::DrawLine(TCanvasPoint from, TCanvasPoint to) {
    Add(TCanvasOp::Line).Points = {from, to};
}

void TRecordingCanvas::Polyline(std::span<const TCanvasPoint> points) {
    Add(TCanvasOp::Polyline).Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::Polygon(std::span<const TCanvasPoint> points) {
    Add(TCanvasOp::Polygon).Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Add(TCanvasOp::Ellipse).Points = {{x1, y1}, {x2, y2}};
}

void TRecordingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    TCanvasRecord& r = Add(TCanvasOp::Text);
    r.Points = {{x, y}};
    r.Text = std::string(text);
}

TCanvasSize TRecordingCanvas::TextExtent(std::string_view text) {
    // A height of zero or below counts as 1. For example, height 12 and 5 columns give a width of
    // 5 * 12 / 2 = 30.
    const std::int32_t height = std::max(1, Font().Height);
    return {TextColumns(text) * height / 2, height};
}

void TRecordingCanvas::StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                                   const TCanvasRect& src) {
    TCanvasRecord& r = Add(TCanvasOp::Image);
    r.Points = {
        {dest.Left, dest.Top}, {dest.Right, dest.Bottom}, {src.Left, src.Top}, {src.Right, src.Bottom}};
    // The bytes are copied once into a shared constant buffer, and copies of the record share it.
    r.Bmp = std::make_shared<const std::vector<std::uint8_t>>(bmp);
}

std::vector<const TCanvasRecord*> TRecordingCanvas::Of(TCanvasOp op) const {
    std::vector<const TCanvasRecord*> out;
    // The pointers point into Records and dangle once Records grows or is cleared.
    for (const TCanvasRecord& r : Records)
        if (r.Op == op)
            out.push_back(&r);
    return out;
}

void TRecordingCanvas::Replay(TCanvas& target) const {
    for (const TCanvasRecord& r : Records) {
        // The target's state is set before every record, so the target's previous state has no
        // effect on the replay.
        target.Pen() = r.Pen;
        target.Brush() = r.Brush;
        target.Font() = r.Font;
        const std::vector<TCanvasPoint>& p = r.Points;
        switch (r.Op) {
        case TCanvasOp::Line:
            target.MoveTo(p[0].X, p[0].Y);
            target.LineTo(p[1].X, p[1].Y);
            break;
        case TCanvasOp::Polyline:
            target.Polyline(p);
            break;
        case TCanvasOp::Polygon:
            target.Polygon(p);
            break;
        case TCanvasOp::Ellipse:
            target.Ellipse(p[0].X, p[0].Y, p[1].X, p[1].Y);
            break;
        case TCanvasOp::Text:
            target.TextOut(p[0].X, p[0].Y, r.Text);
            break;
        case TCanvasOp::Image:
            // The dest and src rectangles are rebuilt from the four points in the order
            // StretchDraw stored them.
            target.StretchDraw({p[0].X, p[0].Y, p[1].X, p[1].Y}, *r.Bmp, {p[2].X, p[2].Y, p[3].X, p[3].Y});
            break;
        }
    }
}

} // namespace kavelto
