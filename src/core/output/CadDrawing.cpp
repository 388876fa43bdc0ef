// The plans for CAD: parts, their extents, layers and the DXF palette.

#include "core/output/CadDrawing.h"

#include "core/common/Error.h"
#include "core/common/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavelto {

namespace {

constexpr const char* kNoSuchLayerForParts = "存在しないレイヤーに図形を作成しようとしています。";
constexpr const char* kNoSuchLayer = "その番号のレイヤーは存在しません";
constexpr const char* kNoSuchColor = "指定された番号に色情報は設定されていません。";

// Used only for the degree-to-radian conversions and the full-turn tests below.
constexpr double kPi = std::numbers::pi;

// Text cell of the extents estimate, in text heights.
constexpr double kCellHeight = 1.28;
// Together with kCellHeight this leaves 0.42 of a height below the baseline for the descent of the
// default text box.
constexpr double kCellAscent = 0.86;
constexpr double kCharWidth = 0.65;

// Curves are measured at this many points per full turn where no exact box is
// worked out.
constexpr int kSamplesPerTurn = 128;

// Grows a box by a point.
struct TBox {
    // The inverted sentinels let the first Add set all four sides; a box that gets no point
    // reports min 1e99 and max -1e99.
    double MinX = 1e99;
    double MinY = 1e99;
    double MaxX = -1e99;
    double MaxY = -1e99;
    void Add(double x, double y) {
        MinX = std::min(MinX, x);
        MinY = std::min(MinY, y);
        MaxX = std::max(MaxX, x);
        MaxY = std::max(MaxY, y);
    }
    // Only x and y are written, so the caller's z and Vo stay as they were.
    void To(TVDoublePoint& Min, TVDoublePoint& Max) const {
        Min.x = MinX;
        Min.y = MinY;
        Max.x = MaxX;
        Max.y = MaxY;
    }
};

// The box of an arc of radius r about (cx, cy) starting at angle a (radians)
// and sweeping s (negative: clockwise): its end points and every axis extreme
// it passes.
void AddArc(TBox& box, double cx, double cy, double r, double a, double s) {
    // A sweep of a full turn or more touches every axis extreme, so the circle's own square is the
    // box.
    if (std::fabs(s) >= 2 * kPi) {
        box.Add(cx - r, cy - r);
        box.Add(cx + r, cy + r);
        return;
    }
    // A clockwise sweep covers the same angles as a counter-clockwise one from a + s, so both are
    // scanned forward from `from`.
    const double from = s >= 0 ? a : a + s;
    const double sweep = std::fabs(s);
    // The end points count even when they fall between quarter angles.
    box.Add(cx + r * std::cos(a), cy + r * std::sin(a));
    box.Add(cx + r * std::cos(a + s), cy + r * std::sin(a + s));
    // The first quarter-turn angle at or after `from`, then each one within the sweep.
    double q = std::ceil(from / (kPi / 2)) * (kPi / 2);
    // A sweep under a full turn can pass at most four quarter-turn angles, so k bounds the loop
    // against rounding; the test on q stops it at the end of the sweep.
    for (int k = 0; k < 4 && q <= from + sweep; ++k, q += kPi / 2) {
        // The & 3 maps any multiple, negative ones included, to 0..3: q = -π/2 gives -1, and -1 &
        // 3 = 3, the point straight below the centre.
        const int quarter = static_cast<int>(std::lround(q / (kPi / 2))) & 3;
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        box.Add(cx + r * kCos[quarter], cy + r * kSin[quarter]);
    }
}

// The arc segment of a polyline from p to q with bulge b.
void AddBulge(TBox& box, const TVDoublePoint& p, const TVDoublePoint& q, double b) {
    const double vx = q.x - p.x;
    const double vy = q.y - p.y;
    const double chord = std::hypot(vx, vy);
    // Coincident ends have no arc; the point itself was already added by the caller.
    if (chord == 0)
        return;
    // The centre lies off the chord's middle, to the left for a counter-clockwise arc.
    const double k = (1 - b * b) / (4 * b);
    // Example: p = (0,0), q = (2,0), b = 1 gives k = 0, centre (1,0), r = 1, start angle π and
    // sweep π; AddArc adds (1,-1), so the box reaches one unit below the chord.
    const double cx = (p.x + q.x) / 2 - vy * k;
    const double cy = (p.y + q.y) / 2 + vx * k;
    const double r = std::hypot(p.x - cx, p.y - cy);
    // The sweep 4·atan(b) is the included angle the bulge stands for, signed like b.
    AddArc(box, cx, cy, r, std::atan2(p.y - cy, p.x - cx), 4 * std::atan(b));
}

// Only ASCII letters are raised, so bytes of multi-byte UTF-8 characters pass through untouched
// and keep the key valid UTF-8.
std::string LayerKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

std::string CadLayerName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // The test is per byte; UTF-8 bytes are all 0x80 or above, so they are never replaced.
        if (b < 0x20 || b == 0x7F || std::string_view("<>/\\\":;?*|=`,").find(c) != std::string_view::npos)
            c = '_';
    }
    // An empty name would make an unnamed layer, so it becomes a single underscore.
    if (out.empty())
        out = "_";
    return out;
}

