#include "ui/display/FeedbackOverlay.h"

#include <algorithm>
#include <vector>

#include <QPainter>

#include "core/common/Canvas.h"
#include "core/document/DataUnit.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/display/ViewUnit.h"

namespace kavelto::ui {

namespace {

// A figure shown twice is not shown: drawing it again takes it away, as drawing in XOR did.
template <typename T>
void ToggleIn(std::vector<T>& shown, const T& item) {
    const auto it = std::find(shown.begin(), shown.end(), item);
    if (it != shown.end()) {
        shown.erase(it);
    } else {
        shown.push_back(item);
    }
}

} // namespace

TFeedbackOverlay::TFeedbackOverlay(TViewForm& view, QWidget* parent) : QWidget(parent), FView(view) {
    setObjectName(QStringLiteral("FeedbackOverlay"));
    // The plan area below takes the mouse; this layer only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TFeedbackOverlay::Toggle(const TFeedbackFigure& figure) {
    ToggleIn(FFigures, figure);
    update();
}

void TFeedbackOverlay::ClearFigures() {
    if (!FFigures.empty()) {
        FFigures.clear();
        update();
    }
}

void TFeedbackOverlay::ToggleRouteMark(std::int32_t CNo, std::int32_t BNo) {
    ToggleIn(FRouteMarks, {CNo, BNo});
    update();
}

void TFeedbackOverlay::ClearRouteMarks() {
    if (!FRouteMarks.empty()) {
        FRouteMarks.clear();
        update();
    }
}

void TFeedbackOverlay::paintEvent(QPaintEvent*) {
    TInputData* doc = FView.InputData();
    if (doc == nullptr || (FFigures.empty() && FRouteMarks.empty())) {
        return;
    }
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    const TDoublePoint base = FView.BasePoint();
    const double scale = FView.Scale();
    const auto view = [&](TDoublePoint p) {
        const TIntPoint v = doc->MeshToViewPos(p.X, p.Y, base, scale);
        return TCanvasPoint{v.X, v.Y};
    };
    // Lines and markers are drawn in XOR over the picture below where the surface allows it
    // (elsewhere they are drawn plainly): a grey line on a grey scanned plan would vanish,
    // an XOR-ed one always stands out.
    const auto line = [&](TDoublePoint a, TDoublePoint b, std::int32_t width) {
        canvas.Pen() = {clGray, width, TPenStyle::Solid, TPenMode::Xor};
        const TCanvasPoint pa = view(a);
        const TCanvasPoint pb = view(b);
        canvas.MoveTo(pa.X, pa.Y);
        canvas.LineTo(pb.X, pb.Y);
    };
    // A figure that cannot be placed (a point far outside the view's range) is left out; the
    // others still show.
    const auto draw = [&](const auto& body) {
        try {
            body();
        } catch (const std::exception&) {
        }
    };
    for (const auto& [cno, bno] : FRouteMarks) {
        draw([&] {
            const std::optional<TCarrySoilData> data = doc->GetRouteData(cno, bno);
            if (!data || data->LineList.empty()) {
                return;
            }
            canvas.Pen() = {clRed, 3, TPenStyle::Solid, TPenMode::Copy};
            doc->CarryLineDraw(canvas, data->LineList, base, scale, false);
        });
    }
    for (const TFeedbackFigure& f : FFigures) {
        draw([&] {
            switch (f.Kind) {
            case TFeedbackFigure::TKind::Marker: {
                const TCanvasPoint p = view(f.P1);
                canvas.Pen() = {clRed, 3, TPenStyle::Solid, TPenMode::Xor};
                canvas.Brush() = {clGray, TBrushStyle::Solid};
                canvas.Ellipse(p.X - 5, p.Y - 5, p.X + 6, p.Y + 6);
                break;
            }
            case TFeedbackFigure::TKind::Line:
                line(f.P1, f.P2, f.Width);
                break;
            case TFeedbackFigure::TKind::Triangle: {
                const double s = doc->MeshSpan();
                const TDoublePoint a{f.P1.X, f.P1.Y - s};
                const TDoublePoint b{f.P1.X + 0.866 * s, f.P1.Y + 0.5 * s};
                const TDoublePoint c{f.P1.X - 0.866 * s, f.P1.Y + 0.5 * s};
                line(a, b, 0);
                line(b, c, 0);
                line(c, a, 0);
                break;
            }
            case TFeedbackFigure::TKind::Area:
                if (f.Index >= 0 && f.Index < doc->NotPassageAreaCount()) {
                    // Half see-through, so that the vertices and the plan below stay readable.
                    painter.setOpacity(0.55);
                    canvas.Pen() = {clRed, 1, TPenStyle::Solid, TPenMode::Copy};
                    canvas.Brush() = {clFuchsia, TBrushStyle::Solid};
                    doc->NotPassageAreaDraw(canvas, f.Index, base, scale);
                    painter.setOpacity(1);
                }
                break;
            case TFeedbackFigure::TKind::Route:
                if (doc->RootData(f.Index).has_value()) {
                    canvas.Pen() = {clRed, 3, TPenStyle::Solid, TPenMode::Copy};
                    doc->CarryAllLineDraw(canvas, f.Index, base, scale);
                }
                break;
            }
        });
        painter.setOpacity(1);
    }
}

} // namespace kavelto::ui
