/*
 * Tests for the figure pages. BuildFigurePages fills a TPageDocument with one page per requested
 * figure, in the order of the printout list. Each page holds the plan image, a boxed legend and a
 * boxed title block. MakeSite gives every test the same calculated site: 15 points whose planned
 * height runs from 2 m below ground to 2 m above it, column by column. The plan image is painted
 * later through its Paint callback, so its records are checked against a direct MakeFigure call.
 * FitFigure and FigureScaleDenominator provide the scale printed in the title block and the
 * placement of any background image.
 */
#include "core/output/FigurePages.h"

#include "core/common/NumberFormat.h"
#include "core/common/Text.h"
#include "core/display/BmpHeaderImage.h"
#include "core/display/DepthMap.h"
#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/output/ReportDocument.h"
#include "core/volumes/VolumeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::AddPoint;
using testing::ElementsAre;
using testing::IsEmpty;

// Points (0,0)..(4,2) of 10 m meshes, computed, with blocks of 5 × 5.
void MakeSite(TInputData& doc) {
    // Planned height FH = 10 + x - 2, so column 0 sits 2 m below the ground height of 10 (cut) and
    // column 4 sits 2 m above it (fill).
    doc.SetMeshSpan(10);
    doc.SetLayer(1);
    for (std::int32_t x = 0; x <= 4; ++x)
        for (std::int32_t y = 0; y <= 2; ++y)
            AddPoint(doc, {.X = x, .Y = y, .GH = 10, .FH = 10.0 + x - 2});
    // An ASSERT inside a void helper returns only from MakeSite, so the calling test goes on
    // running after a failed calculation.
    ASSERT_TRUE(doc.Calcrate());
}

// Collects the text of each Text record in drawing order, so comparisons check order as well as
// content.
std::vector<std::string> Texts(const TReportImage& image) {
    std::vector<std::string> texts;
    for (const TCanvasRecord* r : image.Drawing.Of(TCanvasOp::Text))
        texts.push_back(r->Text);
    return texts;
}

TEST(FigurePages, OnePagePerFigureWithItsLegendAndTitleBlock) {
    TInputData doc;
    MakeSite(doc);
    doc.SetTitle("第２工区造成");
    TPageDocument pages;
    pages.SetGeometry({2100, 2970, 150, 150, 150, 150});
    const TPrintoutId figures[] = {TPrintoutId::BlockVolumeFigure, TPrintoutId::MeshInputFigure};
    TFigureOptions options;
    options.Date = "2026年12月13日";
    // The requested figures are listed block volume first, but the pages come back in
    // printout-list order.
    BuildFigurePages(pages, doc, figures, options);

    ASSERT_EQ(pages.Pages().size(), 2u);
    const std::int32_t w = pages.DrawWidth();
    const std::int32_t h = pages.DrawHeight();
    // In the order of the printout list, not the order asked.
    const TReportPage& first = pages.Pages()[0];
    ASSERT_EQ(first.Images.size(), 3u);
    // The plan above the title block, drawn when the page is printed.
    const std::int32_t plan = h - kTitleBlockHeight - kTitleBlockGap;
    const TReportImage& figure = *first.Images[0].Image;
    EXPECT_EQ(figure.Title, "メッシュ図（入力データ）");
    // The figure takes the full drawing width, from the top of the page down to the plan height.
    // Its own Height excludes its title band, so the band and the drawing together fill the
    // rectangle.
    EXPECT_EQ(first.Images[0].Rect, (TCanvasRect{0, 0, w, plan}));
    EXPECT_EQ(figure.Width, w);
    EXPECT_EQ(figure.Height, plan - figure.TitleBand());
    // The image records nothing until it is painted, so the page keeps only the Paint callback.
    EXPECT_TRUE(figure.Drawing.Records.empty());
    ASSERT_TRUE(figure.Paint);
    TRecordingCanvas drawn;
    figure.Paint(drawn);
    // Replaying Paint must give as many records as building the same figure directly at the same
    // width and plan height.
    EXPECT_EQ(drawn.Records.size(),
              MakeFigure(doc, TPrintoutId::MeshInputFigure, -1, options, w, plan)->Drawing.Records.size());

    // The legend is 500 wide and 400 high, at the bottom left of the drawing area.
    EXPECT_EQ(first.Images[1].Rect, (TCanvasRect{0, h - 400, 500, h}));
    EXPECT_TRUE(first.Images[1].Image->Boxed);

    // The title block at the bottom right: project, plan, scale and date.
    EXPECT_EQ(first.Images[2].Rect, (TCanvasRect{w - kTitleBlockWidth, h - kTitleBlockHeight, w, h}));
    EXPECT_TRUE(first.Images[2].Image->Boxed);
    // The scale is derived from the fit of the figure's own width and height, so the printed 1:N
    // matches the drawing above it.
    const double n = FigureScaleDenominator(doc, FitFigure(doc, figure.Width, figure.Height));
    EXPECT_THAT(Texts(*first.Images[2].Image),
                ElementsAre("工事名", "第２工区造成", "図面名", "メッシュ図（入力データ）", "縮尺",
                            "1:" + FormatNumber("%.0n", n), "日付", "2026年12月13日"));
    // The block volume figure follows on the second page.
    EXPECT_EQ(pages.Pages()[1].Images[0].Image->Title, "ブロック土量集計");
}