TColor Rgb(double r, double g, double b) {
    // Each channel is clamped to 0..255 and packed as 0x00BBGGRR, red in the low byte.
    auto channel = [](double v) { return static_cast<TColor>(std::clamp(rnd(v), 0.0, 255.0)); };
    return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

// Hue in degrees, saturation and value 0..255.
TColor Hsv(double h, double s, double v) {
    const double c = v * s / 255;
    const double hh = h / 60;
    const double x = c * (1 - std::fabs(std::fmod(hh, 2) - 1));
    const double m = v - c;
    // The sector is the integer part of h/60; h = 15 gives 0.25 and case 0, and the default takes
    // sector 5 (300° to under 360°).
    switch (static_cast<int>(hh)) {
    case 0:
        return Rgb(c + m, x + m, m);
    case 1:
        return Rgb(x + m, c + m, m);
    case 2:
        return Rgb(m, c + m, x + m);
    case 3:
        return Rgb(m, x + m, c + m);
    case 4:
        return Rgb(x + m, m, c + m);
    default:
        return Rgb(c + m, m, x + m);
    }
}

// The palette holds exactly 256 entries: ten fixed colours at 0..9, 24 hues × 5 values × 2
// saturations = 240 shades at 10..249, and six greys at 250..255.
std::array<TColor, 256> MakePalette() {
    std::array<TColor, 256> p{};
    p[0] = Rgb(255, 255, 255);
    p[1] = Rgb(255, 0, 0);
    p[2] = Rgb(255, 255, 0);
    p[3] = Rgb(0, 255, 0);
    p[4] = Rgb(0, 255, 255);
    p[5] = Rgb(0, 0, 255);
    p[6] = Rgb(255, 0, 255);
    p[7] = Rgb(0, 0, 0);
    p[8] = Rgb(128, 128, 128);
    p[9] = Rgb(192, 192, 192);
    std::size_t i = 10;
    for (int hue = 0; hue < 24; ++hue)
        for (double value : {255.0, 165.0, 127.0, 76.0, 38.0})
            for (double saturation : {255.0, 128.0})
                p[i++] = Hsv(15.0 * hue, saturation, value);
    // The greys run 0, 40, …, 200 in each channel.
    for (int g = 0; g < 6; ++g)
        p[i++] = Rgb(40.0 * g, 40.0 * g, 40.0 * g);
    return p;
}

} // namespace

const std::array<TColor, 256>& DxfPalette() {
    // The table is built once, on the first call, and shared by every later one.
    static const std::array<TColor, 256> palette = MakePalette();
    return palette;
}

// --- parts ------------------------------------------------------------------------------

