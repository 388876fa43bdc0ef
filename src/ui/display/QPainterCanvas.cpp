/*
 * Implements TCanvas on a QPainter. Colours pass through ToQColor and the style tables, and every
 * drawing call first re-applies mode, pen and brush from the canvas state, so no call depends on
 * what the one before it left in the painter. Text is drawn by moving and rotating the painter's
 * transform and then putting it back. Background images are decoded once and kept while the same
 * bytes come back.
 */
#include "ui/display/QPainterCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QTransform>

namespace kavelto::ui {

// TColor holds red in bits 0–7, green in 8–15 and blue in 16–23, and higher bits are ignored:
// 0x0000FF becomes pure red. FromQColor packs the same way and drops alpha.
QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) {
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

namespace {

Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case TPenStyle::Solid:
        return Qt::SolidLine;
    case TPenStyle::Dash:
        return Qt::DashLine;
    case TPenStyle::Dot:
        return Qt::DotLine;
    case TPenStyle::DashDot:
        return Qt::DashDotLine;
    case TPenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::Clear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
    switch (style) {
    case TBrushStyle::Solid:
        return Qt::SolidPattern;
    case TBrushStyle::Clear:
        return Qt::NoBrush;
    case TBrushStyle::Horizontal:
        return Qt::HorPattern;
    case TBrushStyle::Vertical:
        return Qt::VerPattern;
    case TBrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case TBrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case TBrushStyle::Cross:
        return Qt::CrossPattern;
    case TBrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QVector<QPoint> ToQPoints(std::span<const TCanvasPoint> points) {
    QVector<QPoint> result;
    result.reserve(qsizetype(points.size()));
    for (const TCanvasPoint& p : points) {
        result.append(QPoint(p.X, p.Y));
    }
    return result;
}

} // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter) : FPainter(painter) {
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    // In transparent mode the gaps of dashed pens and hatched brushes show what lies beneath
    // instead of being filled with the background colour.
    FPainter.setBackgroundMode(Qt::TransparentMode);
}

TCanvasRect QPainterCanvas::ClipRect() const {
    const QPaintDevice* device = FPainter.device();
    // A painter without a device has no extent, so nothing is culled.
    if (device == nullptr) {
        return kUnboundedCanvasRect;
    }
    QRect r(0, 0, device->width(), device->height());
    // Canvas pixels are the painter's logical units: a scaled or moved painter (a printed
    // page) sees the device through its transform.
    if (!FPainter.transform().isIdentity()) {
        bool invertible = false;
        const QTransform back = FPainter.transform().inverted(&invertible);
        if (!invertible) {
            return kUnboundedCanvasRect;
        }
        // The inverse maps the device rectangle into logical units, rounded outward: an 800×600
        // device seen through a 2× scale gives 400×300.
        r = back.mapRect(QRectF(r)).toAlignedRect();
    }
    if (FPainter.hasClipping()) {
        r = r.intersected(FPainter.clipBoundingRect().toAlignedRect());
    }
    // Right and bottom are exclusive: left plus width, so an 800×600 device gives (0, 0, 800,
    // 600).
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QPainterCanvas::ApplyMode() {
    // Raster operations exist only on raster paint devices; elsewhere (printers, SVG) the
    // feedback draws as an ordinary copy.
    FPainter.setCompositionMode(Pen().Mode == TPenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                            : QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::ApplyPen() {
    const TCanvasPen& pen = Pen();
    if (pen.Style == TPenStyle::Clear) {
        FPainter.setPen(Qt::NoPen);
        return;
    }
    QPen qpen(ToQColor(pen.Color));
    qpen.setStyle(QtPenStyle(pen.Style));
    // Widths 0 and 1 both take the thin pen; a width of 0 is Qt's cosmetic pen, one device pixel
    // at any scale.
    if (pen.Width <= 1) {
        // A thin line leaves its end pixel out, so that joined lines touch no pixel twice.
        qpen.setWidthF(FThinLineWidth);
        qpen.setCapStyle(Qt::FlatCap);
    } else {
        // Wider pens get round caps and joins, so that the segments of a polyline meet without
        // notches.
        qpen.setWidth(pen.Width);
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    FPainter.setPen(qpen);
}

void QPainterCanvas::ApplyBrush() {
    const TCanvasBrush& brush = Brush();
    if (brush.Style == TBrushStyle::Clear) {
        FPainter.setBrush(Qt::NoBrush);
        return;
    }
    FPainter.setBrush(QBrush(ToQColor(brush.Color), QtBrushStyle(brush.Style)));
}

void QPainterCanvas::DrawLine(TCanvasPoint from, TCanvasPoint to) {
    // A zero-length line is dropped before any painter state is touched.
    if (from == to) {
        return;
    }
    ApplyMode();
    ApplyPen();
    FPainter.drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
}

void QPainterCanvas::Polyline(std::span<const TCanvasPoint> points) {
    if (points.size() < 2) {
        return;
    }
    ApplyMode();
    ApplyPen();
    FPainter.drawPolyline(QPolygon(ToQPoints(points)));
}

void QPainterCanvas::Polygon(std::span<const TCanvasPoint> points) {
    if (points.size() < 2) {
        return;
    }
    ApplyMode();
    ApplyPen();
    ApplyBrush();
    // With odd-even filling, the parts of a self-crossing polygon that are enclosed an even number
    // of times stay unfilled.
    FPainter.drawPolygon(QPolygon(ToQPoints(points)), Qt::OddEvenFill);
}

// The corners are taken with an exclusive right and bottom: x1 10 and x2 20 give a QRect of width
// 9, covering pixels 10 to 19.
void QPainterCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    ApplyMode();
    ApplyPen();
    ApplyBrush();
    // Qt's aliased ellipse covers its rectangle's right and bottom edge too.
    FPainter.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

QFont QPainterCanvas::MakeFont() const {
    const TCanvasFont& font = Font();
    QFont qfont;
    if (!font.Name.empty()) {
        qfont.setFamily(QString::fromStdString(font.Name));
    }
    // Qt's setPixelSize needs a positive size, so a height of 0 or less becomes 1.
    qfont.setPixelSize(std::max<std::int32_t>(font.Height, 1));
    qfont.setBold(font.Bold);
    qfont.setStyleStrategy(QFont::PreferDefault);
    return qfont;
}

TCanvasSize QPainterCanvas::TextExtent(std::string_view text) {
    const QFont qfont = MakeFont();
    const QFontMetrics metrics(qfont);
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // The height returned is the cell height rather than the face's own line height, so a layout
    // measured here matches the cell that TextOut fills.
    return {metrics.horizontalAdvance(s), std::max<std::int32_t>(Font().Height, 1)};
}

void QPainterCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    if (Font().Height < FMinimumTextHeight) {
        return;
    }
    const QFont qfont = MakeFont();
    const QFontMetrics metrics(qfont);
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const int height = std::max<std::int32_t>(Font().Height, 1);
    // Only the transform is put back: every drawing call sets its own pen, brush and mode. A
    // save and restore per text would make a printed plan of a large site restate the whole
    // painter state (clip included) for each of its labels.
    const QTransform saved = FPainter.transform();
    ApplyMode();
    FPainter.translate(x, y);
    if (Font().Orientation != 0) {
        // Orientation is in tenths of a degree, counterclockwise; Qt turns clockwise for positive
        // angles in y-down coordinates, so 900 becomes -90° and the text reads upward.
        FPainter.rotate(-Font().Orientation / 10.0);
    }
    if (Brush().Style == TBrushStyle::Solid) {
        // A solid brush paints the text cell behind the text: advance width by cell height.
        FPainter.fillRect(QRect(0, 0, metrics.horizontalAdvance(s), height), ToQColor(Brush().Color));
    }
    FPainter.setFont(qfont);
    FPainter.setPen(ToQColor(Font().Color));
    // The cell is the font's em box: put the baseline where the ascent of a cell of that
    // height ends, whatever leading the installed face has.
    const double scale = metrics.height() > 0 ? double(height) / metrics.height() : 1.0;
    FPainter.drawText(QPointF(0, metrics.ascent() * scale), s);
    FPainter.setTransform(saved);
}

void QPainterCanvas::StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                                 const TCanvasRect& src) {
    if (bmp != FImageBytes || FImage.isNull()) {
        FImageBytes = bmp;
        // The bytes are read as BMP data.
        FImage = QImage::fromData(bmp.data(), int(bmp.size()), "BMP");
    }
    if (FImage.isNull()) {
        return;
    }
    // Save and restore keep the plain copy mode and smooth scaling to this image, so a previous
    // XOR mode does not reach it and the scaling hint does not reach later drawing.
    FPainter.save();
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Both rectangles have an exclusive right and bottom, so their width and height are Right−Left
    // and Bottom−Top.
    FPainter.drawImage(QRect(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top), FImage,
                       QRect(src.Left, src.Top, src.Right - src.Left, src.Bottom - src.Top));
    FPainter.restore();
}

} // namespace kavelto::ui
