// The Delaunay triangulation of scattered survey points, and reading mesh heights off it.
//
// Predicates are exact and constructions inexact: the triangulation only ever asks orientation
// and in-circle questions, so no constructed coordinate enters it, and the result does not
// depend on how the floating-point arithmetic rounds.
//
// Points are inserted in the order CGAL's range insertion gives them (shuffled with its fixed
// seed, then the first quarter recursively and the rest along a Hilbert curve, so that each
// point lands near the last one): millions of points then insert in near-linear time, and the
// triangles, their corner order and their order in the triangulation are those of CGAL's own
// range insertion. The points are sorted as one array of (position, index) pairs rather than
// as indices into the positions, which keeps the comparisons in the cache; and the last three
// quarters are sorted on a second thread while the first quarter is inserted.

#include "core/common/Progress.h"
#include "core/survey/LaidTriangle.h"
#include "core/survey/PointTin.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurveyReaders.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Hilbert_sort_median_2.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/algorithm.h>
#include <CGAL/property_map.h>
#include <boost/random/linear_congruential.hpp>
#include <boost/random/random_number_generator.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace kavelto::survey {

namespace {

using TKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// A vertex knows its point's index.
using TVertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, TKernel>;
using TDataStructure = CGAL::Triangulation_data_structure_2<TVertexBase>;
using TDelaunay = CGAL::Delaunay_triangulation_2<TKernel, TDataStructure>;
using TFace = TDelaunay::Face_handle;

using TInput = std::pair<TKernel::Point_2, std::uint32_t>;
using TInputIt = std::vector<TInput>::iterator;
using TSortTraits = CGAL::Spatial_sort_traits_adapter_2<TKernel, CGAL::First_of_pair_property_map<TInput>>;
using THilbertSort = CGAL::Hilbert_sort_median_2<TSortTraits, CGAL::Sequential_tag>;

// CGAL's multiscale order: the first quarter in this order, the rest along the curve.
void MultiscaleSort(TInputIt begin, TInputIt end, const THilbertSort& hilbert) {
    TInputIt middle = begin;
    if (end - begin >= 16) {
        middle = begin + std::ptrdiff_t(double(end - begin) * 0.25);
        MultiscaleSort(begin, middle, hilbert);
    }
    hilbert(middle, end);
}

// Below this many points a second thread costs more than it saves.
constexpr std::size_t kThreadedSortPoints = std::size_t(1) << 16;

void Triangulate(const std::vector<TSurfacePoint>& points, const std::string& fileName, IProgress* progress,
                 TDelaunay& dt) {
    if (points.size() >= 0xFFFFFFF0u)
        RefuseSurfaceFile(fileName, "点が多すぎます。");
    ProgressTitle(progress, "点を三角形に分割しています");
    if (progress != nullptr) {
        progress->SetMin(0);
        progress->SetMax(1000);
    }
    CheckCancel(progress);
    {
        std::vector<TInput> input;
        input.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            input.emplace_back(TKernel::Point_2(points[i].X, points[i].Y), std::uint32_t(i));
        boost::rand48 random;
        boost::random_number_generator<boost::rand48, std::ptrdiff_t> rng(random);
        CGAL::cpp98::random_shuffle(input.begin(), input.end(), rng);

        const THilbertSort hilbert(TSortTraits(), 4);
        const TInputIt begin = input.begin(), end = input.end();
        TInputIt rest = begin;
        std::jthread restSorter;
        if (end - begin >= 16) {
            rest = begin + std::ptrdiff_t(double(end - begin) * 0.25);
            if (input.size() >= kThreadedSortPoints) {
                try {
                    restSorter = std::jthread([&hilbert, rest, end] { hilbert(rest, end); });
                } catch (const std::system_error&) {
                    hilbert(rest, end);
                }
            } else
                hilbert(rest, end);
            MultiscaleSort(begin, rest, hilbert);
        } else
            hilbert(begin, end);

        TDelaunay::Vertex_handle v;
        TFace hint;
        std::size_t done = 0;
        const auto insert = [&](TInputIt from, TInputIt to) {
            for (TInputIt it = from; it != to; ++it) {
                v = dt.insert(it->first, hint);
                if (v != TDelaunay::Vertex_handle()) {
                    v->info() = it->second;
                    hint = v->face();
                }
                if (progress != nullptr && ++done % (1 << 16) == 0) {
                    progress->SetPosition(int(done * 1000 / input.size()));
                    CheckCancel(progress);
                }
            }
        };
        insert(begin, rest);
        if (restSorter.joinable())
            restSorter.join();
        insert(rest, end);
    }
    CheckCancel(progress);
    if (dt.dimension() < 2)
        RefuseSurfaceFile(fileName,
                          "三角形を作れません（異なる位置の点が3点未満か、すべて一直線上にあります）。");
}

std::vector<TTinFace> FacesOf(const TDelaunay& dt) {
    std::vector<TTinFace> faces;
    faces.reserve(dt.number_of_faces());
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        faces.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
    return faces;
}

double Squared(double dx, double dy) {
    return dx * dx + dy * dy;
}

// The squared distance from p to the segment ab.
template <typename TPos>
double SquaredDistance(double px, double py, const TPos& a, const TPos& b, double TPos::*x, double TPos::*y) {
    const double dx = b.*x - a.*x, dy = b.*y - a.*y;
    const double len2 = Squared(dx, dy);
    const double t = len2 > 0 ? std::clamp(((px - a.*x) * dx + (py - a.*y) * dy) / len2, 0.0, 1.0) : 0.0;
    return Squared(px - (a.*x + t * dx), py - (a.*y + t * dy));
}

double SquaredDistance(const TMeshPos& p, const TMeshPos& a, const TMeshPos& b) {
    return SquaredDistance(p.X, p.Y, a, b, &TMeshPos::X, &TMeshPos::Y);
}

// Reads heights off the triangulation the way SampleTin lays its triangles: a mesh point gets
// the height of the last triangle, in the triangulation's order, that takes it. Only triangles
// within a hair's breadth (Reach) of the point can take it, and they are found around the
// triangle the walk ends in: a point well inside its triangle is taken by that one alone.
class TWalkSampler {
public:
    TWalkSampler(const TDelaunay& dt, const std::vector<TSurfacePoint>& points, const TGeoreference& geo)
        : Dt(dt), Points(points), Geo(geo), ToMesh(geo) {
        // The points' extent in mesh space, to skip mesh points far off the surface at once.
        const TSiteExtent e = ExtentOf(points);
        MinX = MinY = std::numeric_limits<double>::max();
        MaxX = MaxY = std::numeric_limits<double>::lowest();
        for (const double east : {e.MinE, e.MaxE})
            for (const double north : {e.MinN, e.MaxN}) {
                const TMeshPos m = ToMesh(east, north);
                MinX = std::min(MinX, m.X);
                MaxX = std::max(MaxX, m.X);
                MinY = std::min(MinY, m.Y);
                MaxY = std::max(MaxY, m.Y);
            }
        // A triangle takes points at most a few 1e-9 of its size beyond its edges (the slack
        // of the weights, and their rounding); no triangle is larger than the extent.
        Reach = 1e-6 * (1 + std::hypot(MaxX - MinX, MaxY - MinY));
        Reach2 = Reach * Reach;
        // The same on the site, doubled, for a first look at the hull's edges.
        SiteReach2 = Squared(2 * Reach * geo.MeshSpan, 0);
        HullEdges = dt.degree(dt.infinite_vertex());
        MinX -= Reach;
        MinY -= Reach;
        MaxX += Reach;
        MaxY += Reach;
    }

