// The site in three dimensions: surfaces, draped lines and walls as arrays for a renderer.
//
// The depth that colours the planned surface is the cut/fill map's, point by point: planned
// height less the surface the cut starts from (topsoil and trampling settlement taken off where
// the project takes them), plus the consolidation settlement where the point is in fill.
// Between the points the renderer interpolates the colours, so a cell that changes from cut to
// fill shows the change where it happens.

#include "core/display/Site3D.h"

#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace kavelto {

namespace {

struct TPoint3D {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double GH = 0;
    double FH = 0;
    double Depth = 0;
};

std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (std::uint64_t(std::uint32_t(std::int32_t(x))) << 32) | std::uint32_t(std::int32_t(y));
}

std::int64_t FloorMod(std::int64_t a, std::int64_t k) {
    const std::int64_t r = a % k;
    return r < 0 ? r + k : r;
}

void PushColor(std::vector<std::uint8_t>& out, TColor c) {
    out.push_back(std::uint8_t(c & 0xFF));
    out.push_back(std::uint8_t((c >> 8) & 0xFF));
    out.push_back(std::uint8_t((c >> 16) & 0xFF));
}

// The live points, one per place (the later record where two share it), row by row.
std::vector<TPoint3D> LivePoints(const TInputData& doc) {
    const bool hyoudo = doc.Hyoudo();
    const bool fumikomi = doc.Fumikomi();
    const bool atumitu = doc.Atumitu();
    std::vector<TPoint3D> points;
    points.reserve(std::size_t(std::max(doc.GetInputMeshCount(), 0)));
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData g = doc.GetIndexToData(i);
        if (g.Index == 0 || !std::isfinite(g.GH) || !std::isfinite(g.FH))
            continue;
        double surface = g.GH;
        if (hyoudo)
            surface -= g.LAYER[0];
        if (fumikomi)
            surface -= g.CSink;
        const double e = g.FH - surface;
        const double b = atumitu ? g.BSink : 0;
        points.push_back({g.X, g.Y, g.GH, g.FH, e > 0 ? e + b : e});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const TPoint3D& a, const TPoint3D& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    std::vector<TPoint3D> unique;
    unique.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i + 1 == points.size() || points[i + 1].X != points[i].X || points[i + 1].Y != points[i].Y)
            unique.push_back(points[i]);
    return unique;
}

class TSceneBuilder {
public:
    TSceneBuilder(const TInputData& doc, const TSite3DOptions& options)
        : D(doc), O(options), FSpan(doc.MeshSpan()),
          FTransform(MeshAxisAngles(doc.GridDirect(), doc.ArrowStyle()), doc.RasterRotate(), 1.0,
                     TIntPoint{0, 0}) {
        O.Step = std::max<std::int32_t>(1, O.Step);
        if (!(O.Exaggeration > 0) || !std::isfinite(O.Exaggeration))
            O.Exaggeration = 1;
    }