// 1:N means N metres of site to a metre of paper, whatever the paper and the image's scale.
TEST(FigurePages, ScaleOfTheSheet) {
    TInputData doc;
    MakeSite(doc);
    // Two raster scales must give the same result, showing that the denominator does not depend on
    // the image's own scale.
    for (const double rasterScale : {1.0, 2.5}) {
        doc.SetRasterScale(rasterScale);
        const TFigureFit fit = FitFigure(doc, 2000, 1000);
        const double n = FigureScaleDenominator(doc, fit);
        // Two mesh points 10 m apart, as far apart on paper (tenths of a millimetre).
        const TDoublePoint a = doc.MeshToRasterPos(0, 0);
        const TDoublePoint b = doc.MeshToRasterPos(10, 0);
        const double paper = std::hypot(b.X - a.X, b.Y - a.Y) * fit.Scale;
        // N is site length over paper length: 10 m is 10 × 10000 tenths of a millimetre. For
        // example, if the two points land 50 tenths apart on paper, N = 100000 / 50 = 2000.
        EXPECT_NEAR(10 * 10000 / paper, n, 1e-6 * n) << rasterScale;
    }
}

TEST(FigurePages, DistanceClassFiguresOnlyForClassesWithHauls) {
    TInputData doc;
    MakeSite(doc);
    for (int p = 4; p <= 6; ++p)
        doc.SetPhase(p, true);
    TPageDocument pages;
    const TPrintoutId figures[] = {TPrintoutId::ClassHaulFigure};

    // There is no haul yet, so no distance class qualifies and no page is made.
    BuildFigurePages(pages, doc, figures, {});
    EXPECT_THAT(pages.Pages(), IsEmpty());

    TCarrySoilData h = NewCarrySoilData(1, 1, {5, 5}, {15, 5});
    // A length of 100 m falls in the 60＜L≦250 class named in the subtitle below.
    h.Lng = 100;
    h.Vol = {10, 10};
    THaulTestAccess::Hauls(doc).push_back(h);
    BuildFigurePages(pages, doc, figures, {});
    ASSERT_EQ(pages.Pages().size(), 1u);
    const TReportImage& figure = *pages.Pages()[0].Images[0].Image;
    EXPECT_EQ(figure.Title, "距離別搬土図");
    EXPECT_EQ(figure.Subtitle, "スクレープドーザ (60＜L≦250)");
}

TEST(FigurePages, FitCentresTheWidenedMeshArea) {
    TInputData doc;
    MakeSite(doc); // mesh area widened to the block grid, then by one mesh each side
    const TIntRect a = doc.GetMeshArea();
    // The widened area counts Right − Left meshes plus one extra mesh on each side, hence + 2, at
    // 10 m a mesh.
    const double xs = (a.Right - a.Left + 2) * 10.0;
    const double ys = (a.Bottom - a.Top + 2) * 10.0;
    const TFigureFit fit = FitFigure(doc, 2000, 1000);
    // The smaller of the two ratios is taken, so both width and height fit on the 2000 × 1000
    // sheet.
    EXPECT_DOUBLE_EQ(fit.Scale, std::min(2000 / xs, 1000 / ys));
    // The same margin left and right, top and bottom.
    const double left = ((a.Left - 1) * 10.0 - fit.Base.X) * fit.Scale;
    const double top = ((a.Top - 1) * 10.0 - fit.Base.Y) * fit.Scale;
    EXPECT_NEAR(left, (2000 - xs * fit.Scale) / 2, 1e-9);
    EXPECT_NEAR(top, (1000 - ys * fit.Scale) / 2, 1e-9);

    // A background image takes part in the fit.
    doc.SetRaster(test::BmpHeaderImage(1000, 500));
    // With an image, the bounds are the union of the image, which spans (0,0) to (1000,500), and
    // the widened mesh area.
    const double minX = std::min(0.0, (a.Left - 1) * 10.0);
    const double minY = std::min(0.0, (a.Top - 1) * 10.0);
    const double dx = std::max(1000.0, (a.Right + 1) * 10.0) - minX;
    const double dy = std::max(500.0, (a.Bottom + 1) * 10.0) - minY;
    const TFigureFit withImage = FitFigure(doc, 2000, 1000);
    EXPECT_DOUBLE_EQ(withImage.Scale, std::min(2000 / dx, 1000 / dy));
    // Base.Y is moved back by half the spare height in site units, 1000 / Scale − dy, which
    // centres the content vertically.
    EXPECT_NEAR(withImage.Base.Y, minY - (1000 / withImage.Scale - dy) / 2, 1e-9);
}

