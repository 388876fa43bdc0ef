// Cut, fill and topsoil volumes of every mesh, by the point height method or
// one of the two four-point methods.
//
// Volumes are rounded to whole cubic metres, so the last bit of a product can
// move a result by 1 m³. Every expression below is therefore evaluated in the
// order it is written, left to right, corners always c0, c1, c2, c3, and the
// core is compiled without contraction into fused multiply-adds.

#include "core/document/DataUnit.h"

#include "core/common/Checked.h"
#include "core/common/Error.h"
#include "core/common/Rounding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace kavelto {

namespace {

// How many meshes of calculation area a mesh point may stand for: a road ten
// meshes wide along the diagonal of its box needs about a hundred, and any
// site gets a million meshes whatever it holds. A few points thousands of
// meshes apart are a mistyped coordinate, whose calculation would take
// gigabytes and minutes for nothing.
constexpr std::int64_t kAreaPerPoint = 1024;
constexpr std::int64_t kAreaForAnySite = std::int64_t(1) << 20;
// %d..%d: the extent of the mesh numbers, X then Y.
constexpr std::string_view kSpreadText =
    "メッシュ点の範囲 (X %d～%d, Y %d～%d) が点の数に比べて広すぎるため、"
    "土量計算を中止しました。座標の誤りがないか確認してください。";

// %d, %d: the point's X and Y; %s: the value, as the mesh editor titles it.
constexpr std::string_view kNonFiniteText =
    "メッシュ点 X=%d, Y=%d の%sが正しい数値ではありません。土量計算を中止しました。";

// Elevations E0..E(n-1) of one point: E0 the surface the cut starts from,
// E(i) the bottom of layer i. The last layer has no bottom.
using TProfile = std::array<double, 5>;

// Cut depth per soil layer, [1..n]; [0] unused.
using TDepths = std::array<double, 6>;

// The profile as entered, before topsoil and settlement come off the ground.
// Thicknesses stack from the ground height itself, so the first layer's
// thickness includes the topsoil.
void RawProfile(const TGridData& g, int n, bool elevationInput, TProfile& e) {
    e[0] = g.GH;
    for (std::size_t i = 1; i < std::size_t(n); ++i)
        e[i] = elevationInput ? g.LAYER[i] : e[i - 1] - g.LAYER[i];
}

// Takes topsoil and trampling settlement off the surface, then pushes every
// boundary that now lies above the one over it down onto it: no layer is
// thicker than the ground leaves room for, none is negative.
void ReduceProfile(TProfile& e, int n, bool hyoudo, double topsoil, bool fumikomi, double cSink) {
    if (hyoudo)
        e[0] = e[0] - topsoil;
    if (fumikomi)
        e[0] = e[0] - cSink;
    for (std::size_t i = 0; i + 2 <= std::size_t(n); ++i)
        if (e[i + 1] > e[i])
            e[i + 1] = e[i];
}

// Fill height above the reduced surface, with the consolidation settlement
// that the fill has to make up.
double FillHeight(const TProfile& e, double fh, bool atumitu, double bSink) {
    if (!(fh > e[0]))
        return 0;
    double f = fh - e[0];
    if (atumitu)
        f = f + bSink;
    return f;
}

// Depth of cut in each layer, top down; whatever lies below the last
// boundary is the last layer's. A point level with its surface is in cut
// with zero depth.
void CutDepths(const TProfile& e, int n, double fh, TDepths& t) {
    t.fill(0);
    if (fh > e[0])
        return;
    double d = e[0] - fh;
    for (std::size_t k = 1; k + 1 <= std::size_t(n); ++k) {
        t[k] = std::min(e[k - 1] - e[k], d);
        d = d - t[k];
    }
    t[std::size_t(n)] = d > 0 ? d : 0;
}

void AddVolumes(TGridCalcData& sum, const TGridCalcData& m) {
    CheckedAddTo(sum.HV, m.HV);
    for (std::size_t p = 0; p < 2; ++p) {
        CheckedAddTo(sum.BV[p], m.BV[p]);
        for (std::size_t j = 0; j < 6; ++j)
            CheckedAddTo(sum.CV[p][j], m.CV[p][j]);
    }
}

// One corner of a cell under the column method: its own topsoil, fill height
// and cut depths. A missing corner is all zeros and still stands for its
// quarter of the cell.
struct TColumnCorner {
    bool Present = false;
    double T = 0;
    double F = 0;
    TDepths t{};
};

// One corner under the average method: its values as entered, averaged
// before anything is taken off the ground.
struct TAverageCorner {
    bool Present = false;
    double T = 0;
    double BSink = 0;
    double CSink = 0;
    double FH = 0;
    TProfile E{};
};

double Average4(double c0, double c1, double c2, double c3) {
    return (c0 + c1 + c2 + c3) / 4;
}

} // namespace