    TSite3DScene Build() {
        TSite3DScene s;
        FPoints = LivePoints(D);
        if (FPoints.empty() || !(FSpan > 0) || !std::isfinite(FSpan))
            return s;

        std::vector<double> depths;
        depths.reserve(FPoints.size());
        FAll.reserve(FPoints.size());
        double minX = std::numeric_limits<double>::max(), minY = minX, minH = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        for (std::size_t i = 0; i < FPoints.size(); ++i) {
            const TPoint3D& p = FPoints[i];
            FAll.emplace(Key(p.X, p.Y), std::uint32_t(i));
            depths.push_back(p.Depth);
            const TDoublePoint w = Site(p.X, p.Y);
            minX = std::min(minX, w.X);
            maxX = std::max(maxX, w.X);
            minY = std::min(minY, w.Y);
            maxY = std::max(maxY, w.Y);
            minH = std::min({minH, p.GH, p.FH});
        }
        s.Scale = TDepthScale::For(depths);
        s.OriginX = (minX + maxX) / 2;
        s.OriginY = (minY + maxY) / 2;
        s.BaseHeight = minH;
        FScene = &s;

        // The mesh axes may be laid out mirrored on the plan: keep every triangle
        // counter-clockwise seen from above.
        const TDoublePoint o = Site(0, 0), ex = Site(1, 0), ey = Site(0, 1);
        FMirrored = (ex.X - o.X) * (ey.Y - o.Y) - (ex.Y - o.Y) * (ey.X - o.X) < 0;

        Surfaces(s);
        s.MinX = s.MinY = s.MinZ = std::numeric_limits<float>::max();
        s.MaxX = s.MaxY = s.MaxZ = std::numeric_limits<float>::lowest();
        for (const std::vector<float>* v : {&s.Ground.Positions, &s.Plan.Positions})
            for (std::size_t i = 0; i + 2 < v->size(); i += 3) {
                s.MinX = std::min(s.MinX, (*v)[i]);
                s.MaxX = std::max(s.MaxX, (*v)[i]);
                s.MinY = std::min(s.MinY, (*v)[i + 1]);
                s.MaxY = std::max(s.MaxY, (*v)[i + 1]);
                s.MinZ = std::min(s.MinZ, (*v)[i + 2]);
                s.MaxZ = std::max(s.MaxZ, (*v)[i + 2]);
            }
        if (s.Ground.Positions.empty())
            s.MinX = s.MinY = s.MinZ = s.MaxX = s.MaxY = s.MaxZ = 0;
        if (O.Blocks)
            BlockLines(s.Blocks);
        if (O.Hauls)
            HaulLines(s.Hauls);
        if (O.Areas)
            Walls(s.Walls);
        return s;
    }

private:
    // Site metres of mesh numbers (X, Y): east and north.
    TDoublePoint Site(double X, double Y) const {
        const TDoublePoint r = FTransform.ToRaster(X * FSpan, Y * FSpan);
        return {r.X, -r.Y};
    }

    float Z(double height) const { return float((height - FScene->BaseHeight) * O.Exaggeration); }

    void Vertex(std::vector<float>& out, double X, double Y, float z) const {
        const TDoublePoint w = Site(X, Y);
        out.push_back(float(w.X - FScene->OriginX));
        out.push_back(float(w.Y - FScene->OriginY));
        out.push_back(z);
    }

    void Surfaces(TSite3DScene& s) {
        const std::int32_t k = O.Step;
        std::unordered_map<std::uint64_t, std::uint32_t> kept;
        for (const TPoint3D& p : FPoints) {
            if (k > 1 && (FloorMod(p.X, k) != 0 || FloorMod(p.Y, k) != 0))
                continue;
            const auto n = std::uint32_t(s.Ground.VertexCount());
            kept.emplace(Key(p.X, p.Y), n);
            Vertex(s.Ground.Positions, p.X, p.Y, Z(p.GH));
            Vertex(s.Plan.Positions, p.X, p.Y, Z(p.FH));
            PushColor(s.Ground.Colors, kGround3DColor);
            PushColor(s.Plan.Colors, s.Scale.ColorOf(s.Scale.ClassOf(p.Depth)));
        }
        const auto find = [&kept](std::int64_t x, std::int64_t y) -> std::int64_t {
            const auto it = kept.find(Key(x, y));
            return it == kept.end() ? -1 : std::int64_t(it->second);
        };
        for (const TPoint3D& p : FPoints) {
            const std::int64_t a = find(p.X, p.Y);
            if (a < 0)
                continue;
            const std::int64_t b = find(std::int64_t(p.X) + k, p.Y);
            const std::int64_t c = find(std::int64_t(p.X) + k, std::int64_t(p.Y) + k);
            const std::int64_t d = find(p.X, std::int64_t(p.Y) + k);
            if (b < 0 || c < 0 || d < 0)
                continue;
            for (TSite3DSurface* surface : {&s.Ground, &s.Plan}) {
                Triangle(surface->Indices, a, b, c);
                Triangle(surface->Indices, a, c, d);
            }
        }
    }

