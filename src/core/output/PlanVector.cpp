// The plans for CAD: the pages of the plan view drawn into a vector drawing in
// paper millimetres, sorted into fixed layers. Positions are worked out in mesh
// metres with the plan view's own layout (PlanLayout.h) and then put on paper;
// a DXF text stands on its baseline where the screen hangs a text from its top,
// so value lines are placed one line further along (j + 1) than on the screen.
//
// The paper origin is the corner of the mesh area that lies bottom-left on the
// plan: every part of the plan has non-negative paper coordinates.

#include "core/output/PlanVector.h"
#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Rounding.h"
#include "core/common/Text.h"
#include "core/display/Arrowhead.h"
#include "core/display/DepthMap.h"
#include "core/display/LabelLayout.h"
#include "core/display/PlanItems.h"
#include "core/display/PlanLayout.h"
#include "core/document/DataUnit.h"
#include "core/document/ReplaceFile.h"
#include "core/output/CadDrawing.h"
#include "core/output/DxfWriter.h"
#include "core/output/PlanGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace kavelto {

namespace {

// The adjustment point counts as placed only well below the "unset" value.
constexpr double kPlacedLimit = 1e98;

// Rings of a filled mark are 0.3 mm apart; a mark of absurd size (a damaged
// project) stops filling here instead of writing millions of circles.
constexpr double kRingStep = 0.3;
constexpr int kMaxRings = 10000;

// Per orientation code. A DXF text is anchored at its lower-left corner with y
// up, so these differ from the screen's offsets.
constexpr TAxisNumberPlace kAxisNumberPlaces[8] = {
    {{0, -0.5}, {-0.35, 0}, {0.1, 0}, {-0.125, 0}, {-0.1, -1}, {0.1, 0}},
    {{-0.125, 0}, {-0.1, -1}, {0.1, 0}, {0, -0.5}, {-0.35, 0}, {0.1, 0}},
    {{0, 0.5}, {-0.35, 0}, {0.1, 0}, {-0.125, 0}, {-0.1, 0}, {0.1, 1}},
    {{-0.125, 0}, {-0.1, 0}, {0.1, 1}, {0, 0.5}, {-0.35, 0}, {0.1, 0}},
    {{0, 0.5}, {-0.1, 0}, {0.35, 0}, {0.125, 0}, {-0.1, 0}, {0.1, 1}},
    {{0.125, 0}, {-0.1, 0}, {0.1, 1}, {0, 0.5}, {-0.1, 0}, {0.35, 0}},
    {{0, -0.5}, {-0.1, 0}, {0.35, 0}, {0.125, 0}, {-0.1, -1}, {0.1, 0}},
    {{0.125, 0}, {-0.1, -1}, {0.1, 0}, {0, -0.5}, {-0.1, 0}, {0.35, 0}},
};

// Placement keys whose legend goes one mesh further along X (dx) or Y (dy):
// the value lines of those keys lie on that side of their point.
bool LegendShiftX(std::int32_t q) {
    for (std::int32_t k : {1, 2, 3, 4, 10, 11, 13, 16, 22, 24, 25, 27, 30, 35, 36, 37})
        if (q == k)
            return true;
    return false;
}

bool LegendShiftY(std::int32_t q) {
    for (std::int32_t k : {0, 2, 3, 5, 10, 11, 12, 17, 23, 24, 25, 26, 31, 34, 36, 37})
        if (q == k)
            return true;
    return false;
}

std::int32_t DecimalDigits(std::int32_t n) {
    std::int32_t digits = 1;
    for (std::int64_t v = n; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// Width of a half-width column of a DXF text against its height, as CAD
// fonts set it (somewhat wider than the screen's gothic): the boxes that keep
// the haul labels apart count with it.
constexpr double kDxfColumnWidth = 0.6;

// The sizes of the cut/fill map's legend on paper (millimetres).
constexpr double kDepthLegendGap = 10;
constexpr double kDepthLegendText = 3;
constexpr double kDepthLegendRow = 5;
constexpr double kDepthLegendSwatch = 10;

} // namespace

std::string DxfDepthLayerName(const TDepthScale& scale, std::int32_t cls) {
    if (cls == 0)
        return "切盛図 ±0";
    const char* pattern = scale.Step() < 1 ? "%.1f" : "%.0f";
    const double i = std::abs(cls);
    return std::string(cls > 0 ? "盛土 " : "切土 ") + FormatNumber(pattern, (i - 1) * scale.Step()) + "～" +
           FormatNumber(pattern, i * scale.Step());
}

std::int32_t DxfDepthPen(const TDepthScale& scale, std::int32_t cls) {
    // Light to deep, by the DXF colour numbering (hue, then brightness and saturation).
    static constexpr std::array<std::int32_t, kMaxDepthClasses> kCutPens = {21, 11, 10, 12, 14, 16, 18};
    static constexpr std::array<std::int32_t, kMaxDepthClasses> kFillPens = {141, 151, 150, 152,
                                                                             154, 156, 158};
    constexpr std::int32_t kLevelPen = 9;
    const std::int32_t shade = scale.ShadeOf(cls);
    if (shade < 0)
        return kLevelPen;
    return cls > 0 ? kFillPens[std::size_t(shade)] : kCutPens[std::size_t(shade)];
}

// One export: the document, the drawing, and what the plan works out once.
class TPlanVectorizer {
public:
    TPlanVectorizer(TInputData& doc, TCadCanvas& item, std::int32_t pattern, double scale,
                    std::int32_t lengthFlg, bool npArea)
        : D(doc), V(item), FPattern(pattern), S(scale), FLengthFlg(lengthFlg), FNpArea(npArea) {}

    void Run();

private:
    bool Is(TPlanKind kind) const { return FPattern == std::int32_t(kind); }
    // Mesh metres on paper.
    TDoublePoint P(double x, double y) const { return D.MeshToPaperPos(x, y, FBase, S); }
    // The block plans (3 to 8) draw the grid dotted around blocks; the mesh plans and the
    // cut/fill map solid.
    bool BlockPlan() const { return FPattern >= 3 && FPattern <= 8; }
    TDoublePoint P(TDoublePoint m) const { return P(m.X, m.Y); }
    // Paper millimetres and metres of p percent of the mesh span.
    double Size(double p) const { return p / 100 * FSpan * S; }
    double Metres(double p) const { return p / 100 * FSpan; }

    void Text(std::int32_t layer, TDoublePoint paper, double height, const std::string& utf8) {
        // A line with nothing in it would be an empty entity in CAD.
        if (!utf8.empty())
            TextPart(layer, paper, height, utf8);
    }

    // The parts, on paper.
    void Circle(std::int32_t layer, TDoublePoint centre, double radius);
    void LinePart(std::int32_t layer, TDoublePoint a, TDoublePoint b, TPenStyle style = TPenStyle::Solid);
    void TextPart(std::int32_t layer, TDoublePoint pos, double height, std::string_view utf8);
    // Mesh metres on paper.
    void Polyline(std::int32_t layer, const std::vector<TDoublePoint>& points);
    void Mark(std::int32_t layer, TDoublePoint pos, std::int32_t markNo, double s);

    void Grid();
    void GridLine(std::int32_t layer, TDoublePoint a, TDoublePoint b, TPenStyle style) {
        LinePart(layer, P(a), P(b), style);
    }
    void AxisNumbers(const TPlanGrid& grid);
    void Areas();
    void MeshValues();
    void MeshCentroids();
    void BlockValues();
    void BlockCentroids();
    void Hauls(double v, double t, double u);
    void DepthLayers();
    void DepthFills();
    void DepthLegend();
    void Solid(std::int32_t layer, const std::array<TDoublePoint, 4>& paper);

    // Names of the drawable items of display list `list`, in list order.
    std::vector<std::string> ItemNames(int list) const;
    // The corner of lowest mesh coordinates of block n (metres).
    TDoublePoint BlockCorner(std::int64_t n) const;
    void BlockNumber(const TDoublePoint& corner, std::int32_t num, std::int32_t k, double u, double v);
    void CentroidLabel(std::int32_t layer, TDoublePoint mark, double s, double t, const std::string& text) {
        Text(layer, {mark.X + s, mark.Y - 0.5 * s - t}, 0.9 * t, text);
    }

    TInputData& D;
    TCadCanvas& V;
    std::int32_t FPattern;
    double S;
    std::int32_t FLengthFlg;
    bool FNpArea;

    TIntRect FArea;
    std::int32_t FCode = 0;
    double FSpan = 0;
    TDoublePoint FBase;
    double FE = 0; // grid extension in meshes
    TBlockFrame FFrame;
    std::int32_t FSizeX = 0;
    std::int32_t FSizeY = 0;
    double FOx = 0;
    double FOy = 0;
    double FBw = 0;
    double FBh = 0;
    std::int32_t FLayer[kDxfPlanLayers.size()] = {};
    std::int32_t FFirstClassLayer = -1; // pattern 8: the layer of class 0, the others after it
    std::int32_t FHaulLayer = -1;       // "運土線", once it exists
    std::optional<TDepthMap> FDepthMap; // pattern 9
    std::int32_t FFirstDepthLayer = -1; // pattern 9: the layer of the deepest cut class
};

namespace {

enum TStdLayer { lyZero, lyMesh, lyBlock, lyNumber, lyMeshText, lyBlockText, lyOther, lyCut, lyFill, lyInfo };

} // namespace

void TPlanVectorizer::Run() {
    if (FPattern < 0 || FPattern >= kDxfPlanTypeCount)
        RaiseRange();
    if (!(S > 0) || !std::isfinite(S))
        throw EDxfScaleError();
    D.UpdateAxisAngles();
    FArea = D.GetMeshArea();
    FCode = D.OrientationCode();
    FSpan = D.MeshSpan();
    const double L = FArea.Left, T = FArea.Top, R = FArea.Right, B = FArea.Bottom;
    // The corner of the mesh area that lies bottom-left on paper goes to the origin.
    TDoublePoint base;
    switch (FCode) {
    case 0:
        base = {L, -T};
        break;
    case 1:
        base = {T, -L};
        break;
    case 2:
        base = {-R, -T};
        break;
    case 3:
        base = {-B, -L};
        break;
    case 4:
        base = {-R, B};
        break;
    case 5:
        base = {-B, R};
        break;
    case 6:
        base = {L, B};
        break;
    default:
        base = {T, R};
        break;
    }
    FBase = {base.X * FSpan, base.Y * FSpan};

    const TBlockFrame frame = TPlanItems::BlockFrame(D);
    FFrame = frame;
    FSizeX = frame.SizeX;
    FSizeY = frame.SizeY;
    FOx = frame.OffsetX;
    FOy = frame.OffsetY;
    FBw = frame.Width;
    FBh = frame.Height;

    V.ClearAll();
    if (Is(TPlanKind::DepthMap))
        DepthLayers();
    for (std::size_t i = 0; i < kDxfPlanLayers.size(); ++i)
        FLayer[i] = V.CreateLayer(kDxfPlanLayers[i].Name, kDxfPlanLayers[i].Pen);

    const double w = std::fabs(R - L) * FSpan * S;
    const double h = std::fabs(B - T) * FSpan * S;
    const bool even = FCode % 2 == 0;
    V.SetPaperWidth(even ? w : h);
    V.SetPaperHeight(even ? h : w);

    FE = BlockPlan() && D.CalcType() == 0 ? 0.5 : 0;
    Grid();
    if (FNpArea)
        Areas();

    switch (FPattern) {
    case 0:
    case 1:
        MeshValues();
        break;
    case 2:
        MeshCentroids();
        break;
    case 3:
        BlockValues();
        break;
    case std::int32_t(TPlanKind::DepthMap):
        DepthFills();
        DepthLegend();
        break;
    default:
        BlockCentroids();
        break;
    }
    V.AreaAllReset();
    // A scale so small that the site no longer fits in a double: refused here, before the
    // engineer picks a file, rather than by the writer.
    if (!std::isfinite(V.ExtMin.x) || !std::isfinite(V.ExtMin.y) || !std::isfinite(V.ExtMax.x) ||
        !std::isfinite(V.ExtMax.y)) {
        V.ClearAll();
        throw EDxfScaleError();
    }
}

void TPlanVectorizer::Grid() {
    const TBlockGrid blocks{FSizeX, FSizeY, std::int64_t(FOx), std::int64_t(FOy),
                            (D.CalcType() == 1 || D.CalcType() == 2) ? 0 : 1};
    TPlanGrid grid;
    if (WholeGridFits(FArea, D.GetInputMeshCount())) {
        grid = WholeGrid(FArea, blocks);
    } else {
        std::vector<TIntPoint> points;
        points.reserve(std::size_t(D.GetInputMeshCount()));
        for (const TGridData& g : D.FGridList)
            if (!g.DelFlg)
                points.push_back({g.X, g.Y});
        grid = SparseGrid(points, blocks);
    }

    const TPenStyle style = BlockPlan() ? TPenStyle::Dot : TPenStyle::Solid;
    const double e = FE;
    const double span = FSpan;
    for (const TGridRun& c : grid.Columns)
        GridLine(FLayer[lyMesh], {double(c.Line) * span, (double(c.From) - e) * span},
                 {double(c.Line) * span, (double(c.To) + e) * span}, style);
    for (const TGridRun& r : grid.Rows)
        GridLine(FLayer[lyMesh], {(double(r.From) - e) * span, double(r.Line) * span},
                 {(double(r.To) + e) * span, double(r.Line) * span}, style);

    AxisNumbers(grid);

    if (!BlockPlan() || FSizeX < 1 || FSizeY < 1)
        return;
    const double a = e * span;
    for (const TGridRun& c : grid.BlockColumns)
        GridLine(FLayer[lyBlock], {double(c.Line) * span - a, double(c.From) * span - a},
                 {double(c.Line) * span - a, double(c.To) * span + a}, TPenStyle::Solid);
    for (const TGridRun& r : grid.BlockRows)
        GridLine(FLayer[lyBlock], {double(r.From) * span - a, double(r.Line) * span - a},
                 {double(r.To) * span + a, double(r.Line) * span - a}, TPenStyle::Solid);
}

void TPlanVectorizer::AxisNumbers(const TPlanGrid& grid) {
    if (FArea.Left == FArea.Right && FArea.Top == FArea.Bottom)
        return;
    const TAxisNumberPlace& place = kAxisNumberPlaces[FCode];
    const double height = Size(25);
    const double e = FE;
    const double span = FSpan;
    // Each line's number at both ends of each piece of it.
    for (const TGridRun& c : grid.Columns) {
        const std::string text = FormatNumber("%d", c.Line);
        const double w = TextColumns(text) * 0.125;
        const double x = (double(c.Line) + place.ColumnX.At(w)) * span;
        TextPart(FLayer[lyNumber], P(x, (double(c.From) - e + place.TopY.At(w)) * span), height, text);
        TextPart(FLayer[lyNumber], P(x, (double(c.To) + e + place.BottomY.At(w)) * span), height, text);
    }
    for (const TGridRun& r : grid.Rows) {
        const std::string text = FormatNumber("%d", r.Line);
        const double w = TextColumns(text) * 0.125;
        const double y = (double(r.Line) + place.RowY.At(w)) * span;
        TextPart(FLayer[lyNumber], P((double(r.From) - e + place.LeftX.At(w)) * span, y), height, text);
        TextPart(FLayer[lyNumber], P((double(r.To) + e + place.RightX.At(w)) * span, y), height, text);
    }
}

void TPlanVectorizer::Areas() {
    const std::int32_t layer = V.CreateLayer(kDxfAreaLayer.Name, kDxfAreaLayer.Pen);
    for (const TNotPassageArea& area : D.FNotPassageList) {
        if (area.Points.empty())
            continue;
        std::vector<TDoublePoint> ring = area.Points;
        ring.push_back(area.Points.front());
        Polyline(layer, ring);
    }
}

std::vector<std::string> TPlanVectorizer::ItemNames(int list) const {
    std::vector<std::string> names;
    for (std::int32_t i = 0; const TMeshViewList* item = D.GetMeshViewList(list, i); ++i)
        if (item->Enabled && !item->Del)
            names.push_back(RecordTextToUtf8(item->Name));
    return names;
}

void TPlanVectorizer::MeshValues() {
    const int d = FPattern;
    const std::int32_t k = D.DrawableViewItemCount(d);
    const double t = d == 0 ? D.MeshValueSize() : D.MeshCOValueSize();
    const double u = Metres(t);
    const double l = Metres(D.MeshPointSize()) / 2;
    const double radius = Size(D.MeshPointSize()) / 2;
    const double height = 0.9 * Size(t);
    const std::int32_t q = TPlanItems::MeshValueKey(D, d, FCode);
    const bool marks = D.MeshPointPloted() && (d == 0 || D.CalcType() == 0);

    auto point = [&](TDoublePoint at, const std::vector<std::string>& lines) {
        if (marks)
            Circle(FLayer[lyInfo], P(at), radius);
        const auto n = static_cast<std::int32_t>(lines.size());
        for (std::int32_t j = 0; j < n; ++j) {
            const std::string& line = lines[std::size_t(j)];
            Text(FLayer[lyInfo], P(MeshTextPos(q, at, j + 1, k, TextColumns(line), u, l)), height, line);
        }
    };
    if (d == 0) {
        for (const TGridData& g : D.FGridList)
            if (!g.DelFlg)
                point({g.X * FSpan, g.Y * FSpan}, D.MeshInputLines(g));
    } else if (D.GetPhase(2)) {
        for (const TGridCalcData& m : D.FGridCalcList)
            point({m.X * FSpan, m.Y * FSpan}, D.MeshResultLines(m));
    }

    // The legend goes to the first corner mesh of the area that holds no point.
    const std::int64_t dx = LegendShiftX(q) ? 1 : 0;
    const std::int64_t dy = LegendShiftY(q) ? 1 : 0;
    const std::int64_t L = FArea.Left, T = FArea.Top, R = FArea.Right, B = FArea.Bottom;
    const std::int64_t corners[4][2] = {
        {L + dx, T + dy}, {L + dx, B - 1 + dy}, {R - 1 + dx, T + dy}, {R - 1 + dx, B - 1 + dy}};
    std::size_t c = 0;
    for (; c < 3; ++c) {
        const std::int64_t x = corners[c][0];
        const std::int64_t y = corners[c][1];
        const bool inRange = x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
        if (!inRange || D.GetXYToData(std::int32_t(x), std::int32_t(y)).Index == 0)
            break;
    }
    const TDoublePoint at{double(corners[c][0]) * FSpan, double(corners[c][1]) * FSpan};
    const std::vector<std::string> names = ItemNames(d);
    for (std::size_t j = 0; j < names.size(); ++j)
        Text(FLayer[lyOther], P(MeshTextPos(q, at, std::int32_t(j) + 1, k, TextColumns(names[j]), u, l)),
             height, names[j]);
}

void TPlanVectorizer::MeshCentroids() {
    if (!D.GetPhase(2))
        return;
    const double s = Size(D.MeshBalancePointSize()) / 2;
    const double t = Size(D.MeshBalanceValueSize());
    for (const TGridCalcData& m : D.FGridCalcList) {
        if (m.CV[1][0] >= 1) {
            const TDoublePoint p = P(m.CXj, m.CYj);
            Mark(FLayer[lyCut], p, D.MeshCutMarkNo(), s);
            CentroidLabel(FLayer[lyCut], p, s, t, TPlanItems::CutLabel(m.CV[1][0]));
        }
        if (m.BV[1] >= 1) {
            const TDoublePoint p = P(m.BXj, m.BYj);
            Mark(FLayer[lyFill], p, D.MeshBankMarkNo(), s);
            CentroidLabel(FLayer[lyFill], p, s, t, TPlanItems::FillLabel(m.BV[1]));
        }
    }
}

TDoublePoint TPlanVectorizer::BlockCorner(std::int64_t n) const {
    const std::int64_t columns = std::max(D.BlockCount().X, 1);
    const std::int64_t col = (n - 1) % columns + D.BlockMinNo().X;
    const std::int64_t row = (n - 1) / columns + D.BlockMinNo().Y;
    return {double(col) * FSpan * FSizeX + FOx * FSpan, double(row) * FSpan * FSizeY + FOy * FSpan};
}

void TPlanVectorizer::BlockNumber(const TDoublePoint& corner, std::int32_t num, std::int32_t k, double u,
                                  double v) {
    const TDoublePoint p = P(BlockTextPos(FCode, corner, -1, k, u, 0, FE * FSpan, FBw, FBh));
    Text(FLayer[lyBlockText], {p.X, p.Y - v}, 0.9 * v, FormatNumber("%d", num));
}

void TPlanVectorizer::BlockValues() {
    if (!D.GetPhase(3))
        return;
    const double v = Size(D.BlockValueNoSize());
    const double t = Size(D.BlockValueSize());
    const double u = Metres(D.BlockValueSize());
    const double a = FE * FSpan;
    const std::int32_t k = D.DrawableViewItemCount(2);
    std::unordered_set<std::int32_t> numbers;
    for (const TBlockCalcData& b : D.FBlockCalcList) {
        numbers.insert(b.Num);
        const TDoublePoint corner = FFrame.Corner(b, FSpan);
        if (D.BlockNoPloted())
            BlockNumber(corner, b.Num, k, u, v);
        const std::vector<std::string> lines = D.BlockResultLines(b);
        for (std::size_t j = 0; j < lines.size(); ++j)
            Text(
                FLayer[lyBlockText],
                P(BlockTextPos(FCode, corner, std::int32_t(j) + 1, k, u, TextColumns(lines[j]), a, FBw, FBh)),
                0.9 * t, lines[j]);
    }

    // The legend goes into the first corner block of the grid that holds no
    // block, or just past the last one. It is placed from that block's own
    // corner, as the values of a block are.
    const std::int64_t nx = D.BlockCount().X;
    const std::int64_t ny = D.BlockCount().Y;
    std::int64_t legend = nx * ny + 1;
    for (std::int64_t n : {std::int64_t(1), nx, nx * (ny - 1) + 1, nx * ny}) {
        if (n < INT32_MIN || n > INT32_MAX || !numbers.contains(std::int32_t(n))) {
            legend = n;
            break;
        }
    }
    const TDoublePoint corner = BlockCorner(legend);
    const std::vector<std::string> names = ItemNames(2);
    for (std::size_t j = 0; j < names.size(); ++j)
        Text(FLayer[lyOther],
             P(BlockTextPos(FCode, corner, std::int32_t(j) + 1, k, u, TextColumns(names[j]), a, FBw, FBh)),
             0.9 * t, names[j]);
}

void TPlanVectorizer::BlockCentroids() {
    if (Is(TPlanKind::ClassHaul)) {
        // One layer per distance class; CreateLayer keeps two classes of the same name apart.
        for (std::int32_t i = 0; i < D.LengthGroupCount(); ++i) {
            const std::int32_t layer =
                V.CreateLayer(RecordTextToUtf8(D.GetLengthGroup(i)->Name), kDxfClassPenBase + i);
            if (i == 0)
                FFirstClassLayer = layer;
        }
    } else if (FPattern >= 4) {
        FHaulLayer = V.CreateLayer(kDxfHaulLayer.Name, kDxfHaulLayer.Pen);
        FLengthFlg = -1;
    }
    if (!D.GetPhase(3))
        return;

    double v = Size(D.BlockBalanceNoSize());
    double tp = D.BlockBalanceValueSize();
    bool numbers = D.BlockBalanceNoPloted();
    if (FPattern >= 5) {
        // A project that never set the haul plan's sizes holds 0 there: the plan
        // view's starting sizes instead of texts of no height.
        v = Size(D.BlockCarryNoSize() > 0 ? D.BlockCarryNoSize() : kHaulNumberSize);
        tp = D.BlockCarryValueSize() > 0 ? D.BlockCarryValueSize() : kHaulLabelSize;
        numbers = true;
    }
    const double t = Size(tp);
    const double u = Metres(tp);
    const double s = Size(D.BlockBalancePointSize()) / 2;
    const std::int32_t k = D.DrawableViewItemCount(2);

    std::int32_t lastMarkLayer = FLayer[lyCut];
    for (const TBlockCalcData& b : D.FBlockCalcList) {
        const TDoublePoint corner = FFrame.Corner(b, FSpan);
        if (numbers)
            BlockNumber(corner, b.Num, k, u, v);
        if (b.CV[0] >= 1) {
            const TDoublePoint p = P(b.CXj, b.CYj);
            Mark(FLayer[lyCut], p, D.BlockCutMarkNo(), s);
            lastMarkLayer = FLayer[lyCut];
            if (Is(TPlanKind::BlockCentroid))
                CentroidLabel(FLayer[lyCut], p, s, t, TPlanItems::CutLabel(b.CV[0]));
        }
        if (b.BV >= 1) {
            const TDoublePoint p = P(b.BXj, b.BYj);
            Mark(FLayer[lyFill], p, D.BlockBankMarkNo(), s);
            lastMarkLayer = FLayer[lyFill];
            if (Is(TPlanKind::BlockCentroid))
                CentroidLabel(FLayer[lyFill], p, s, t, TPlanItems::FillLabel(b.BV));
        }
    }
    if (FPattern < 5)
        return;
    if (D.BlockControlPosX() < kPlacedLimit && D.BlockControlPosY() < kPlacedLimit && D.BlockAutoEdit())
        Mark(lastMarkLayer, P(D.BlockControlPosX(), D.BlockControlPosY()), -1, s);

    Hauls(v, t, u);
}

// v, t: heights of the block numbers and labels on paper; u: the label height in metres.
void TPlanVectorizer::Hauls(double v, double t, double u) {
    const bool all = Is(TPlanKind::AllHaul) || Is(TPlanKind::ClassHaul);
    const bool inside = (Is(TPlanKind::InBlockHaul) || all) && D.GetPhase(4);
    const bool between = (Is(TPlanKind::OutBlockHaul) || all) && D.GetPhase(6);
    if (!inside && !between)
        return;

    const double a = FE * FSpan;
    const std::int32_t key = FCode + 10;
    // The labels are written once every line is: each then finds a place
    // clear of the others, stacked further at its block or beside its own
    // line with a leader to it. None is dropped.
    struct TLabelText {
        std::int32_t Layer;
        std::string Text;
        std::size_t Line;
    };
    std::vector<TLineLabel> boxes;
    std::vector<TLabelText> texts;
    std::vector<std::vector<TDoublePoint>> paperLines;
    const double height = 0.9 * t;

    const bool byClass = Is(TPlanKind::ClassHaul);
    THaulLabels labels(D);
    std::vector<THaulLabel> haulLabels;
    TPlanItems::ForEachHaul(
        D, inside, between, byClass, FLengthFlg, [&](const TCarrySoilData& h, std::int32_t no) {
            std::int32_t layer = FHaulLayer;
            if (byClass && no >= 0) {
                layer = FFirstClassLayer + no;
            } else if (layer < 0) {
                // Without any distance class the plan by class still shows every haul.
                FHaulLayer = V.CreateLayer(kDxfHaulLayer.Name, kDxfHaulLayer.Pen);
                layer = FHaulLayer;
            }
            Polyline(layer, h.LineList);
            std::vector<TDoublePoint>& line = paperLines.emplace_back();
            line.reserve(h.LineList.size());
            for (const TDoublePoint& m : h.LineList)
                line.push_back(P(m));
            // Which way the earth goes: a filled head at the fill end.
            if (const auto head = Arrowhead(line, kArrowLengthPerLabel * t))
                Solid(layer, {(*head)[0], (*head)[1], (*head)[2], (*head)[2]});
            TPlanItems::HaulLabelsOf(h, labels, haulLabels);
            for (const THaulLabel& l : haulLabels) {
                const TDoublePoint p = P(BlockTextPos(key, l.Corner, l.Line, 0, u, 0, a, FBw, FBh));
                const TDoublePoint next = P(BlockTextPos(key, l.Corner, l.Line + 1, 0, u, 0, a, FBw, FBh));
                // Past the block number written at the same corner.
                const double g = DecimalDigits(std::max(l.Block, 1));
                TLineLabel box;
                box.Corner = {p.X + (g + 0.1) * v * 0.5 + 0.1 * v, p.Y - t};
                box.Width = TextColumns(l.Text) * height * kDxfColumnWidth;
                box.Height = height;
                box.StackStep = {next.X - p.X, next.Y - p.Y};
                boxes.push_back(box);
                texts.push_back({layer, l.Text, paperLines.size() - 1});
            }
        });
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i].Line = &paperLines[texts[i].Line];
    TLabelSpace space(height);
    const std::vector<TLinePlace> places = PlaceLineLabels(boxes, space, true);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TLinePlace& pl = places[i];
        if (pl.Leader)
            LinePart(texts[i].Layer, pl.LeaderFrom, pl.LeaderTo);
        Text(texts[i].Layer, pl.Corner, height, texts[i].Text);
    }
}

