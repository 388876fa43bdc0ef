#pragma once

// The view of a plan: zoom factor, the image point shown at the top-left and
// the mesh area last seen. The plan view window holds one; the batch tool and
// the tests hold their own. Nothing here knows of windows: sizes and mouse
// positions come in as view pixels.

#include "core/document/Records.h"

#include <cstdint>

namespace kavelto {

class TInputData;

inline constexpr double kMinViewScale = 0.01;
inline constexpr double kMaxViewScale = 100;
// The zoom buttons double or halve the scale in this many animated steps.
inline constexpr int kZoomSteps = 16;

class TPlanViewState {
public:
    // View pixels per image pixel, 0.01..100.
    double Scale() const { return FScale; }
    // Image (raster) coordinates shown at the view's top-left pixel.
    TDoublePoint BasePoint() const { return FBasePoint; }
    void SetBasePoint(TDoublePoint p) { FBasePoint = p; }
    // The mesh area (GetMeshArea) the view last took from the project; fit-all
    // frames it. The window refreshes it on data changes of the whole project,
    // the base settings and the mesh points.
    TIntRect MeshArea() const { return FMeshArea; }
    void SetMeshArea(const TIntRect& area) { FMeshArea = area; }

    // Clamps to 0.01..100 and ignores a change below a thousandth (so that
    // zooming back and forth does not creep) unless it is a percent of the
    // scale or more (a zoom step near the smallest scale). True when the scale changed:
    // the window then rebuilds its reduced copy of the image if the scale is
    // below 1.
    bool SetScale(double value);
    // Zooms so that the image point under view pixel p stays under p.
    void ZoomAt(double newScale, TIntPoint p);
    // The factor of one of the kZoomSteps steps of the zoom buttons: the
    // sixteenth root of 2 (zoom in) or of 1/2.
    static double ZoomStepFactor(bool zoomIn);
    // The scale a wheel turn of `delta` (120 per notch) asks for.
    double WheelScale(std::int32_t delta) const;
    // A drag by (dx, dy) view pixels moves the picture with the mouse.
    void Pan(std::int32_t dx, std::int32_t dy);

    // Scale and base point that show the whole mesh area (widened by one mesh
    // on every side) and the background image, if there is one of at least
    // 2 × 2 pixels, centred in a view of width × height pixels. A view or a
    // picture without extent leaves the view as it is. The axis angles are
    // brought up to date first: a project just opened has not been drawn yet.
    void FitAll(TInputData& doc, std::int32_t width, std::int32_t height);

    // Mesh metres to view pixels and back for this view.
    TIntPoint MeshToView(const TInputData& doc, double X, double Y) const;
    TDoublePoint ViewToMesh(const TInputData& doc, TIntPoint p) const;

private:
    double FScale = 1;
    TDoublePoint FBasePoint;
    TIntRect FMeshArea;
};

} // namespace kavelto