struct TInputData::TVolumePass {
    double S = 0;  // mesh span
    double A = 0;  // area of a mesh: s × s
    double U = 0;  // a quarter of a cell: s × s / 4
    double Q1 = 0; // centre of a near quarter, from the cell's lower side: s / 4
    double Q3 = 0; // centre of a far quarter: 3s / 4
    int N = 1;     // soil layers
    bool ElevationInput = false;
    bool Hyoudo = false;
    bool Fumikomi = false;
    bool Atumitu = false;
    bool ConvertFill = false; // the fill is converted with r0 and the cut keeps its volume
    std::int32_t RoundType = 0;
    std::array<double, 6> Rate{}; // [0] fill, [1..5] soil layers

    // The four-point methods meet every point as a corner of four cells; its
    // corner values are worked out once, a row at a time. Row 0 of the pair
    // is row RowsAt of the area, row 1 the one above it.
    bool Column = false;
    std::int32_t RowsAt = INT32_MIN;
    std::array<std::vector<TColumnCorner>, 2> ColumnRows;
    std::array<std::vector<TAverageCorner>, 2> AverageRows;

    // Most layers of most meshes hold nothing, and nothing rounds to zero
    // under every rounding type.
    std::int32_t Round(double x) const { return x == 0 ? 0 : RoundVolume(x, RoundType); }

    // A result record at (x, y) with no volume yet, both centroids on the
    // point itself.
    TGridCalcData NewCalcMesh(std::int32_t x, std::int32_t y) const {
        TGridCalcData m;
        m.X = x;
        m.Y = y;
        m.CXj = x * S;
        m.CYj = y * S;
        m.BXj = m.CXj;
        m.BYj = m.CYj;
        return m;
    }

    // Fill or cut of a whole mesh standing on one profile: a point of the
    // point height method, or the averaged cell of the average method.
    void ProfileVolumes(const TProfile& e, double fh, double bSink, TGridCalcData& m) const {
        if (fh > e[0]) {
            const double f = FillHeight(e, fh, Atumitu, bSink);
            m.BV[0] = Round(f * A);
            m.BV[1] = ConvertFill ? Round(f * A * Rate[0]) : m.BV[0];
            return;
        }
        TDepths t;
        CutDepths(e, N, fh, t);
        for (std::size_t k = 1; k <= std::size_t(N); ++k) {
            // The bottom layer is touched only where the cut reaches it.
            if (k == std::size_t(N) && !(t[k] > 0))
                break;
            m.CV[0][k] = Round(t[k] * A);
            m.CV[1][k] = ConvertFill ? m.CV[0][k] : Round(t[k] * A * Rate[k]);
            CheckedAddTo(m.CV[0][0], m.CV[0][k]);
            CheckedAddTo(m.CV[1][0], m.CV[1][k]);
        }
    }

    TColumnCorner ColumnCorner(const TGridData& g) const {
        TColumnCorner k;
        k.Present = true;
        TProfile e{};
        RawProfile(g, N, ElevationInput, e);
        ReduceProfile(e, N, Hyoudo, g.LAYER[0], Fumikomi, g.CSink);
        k.T = g.LAYER[0];
        k.F = FillHeight(e, g.FH, Atumitu, g.BSink);
        CutDepths(e, N, g.FH, k.t);
        return k;
    }

    // The name of the first value of g that this calculation reads and that is
    // no number (NaN or infinite), or nullptr. Values the settings leave out
    // (a layer the project does not have, a settlement not considered) do not
    // matter: they reach no volume.
    const char* NonFiniteValue(const TGridData& g) const {
        static constexpr const char* kThickness[] = {"１層厚", "２層厚", "３層厚", "４層厚"};
        static constexpr const char* kElevation[] = {"２層標高", "３層標高", "４層標高", "５層標高"};
        if (!std::isfinite(g.GH))
            return "地盤高";
        if (!std::isfinite(g.FH))
            return "計画高";
        for (std::size_t i = 1; i < std::size_t(N); ++i)
            if (!std::isfinite(g.LAYER[i]))
                return ElevationInput ? kElevation[i - 1] : kThickness[i - 1];
        if (Hyoudo && !std::isfinite(g.LAYER[0]))
            return "表土厚";
        if (Fumikomi && !std::isfinite(g.CSink))
            return "踏込沈下";
        if (Atumitu && !std::isfinite(g.BSink))
            return "圧密沈下";
        return nullptr;
    }