void TBaseParts::SetPenNum(std::int32_t Value) {
    FPenNum = Value;
    // Other numbers, 0 and 256 among them, are stored but leave Pen.Color as it is.
    if (Value > 0 && Value <= 255)
        Pen.Color = DxfPalette()[std::size_t(Value)];
}

void TPointParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    Min.x = Max.x = Pos.x;
    Min.y = Max.y = Pos.y;
}

void TLineParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    TBox box;
    box.Add(FrPos.x, FrPos.y);
    box.Add(ToPos.x, ToPos.y);
    box.To(Min, Max);
}

void TSolidParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    TBox box;
    for (const TVDoublePoint& p : Corners)
        box.Add(p.x, p.y);
    box.To(Min, Max);
}

void TCircleParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    Min.x = CenterPos.x - Radius;
    Min.y = CenterPos.y - Radius;
    Max.x = CenterPos.x + Radius;
    Max.y = CenterPos.y + Radius;
}

void TArcParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    // Counter-clockwise from start to end; equal angles make the whole circle.
    double sweep = std::fmod(EpArc - SpArc, 360.0);
    // The fmod keeps the sign of the difference: SpArc 350, EpArc 30 gives -320, then +360 = 40
    // degrees; equal angles give 0 and so 360.
    if (sweep <= 0)
        sweep += 360;
    TBox box;
    AddArc(box, CenterPos.x, CenterPos.y, Radius, SpArc * kPi / 180, sweep * kPi / 180);
    box.To(Min, Max);
}

TEllipseParts::TEllipseParts() {
    FPartsType = ptEllipse;
    Radius = 1;
    SpArc = 0;
    EpArc = 2 * kPi;
}

void TEllipseParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    double sweep = EpArc - SpArc;
    if (sweep <= 0)
        sweep += 2 * kPi;
    // A full turn is sampled at 128 steps, 129 points with both ends; a tiny sweep still gets one
    // step.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (2 * kPi) * kSamplesPerTurn)));
    // Major axis M and minor axis m = ratio × M turned a quarter counter-clockwise.
    const double mx = -RotAxis.y * Radius;
    const double my = RotAxis.x * Radius;
    TBox box;
    for (int i = 0; i <= steps; ++i) {
        const double t = SpArc + sweep * i / steps;
        box.Add(CenterPos.x + RotAxis.x * std::cos(t) + mx * std::sin(t),
                CenterPos.y + RotAxis.y * std::cos(t) + my * std::sin(t));
    }
    box.To(Min, Max);
}

void TPolyLine::Delete(std::int32_t i) {
    // The index is checked before the vector is touched, so an index outside the list never
    // reaches erase.
    if (i < 0 || i >= PointCount())
        RaiseListIndex(i);
    FPosList.erase(FPosList.begin() + i);
}

const TVDoublePoint& TPolyLine::Point(std::int32_t i) const {
    if (i < 0 || i >= PointCount())
        RaiseListIndex(i);
    return FPosList[std::size_t(i)];
}

TVDoublePoint& TPolyLine::Point(std::int32_t i) {
    if (i < 0 || i >= PointCount())
        RaiseListIndex(i);
    return FPosList[std::size_t(i)];
}

void TPolyLine::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    TBox box;
    const std::size_t n = FPosList.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TVDoublePoint& p = FPosList[i];
        box.Add(p.x, p.y);
        // A straight segment needs only its end points, and these are added as vertices.
        if (p.Vo == 0)
            continue;
        // The bulge of the last vertex bends the closing segment, if there is one.
        if (i + 1 < n)
            AddBulge(box, p, FPosList[i + 1], p.Vo);
        else if (Closed && n > 1)
            AddBulge(box, p, FPosList[0], p.Vo);
    }
    box.To(Min, Max);
}