    void Triangle(std::vector<std::uint32_t>& out, std::int64_t a, std::int64_t b, std::int64_t c) const {
        out.push_back(std::uint32_t(a));
        out.push_back(std::uint32_t(FMirrored ? c : b));
        out.push_back(std::uint32_t(FMirrored ? b : c));
    }

    // The planned height at fractional mesh numbers, bilinear between the live corners around
    // it (the corners there are, where some are missing); NaN where none is.
    double PlanHeightAt(double X, double Y) const {
        const double fx = std::floor(X), fy = std::floor(Y);
        const double tx = X - fx, ty = Y - fy;
        double sum = 0, weight = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const auto it = FAll.find(Key(std::int64_t(fx) + i, std::int64_t(fy) + j));
                if (it == FAll.end())
                    continue;
                const double w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                sum += w * FPoints[it->second].FH;
                weight += w;
            }
        if (weight > 1e-9)
            return sum / weight;
        // On a corner's line with the weighted corners missing: the nearest live one.
        const auto it = FAll.find(Key(std::int64_t(std::lround(X)), std::int64_t(std::lround(Y))));
        return it == FAll.end() ? std::numeric_limits<double>::quiet_NaN() : FPoints[it->second].FH;
    }

    // A lift above the surface, so that lines are not swallowed by it.
    float Lift() const { return float(FSpan * 0.05 * O.Exaggeration); }

    // A line from mesh numbers a to b over the planned surface, in pieces of at most one mesh.
    void Drape(TSite3DLines& out, TDoublePoint a, TDoublePoint b, TColor color) const {
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        if (!std::isfinite(length))
            return;
        const auto pieces = std::int64_t(std::clamp(std::ceil(length), 1.0, 10000.0));
        for (std::int64_t i = 0; i < pieces; ++i) {
            const double t0 = double(i) / double(pieces), t1 = double(i + 1) / double(pieces);
            const TDoublePoint p{a.X + (b.X - a.X) * t0, a.Y + (b.Y - a.Y) * t0};
            const TDoublePoint q{a.X + (b.X - a.X) * t1, a.Y + (b.Y - a.Y) * t1};
            const double hp = PlanHeightAt(p.X, p.Y), hq = PlanHeightAt(q.X, q.Y);
            if (!std::isfinite(hp) || !std::isfinite(hq))
                continue;
            Vertex(out.Positions, p.X, p.Y, Z(hp) + Lift());
            Vertex(out.Positions, q.X, q.Y, Z(hq) + Lift());
            PushColor(out.Colors, color);
            PushColor(out.Colors, color);
        }
    }

    // The block grid's lines across the live points: between mesh lines under the four-point
    // methods, halfway between points under the point method.
    void BlockLines(TSite3DLines& out) const {
        const std::int32_t bx = D.BlockXSize(), by = D.BlockYSize();
        if (bx <= 0 || by <= 0)
            return;
        const double shift = D.CalcType() == 1 || D.CalcType() == 2 ? 0 : -0.5;
        std::int64_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        for (const TPoint3D& p : FPoints) {
            minX = std::min<std::int64_t>(minX, p.X);
            maxX = std::max<std::int64_t>(maxX, p.X);
            minY = std::min<std::int64_t>(minY, p.Y);
            maxY = std::max<std::int64_t>(maxY, p.Y);
        }
        // Too many block lines to see: a site of millions of tiny blocks shows none.
        if ((maxX - minX) / bx + (maxY - minY) / by > 4000)
            return;
        const std::int64_t ox = FloorMod(D.BlockXPoint(), bx), oy = FloorMod(D.BlockYPoint(), by);
        for (std::int64_t x = minX - FloorMod(minX - ox, bx); x <= maxX + 1; x += bx)
            Drape(out, {double(x) + shift, double(minY)}, {double(x) + shift, double(maxY)}, kBlock3DColor);
        for (std::int64_t y = minY - FloorMod(minY - oy, by); y <= maxY + 1; y += by)
            Drape(out, {double(minX), double(y) + shift}, {double(maxX), double(y) + shift}, kBlock3DColor);
    }

    // The haul plan's lines between blocks, with an arrowhead at the fill end.
    void HaulLines(TSite3DLines& out) const {
        const std::int32_t n = D.GetCount(CNT_CarryCount);
        for (std::int32_t i = 0; i < n; ++i) {
            const TCarrySoilData* h = D.GetCarryData(i, -99);
            if (h == nullptr || h->CNo == h->BNo || h->LineList.size() < 2)
                continue;
            std::vector<TDoublePoint> line;
            for (const TDoublePoint& p : h->LineList)
                line.push_back({p.X / FSpan, p.Y / FSpan});
            // The line may run either way: the fill end is the one at the fill block.
            const TDoublePoint fill{h->Bx / FSpan, h->By / FSpan};
            const auto dist = [&fill](TDoublePoint p) { return std::hypot(p.X - fill.X, p.Y - fill.Y); };
            if (dist(line.front()) < dist(line.back()))
                std::reverse(line.begin(), line.end());
            const TColor color = D.BlockOutCarryColor();
            for (std::size_t j = 0; j + 1 < line.size(); ++j)
                Drape(out, line[j], line[j + 1], color);
            Arrowhead(out, line[line.size() - 2], line.back(), color);
        }
    }

    void Arrowhead(TSite3DLines& out, TDoublePoint from, TDoublePoint tip, TColor color) const {
        const double dx = tip.X - from.X, dy = tip.Y - from.Y;
        const double length = std::hypot(dx, dy);
        if (!(length > 0))
            return;
        // About two meshes long, never longer than half the last leg.
        const double size = std::min(2.0, length / 2);
        const double ux = dx / length, uy = dy / length;
        for (int side : {-1, 1}) {
            const double c = std::cos(0.45), s = std::sin(0.45) * side;
            const TDoublePoint wing{tip.X - size * (ux * c - uy * s), tip.Y - size * (uy * c + ux * s)};
            Drape(out, wing, tip, color);
        }
    }

    // Each edge of an impassable area as a wall from the lowest height shown to above the
    // highest.
    void Walls(TSite3DSurface& out) const {
        const float bottom = FScene->MinZ;
        const float top = FScene->MaxZ + std::max(Lift() * 20, (FScene->MaxZ - FScene->MinZ) * 0.1f);
        for (const TNotPassageArea& area : D.NotPassageAreas()) {
            const std::size_t n = area.Points.size();
            if (n < 2)
                continue;
            for (std::size_t i = 0; i < n; ++i) {
                const TDoublePoint a = area.Points[i], b = area.Points[(i + 1) % n];
                if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
                    continue;
                const auto base = std::uint32_t(out.VertexCount());
                for (const TDoublePoint& p : {a, b})
                    for (float z : {bottom, top}) {
                        Vertex(out.Positions, p.X / FSpan, p.Y / FSpan, z);
                        PushColor(out.Colors, kWall3DColor);
                    }
                for (std::uint32_t v : {0u, 2u, 3u, 0u, 3u, 1u})
                    out.Indices.push_back(base + v);
            }
        }
    }

    const TInputData& D;
    TSite3DOptions O;
    double FSpan;
    TRasterTransform FTransform;
    std::vector<TPoint3D> FPoints;
    std::unordered_map<std::uint64_t, std::uint32_t> FAll;
    TSite3DScene* FScene = nullptr;
    bool FMirrored = false;
};

} // namespace

float TSite3DScene::Radius() const {
    const float r = std::hypot(MaxX - MinX, MaxY - MinY, MaxZ - MinZ) / 2;
    return r > 0 ? r : 1;
}

std::int32_t Site3DStepFor(std::int64_t cells, std::int64_t maxCells) {
    if (cells <= maxCells || maxCells <= 0)
        return 1;
    return std::int32_t(std::ceil(std::sqrt(double(cells) / double(maxCells))));
}

TSite3DScene BuildSite3D(const TInputData& doc, const TSite3DOptions& options) {
    return TSceneBuilder(doc, options).Build();
}

} // namespace kavelto