    TAverageCorner AverageCorner(const TGridData& g) const {
        TAverageCorner k;
        k.Present = true;
        k.T = g.LAYER[0];
        k.BSink = g.BSink;
        k.CSink = g.CSink;
        k.FH = g.FH;
        RawProfile(g, N, ElevationInput, k.E);
        return k;
    }
};

const TGridData* TInputData::CalcPointAt(std::int32_t x, std::int32_t y) const {
    const std::int32_t p = FXYtoIndex[std::size_t(XYToSlot(x, y))];
    return p == 0 ? nullptr : &FGridList[std::size_t(p - 1)];
}

void TInputData::LoadCornerRows(TVolumePass& c, std::int32_t y) const {
    if (c.RowsAt == y)
        return;
    auto load = [this, &c](std::size_t which, std::int32_t row) {
        const auto width = std::size_t(FXSpace);
        if (c.Column) {
            auto& corners = c.ColumnRows[which];
            corners.assign(width, TColumnCorner{});
            for (std::size_t i = 0; i < width; ++i)
                if (const TGridData* g = CalcPointAt(FMinX + std::int32_t(i), row))
                    corners[i] = c.ColumnCorner(*g);
        } else {
            auto& corners = c.AverageRows[which];
            corners.assign(width, TAverageCorner{});
            for (std::size_t i = 0; i < width; ++i)
                if (const TGridData* g = CalcPointAt(FMinX + std::int32_t(i), row))
                    corners[i] = c.AverageCorner(*g);
        }
    };
    if (c.RowsAt != INT32_MIN && c.RowsAt + 1 == y) {
        std::swap(c.ColumnRows[0], c.ColumnRows[1]);
        std::swap(c.AverageRows[0], c.AverageRows[1]);
    } else {
        load(0, y);
    }
    load(1, y + 1);
    c.RowsAt = y;
}

bool TInputData::CalcMeshPoint(TVolumePass& c, std::int32_t x, std::int32_t y, TGridCalcData& mesh) const {
    const TGridData* g = CalcPointAt(x, y);
    if (!g)
        return false;
    mesh = c.NewCalcMesh(x, y);
    TProfile e{};
    RawProfile(*g, c.N, c.ElevationInput, e);
    ReduceProfile(e, c.N, c.Hyoudo, g->LAYER[0], c.Fumikomi, g->CSink);
    // Topsoil is stripped wherever there is ground, in cut and in fill alike.
    if (c.Hyoudo)
        mesh.HV = c.Round(g->LAYER[0] * c.A);
    c.ProfileVolumes(e, g->FH, g->BSink, mesh);
    return true;
}