void TStringParts::GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const {
    const double n = static_cast<double>(Text.size());
    const double h = Height;
    // The local box: x along the baseline from the anchor, y up from the baseline.
    double x0 = 0;
    // With no justification the box runs from the descent below the baseline to the top of the
    // cell.
    double y0 = kCellAscent * h - kCellHeight * h;
    double angle = Rotate * kPi / 180;
    TVDoublePoint anchor = FrPos;
    double w = n * kCharWidth * h * Width;
    // Codes 3 and 5 ignore Width and the character count: the text fills the span between the two
    // points, and a zero span keeps Rotate.
    if (HorPoz == 3 || HorPoz == 5) {
        // Aligned and fitted texts run from the insertion point to the second point.
        w = std::hypot(ToPos.x - FrPos.x, ToPos.y - FrPos.y);
        if (w > 0)
            angle = std::atan2(ToPos.y - FrPos.y, ToPos.x - FrPos.x);
    } else if (HorPoz > 0 || VertPoz > 0) {
        // Any other justification measures from the second point instead of the insertion point.
        anchor = ToPos;
        if (HorPoz == 1 || HorPoz == 4)
            x0 = -w / 2;
        else if (HorPoz == 2)
            x0 = -w;
        // HorPoz 4 centres the cell vertically whatever VertPoz says; VertPoz 1 puts the cell's
        // bottom on the anchor and 3 its top.
        if (HorPoz == 4 || VertPoz == 2)
            y0 = -kCellHeight * h / 2;
        else if (VertPoz == 1)
            y0 = 0;
        else if (VertPoz == 3)
            y0 = -kCellHeight * h;
    }
    const double c = angle == 0 ? 1 : std::cos(angle);
    const double s = angle == 0 ? 0 : std::sin(angle);
    TBox box;
    // Example: "AB" at height 2 and width 1 gives w = 2.6, y0 = -0.84 and a 2.56 high cell; its
    // four corners are turned by the angle about the anchor.
    for (double dx : {x0, x0 + w})
        for (double dy : {y0, y0 + kCellHeight * h})
            box.Add(anchor.x + dx * c - dy * s, anchor.y + dx * s + dy * c);
    box.To(Min, Max);
}

// --- the canvas ------------------------------------------------------------------------

std::int32_t TCadCanvas::CreateLayer(std::string_view LyName, std::int32_t DefPenNum) {
    // The sanitised name is the base of any numbered variant, so the suffix follows the replaced
    // characters.
    const std::string base = CadLayerName(LyName);
    auto taken = [this](const std::string& name) {
        const std::string key = LayerKey(name);
        return std::any_of(FLayerList.begin(), FLayerList.end(),
                           [&](const TLayer& l) { return LayerKey(l.Name) == key; });
    };
    std::string name = base;
    // Example: with "Ab" and "ab-1" present, "AB" is taken case-blind, "AB-1" too, so the layer
    // becomes "AB-2".
    for (int n = 1; taken(name); ++n)
        name = base + "-" + std::to_string(n);
    FLayerList.push_back(TLayer{name, DefPenNum, true});
    return LayerCount() - 1;
}

void TCadCanvas::Add(std::int32_t LayNum, std::unique_ptr<TBaseParts> Parts) {
    if (LayNum < 0 || LayNum >= LayerCount())
        throw EKaveltoError(kNoSuchLayerForParts);
    // LayerNum must be set before Put, since the back end files the part under it; on an invalid
    // layer the throw above frees the part.
    Parts->FLayerNum = LayNum;
    Put(std::move(Parts));
}

std::int32_t TCadCanvas::FindLayer(std::string_view Name) const {
    // The comparison is exact and case-sensitive, unlike CreateLayer's check, so a differently
    // cased name finds nothing and returns -1.
    for (std::size_t i = 0; i < FLayerList.size(); ++i)
        if (FLayerList[i].Name == Name)
            return static_cast<std::int32_t>(i);
    return -1;
}

const TCadCanvas::TLayer& TCadCanvas::Layer(std::int32_t i) const {
    if (i < 0 || i >= LayerCount())
        throw EKaveltoError(kNoSuchLayer);
    return FLayerList[std::size_t(i)];
}

