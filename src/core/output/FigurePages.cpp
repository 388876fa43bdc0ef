// The printed plan figures. A figure is the plan drawing of the plan view,
// recorded in tenths of a millimetre of paper instead of screen pixels: the
// fit makes one image pixel `Scale` tenths of a millimetre, so symbol and
// text sizes (percentages of the mesh span) come out on paper as they do on
// the screen at that zoom.

#include "core/output/FigurePages.h"

#include "core/common/Canvas.h"
#include "core/common/NumberFormat.h"
#include "core/common/Rounding.h"
#include "core/common/Text.h"
#include "core/display/DepthMap.h"
#include "core/display/PlanKind.h"
#include "core/display/PlanOverlays.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

namespace kavelto {

namespace {

constexpr std::int32_t kLegendWidth = 500;
constexpr std::int32_t kLegendHeight = 400;
constexpr std::int32_t kLegendTextHeight = 25;
constexpr const char* kPlanFont = "ＭＳ ゴシック";

bool HasImage(const TInputData& doc) {
    return doc.Raster().IsReadable() && doc.Raster().Width() >= 2 && doc.Raster().Height() >= 2;
}

std::string FigureTitle(TPrintoutId id) {
    switch (id) {
    case TPrintoutId::MeshInputFigure:
        return "メッシュ図（入力データ）";
    case TPrintoutId::MeshVolumeFigure:
        return "メッシュ図（土量）";
    case TPrintoutId::BlockVolumeFigure:
        return "ブロック土量集計";
    case TPrintoutId::BlockCentroidFigure:
        return "ブロック重心図";
    case TPrintoutId::InBlockHaulFigure:
        return "ブロック内搬土図";
    case TPrintoutId::OutBlockHaulFigure:
        return "ブロック外搬土図";
    case TPrintoutId::AllHaulFigure:
        return "搬土図";
    case TPrintoutId::ClassHaulFigure:
        return "距離別搬土図";
    case TPrintoutId::DepthMapFigure:
        return "切盛図";
    default:
        return "";
    }
}

// "ブルドーザ (0＜L≦60)": the class name and the distances it covers.
std::string ClassSubtitle(const TInputData& doc, std::int32_t i) {
    const TLengthGroup* g = doc.GetLengthGroup(i);
    if (g == nullptr)
        return "";
    const TLengthGroup* prev = i > 0 ? doc.GetLengthGroup(i - 1) : nullptr;
    const std::string lower = prev == nullptr ? std::string("0") : FormatNumber("%.0n", prev->Length);
    return RecordTextToUtf8(g->Name) + " (" + lower + "＜L" + FormatNumber("≦%.0n", g->Length) + ")";
}

// The plan view's pick marks belong to the screen, not to paper.
class TPickFlagsOff {
public:
    explicit TPickFlagsOff(TInputData& doc)
        : D(doc), FArea(doc.NpPickPosEnabled), FRoute(doc.RootPickPosEnabled) {
        D.NpPickPosEnabled = false;
        D.RootPickPosEnabled = false;
    }
    ~TPickFlagsOff() {
        D.NpPickPosEnabled = FArea;
        D.RootPickPosEnabled = FRoute;
    }
    TPickFlagsOff(const TPickFlagsOff&) = delete;
    TPickFlagsOff& operator=(const TPickFlagsOff&) = delete;

private:
    TInputData& D;
    bool FArea;
    bool FRoute;
};

void DrawPlan(TInputData& doc, TCanvas& c, TPrintoutId id, std::int32_t lengthClass, bool npArea,
              const TFigureFit& fit) {
    const double k = fit.Scale;
    const TDoublePoint b = fit.Base;
    // The figures print the plan kinds of the same names; the mesh and block
    // volume figures leave the impassable areas out.
    std::int32_t lengthFlg = -1;
    TPlanKind kind;
    switch (id) {
    case TPrintoutId::MeshInputFigure:
        kind = TPlanKind::MeshInput;
        npArea = false;
        break;
    case TPrintoutId::MeshVolumeFigure:
        kind = TPlanKind::MeshVolume;
        npArea = false;
        break;
    case TPrintoutId::BlockVolumeFigure:
        kind = TPlanKind::BlockVolume;
        npArea = false;
        break;
    case TPrintoutId::BlockCentroidFigure:
        kind = TPlanKind::BlockCentroid;
        break;
    case TPrintoutId::InBlockHaulFigure:
        kind = TPlanKind::InBlockHaul;
        break;
    case TPrintoutId::OutBlockHaulFigure:
        kind = TPlanKind::OutBlockHaul;
        break;
    case TPrintoutId::AllHaulFigure:
        kind = TPlanKind::AllHaul;
        break;
    case TPrintoutId::ClassHaulFigure:
        kind = TPlanKind::ClassHaul;
        lengthFlg = lengthClass >= 0 && lengthClass < 31 ? std::int32_t(1) << lengthClass : 0;
        break;
    case TPrintoutId::DepthMapFigure: {
        // Every mesh on paper, edged in its own colour so that no hairline shows between
        // neighbours; the grid and its numbers over it.
        TDepthMapLook look;
        look.Outline = true;
        DrawDepthMap(c, doc, TDepthMap(doc), k, b, look);
        kind = TPlanKind::DepthMap;
        npArea = false;
        break;
    }
    default:
        return;
    }
    DrawPlanKind(doc, c, kind, k, b, npArea, lengthFlg);
}

using TBmpBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The part of the background image inside the drawing area, and where it lands.
std::optional<TReportBackground> BackgroundOf(const TInputData& doc, const TFigureFit& fit, std::int32_t w,
                                              std::int32_t h, std::int32_t strength, const TBmpBytes& bmp) {
    const double k = fit.Scale;
    const double x0 = std::max(0.0, fit.Base.X);
    const double y0 = std::max(0.0, fit.Base.Y);
    const double x1 = std::min(double(doc.Raster().Width()), fit.Base.X + w / k);
    const double y1 = std::min(double(doc.Raster().Height()), fit.Base.Y + h / k);
    if (!(x1 > x0 && y1 > y0))
        return std::nullopt;
    TReportBackground bg;
    bg.Src = {std::int32_t(std::floor(x0)), std::int32_t(std::floor(y0)), std::int32_t(std::ceil(x1)),
              std::int32_t(std::ceil(y1))};
    bg.Dest = {RndInt32((bg.Src.Left - fit.Base.X) * k), RndInt32((bg.Src.Top - fit.Base.Y) * k),
               RndInt32((bg.Src.Right - fit.Base.X) * k), RndInt32((bg.Src.Bottom - fit.Base.Y) * k)};
    bg.Bmp = bmp;
    bg.Strength = std::clamp(strength, 0, 100);
    return bg;
}

void LegendText(TCanvas& c, std::int32_t x, std::int32_t y, const std::string& text, std::int32_t height,
                bool bold = false) {
    c.Font().Name = kPlanFont;
    c.Font().Height = height;
    c.Font().Bold = bold;
    c.Font().Color = clBlack;
    c.Font().Orientation = 0;
    c.Brush().Style = TBrushStyle::Clear;
    c.TextOut(x, y, text);
}

// The mark of a centroid legend line: pen and fill in one colour.
void LegendMark(const TInputData& doc, TCanvas& c, std::int32_t k, std::int32_t markNo, TColor color) {
    c.Pen().Color = color;
    c.Pen().Width = 1;
    c.Pen().Style = TPenStyle::Solid;
    c.Brush().Color = color;
    c.Brush().Style = TBrushStyle::Solid;
    doc.PlotDraw(c, {50, 65 + 45 * k}, markNo, 15);
}

} // namespace

TFigureFit FitFigure(TInputData& doc, std::int32_t w, std::int32_t h) {
    doc.UpdateAxisAngles();
    const TIntRect a = doc.GetMeshArea();
    const double s = doc.MeshSpan();
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    bool first = true;
    const auto include = [&](double x, double y) {
        if (first || x < minX)
            minX = x;
        if (first || y < minY)
            minY = y;
        if (first || x > maxX)
            maxX = x;
        if (first || y > maxY)
            maxY = y;
        first = false;
    };
    const double xs[2] = {(a.Left - 1.0) * s, (a.Right + 1.0) * s};
    const double ys[2] = {(a.Top - 1.0) * s, (a.Bottom + 1.0) * s};
    for (double x : xs)
        for (double y : ys) {
            const TDoublePoint r = doc.MeshToRasterPos(x, y);
            include(rnd(r.X), rnd(r.Y));
        }
    if (HasImage(doc)) {
        include(0, 0);
        include(doc.Raster().Width(), doc.Raster().Height());
    }
    // A mesh span of zero leaves nothing to fit: draw at one unit per pixel.
    const double dx = maxX - minX > 0 ? maxX - minX : 1;
    const double dy = maxY - minY > 0 ? maxY - minY : 1;
    TFigureFit fit;
    fit.Scale = std::min(std::max(w, 1) / dx, std::max(h, 1) / dy);
    fit.Base = {minX - (w / fit.Scale - dx) / 2, minY - (h / fit.Scale - dy) / 2};
    return fit;
}

namespace {

// A figure's title, size and background, its plan not yet drawn.
std::shared_ptr<TReportImage> FigureFrame(TInputData& doc, TPrintoutId id, std::int32_t lengthClass,
                                          const TFigureOptions& options, std::int32_t w, std::int32_t h,
                                          const TBmpBytes& bmp, TFigureFit& fit) {
    auto image = std::make_shared<TReportImage>();
    image->Title = FigureTitle(id);
    if (id == TPrintoutId::ClassHaulFigure)
        image->Subtitle = ClassSubtitle(doc, lengthClass);
    image->Width = std::max(w, 1);
    image->Height = std::max(h - image->TitleBand(), 1);

    fit = FitFigure(doc, image->Width, image->Height);
    if (options.Background && HasImage(doc))
        image->Background = BackgroundOf(doc, fit, image->Width, image->Height, options.Strength, bmp);
    return image;
}

TBmpBytes BackgroundBytes(const TInputData& doc, const TFigureOptions& options) {
    if (!options.Background || !HasImage(doc))
        return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(doc.Raster().Bytes());
}

// A label of the title block in at most `width`, its font shrunk for a long text (a
// half-width character is half as wide as the font is high).
void TitleBlockText(TCanvas& c, std::int32_t x, std::int32_t y, const std::string& text, std::int32_t width) {
    double ems = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        ems += byte < 0x80 ? 0.5 : 1.0;
    }
    constexpr std::int32_t kFont = 30;
    const auto height = ems * kFont > width ? std::max(std::int32_t(width / ems), 12) : kFont;
    LegendText(c, x, y + (kFont - height) / 2, text, height);
}

// The plan of a figure w × h with its scale bar and north arrow, the same whether it is
// recorded at once or painted when its page is printed.
void DrawFigurePlan(TInputData& doc, TCanvas& c, TPrintoutId id, std::int32_t lengthClass, bool npArea,
                    const TFigureFit& fit, std::int32_t w, std::int32_t h) {
    const TPickFlagsOff pickOff(doc);
    DrawPlan(doc, c, id, lengthClass, npArea, fit);
    // Every sheet says its scale and where north is (tenths of a millimetre).
    DrawPlanOverlays(c, doc, std::abs(doc.RasterScale() * fit.Scale), {0, 0, w, h}, {30, 40, 600, 60});
}

} // namespace