bool TInputData::CalcMeshColumn(TVolumePass& c, std::int32_t x, std::int32_t y, TGridCalcData& mesh) const {
    if (x >= FMaxX || y >= FMaxY)
        return false;
    LoadCornerRows(c, y);
    const auto i = std::size_t(x - FMinX);
    const TColumnCorner* k[4] = {&c.ColumnRows[0][i], &c.ColumnRows[0][i + 1], &c.ColumnRows[1][i],
                                 &c.ColumnRows[1][i + 1]};
    if (!k[0]->Present && !k[1]->Present && !k[2]->Present && !k[3]->Present)
        return false;
    const double u = c.U;

    mesh = c.NewCalcMesh(x, y);
    if (c.Hyoudo)
        mesh.HV = c.Round(k[0]->T * u + k[1]->T * u + k[2]->T * u + k[3]->T * u);

    const double fill = k[0]->F + k[1]->F + k[2]->F + k[3]->F;
    mesh.BV[0] = c.Round(fill * u);
    mesh.BV[1] = c.ConvertFill ? c.Round(fill * u * c.Rate[0]) : mesh.BV[0];

    for (std::size_t l = 1; l <= std::size_t(c.N); ++l) {
        const double depth = k[0]->t[l] + k[1]->t[l] + k[2]->t[l] + k[3]->t[l];
        mesh.CV[0][l] = c.Round(depth * u);
        mesh.CV[1][l] = c.ConvertFill ? mesh.CV[0][l] : c.Round(depth * u * c.Rate[l]);
        CheckedAddTo(mesh.CV[0][0], mesh.CV[0][l]);
        CheckedAddTo(mesh.CV[1][0], mesh.CV[1][l]);
    }

    // A cell that moves no soil after conversion is no mesh of the site.
    if (mesh.BV[1] <= 0 && mesh.CV[1][0] <= 0)
        return false;

    // Each corner's column stands on the centre of its quarter: s/4 from the
    // cell's lower side for c0 and c2 along X (c0 and c1 along Y), 3s/4 for
    // the others. The moments are divided by the rounded volumes.
    const double q1 = c.Q1;
    const double q3 = c.Q3;
    {
        const double mx = (k[0]->F + k[2]->F) * u * q1 + (k[1]->F + k[3]->F) * u * q3;
        const double my = (k[0]->F + k[1]->F) * u * q1 + (k[2]->F + k[3]->F) * u * q3;
        double bx = 0;
        double by = 0;
        if (mesh.BV[0] > 0) {
            bx = mx / mesh.BV[0];
            by = my / mesh.BV[0];
        }
        mesh.BXj = bx + x * c.S;
        mesh.BYj = by + y * c.S;
    }
    {
        double w[4];
        for (std::size_t j = 0; j < 4; ++j) {
            w[j] = 0;
            for (std::size_t l = 1; l <= std::size_t(c.N); ++l)
                w[j] = w[j] + (c.ConvertFill ? k[j]->t[l] * u : k[j]->t[l] * u * c.Rate[l]);
        }
        const double mx = w[0] * q1 + w[1] * q3 + w[2] * q1 + w[3] * q3;
        const double my = w[0] * q1 + w[1] * q1 + w[2] * q3 + w[3] * q3;
        double cx = 0;
        double cy = 0;
        if (mesh.CV[1][0] > 0) {
            cx = mx / mesh.CV[1][0];
            cy = my / mesh.CV[1][0];
        }
        mesh.CXj = cx + x * c.S;
        mesh.CYj = cy + y * c.S;
    }
    return true;
}

bool TInputData::CalcMeshAverage(TVolumePass& c, std::int32_t x, std::int32_t y, TGridCalcData& mesh) const {
    if (x >= FMaxX || y >= FMaxY)
        return false;
    LoadCornerRows(c, y);
    const auto i = std::size_t(x - FMinX);
    const TAverageCorner& k0 = c.AverageRows[0][i];
    const TAverageCorner& k1 = c.AverageRows[0][i + 1];
    const TAverageCorner& k2 = c.AverageRows[1][i];
    const TAverageCorner& k3 = c.AverageRows[1][i + 1];
    if (!k0.Present && !k1.Present && !k2.Present && !k3.Present)
        return false;

    // A missing corner enters the average as zero: the divisor is always 4.
    const double t = Average4(k0.T, k1.T, k2.T, k3.T);
    const double bSink = Average4(k0.BSink, k1.BSink, k2.BSink, k3.BSink);
    const double cSink = Average4(k0.CSink, k1.CSink, k2.CSink, k3.CSink);
    const double fh = Average4(k0.FH, k1.FH, k2.FH, k3.FH);
    TProfile e{};
    for (std::size_t n = 0; n < std::size_t(c.N); ++n)
        e[n] = Average4(k0.E[n], k1.E[n], k2.E[n], k3.E[n]);
    ReduceProfile(e, c.N, c.Hyoudo, t, c.Fumikomi, cSink);

    mesh = c.NewCalcMesh(x, y);
    if (c.Hyoudo)
        mesh.HV = c.Round(t * c.A);
    c.ProfileVolumes(e, fh, bSink, mesh);

    const double cx = (x + 0.5) * c.S;
    const double cy = (y + 0.5) * c.S;
    mesh.CXj = cx;
    mesh.CYj = cy;
    mesh.BXj = cx;
    mesh.BYj = cy;
    return true;
}

