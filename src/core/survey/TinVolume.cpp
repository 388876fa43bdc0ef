// The TIN volume check.
//
// Why clipping and not a merged triangulation: over one mesh cell, every overlap of a ground
// triangle, a plan triangle and the cell is a convex polygon on which both surfaces are planes.
// Clipping the cell by the ground triangles, and each of those pieces by the plan triangles,
// yields exactly the pieces a constrained triangulation of both edge sets would give (only not
// cut into triangles), at a few hundred floating-point operations per piece and without
// allocation. On each piece the height difference d is linear, so the part where d > 0 (cut)
// and the part where d < 0 (fill) are again convex polygons, split along the zero line; the
// integral of a linear function over a triangle is its area times the mean of its corners.
//
// Coverage: a cell counts only when both surfaces cover all of it. The pieces' areas must then
// add up to the cell's area; a cell at the edge of a survey, in a hole of a TIN or under
// overlapping triangles is left out and counted, never filled in by a guess.

#include "core/survey/TinVolume.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/document/XYIndex.h"

namespace kavelto::survey {

namespace {

constexpr int kMaxCorners = 24;

struct TPoly {
    int N = 0;
    TPlanePoint V[kMaxCorners];
};

double Cross(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& p) {
    return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
}

double PolyArea(const TPoly& p) {
    double s = 0;
    for (int i = 1; i + 1 < p.N; ++i)
        s += Cross(p.V[0], p.V[i], p.V[i + 1]);
    return s / 2;
}

// Keeps the part of `in` left of the directed line a→b (on the line included).
void ClipLeft(const TPoly& in, const TPlanePoint& a, const TPlanePoint& b, TPoly& out) {
    out.N = 0;
    if (in.N == 0)
        return;
    double s[kMaxCorners];
    bool anyOut = false;
    for (int i = 0; i < in.N; ++i) {
        s[i] = Cross(a, b, in.V[i]);
        anyOut = anyOut || s[i] < 0;
    }
    if (!anyOut) {
        out = in;
        return;
    }
    for (int i = 0; i < in.N; ++i) {
        const int j = i + 1 == in.N ? 0 : i + 1;
        if (s[i] >= 0)
            out.V[out.N++] = in.V[i];
        if ((s[i] < 0 && s[j] > 0) || (s[i] > 0 && s[j] < 0)) {
            const double t = s[i] / (s[i] - s[j]);
            out.V[out.N++] = {in.V[i].X + (in.V[j].X - in.V[i].X) * t,
                              in.V[i].Y + (in.V[j].Y - in.V[i].Y) * t};
        }
    }
    if (out.N < 3)
        out.N = 0;
}

// One triangle of a surface in the local frame, counter-clockwise, with its plane
// z = A + B·x + C·y.
struct TTri {
    TPlanePoint P[3];
    double A = 0, B = 0, C = 0;
    double Z(const TPlanePoint& p) const { return A + B * p.X + C * p.Y; }
};

// Clips `in` to triangle t (by its three edges, the result in `out`).
void ClipToTri(const TPoly& in, const TTri& t, TPoly& out) {
    TPoly a, b;
    ClipLeft(in, t.P[0], t.P[1], a);
    ClipLeft(a, t.P[1], t.P[2], b);
    ClipLeft(b, t.P[2], t.P[0], out);
}

// ∫ max(d, 0) over the convex polygon p, d linear with the values dv at the corners.
double PositivePart(const TPoly& p, const double* dv) {
    TPlanePoint v[kMaxCorners];
    double w[kMaxCorners];
    int n = 0;
    for (int i = 0; i < p.N; ++i) {
        const int j = i + 1 == p.N ? 0 : i + 1;
        if (dv[i] >= 0) {
            v[n] = p.V[i];
            w[n++] = dv[i];
        }
        if ((dv[i] < 0 && dv[j] > 0) || (dv[i] > 0 && dv[j] < 0)) {
            const double t = dv[i] / (dv[i] - dv[j]);
            v[n] = {p.V[i].X + (p.V[j].X - p.V[i].X) * t, p.V[i].Y + (p.V[j].Y - p.V[i].Y) * t};
            w[n++] = 0;
        }
    }
    double s = 0;
    for (int i = 1; i + 1 < n; ++i)
        s += Cross(v[0], v[i], v[i + 1]) * (w[0] + w[i] + w[i + 1]);
    return s / 6;
}

struct TBox {
    double MinX, MinY, MaxX, MaxY;
};

TBox BoxOf(const TPlanePoint* p, int n) {
    TBox b{p[0].X, p[0].Y, p[0].X, p[0].Y};
    for (int i = 1; i < n; ++i) {
        b.MinX = std::min(b.MinX, p[i].X);
        b.MaxX = std::max(b.MaxX, p[i].X);
        b.MinY = std::min(b.MinY, p[i].Y);
        b.MaxY = std::max(b.MaxY, p[i].Y);
    }
    return b;
}

// The triangles of one surface and a uniform bucket grid over them, about one triangle per
// bucket, so that the triangles near a cell are found without a search.
class TSurfaceIndex {
public:
    TSurfaceIndex(const TTinSurface& s, const TPlanePoint& origin) {
        Tris.reserve(s.Faces.size());
        for (const TTinFace& f : s.Faces) {
            if (f.A >= s.Points.size() || f.B >= s.Points.size() || f.C >= s.Points.size())
                continue;
            const TSurfacePoint* q[3] = {&s.Points[f.A], &s.Points[f.B], &s.Points[f.C]};
            TTri t;
            double z[3];
            for (int k = 0; k < 3; ++k) {
                t.P[k] = {q[k]->X - origin.X, q[k]->Y - origin.Y};
                z[k] = q[k]->Z;
            }
            double det = Cross(t.P[0], t.P[1], t.P[2]);
            if (!(std::isfinite(det) && det != 0) || !std::isfinite(z[0]) || !std::isfinite(z[1]) ||
                !std::isfinite(z[2]))
                continue; // no area or no height: covers nothing
            if (det < 0) {
                std::swap(t.P[1], t.P[2]);
                std::swap(z[1], z[2]);
                det = -det;
            }
            const double dx1 = t.P[1].X - t.P[0].X, dy1 = t.P[1].Y - t.P[0].Y;
            const double dx2 = t.P[2].X - t.P[0].X, dy2 = t.P[2].Y - t.P[0].Y;
            const double dz1 = z[1] - z[0], dz2 = z[2] - z[0];
            t.B = (dz1 * dy2 - dz2 * dy1) / det;
            t.C = (dx1 * dz2 - dx2 * dz1) / det;
            t.A = z[0] - t.B * t.P[0].X - t.C * t.P[0].Y;
            Tris.push_back(t);
        }
        Stamp.assign(Tris.size(), 0);
        if (Tris.empty())
            return;
        TBox all = BoxOf(Tris[0].P, 3);
        for (const TTri& t : Tris) {
            const TBox b = BoxOf(t.P, 3);
            all.MinX = std::min(all.MinX, b.MinX);
            all.MinY = std::min(all.MinY, b.MinY);
            all.MaxX = std::max(all.MaxX, b.MaxX);
            all.MaxY = std::max(all.MaxY, b.MaxY);
        }
        X0 = all.MinX;
        Y0 = all.MinY;
        const double w = std::max(all.MaxX - all.MinX, 1e-9);
        const double h = std::max(all.MaxY - all.MinY, 1e-9);
        Size = std::sqrt(w * h / double(Tris.size()));
        Size = std::max({Size, w / 4096, h / 4096});
        NX = std::max(1, int(std::ceil(w / Size)));
        NY = std::max(1, int(std::ceil(h / Size)));
        std::vector<std::uint32_t> count(std::size_t(NX) * NY + 1, 0);
        auto forBuckets = [&](const TTri& t, auto&& f) {
            const TBox b = BoxOf(t.P, 3);
            const int x0 = ColOf(b.MinX), x1 = ColOf(b.MaxX);
            const int y0 = RowOf(b.MinY), y1 = RowOf(b.MaxY);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    f(std::size_t(y) * NX + x);
        };
        for (const TTri& t : Tris)
            forBuckets(t, [&](std::size_t k) { ++count[k + 1]; });
        for (std::size_t k = 1; k < count.size(); ++k)
            count[k] += count[k - 1];
        Start = count;
        Items.resize(count.back());
        for (std::uint32_t i = 0; i < Tris.size(); ++i)
            forBuckets(Tris[i], [&](std::size_t k) { Items[count[k]++] = i; });
    }