    // The height at mesh point (x, y), NaN when no triangle takes it; hint is where the walk
    // starts and becomes where it ended.
    double HeightAt(std::int32_t x, std::int32_t y, TFace& hint) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const TMeshPos p{double(x), double(y)};
        if (p.X < MinX || p.X > MaxX || p.Y < MinY || p.Y > MaxY)
            return nan;
        // Still beyond the hull by more than Reach, seen from where its distance was taken.
        if (Clearance > 0 &&
            Clearance - std::sqrt(Squared(p.X - ClearanceAt.X, p.Y - ClearanceAt.Y)) > 2 * Reach)
            return nan;
        Clearance = 0;
        const TSitePos site = Geo.MeshToSite(x, y);
        const TKernel::Point_2 q(site.E, site.N);
        TDelaunay::Locate_type type;
        int li = 0;
        const TFace f = Dt.locate(q, type, li, hint);
        hint = f;
        Near.clear();
        if (!Dt.is_infinite(f)) {
            const TLaid t = Lay(f);
            if (Inside(p, t) && SquaredDistanceToEdges(p, t) > Reach2)
                return Height(x, y, t).value_or(nan);
            Near.push_back(f);
        } else
            SeedFromHull(p, q, f);
        // Every triangle within Reach of the point, spreading over shared edges from the seeds.
        Takers.clear();
        for (std::size_t i = 0; i < Near.size(); ++i) {
            const TFace g = Near[i];
            const TLaid t = Lay(g);
            if (!(SquaredDistanceTo(p, t) <= Reach2))
                continue;
            if (const auto h = Height(x, y, t))
                Takers.push_back({g, *h});
            for (int k = 0; k < 3; ++k) {
                const TFace n = g->neighbor(k);
                if (!Dt.is_infinite(n) && std::find(Near.begin(), Near.end(), n) == Near.end())
                    Near.push_back(n);
            }
        }
        return LastTaker();
    }

private:
    struct TLaid {
        TLaidTriangle Triangle;
        double Z[3];
    };