std::shared_ptr<TReportImage> MakeFigure(TInputData& doc, TPrintoutId id, std::int32_t lengthClass,
                                         const TFigureOptions& options, std::int32_t w, std::int32_t h) {
    TFigureFit fit;
    auto image = FigureFrame(doc, id, lengthClass, options, w, h, BackgroundBytes(doc, options), fit);
    DrawFigurePlan(doc, image->Drawing, id, lengthClass, options.NPArea, fit, image->Width, image->Height);
    return image;
}

double FigureScaleDenominator(const TInputData& doc, const TFigureFit& fit) {
    // One metre is RasterScale image pixels, one pixel Scale tenths of a millimetre.
    const double tenthsPerMetre = doc.RasterScale() * fit.Scale;
    return tenthsPerMetre > 0 && std::isfinite(tenthsPerMetre) ? 10000.0 / tenthsPerMetre : 0;
}

std::string TitleBlockDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "年" + std::to_string(local.tm_mon + 1) + "月" +
           std::to_string(local.tm_mday) + "日";
}

std::shared_ptr<TReportImage> MakeTitleBlock(const TInputData& doc, TPrintoutId id, std::int32_t lengthClass,
                                             double scaleDenominator, const std::string& date) {
    auto block = std::make_shared<TReportImage>();
    block->Width = kTitleBlockWidth;
    block->Height = kTitleBlockHeight;
    block->Boxed = true;
    TCanvas& c = block->Drawing;
    std::string plan = FigureTitle(id);
    if (id == TPrintoutId::ClassHaulFigure)
        plan += "　" + ClassSubtitle(doc, lengthClass);
    const std::string scale =
        scaleDenominator > 0 ? "1:" + FormatNumber("%.0n", scaleDenominator) : std::string("─");
    const std::string rows[4][2] = {
        {"工事名", doc.Title()}, {"図面名", plan}, {"縮尺", scale}, {"日付", date}};
    constexpr std::int32_t kLabelWidth = 180;
    constexpr std::int32_t kRow = kTitleBlockHeight / 4;
    c.Pen().Color = clBlack;
    c.Pen().Width = 1;
    c.Pen().Style = TPenStyle::Solid;
    c.MoveTo(kLabelWidth, 0);
    c.LineTo(kLabelWidth, kTitleBlockHeight);
    for (std::int32_t r = 0; r < 4; ++r) {
        if (r > 0) {
            c.MoveTo(0, r * kRow);
            c.LineTo(kTitleBlockWidth, r * kRow);
        }
        TitleBlockText(c, 20, r * kRow + 15, rows[r][0], kLabelWidth - 40);
        TitleBlockText(c, kLabelWidth + 20, r * kRow + 15, rows[r][1], kTitleBlockWidth - kLabelWidth - 40);
    }
    return block;
}