    // The triangles whose bounding boxes meet box b, each once.
    void Near(const TBox& b, std::vector<std::uint32_t>& out) {
        out.clear();
        if (Tris.empty())
            return;
        if (++Round == 0) {
            std::fill(Stamp.begin(), Stamp.end(), 0);
            Round = 1;
        }
        const int x0 = ColOf(b.MinX), x1 = ColOf(b.MaxX);
        const int y0 = RowOf(b.MinY), y1 = RowOf(b.MaxY);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t k = std::size_t(y) * NX + x;
                for (std::uint32_t j = Start[k]; j < Start[k + 1]; ++j) {
                    const std::uint32_t i = Items[j];
                    if (Stamp[i] == Round)
                        continue;
                    Stamp[i] = Round;
                    const TBox tb = BoxOf(Tris[i].P, 3);
                    if (tb.MaxX < b.MinX || tb.MinX > b.MaxX || tb.MaxY < b.MinY || tb.MinY > b.MaxY)
                        continue;
                    out.push_back(i);
                }
            }
    }

    std::vector<TTri> Tris;

private:
    int ColOf(double x) const { return std::clamp(int(std::floor((x - X0) / Size)), 0, NX - 1); }
    int RowOf(double y) const { return std::clamp(int(std::floor((y - Y0) / Size)), 0, NY - 1); }

