#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "core/display/Site3D.h"
#include "ui/view3d/Site3DCamera.h"

class QPainter;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// The most cells the surfaces carry: a larger site is shown with every second, third, …
// mesh line, which keeps the first frame and the turning smooth on software OpenGL.
inline constexpr std::int64_t kSite3DMaxCells = 250'000;
// While the view turns, moves or zooms: a coarser copy, so that software OpenGL keeps up with
// the mouse; the still view is drawn again in full as soon as it stops.
inline constexpr std::int64_t kSite3DMovingCells = 30'000;

// The scene of a project as the 3D view shows it (exaggeration 1× unless given), with at most
// about maxCells cells.
TSite3DScene BuildViewScene(const TInputData& doc, double exaggeration = 1,
                            std::int64_t maxCells = kSite3DMaxCells);

// What is written over the rendered picture: the 切盛図 legend at the lower left and the north
// arrow at the upper right, with the vertical exaggeration.
void DrawSite3DOverlay(QPainter& painter, const TSite3DScene& scene, const TSite3DCamera& camera, QSize size,
                       double exaggeration);

// The default view of a project rendered offscreen into a picture (an OpenGL context of its
// own, no window). A null image and the reason when no OpenGL context can be had.
QImage RenderSite3DImage(const TInputData& doc, QSize size, QString* error);

// kavelto --export-3d OUT.png [--size WxH] FILE.msh
bool WantsSite3DExport(int argc, char** argv);
int RunSite3DExport(int argc, char** argv);

} // namespace kavelto::ui
