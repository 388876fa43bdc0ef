/*
 * Paints the layers the plan view lays over a finished plan: a translucent white veil with a
 * centred banner box for out-of-date results, and the scale bar and north arrow. The second routes
 * through a QPainterCanvas into DrawPlanOverlays, so the overlay uses the same drawing code as the
 * plan. Both functions save and restore the painter, so the caller's pen, brush, font and
 * transform survive them.
 */
#include "ui/display/PlanOverlayUnit.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "core/display/PlanOverlays.h"
#include "ui/display/QPainterCanvas.h"

namespace kavelto::ui {

namespace {

// How much of the old plan shows through the veil: enough to recognise it,
// too little to take it for the current one.
constexpr int kVeilAlpha = 170;

} // namespace

void PaintOutOfDate(QPainter& painter, QSize size, std::string_view banner) {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255, kVeilAlpha));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    const QString text = QString::fromUtf8(banner.data(), qsizetype(banner.size()));
    const QFontMetrics metrics(font);
    // The box pads the text by 12 pixels on each side and 6 above and below, and sits 8 pixels
    // below the top edge, centred; a 100-pixel text in a 500-pixel view gives w 124 and a left
    // edge at 188.
    const int w = metrics.horizontalAdvance(text) + 24;
    const int h = metrics.height() + 12;
    const QRect box((size.width() - w) / 2, 8, w, h);
    painter.setPen(QPen(QColor(192, 96, 0), 2));
    painter.setBrush(QColor(255, 244, 214));
    painter.drawRect(box);
    painter.setPen(QColor(128, 48, 0));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void PaintScaleAndNorth(QPainter& painter, QSize size, const TInputData& doc, double pixelsPerMetre) {
    painter.save();
    QPainterCanvas canvas(painter);
    TOverlayLook look;
    look.TextHeight = 12;
    look.Margin = 10;
    // A fifth of the view width, held between 40 and 200 pixels: a width of 600 gives 120, 150
    // gives 40, and 1500 gives 200.
    look.BarMaxLength = std::max(40, std::min(200, size.width() / 5));
    look.ArrowRadius = 18;
    DrawPlanOverlays(canvas, doc, pixelsPerMetre, {0, 0, size.width(), size.height()}, look);
    painter.restore();
}

} // namespace kavelto::ui