    double X0 = 0, Y0 = 0, Size = 1;
    int NX = 1, NY = 1;
    std::vector<std::uint32_t> Start, Items, Stamp;
    std::uint32_t Round = 0;
};

TPlanePoint MidOf(const TTinSurface& s) {
    if (s.Points.empty())
        return {};
    double minX = s.Points[0].X, maxX = minX, minY = s.Points[0].Y, maxY = minY;
    for (const TSurfacePoint& p : s.Points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            continue;
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    // Whole metres: the local frame then shifts the coordinates without rounding them.
    return {std::round((minX + maxX) / 2), std::round((minY + maxY) / 2)};
}

} // namespace

struct TTinVolumeCalculator::TImpl {
    TPlanePoint Origin;
    TSurfaceIndex Ground, Plan;
    std::vector<std::uint32_t> NearGround, NearPlan;
    std::vector<TPoly> PlanPieces;
    std::vector<std::uint32_t> PlanTris;

    TImpl(const TTinSurface& g, const TTinSurface& p, TPlanePoint o) : Origin(o), Ground(g, o), Plan(p, o) {}
};

TTinVolumeCalculator::TTinVolumeCalculator(const TTinSurface& ground, const TTinSurface& plan)
    : FImpl(new TImpl(ground, plan, MidOf(ground))) {}

TTinVolumeCalculator::~TTinVolumeCalculator() {
    delete FImpl;
}

TPlanePoint TTinVolumeCalculator::Origin() const {
    return FImpl->Origin;
}

TTinVolumeCalculator::TPieceVolume TTinVolumeCalculator::Volume(const TPlanePoint* corners, int count) const {
    TPieceVolume r;
    if (count < 3 || count > 8)
        return r;
    TImpl& m = *FImpl;
    TPoly cell;
    cell.N = count;
    for (int i = 0; i < count; ++i)
        cell.V[i] = {corners[i].X - m.Origin.X, corners[i].Y - m.Origin.Y};
    double area = PolyArea(cell);
    if (area < 0) {
        std::reverse(cell.V, cell.V + count);
        area = -area;
    }
    r.Area = area;
    if (!(area > 0))
        return r;
    const TBox box = BoxOf(cell.V, cell.N);
    m.Ground.Near(box, m.NearGround);
    m.Plan.Near(box, m.NearPlan);

    // The plan's share of the cell first: usually few triangles, each clipped once.
    m.PlanPieces.clear();
    m.PlanTris.clear();
    TPoly piece;
    for (std::uint32_t i : m.NearPlan) {
        ClipToTri(cell, m.Plan.Tris[i], piece);
        if (piece.N == 0)
            continue;
        m.PlanPieces.push_back(piece);
        m.PlanTris.push_back(i);
    }
    double covered = 0;
    TPoly gpiece, sub;
    double dv[kMaxCorners], nv[kMaxCorners];
    for (std::uint32_t gi : m.NearGround) {
        const TTri& g = m.Ground.Tris[gi];
        const TBox gb = BoxOf(g.P, 3);
        for (std::size_t k = 0; k < m.PlanPieces.size(); ++k) {
            const TPoly& pp = m.PlanPieces[k];
            const TBox pb = BoxOf(pp.V, pp.N);
            if (gb.MaxX < pb.MinX || gb.MinX > pb.MaxX || gb.MaxY < pb.MinY || gb.MinY > pb.MaxY)
                continue;
            ClipToTri(pp, g, sub);
            if (sub.N == 0)
                continue;
            const TTri& p = m.Plan.Tris[m.PlanTris[k]];
            for (int v = 0; v < sub.N; ++v) {
                dv[v] = g.Z(sub.V[v]) - p.Z(sub.V[v]);
                nv[v] = -dv[v];
            }
            covered += PolyArea(sub);
            r.Cut += PositivePart(sub, dv);
            r.Fill += PositivePart(sub, nv);
        }
    }
    r.Covered = std::abs(covered - area) <= 1e-6 * area;
    return r;
}

double DifferencePercent(double a, double b) {
    return b == 0 ? 0 : (a - b) / b * 100;
}

namespace {

// The mesh method's cut and fill (before the change rates) of every mesh result, found by the
// mesh numbers of the result.
struct TMeshResults {
    struct TVol {
        double Cut = 0, Fill = 0;
    };
    TXYIndex Index;
    std::vector<TVol> Vol;
    std::int64_t Cut = 0, Fill = 0;