void TPlanVectorizer::DepthLayers() {
    FDepthMap.emplace(D);
    const TDepthScale& scale = FDepthMap->Scale();
    for (std::int32_t cls = -scale.Classes(); cls <= scale.Classes(); ++cls) {
        const std::int32_t layer = V.CreateLayer(DxfDepthLayerName(scale, cls), DxfDepthPen(scale, cls));
        if (cls == -scale.Classes())
            FFirstDepthLayer = layer;
    }
}

void TPlanVectorizer::Solid(std::int32_t layer, const std::array<TDoublePoint, 4>& paper) {
    auto part = std::make_unique<TSolidParts>();
    for (std::size_t i = 0; i < 4; ++i)
        part->Corners[i] = {paper[i].X, paper[i].Y, 0, 0};
    V.Add(layer, std::move(part));
}

// Each mesh on the layer of its class; neighbours of one class along a row as one solid.
void TPlanVectorizer::DepthFills() {
    const TDepthMap& map = *FDepthMap;
    const std::int32_t n = map.Scale().Classes();
    const double o = map.Offset();
    const std::vector<TDepthCell>& cells = map.Cells();
    for (const TDepthMap::TRow& row : map.Rows()) {
        const double y0 = (double(row.Y) + o) * FSpan;
        const double y1 = (double(row.Y) + 1 + o) * FSpan;
        for (std::size_t i = row.Begin; i < row.End;) {
            std::size_t j = i + 1;
            while (j < row.End && cells[j].X == cells[j - 1].X + 1 && cells[j].Class == cells[i].Class)
                ++j;
            const double x0 = (double(cells[i].X) + o) * FSpan;
            const double x1 = (double(cells[j - 1].X) + 1 + o) * FSpan;
            Solid(FFirstDepthLayer + cells[i].Class + n, {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)});
            i = j;
        }
    }
}

