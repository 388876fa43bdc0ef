#include "core/display/PlanView.h"

#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <cmath>

namespace kavelto {

bool TPlanViewState::SetScale(double value) {
    if (std::isnan(value))
        return false;
    const double scale = std::clamp(value, kMinViewScale, kMaxViewScale);
    // Changes below a thousandth are noise of zooming back and forth; but near
    // the smallest scale a whole zoom step (a sixteenth of a doubling, 4.4 %)
    // is below a thousandth too, and 拡大 would never leave it. A change of a
    // percent or more of the scale is always taken.
    if (rnd((FScale - scale) * 1000) == 0 && std::abs(FScale - scale) < FScale / 100)
        return false;
    FScale = scale;
    return true;
}

void TPlanViewState::ZoomAt(double newScale, TIntPoint p) {
    const double s0 = FScale;
    SetScale(newScale);
    const double s1 = FScale;
    FBasePoint.X = FBasePoint.X + p.X / s0 - p.X / s1;
    FBasePoint.Y = FBasePoint.Y + p.Y / s0 - p.Y / s1;
}

double TPlanViewState::ZoomStepFactor(bool zoomIn) {
    return std::pow(10.0, std::log10(zoomIn ? 2.0 : 0.5) / kZoomSteps);
}

double TPlanViewState::WheelScale(std::int32_t delta) const {
    return FScale * std::pow(1.2, delta / 100.0);
}

void TPlanViewState::Pan(std::int32_t dx, std::int32_t dy) {
    FBasePoint.X -= dx / FScale;
    FBasePoint.Y -= dy / FScale;
}

void TPlanViewState::FitAll(TInputData& doc, std::int32_t width, std::int32_t height) {
    doc.UpdateAxisAngles();
    const double w = width;
    const double h = height;
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto add = [&](double x, double y) {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    const TRasterImage& image = doc.Raster();
    if (image.Width() >= 2 && image.Height() >= 2) {
        add(0, 0);
        add(image.Width(), image.Height());
    }
    const double span = doc.MeshSpan();
    const TIntRect& a = FMeshArea;
    const double xs[2] = {(double(a.Left) - 1) * span, (double(a.Right) + 1) * span};
    const double ys[2] = {(double(a.Top) - 1) * span, (double(a.Bottom) + 1) * span};
    for (double y : ys) {
        for (double x : xs) {
            const TDoublePoint r = doc.MeshToRasterPos(x, y);
            add(rnd(r.X), rnd(r.Y));
        }
    }
    const double dx = maxX - minX;
    const double dy = maxY - minY;
    // Nothing to frame, or nowhere to show it: a scale from a zero extent
    // would be infinite.
    if (!(w > 0 && h > 0 && dx > 0 && dy > 0))
        return;
    SetScale(std::min(w / dx, h / dy));
    // Centred at the scale actually in effect: a picture too large for the
    // smallest scale, or a fit within a thousandth of the current scale,
    // keeps a scale other than the one asked for.
    const double s = FScale;
    FBasePoint = {minX - (w / s - dx) / 2, minY - (h / s - dy) / 2};
}

TIntPoint TPlanViewState::MeshToView(const TInputData& doc, double X, double Y) const {
    return doc.MeshToViewPos(X, Y, FBasePoint, FScale);
}

TDoublePoint TPlanViewState::ViewToMesh(const TInputData& doc, TIntPoint p) const {
    return doc.RasterPosToMesh(p.X / FScale + FBasePoint.X, p.Y / FScale + FBasePoint.Y);
}

} // namespace kavelto
