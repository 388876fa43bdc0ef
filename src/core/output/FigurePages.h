#pragma once

// The printed plan figures: each chosen figure on a page of its own, fitted
// and centred in the drawing area of the paper above the title block, over
// the background image (brightened as asked), with its title, a legend box at
// the bottom left and the sheet's title block (project, plan, scale, date) at
// the bottom right.

#include "core/document/Records.h"
#include "core/output/Printouts.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kavelto {

class TInputData;
class TPageDocument;
struct TReportImage;

struct TFigureOptions {
    bool Background = false;     // print the background image
    std::int32_t Strength = 100; // 100 the image as it is, 0 white
    bool NPArea = false;         // draw the impassable areas (centroid and haul figures)
    std::string Date;            // of the title block; empty: today
};

// Size of the title block of a plan sheet (tenths of a millimetre) and the gap
// that keeps the plan above it.
inline constexpr std::int32_t kTitleBlockWidth = 900;
inline constexpr std::int32_t kTitleBlockHeight = 240;
inline constexpr std::int32_t kTitleBlockGap = 20;

// Scale (drawing units per image pixel) and base point (image pixel at the
// drawing's top-left) that fit the mesh area, widened by a mesh on every
// side, and the background image into w × h and centre them.
struct TFigureFit {
    double Scale = 1;
    TDoublePoint Base;
};
TFigureFit FitFigure(TInputData& doc, std::int32_t w, std::int32_t h);
// The scale of a figure drawn with fit, as the N of "1:N" (0 when there is none).
double FigureScaleDenominator(const TInputData& doc, const TFigureFit& fit);

// Rebuilds the pages for the page document's paper: one page per figure, in
// the order of the printout list, and one page per distance class with hauls
// for "距離別搬土図". The plans are drawn when their page is printed, not here:
// the pages keep the document, which must outlive them.
void BuildFigurePages(TPageDocument& pages, TInputData& doc, std::span<const TPrintoutId> figures,
                      const TFigureOptions& options);

// One figure drawn into an image of w × h (its title band included), and the
// legend of that figure. lengthClass is the distance class of "距離別搬土図".
std::shared_ptr<TReportImage> MakeFigure(TInputData& doc, TPrintoutId id, std::int32_t lengthClass,
                                         const TFigureOptions& options, std::int32_t w, std::int32_t h);
std::shared_ptr<TReportImage> MakeLegend(const TInputData& doc, TPrintoutId id,
                                         const TFigureOptions& options);
// The title block of a plan sheet: the project's title, the figure's name (with its
// distance class), the scale and the date.
std::shared_ptr<TReportImage> MakeTitleBlock(const TInputData& doc, TPrintoutId id, std::int32_t lengthClass,
                                             double scaleDenominator, const std::string& date);
// Today as the title block writes it: "2026年12月13日".
std::string TitleBlockDate();

} // namespace kavelto