// Beside the plan, right of the paper: the title, a swatch per class on the class's layer
// and the breaks in metres, the highest fill at the top.
void TPlanVectorizer::DepthLegend() {
    const TDepthScale& scale = FDepthMap->Scale();
    const kavelto::TDepthLegend legend = kavelto::DepthLegend(scale);
    const std::int32_t n = scale.Classes();
    const std::int32_t layer = FLayer[lyOther];
    const double h = kDepthLegendText;
    const double r = kDepthLegendRow;
    // Clear of the axis numbers, which stand up to half a mesh beyond the grid.
    const double x = V.PaperWidth() + std::abs(FSpan) * S + kDepthLegendGap;
    const double top = V.PaperHeight();
    Text(layer, {x, top - h}, h, "切盛図 (m)");
    const double first = top - 2 * h;
    for (std::int32_t i = 0; i < 2 * n + 1; ++i) {
        const double y1 = first - i * r;
        const double y0 = y1 - r;
        Solid(FFirstDepthLayer + (2 * n - i),
              {TDoublePoint{x, y0}, {x + kDepthLegendSwatch, y0}, {x + kDepthLegendSwatch, y1}, {x, y1}});
    }
    const double labelX = x + kDepthLegendSwatch + h / 2;
    for (std::size_t i = 0; i < legend.Labels.size(); ++i)
        Text(layer, {labelX, first - legend.LabelRows[i] * r - h / 2}, 0.8 * h, legend.Labels[i]);
    const double wordX = labelX + 4 * h;
    Text(layer, {wordX, first - n * r / 2 - h / 2}, h, "盛土");
    Text(layer, {wordX, first - (n + 1) * r - n * r / 2 - h / 2}, h, "切土");
}