    void Take(const TInputData& d) {
        const std::int32_t n = d.CalcMeshCount();
        Index.Reserve(std::size_t(std::max(n, 0)));
        Vol.reserve(std::size_t(std::max(n, 0)));
        for (std::int32_t i = 0; i < n; ++i) {
            const TGridCalcData m = d.GetIndextoCalcMesh(i);
            Index.Append(m.X, m.Y, i);
            Vol.push_back({double(m.CV[0][0]), double(m.BV[0])});
        }
        const TGridCalcData sum = d.GetCalcSumVolume();
        Cut = sum.CV[0][0];
        Fill = sum.BV[0];
    }
    TVol At(std::int32_t x, std::int32_t y) const {
        const std::int32_t i = Index.FindLast(x, y, [](std::int32_t) { return true; });
        return i < 0 ? TVol{} : Vol[std::size_t(i)];
    }
};

} // namespace

TTinVolumeResult CalcTinVolume(const TInputData& doc, const TTinSurface& ground, const TTinSurface& plan,
                               const TMeshToSite& toSite, IProgress* progress) {
    TTinVolumeResult res;
    res.CalcType = doc.CalcType();
    const bool perPoint = res.CalcType != 1 && res.CalcType != 2;
    // Lets the window breathe; true when the user pressed キャンセル.
    auto stopped = [&] {
        if (progress == nullptr)
            return false;
        progress->ProcessEvents();
        res.Cancelled = progress->Cancel();
        return res.Cancelled;
    };
    if (progress) {
        progress->Init();
        progress->Title("TIN法による土量比較");
        progress->Message("メッシュ法の土量");
    }
    if (stopped())
        return res;

    TMeshResults mesh;
    if (doc.GetPhase(2)) {
        mesh.Take(doc);
    } else {
        // A copy, so that the project's phases, results and haul data stay as they are.
        std::vector<std::uint8_t> bytes;
        doc.SaveToBytes(bytes);
        TInputData copy;
        copy.LoadFromBytes(bytes);
        if (copy.Calcrate())
            mesh.Take(copy);
        res.MeshComputedHere = true;
    }
    res.MeshCut = mesh.Cut;
    res.MeshFill = mesh.Fill;

    // The cells: the live points whose three neighbours up and to the right are live too.
    std::vector<std::pair<std::int32_t, std::int32_t>> cells; // (Y, X)
    const std::int32_t count = doc.MeshCount();
    auto live = [&doc](std::int32_t x, std::int32_t y) { return doc.GetXYToData(x, y).Index != 0; };
    for (std::int32_t i = 0; i < count; ++i) {
        const TGridData p = doc.GetIndexToData(i);
        if (p.Index == 0 || doc.GetXYToData(p.X, p.Y).Index != i + 1)
            continue; // deleted, or an earlier record at the same place
        if (p.X == std::numeric_limits<std::int32_t>::max() ||
            p.Y == std::numeric_limits<std::int32_t>::max())
            continue;
        if (live(p.X + 1, p.Y) && live(p.X, p.Y + 1) && live(p.X + 1, p.Y + 1))
            cells.emplace_back(p.Y, p.X);
    }
    std::sort(cells.begin(), cells.end());
    res.Cells.reserve(cells.size());

    if (progress) {
        progress->Message("TIN法の土量");
        progress->SetMin(0);
        progress->SetMax(int(std::min<std::size_t>(cells.size(), 1u << 30)));
        progress->SetPosition(0);
    }
    if (stopped())
        return res;
    TTinVolumeCalculator calc(ground, plan);
    const double s = doc.MeshSpan();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (progress && (c & 4095) == 0 && c != 0) {
            progress->SetPosition(int(std::min<std::size_t>(c, 1u << 30)));
            if (stopped())
                break;
        }
        const std::int32_t x = cells[c].second, y = cells[c].first;
        TPlanePoint q[4];
        const double mx[4] = {double(x), double(x) + 1, double(x) + 1, double(x)};
        const double my[4] = {double(y), double(y), double(y) + 1, double(y) + 1};
        for (int k = 0; k < 4; ++k) {
            const double u = mx[k] * s, v = my[k] * s;
            q[k] = {toSite.E0 + u * toSite.XE + v * toSite.YE, toSite.N0 + u * toSite.XN + v * toSite.YN};
        }
        const TTinVolumeCalculator::TPieceVolume v = calc.Volume(q, 4);
        if (!v.Covered) {
            ++res.UncoveredCells;
            continue;
        }
        TTinCellVolume cv;
        cv.X = x;
        cv.Y = y;
        cv.Cut = v.Cut;
        cv.Fill = v.Fill;
        if (perPoint) {
            // A point stands for the square centred on it: a cell holds a quarter of each of
            // its four corners' squares.
            const TMeshResults::TVol a = mesh.At(x, y), b = mesh.At(x + 1, y), d = mesh.At(x, y + 1),
                                     e = mesh.At(x + 1, y + 1);
            cv.MeshCut = (a.Cut + b.Cut + d.Cut + e.Cut) / 4;
            cv.MeshFill = (a.Fill + b.Fill + d.Fill + e.Fill) / 4;
        } else {
            const TMeshResults::TVol a = mesh.At(x, y);
            cv.MeshCut = a.Cut;
            cv.MeshFill = a.Fill;
        }
        res.Cut += cv.Cut;
        res.Fill += cv.Fill;
        res.MeshCellCut += cv.MeshCut;
        res.MeshCellFill += cv.MeshFill;
        res.Cells.push_back(cv);
    }
    if (progress && !res.Cancelled) {
        progress->SetPosition(progress->Max());
        progress->ProcessEvents();
    }
    return res;
}

namespace {

void AppendFixed(std::string& out, double v, int decimals) {
    char buf[64];
    if (std::abs(v) < 0.00005)
        v = 0; // no "-0.0000"
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

} // namespace

std::string TinVolumeCsv(const TTinVolumeResult& result) {
    std::string out = "X,Y,tin_cut,tin_fill,mesh_cut,mesh_fill,difference\r\n";
    out.reserve(out.size() + result.Cells.size() * 64);
    for (const TTinCellVolume& c : result.Cells) {
        out += std::to_string(c.X);
        out += ',';
        out += std::to_string(c.Y);
        for (double v : {c.Cut, c.Fill, c.MeshCut, c.MeshFill, c.NetDifference()}) {
            out += ',';
            AppendFixed(out, v, 4);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace kavelto::survey