TEST(FigurePages, BackgroundOnlyWhenAskedAndPresent) {
    TInputData doc;
    MakeSite(doc);
    TFigureOptions options;
    options.Background = true;
    options.Strength = 40;
    // The option is on but no raster is set, so there is no background.
    EXPECT_FALSE(MakeFigure(doc, TPrintoutId::MeshInputFigure, -1, options, 2000, 1500)->Background);

    doc.SetRaster(test::BmpHeaderImage(100, 50));
    const auto figure = MakeFigure(doc, TPrintoutId::MeshInputFigure, -1, options, 2000, 1500);
    ASSERT_TRUE(figure->Background);
    EXPECT_EQ(figure->Background->Strength, 40);
    // The source rectangle is the whole 100 × 50 image.
    EXPECT_EQ(figure->Background->Src, (TCanvasRect{0, 0, 100, 50}));
    const TFigureFit fit = FitFigure(doc, figure->Width, figure->Height);
    // The image's corners go through the fit, as (x − Base.X) × Scale, rounded to the nearest
    // unit.
    EXPECT_EQ(figure->Background->Dest.Left, std::lround(-fit.Base.X * fit.Scale));
    EXPECT_EQ(figure->Background->Dest.Right, std::lround((100 - fit.Base.X) * fit.Scale));

    options.Background = false;
    EXPECT_FALSE(MakeFigure(doc, TPrintoutId::MeshInputFigure, -1, options, 2000, 1500)->Background);
}

TEST(FigurePages, LegendsByFigure) {
    TInputData doc;
    MakeSite(doc);
    TFigureOptions options;
    options.NPArea = true;

    // The drawable items of display list 0, by name.
    std::vector<std::string> items{"・凡例"};
    // The loop stops when GetMeshViewList returns null. Only items that are enabled and not
    // deleted appear in the legend.
    for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(0, i); ++i)
        if (item->Enabled && !item->Del)
            items.push_back(RecordTextToUtf8(item->Name));
    // This guards against a trivial pass in which the legend would hold only its heading.
    ASSERT_GT(items.size(), 1u);
    EXPECT_EQ(Texts(*MakeLegend(doc, TPrintoutId::MeshInputFigure, options)), items);

    // No impassable area in the project: no sample of one.
    EXPECT_THAT(Texts(*MakeLegend(doc, TPrintoutId::BlockCentroidFigure, options)),
                ElementsAre("・凡例", "切土重心", "盛土重心"));
    doc.SetBlockAutoEdit(true);
    doc.CreateNotPassageArea(0, 0);
    EXPECT_THAT(Texts(*MakeLegend(doc, TPrintoutId::BlockCentroidFigure, options)),
                ElementsAre("・凡例", "切土重心", "盛土重心", "通行不可能領域"));
    EXPECT_THAT(Texts(*MakeLegend(doc, TPrintoutId::AllHaulFigure, options)),
                ElementsAre("・凡例", "切土重心", "盛土重心", "調整位置", "通行不可能領域"));
    // With NPArea off, the impassable sample is left out even though the area exists.
    options.NPArea = false;
    EXPECT_THAT(Texts(*MakeLegend(doc, TPrintoutId::AllHaulFigure, options)),
                ElementsAre("・凡例", "切土重心", "盛土重心", "調整位置"));

    const auto legend = MakeLegend(doc, TPrintoutId::AllHaulFigure, options);
    const auto title = legend->Drawing.Of(TCanvasOp::Text)[0];
    // The legend heading is drawn at (10,10) in a 30-high bold font.
    EXPECT_EQ(title->Points[0], (TCanvasPoint{10, 10}));
    EXPECT_EQ(title->Font.Height, 30);
    EXPECT_TRUE(title->Font.Bold);
}