namespace {

TVDoublePoint Vd(TDoublePoint p) {
    return {p.X, p.Y, 0, 0};
}

} // namespace

void TPlanVectorizer::Circle(std::int32_t layer, TDoublePoint centre, double radius) {
    auto part = std::make_unique<TCircleParts>();
    part->CenterPos = Vd(centre);
    part->Radius = radius;
    V.Add(layer, std::move(part));
}

void TPlanVectorizer::LinePart(std::int32_t layer, TDoublePoint a, TDoublePoint b, TPenStyle style) {
    auto part = std::make_unique<TLineParts>();
    part->FrPos = Vd(a);
    part->ToPos = Vd(b);
    part->Pen.Style = style;
    V.Add(layer, std::move(part));
}

void TPlanVectorizer::TextPart(std::int32_t layer, TDoublePoint pos, double height, std::string_view utf8) {
    auto part = std::make_unique<TStringParts>();
    part->FrPos = Vd(pos);
    part->Height = height;
    // Numbers, most of a plan's texts, read the same in both code pages.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    part->Text = ascii ? std::string(utf8) : Utf8ToSjis(utf8);
    V.Add(layer, std::move(part));
}

void TPlanVectorizer::Polyline(std::int32_t layer, const std::vector<TDoublePoint>& points) {
    auto part = std::make_unique<TPolyLine>();
    part->Reserve(points.size());
    for (const TDoublePoint& p : points)
        part->Add(Vd(P(p.X, p.Y)));
    V.Add(layer, std::move(part));
}