std::shared_ptr<TReportImage> MakeLegend(const TInputData& doc, TPrintoutId id,
                                         const TFigureOptions& options) {
    auto legend = std::make_shared<TReportImage>();
    legend->Width = kLegendWidth;
    legend->Height = kLegendHeight;
    legend->Boxed = true;
    TCanvas& c = legend->Drawing;
    LegendText(c, 10, 10, "・凡例", 30, true);

    int list = -1;
    switch (id) {
    case TPrintoutId::MeshInputFigure:
        list = 0;
        break;
    case TPrintoutId::MeshVolumeFigure:
        list = 1;
        break;
    case TPrintoutId::BlockVolumeFigure:
        list = 2;
        break;
    case TPrintoutId::DepthMapFigure: {
        // The classes of the map with their breaks in metres, filling the box below the heading.
        const TDepthScale scale = TDepthMap(doc).Scale();
        TDepthLegendLook look;
        look.Frame = false;
        look.Padding = 10;
        look.SwatchWidth = 60;
        // A row as high as the text, both as large as the box below the heading allows: the
        // breaks stand a line apart.
        const double rows = 2 * scale.Classes() + 1;
        const double room = kLegendHeight - 40 - 3 * look.Padding;
        look.TextHeight = std::clamp(std::int32_t(room / (rows + 1.5)), 10, kLegendTextHeight);
        look.RowHeight = look.TextHeight;
        DrawDepthLegend(c, scale, {20, 40}, look);
        return legend;
    }
    default:
        break;
    }
    if (list >= 0) {
        // The values written at each point or block, one name per line as they stack there.
        int line = 0;
        for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(list, i); ++i) {
            if (!item->Enabled || item->Del)
                continue;
            LegendText(c, 60, 50 + 30 * line, RecordTextToUtf8(item->Name), kLegendTextHeight);
            ++line;
        }
    } else {
        LegendMark(doc, c, 0, doc.BlockCutMarkNo(), doc.BlockCutMarkColor());
        LegendText(c, 80, 50, "切土重心", kLegendTextHeight);
        LegendMark(doc, c, 1, doc.BlockBankMarkNo(), doc.BlockBankMarkColor());
        LegendText(c, 80, 95, "盛土重心", kLegendTextHeight);
        const bool haulFigure = id != TPrintoutId::BlockCentroidFigure;
        if (haulFigure && doc.BlockAutoEdit()) {
            c.Pen().Color = clRed;
            c.Pen().Width = 1;
            c.Pen().Style = TPenStyle::Solid;
            c.Brush().Color = clAqua;
            c.Brush().Style = TBrushStyle::Solid;
            doc.PlotDraw(c, {50, 65 + 45 * 2}, 3, 15);
            doc.PlotDraw(c, {50, 65 + 45 * 2}, 4, 15);
            LegendText(c, 80, 140, "調整位置", kLegendTextHeight);
        }
    }

    if (options.NPArea && doc.NotPassageAreaCount() > 0) {
        const TCanvasPoint sample[4] = {{30, 185}, {70, 185}, {70, 215}, {30, 215}};
        c.Pen().Color = clBlack;
        c.Pen().Width = 1;
        c.Pen().Style = TPenStyle::Solid;
        c.Brush().Color = clWhite;
        c.Brush().Style = TBrushStyle::Solid;
        c.Polygon(sample);
        doc.SetNotPassageAreaDrawStyle(c);
        c.Polygon(sample);
        LegendText(c, 80, 185, "通行不可能領域", kLegendTextHeight);
    }
    return legend;
}

