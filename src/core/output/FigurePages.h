#pragma once

// The printed plan figures: each chosen figure on a page of its own, fitted
// and centred in the drawing area of the paper, over the background image
// (brightened as asked), with its title and a legend box at the bottom left.

#include "core/document/Records.h"
#include "core/output/Printouts.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kavelto {

class TInputData;
class TPageDocument;
struct TReportImage;

struct TFigureOptions {
    bool Background = false;     // print the background image
    std::int32_t Strength = 100; // 100 the image as it is, 0 white
    bool NPArea = false;         // draw the impassable areas (centroid and haul figures)
};

// Scale (drawing units per image pixel) and base point (image pixel at the
// drawing's top-left) that fit the mesh area, widened by a mesh on every
// side, and the background image into w × h and centre them.
struct TFigureFit {
    double Scale = 1;
    TDoublePoint Base;
};
TFigureFit FitFigure(TInputData& doc, std::int32_t w, std::int32_t h);

// Rebuilds the pages for the page document's paper: one page per figure, in
// the order of the printout list, and one page per distance class with hauls
// for "距離別搬土図".
void BuildFigurePages(TPageDocument& pages, TInputData& doc, std::span<const TPrintoutId> figures,
                      const TFigureOptions& options);

// One figure drawn into an image of w × h (its title band included), and the
// legend of that figure. lengthClass is the distance class of "距離別搬土図".
std::shared_ptr<TReportImage> MakeFigure(TInputData& doc, TPrintoutId id, std::int32_t lengthClass,
                                         const TFigureOptions& options, std::int32_t w, std::int32_t h);
std::shared_ptr<TReportImage> MakeLegend(const TInputData& doc, TPrintoutId id,
                                         const TFigureOptions& options);

} // namespace kavelto
