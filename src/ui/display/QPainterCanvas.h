#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "core/common/Canvas.h"

class QPainter;

namespace kavelto::ui {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The plan drawn with a QPainter, on the plan view's off-screen bitmap or any other paint
// device. Lines are not antialiased: the plan's marks are laid out to the pixel, and the
// rubber-band feedback is drawn twice in XOR to vanish again, which only works when both
// drawings touch exactly the same pixels.
class QPainterCanvas : public TCanvas {
public:
    // The painter stays owned by the caller and must outlive the canvas.
    explicit QPainterCanvas(QPainter& painter);

    void Polyline(std::span<const TCanvasPoint> points) override;
    void Polygon(std::span<const TCanvasPoint> points) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    TCanvasSize TextExtent(std::string_view text) override;
    // The paint device's extent, narrowed to the painter's clipping when it has one.
    TCanvasRect ClipRect() const override;

    // Texts whose cell is lower than this many pixels are left out. The plan view sets it so
    // that a whole site at fit-all shows a clean grid instead of a grey smudge of unreadable
    // values; zooming in brings them back. Printing and export draw every text (0).
    void SetMinimumTextHeight(std::int32_t pixels) { FMinimumTextHeight = pixels; }
    // Width of the thinnest pens in drawing units. 0 (the screen): one device pixel, whatever
    // the painter's scale. A printed figure drawn in tenths of a millimetre sets 1, since one
    // dot of a 1200 dpi printer is too faint for a mesh line.
    void SetThinLineWidth(double units) { FThinLineWidth = units; }
    void StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                     const TCanvasRect& src) override;

protected:
    void DrawLine(TCanvasPoint from, TCanvasPoint to) override;

private:
    // Pen, brush and raster operation of the painter from the canvas state.
    void ApplyPen();
    void ApplyBrush();
    void ApplyMode();
    QFont MakeFont() const;

    QPainter& FPainter;
    std::int32_t FMinimumTextHeight = 0;
    double FThinLineWidth = 0;
    // The last image StretchDraw decoded: the plan view draws the same background on every
    // repaint.
    std::vector<std::uint8_t> FImageBytes;
    QImage FImage;
};

} // namespace kavelto::ui