void TPlanVectorizer::Mark(std::int32_t layer, TDoublePoint pos, std::int32_t markNo, double s) {
    auto rings = [&](double from) {
        int n = 0;
        for (double r = from; r >= kRingStep && n < kMaxRings; r -= kRingStep, ++n)
            Circle(layer, pos, r);
    };
    auto cross = [&] {
        const double g = rnd(0.707 * s);
        LinePart(layer, {pos.X - g, pos.Y - g}, {pos.X + g, pos.Y + g});
        LinePart(layer, {pos.X + g, pos.Y - g}, {pos.X - g, pos.Y + g});
    };
    switch (markNo) {
    case 0:
        Circle(layer, pos, s);
        break;
    case 1:
        Circle(layer, pos, 0.55 * s);
        Circle(layer, pos, s);
        break;
    case 2:
        rings(s);
        break;
    case 3:
        Circle(layer, pos, s);
        rings(rnd(0.55 * s));
        break;
    case 4:
        Circle(layer, pos, s);
        cross();
        break;
    default:
        Circle(layer, pos, 0.55 * s);
        Circle(layer, pos, s);
        cross();
        break;
    }
}

void DrawCadPlan(TInputData& Doc, TCadCanvas& Canvas, std::int32_t Pattern, double Scale,
                 std::int32_t LengthFlg, bool NpAreaFlg) {
    TPlanVectorizer(Doc, Canvas, Pattern, Scale, LengthFlg, NpAreaFlg).Run();
}