    struct TTaker {
        TFace Face;
        double Height;
    };

    TLaid Lay(TFace f) const {
        TMeshPos at[3];
        double z[3];
        for (int k = 0; k < 3; ++k) {
            const auto& v = f->vertex(k);
            at[k] = ToMesh(v->point().x(), v->point().y());
            z[k] = Points[v->info()].Z;
        }
        return {TLaidTriangle(at[0], at[1], at[2]), {z[0], z[1], z[2]}};
    }

    static std::optional<double> Height(std::int32_t x, std::int32_t y, const TLaid& t) {
        const TLaidTriangle& tri = t.Triangle;
        if (tri.Sliver() || x < tri.MinX() || x > tri.MaxX() || y < tri.MinY() || y > tri.MaxY())
            return std::nullopt;
        double h = 0;
        if (!tri.HeightAt(x, y, t.Z[0], t.Z[1], t.Z[2], h))
            return std::nullopt;
        return h;
    }

    // The height of the taker that comes last in the triangulation's order. Where all give the
    // same number (a mesh point on a vertex), the order need not be looked up.
    double LastTaker() const {
        if (Takers.empty())
            return std::numeric_limits<double>::quiet_NaN();
        const auto same = [this](const TTaker& t) {
            return std::bit_cast<std::uint64_t>(t.Height) == std::bit_cast<std::uint64_t>(Takers[0].Height);
        };
        if (std::all_of(Takers.begin(), Takers.end(), same))
            return Takers[0].Height;
        const auto& faces = Dt.tds().faces();
        const TTaker* last = &Takers[0];
        std::size_t lastIndex = faces.index(last->Face);
        for (std::size_t i = 1; i < Takers.size(); ++i)
            if (const std::size_t index = faces.index(Takers[i].Face); index > lastIndex) {
                last = &Takers[i];
                lastIndex = index;
            }
        return last->Height;
    }

    static double Cross(const TMeshPos& a, const TMeshPos& b, const TMeshPos& p) {
        return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
    }

    static bool Inside(const TMeshPos& p, const TLaid& t) {
        const TLaidTriangle& r = t.Triangle;
        const double s1 = Cross(r.A, r.B, p), s2 = Cross(r.B, r.C, p), s3 = Cross(r.C, r.A, p);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }

    static double SquaredDistanceToEdges(const TMeshPos& p, const TLaid& t) {
        const TLaidTriangle& r = t.Triangle;
        return std::min(
            {SquaredDistance(p, r.A, r.B), SquaredDistance(p, r.B, r.C), SquaredDistance(p, r.C, r.A)});
    }

    static double SquaredDistanceTo(const TMeshPos& p, const TLaid& t) {
        return Inside(p, t) ? 0.0 : SquaredDistanceToEdges(p, t);
    }