const std::string& TCadCanvas::LayerName(std::int32_t i) const {
    return Layer(i).Name;
}

bool TCadCanvas::LayerVisible(std::int32_t i) const {
    return Layer(i).Visible;
}

void TCadCanvas::SetLayerVisible(std::int32_t i, bool Value) {
    // The call checks the index and raises for one outside the layers before the list is written.
    Layer(i);
    FLayerList[std::size_t(i)].Visible = Value;
}

std::int32_t TCadCanvas::LayerPenNum(std::int32_t i) const {
    return Layer(i).PenNum;
}

TColor TCadCanvas::PenColor(std::int32_t PenNum) const {
    // Only 0..255 index the palette; 256 is refused here, though it is a valid pen number.
    if (PenNum < 0 || PenNum > 255)
        throw EKaveltoError(kNoSuchColor);
    return DxfPalette()[std::size_t(PenNum)];
}

void TCadCanvas::ClearAll() {
    // LimMax goes back to 0 as well, so the limits no longer match the paper size until
    // SetPaperSize is called again.
    FLayerList.clear();
    BasePos = {};
    ExtMin = {};
    ExtMax = {};
    LimMin = {};
    LimMax = {};
}

void TCadCanvas::SetPaperSize(TPaperType Value) {
    static constexpr double kSizes[5][2] = {{1188, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    FPaperSize = Value;
    // Values past pptA4 take the A4 row.
    const auto i = std::size_t(std::min<int>(Value, pptA4));
    LimMax.x = kSizes[i][0];
    LimMax.y = kSizes[i][1];
}

// --- the drawing kept in memory ----------------------------------------------------------

void TCadDrawing::Put(std::unique_ptr<TBaseParts> Parts) {
    const auto layer = std::size_t(Parts->LayerNum());
    // The per-layer lists grow on demand up to the highest layer used, so a layer without parts
    // may have no list.
    if (FParts.size() <= layer)
        FParts.resize(layer + 1);
    FParts[layer].push_back(std::move(Parts));
}

const TCadDrawing::TPartsList& TCadDrawing::LayerParts(std::int32_t i) const {
    static const TPartsList kNone;
    // The check comes first so a negative or too large index raises rather than being read as a
    // missing list.
    LayerName(i); // an index outside the layers is an error
    return std::size_t(i) < FParts.size() ? FParts[std::size_t(i)] : kNone;
}

std::size_t TCadDrawing::PartsCount() const {
    std::size_t n = 0;
    for (const TPartsList& l : FParts)
        n += l.size();
    return n;
}

void TCadDrawing::ClearAll() {
    TCadCanvas::ClearAll();
    FParts.clear();
}

void TCadDrawing::GetMaxMin(TVDoublePoint& Pos1, TVDoublePoint& Pos2) const {
    // These sentinels survive for an empty drawing, so the result is only a real box when
    // PartsCount is not zero.
    Pos1.x = Pos1.y = 1e99;
    Pos2.x = Pos2.y = -1e99;
    TVDoublePoint lo;
    TVDoublePoint hi;
    for (const TPartsList& l : FParts) {
        for (const auto& part : l) {
            part->GetArea(lo, hi);
            Pos1.x = std::min(Pos1.x, lo.x);
            Pos1.y = std::min(Pos1.y, lo.y);
            Pos2.x = std::max(Pos2.x, hi.x);
            Pos2.y = std::max(Pos2.y, hi.y);
        }
    }
}

void TCadDrawing::AreaAllReset() {
    // Copying the current extents keeps their z, which GetMaxMin and the writes below leave alone.
    TVDoublePoint lo = ExtMin;
    TVDoublePoint hi = ExtMax;
    GetMaxMin(lo, hi);
    ExtMin.x = lo.x;
    ExtMin.y = lo.y;
    ExtMax.x = hi.x;
    ExtMax.y = hi.y;
}

} // namespace kavelto