namespace {

// The drawing as every plan for CAD is set up: A1 paper, line types at 0.3 of
// their pattern.
void SetUpCadPlan(TCadCanvas& canvas) {
    canvas.SetPaperSize(pptA1);
    canvas.LineScale = 0.3;
}

// A canvas that keeps only the extents: the check of a scale before a file is chosen.
class TCadExtents final : public TCadCanvas {
public:
    void AreaAllReset() override {
        ExtMin.x = FMinX;
        ExtMin.y = FMinY;
        ExtMax.x = FMaxX;
        ExtMax.y = FMaxY;
    }

protected:
    void Put(std::unique_ptr<TBaseParts> Parts) override {
        TVDoublePoint lo;
        TVDoublePoint hi;
        Parts->GetArea(lo, hi);
        FMinX = std::min(FMinX, lo.x);
        FMinY = std::min(FMinY, lo.y);
        FMaxX = std::max(FMaxX, hi.x);
        FMaxY = std::max(FMaxY, hi.y);
    }

private:
    double FMinX = 1e99;
    double FMinY = 1e99;
    double FMaxX = -1e99;
    double FMaxY = -1e99;
};

} // namespace

void CheckDxfPlan(TInputData& Doc, std::int32_t Pattern, double Scale, std::int32_t LengthFlg,
                  bool NpAreaFlg) {
    TCadExtents extents;
    SetUpCadPlan(extents);
    DrawCadPlan(Doc, extents, Pattern, Scale, LengthFlg, NpAreaFlg);
}

TDxfPlanCounts SaveDxfPlan(TInputData& Doc, const std::string& FileName, std::int32_t Pattern, double Scale,
                           std::int32_t LengthFlg, bool NpAreaFlg) {
    TDxfPlanCounts counts;
    ReplaceFile(FileName, [&](const TByteWriter::TFlush& sink) {
        TDxfStream dxf;
        SetUpCadPlan(dxf);
        DrawCadPlan(Doc, dxf, Pattern, Scale, LengthFlg, NpAreaFlg);
        dxf.Finish(sink);
        counts = {dxf.LayerCount(), dxf.PartsCount()};
    });
    return counts;
}

} // namespace kavelto