// 切盛図 on the mesh figures tab, offered once there are mesh points: every mesh filled in
// the colour of its class (paper keeps them all), the grid and its numbers over the fills,
// no value of a point, and the breaks of the scale in the legend.
TEST(FigurePages, CutFillMapWithItsBreaks) {
    // The printout is looked up by its key, and the test checks which tab, caption and phase it is
    // offered under.
    const TPrintout* p = FindPrintout("depth-map");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Id, TPrintoutId::DepthMapFigure);
    EXPECT_EQ(p->Tab, TPrintoutTab::MeshFigures);
    EXPECT_EQ(p->Caption, "切盛図");
    EXPECT_EQ(p->Phase, 1);

    TInputData doc;
    MakeSite(doc); // columns 0..4 at -2, -1, 0, +1, +2 m
    const auto figure = MakeFigure(doc, TPrintoutId::DepthMapFigure, -1, {}, 2000, 1500);
    EXPECT_EQ(figure->Title, "切盛図");
    // A depth map built from the same document gives the scale whose class colours the fills must
    // match.
    const TDepthMap map(doc);
    std::vector<TColor> fills;
    // The record count stands for "no grid line seen yet", until the first Line record replaces
    // it.
    std::size_t firstLine = figure->Drawing.Records.size();
    for (std::size_t i = 0; i < figure->Drawing.Records.size(); ++i) {
        const TCanvasRecord& r = figure->Drawing.Records[i];
        // The scale bar and the north arrow come last, over the plan.
        if (r.Op == TCanvasOp::Polygon && i > firstLine)
            break;
        if (r.Op == TCanvasOp::Polygon) {
            EXPECT_LT(i, firstLine) << "fills under the grid";
            // Each mesh fill is edged in its own colour.
            EXPECT_EQ(r.Pen.Color, r.Brush.Color) << "edged in its own colour";
            fills.push_back(r.Brush.Color);
        } else if (r.Op == TCanvasOp::Line && firstLine == figure->Drawing.Records.size()) {
            // This records where the grid begins. Any polygon after this point belongs to the
            // overlays, and the loop stops there.
            firstLine = i;
        }
    }
    // One fill per row of a class: five classes a row, three rows.
    ASSERT_EQ(fills.size(), 15u);
    const TDepthScale& scale = map.Scale();
    // Columns 0 to 4 differ by −2 to +2 m. The level middle column takes kLevelDepthColor rather
    // than a class colour.
    EXPECT_THAT(std::vector<TColor>(fills.begin(), fills.begin() + 5),
                ElementsAre(scale.ColorOf(scale.ClassOf(-2)), scale.ColorOf(scale.ClassOf(-1)),
                            kLevelDepthColor, scale.ColorOf(scale.ClassOf(1)),
                            scale.ColorOf(scale.ClassOf(2))));
    // A printed point value would contain a decimal point, so no text may contain '.'.
    for (const std::string& text : Texts(*figure))
        EXPECT_EQ(text.find('.'), std::string::npos) << "no value of a point: " << text;

    // The expected legend is the heading, the caption with its unit, each scale label, and then 盛土
    // and 切土 last.
    std::vector<std::string> legend = {"・凡例", "切盛図 (m)"};
    for (const std::string& label : DepthLegend(scale).Labels)
        legend.push_back(label);
    legend.push_back("盛土");
    legend.push_back("切土");
    EXPECT_EQ(Texts(*MakeLegend(doc, TPrintoutId::DepthMapFigure, {})), legend);
}

TEST(FigurePages, PrintingLeavesThePickMarksOfTheScreenOut) {
    TInputData doc;
    MakeSite(doc);
    doc.CreateNotPassageArea(5, 5);
    doc.AddNewNotPassagePoint(0, 1, 15, 5);
    doc.AddNewNotPassagePoint(0, 2, 15, 15);
    doc.NpPickPosEnabled = true;
    TFigureOptions options;
    options.NPArea = true;
    const auto figure = MakeFigure(doc, TPrintoutId::BlockCentroidFigure, -1, options, 2000, 1500);
    // Building the figure leaves the document's pick-mark flag as it was.
    EXPECT_TRUE(doc.NpPickPosEnabled);
    for (const TCanvasRecord* e : figure->Drawing.Of(TCanvasOp::Ellipse))
        EXPECT_NE(e->Brush.Color, clYellow);
    // The impassable area itself is still drawn as a polygon.
    EXPECT_FALSE(figure->Drawing.Of(TCanvasOp::Polygon).empty());
}

} // namespace
} // namespace kavelto