    // A point beyond the hull: the triangles on the hull's edges within Reach of it. The walk
    // ended in an infinite face whose hull edge faces the point. Along the edges that face a
    // point from outside, its distance falls to the nearest edge and rises after it (the hull is
    // convex), so the walk goes each way along the hull while the distance falls or the edge is
    // near. The nearest edge gives the point's distance from the hull (Clearance), which spares
    // the next points the walk.
    void SeedFromHull(const TMeshPos& p, const TKernel::Point_2& q, TFace f) {
        const auto inf = Dt.infinite_vertex();
        const int fk = f->index(inf);
        const bool startFaces = Dt.orientation(f->vertex(TDelaunay::ccw(fk))->point(),
                                               f->vertex(TDelaunay::cw(fk))->point(), q) == CGAL::LEFT_TURN;
        double nearest2 = std::numeric_limits<double>::infinity();
        for (const bool forward : {true, false}) {
            TFace g = f;
            double previous2 = std::numeric_limits<double>::infinity();
            for (std::size_t step = 0; step < HullEdges; ++step) {
                const int k = g->index(inf);
                const TKernel::Point_2& a = g->vertex(TDelaunay::ccw(k))->point();
                const TKernel::Point_2& b = g->vertex(TDelaunay::cw(k))->point();
                const TSitePos sa{a.x(), a.y()}, sb{b.x(), b.y()};
                const double d2 = SquaredDistance(q.x(), q.y(), sa, sb, &TSitePos::E, &TSitePos::N);
                nearest2 = std::min(nearest2, d2);
                const bool near = d2 <= SiteReach2;
                const TFace inner = g->neighbor(k);
                if (near && SquaredDistanceTo(p, Lay(inner)) <= Reach2 &&
                    std::find(Near.begin(), Near.end(), inner) == Near.end())
                    Near.push_back(inner);
                const bool falling = d2 <= previous2 && Dt.orientation(a, b, q) == CGAL::LEFT_TURN;
                if (!near && !falling)
                    break;
                previous2 = d2;
                g = g->neighbor(forward ? TDelaunay::ccw(k) : TDelaunay::cw(k));
            }
        }
        if (startFaces && Near.empty()) {
            Clearance = std::sqrt(nearest2) / Geo.MeshSpan;
            ClearanceAt = p;
        }
    }

    const TDelaunay& Dt;
    const std::vector<TSurfacePoint>& Points;
    const TGeoreference& Geo;
    const TSiteToMesh ToMesh;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    double Reach = 0, Reach2 = 0, SiteReach2 = 0;
    std::size_t HullEdges = 0;
    double Clearance = 0;
    TMeshPos ClearanceAt;
    std::vector<TFace> Near;
    std::vector<TTaker> Takers;
};

} // namespace

struct TPointTin::TImpl {
    std::vector<TSurfacePoint> Points;
    TDelaunay Dt;
};

TPointTin::TPointTin(std::vector<TSurfacePoint> points, const std::string& fileName, IProgress* progress)
    : Impl(std::make_unique<TImpl>()) {
    Impl->Points = std::move(points);
    Triangulate(Impl->Points, fileName, progress, Impl->Dt);
}

TPointTin::~TPointTin() = default;
TPointTin::TPointTin(TPointTin&&) noexcept = default;
TPointTin& TPointTin::operator=(TPointTin&&) noexcept = default;

const std::vector<TSurfacePoint>& TPointTin::Points() const {
    return Impl->Points;
}

std::vector<TTinFace> TPointTin::Faces() const {
    return FacesOf(Impl->Dt);
}

std::vector<double> TPointTin::Sample(const TGeoreference& geo, const TMeshWindow& window,
                                      IProgress* progress) const {
    std::vector<double> heights(std::size_t(window.Count()), std::numeric_limits<double>::quiet_NaN());
    if (window.Empty())
        return heights;
    ProgressTitle(progress, "三角形網から標高を読み取っています");
    if (progress != nullptr) {
        progress->SetMin(0);
        progress->SetMax(1000);
    }
    TWalkSampler sampler(Impl->Dt, Impl->Points, geo);
    // Row by row, each row's walk starting where the last row's began.
    TFace rowStart;
    std::int64_t sinceCheck = 0;
    for (std::int32_t y = window.MinY; y <= window.MaxY; ++y) {
        TFace hint = rowStart;
        for (std::int32_t x = window.MinX; x <= window.MaxX; ++x) {
            heights[window.Offset(x, y)] = sampler.HeightAt(x, y, hint);
            if (x == window.MinX)
                rowStart = hint;
        }
        if (progress != nullptr && (sinceCheck += window.Width()) >= (1 << 16)) {
            sinceCheck = 0;
            progress->SetPosition(int((std::int64_t(y) - window.MinY + 1) * 1000 / window.Rows()));
            CheckCancel(progress);
        }
    }
    return heights;
}

std::vector<TTinFace> TriangulatePoints(const std::vector<TSurfacePoint>& points, const std::string& fileName,
                                        IProgress* progress) {
    TDelaunay dt;
    Triangulate(points, fileName, progress, dt);
    return FacesOf(dt);
}

} // namespace kavelto::survey