void BuildFigurePages(TPageDocument& pages, TInputData& doc, std::span<const TPrintoutId> figures,
                      const TFigureOptions& options) {
    pages.AllPageClear();
    const std::int32_t w = pages.DrawWidth();
    const std::int32_t h = pages.DrawHeight();
    // The plan stands above the title block; the legend keeps the bottom left corner.
    const std::int32_t planHeight = std::max(h - kTitleBlockHeight - kTitleBlockGap, 1);
    const std::string date = options.Date.empty() ? TitleBlockDate() : options.Date;
    const TBmpBytes bmp = BackgroundBytes(doc, options);
    TInputData* d = &doc;
    const auto page = [&](TPrintoutId id, std::int32_t lengthClass) {
        pages.NewPage();
        TFigureFit fit;
        auto figure = FigureFrame(doc, id, lengthClass, options, w, planHeight, bmp, fit);
        const bool npArea = options.NPArea;
        const std::int32_t fw = figure->Width;
        const std::int32_t fh = figure->Height;
        figure->Paint = [d, id, lengthClass, npArea, fit, fw, fh](TCanvas& c) {
            DrawFigurePlan(*d, c, id, lengthClass, npArea, fit, fw, fh);
        };
        pages.Draw(std::move(figure), {0, 0, w, planHeight});
        pages.Draw(MakeLegend(doc, id, options), {0, h - kLegendHeight, kLegendWidth, h});
        pages.Draw(MakeTitleBlock(doc, id, lengthClass, FigureScaleDenominator(doc, fit), date),
                   {w - kTitleBlockWidth, h - kTitleBlockHeight, w, h});
    };
    for (const TPrintout& p : Printouts()) {
        if (std::find(figures.begin(), figures.end(), p.Id) == figures.end() || !IsFigure(p))
            continue;
        if (p.Id == TPrintoutId::ClassHaulFigure) {
            for (std::int32_t i = 0; i < doc.LengthGroupCount(); ++i)
                if (doc.LengthDataCount(i) > 0)
                    page(p.Id, i);
        } else {
            page(p.Id, -1);
        }
    }
    pages.ViewEnd();
}

} // namespace kavelto
