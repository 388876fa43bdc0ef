// kavelto-cli plan FILE.msh --svg OUT.svg: draws one page of the plan view,
// fitted to the drawing size, as SVG. The same drawing routines as the plan
// view and the printed figures, without a window.

#include "cli/Commands.h"
#include "cli/OptionHelp.h"

#include "core/display/PlanKind.h"
#include "core/display/PlanView.h"
#include "core/display/RasterTransform.h"
#include "core/display/SvgCanvas.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace kavelto::cli {

namespace {

// CarryView defaults to 2, matching the help text's "both". Classes is -1 unless --classes is
// given; DrawPlan then turns -1 into a mask of every class.
struct TPlanOptions {
    std::string File;
    std::string Svg;
    std::int32_t Page = 0;
    std::int32_t Tab = 0;
    std::int32_t CarryView = 2;
    std::int32_t Classes = -1; // -1: every distance class
    std::int32_t Width = 1200;
    std::int32_t Height = 900;
    bool NoAreas = false;
};

// The whole background image where the plan view would show it.
void DrawBackground(TCanvas& canvas, const TInputData& doc, const TPlanViewState& view) {
    const TRasterImage& image = doc.Raster();
    // An image narrower or shorter than 2 pixels is not drawn.
    if (image.Width() < 2 || image.Height() < 2)
        return;
    const double s = view.Scale();
    const TDoublePoint b = view.BasePoint();
    // Image pixels are shifted by the view's base point and then scaled. For example, with scale
    // 2, base (10,5) and a 100 x 50 image, the destination is (-20,-10) to (180,90). It can lie
    // partly off the canvas.
    const TCanvasRect dest{PixelRound(-b.X * s), PixelRound(-b.Y * s), PixelRound((image.Width() - b.X) * s),
                           PixelRound((image.Height() - b.Y) * s)};
    canvas.StretchDraw(dest, image.Bytes(), {0, 0, image.Width(), image.Height()});
}

void DrawPlan(const TPlanOptions& o) {
    TInputData doc;
    doc.FileLoad(o.File);

    TPlanViewState view;
    // The mesh area is given to the view before FitAll. Scale and BasePoint are read from the view
    // after the fit.
    view.SetMeshArea(doc.GetMeshArea());
    view.FitAll(doc, o.Width, o.Height);

    TSvgCanvas svg(o.Width, o.Height);
    // The background is drawn first, so the plan is drawn over it.
    DrawBackground(svg, doc, view);

    const TPlanKind kind = PlanKindOfPage(o.Page, o.Tab, o.CarryView);
    std::int32_t lengthFlg = -1;
    if (kind == TPlanKind::ClassHaul) {
        // The class count is capped at 30, so the shift stays within int32. This matches the
        // 0x3FFFFFFF limit of --classes. For example, 4 classes give the mask 15, and 0 classes
        // give 0.
        const std::int32_t classes = std::min(doc.LengthGroupCount(), 30);
        lengthFlg = o.Classes >= 0 ? o.Classes : (std::int32_t(1) << classes) - 1;
    }
    // Pages other than the class-coloured haul view pass lengthFlg -1. The impassable areas are
    // drawn unless --no-areas was given.
    DrawPlanKind(doc, svg, kind, view.Scale(), view.BasePoint(), !o.NoAreas, lengthFlg);
    svg.SaveToFile(o.Svg);
}

} // namespace

void RegisterPlan(CLI::App& app) {
    auto o = std::make_shared<TPlanOptions>();
    CLI::App* cmd =
        app.add_subcommand("plan", "Draw one page of the plan as SVG, fitted to the drawing size");
    cmd->add_option("file", o->File, "Project file")->required()->type_name("FILE.msh");
    cmd->add_option("--svg", o->Svg, "SVG file to write")->required()->type_name("OUT.svg");
    // The range checks let CLI11 reject a page, tab or carry view outside its list before any file
    // is read.
    cmd->add_option(
           "--page", o->Page,
           "Page of the plan view (default 0): 0 メッシュ図 (mesh points and their values), "
           "1 メッシュ内重心 (cut and fill centroids of the meshes), 2 ブロック土量 (block volumes), "
           "3 ブロック重心図 (block centroids), 4 運土図 (the haul plan)")
        ->type_name("N")
        ->check(InRange(0, 4));
    cmd->add_option("--tab", o->Tab,
                    "With page 0, the values shown at the mesh points (default 0): 0 入力データ (the "
                    "entered heights and layers), 1 計算結果 (the computed volumes)")
        ->type_name("N")
        ->check(InRange(0, 1));
    cmd->add_option("--carry-view", o->CarryView,
                    "With page 4, the hauls drawn (default 2): 0 inside blocks, 1 between blocks, 2 both, "
                    "3 both, coloured by distance class")
        ->type_name("N")
        ->check(InRange(0, 3));
    cmd->add_option("--classes", o->Classes,
                    "With --carry-view 3, the distance classes drawn: the sum of 1 for the first class, 2 "
                    "for the second, 4 for the third and so on (5 = first and third; default all)")
        ->type_name("BITS")
        ->check(InRange(0, 0x3FFFFFFF));
    cmd->add_option("--width", o->Width, "Drawing width in pixels, 16 to 20000 (default 1200)")
        ->type_name("PIXELS")
        ->check(InRange(16, 20000));
    cmd->add_option("--height", o->Height, "Drawing height in pixels, 16 to 20000 (default 900)")
        ->type_name("PIXELS")
        ->check(InRange(16, 20000));
    cmd->add_flag("--no-areas", o->NoAreas, "Leave out the impassable areas");
    cmd->callback([o] { DrawPlan(*o); });
}

} // namespace kavelto::cli