bool TInputData::Calcrate() {
    ArraySetPhase(2, false);

    TVolumePass c;
    c.S = FMeshSpan;
    c.A = c.S * c.S;
    c.U = c.S * c.S / 4;
    c.Q1 = c.S / 4;
    c.Q3 = 3 * c.S / 4;
    c.N = std::clamp(FLayer, 1, 5);
    c.ElevationInput = FSolidType == 1;
    c.Hyoudo = Hyoudo();
    c.Fumikomi = Fumikomi();
    c.Atumitu = Atumitu();
    c.ConvertFill = FRateType == 1;
    c.RoundType = FRoundType;
    for (int k = 0; k <= 5; ++k)
        c.Rate[std::size_t(k)] = GetLayerRate(k, 0);
    c.Column = FCalcType == 1;

    using TMethod = bool (TInputData::*)(TVolumePass&, std::int32_t, std::int32_t, TGridCalcData&) const;
    const TMethod method = FCalcType == 1   ? &TInputData::CalcMeshColumn
                           : FCalcType == 2 ? &TInputData::CalcMeshAverage
                                            : &TInputData::CalcMeshPoint;

    std::int32_t count = 0;
    try {
        // A NaN would slip through min() and the comparisons as plausible
        // volumes: the engineer is told which point to correct instead.
        for (const TGridData& g : FGridList) {
            if (g.DelFlg)
                continue;
            if (const char* value = c.NonFiniteValue(g))
                throw EKaveltoError(
                    FormatMessage(FormatMessage(FormatMessage(kNonFiniteText, g.X), g.Y), value));
        }
        const TIntRect area = GetMeshArea();
        const std::int64_t meshes =
            (std::int64_t(area.Right) - area.Left + 1) * (std::int64_t(area.Bottom) - area.Top + 1);
        if (meshes > kAreaPerPoint * FLiveCount + kAreaForAnySite) {
            std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
            for (const TGridData& g : FGridList) {
                if (g.DelFlg)
                    continue;
                x0 = std::min(x0, g.X);
                y0 = std::min(y0, g.Y);
                x1 = std::max(x1, g.X);
                y1 = std::max(y1, g.Y);
            }
            std::string message(kSpreadText);
            for (const std::int32_t v : {x0, x1, y0, y1})
                message = FormatMessage(message, v);
            throw EKaveltoError(message);
        }
        MakeXYIndex();
        FGridCalcList.clear();
        FBlockCalcList.clear();
        ClearCarryData();
        FSumVolume.HV = 0;
        FSumVolume.BV = {};
        FSumVolume.CV = {};

        // A dense rectangular site has one cell more per row and column than
        // it has points; anything else grows the list as it goes.
        // A few points far apart span a wide area but make few cells: a point
        // is a corner of at most four.
        const std::size_t edges = std::size_t(FXSpace) + std::size_t(FMaxY - FMinY) + 1;
        FGridCalcList.reserve(std::size_t(FLiveCount) + std::min(edges, 3 * std::size_t(FLiveCount) + 1));
        // The area may end at the last 32-bit index: count, don't step past it.
        const std::int32_t rows = FMaxY - FMinY + 1;
        TGridCalcData mesh;
        for (std::int32_t row = 0; row < rows; ++row) {
            const std::int32_t y = FMinY + row;
            for (std::int32_t column = 0; column < FXSpace; ++column) {
                const std::int32_t x = FMinX + column;
                if (!(this->*method)(c, x, y, mesh))
                    continue;
                ++count;
                AddVolumes(FSumVolume, mesh);
                mesh.Num = XYToSlot(x, y) + 1;
                FGridCalcList.push_back(mesh);
            }
        }
        // Visiting the area row by row already yields ascending numbers.
        auto numLess = [](const TGridCalcData& a, const TGridCalcData& b) { return a.Num < b.Num; };
        if (!std::is_sorted(FGridCalcList.begin(), FGridCalcList.end(), numLess))
            std::sort(FGridCalcList.begin(), FGridCalcList.end(), numLess);

        SetPhase(2, count > 0);
        CalcBlocks();
    } catch (...) {
        // No half-computed site is left behind: the document is as after a
        // calculation that found nothing, and can be edited and recalculated.
        FGridCalcList.clear();
        FBlockCalcList.clear();
        FSumVolume = TGridCalcData{};
        ArraySetPhase(2, false);
        throw;
    }

    if (count > 0)
        NotifyDataChange(CDT_ViewStyle);
    return count > 0;
}

TGridCalcData TInputData::GetCalcSumVolume() const {
    TGridCalcData sum;
    sum.HV = FSumVolume.HV;
    sum.BV = FSumVolume.BV;
    sum.CV = FSumVolume.CV;
    return sum;
}

TGridCalcData TInputData::GetIndextoCalcMesh(std::int32_t index) const {
    if (index < 0 || std::size_t(index) >= FGridCalcList.size())
        return TGridCalcData{};
    return FGridCalcList[std::size_t(index)];
}

} // namespace kavelto
