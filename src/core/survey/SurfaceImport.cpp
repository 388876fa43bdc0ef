// Planning and applying a survey import. Each surface is read and sampled on its own and
// then let go, so that only one surface's triangles are in memory at a time; the heights of
// all surfaces are kept on the window of mesh points being filled.

#include "core/survey/SurfaceImport.h"

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/document/DataChangeHold.h"
#include "core/document/DataUnit.h"
#include "core/survey/DemRaster.h"
#include "core/survey/PointTin.h"
#include "core/survey/SurveyReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavelto::survey {

namespace {

// The most mesh points one import looks at: 8 bytes a point per surface.
constexpr std::int64_t kMaxWindowPoints = std::int64_t(25) << 20;

// Rounds to the nearest thousandth in the current rounding mode, which is round-half-to-even by
// default; for example 12.34567 becomes 12345.67, then 12346, then 12.346.
double ToMillimetre(double h) {
    return std::nearbyint(h * 1000.0) / 1000.0;
}

// The limit is 25 << 20 = 26,214,400 points. It is checked before any heights are allocated, so an
// oversized window is refused before its memory is taken.
void CheckWindowSize(const TMeshWindow& w) {
    if (w.Count() > kMaxWindowPoints)
        throw EKaveltoError("取込の範囲のメッシュ点が多すぎます（" + std::to_string(w.Width()) + " × " +
                            std::to_string(w.Rows()) +
                            " 点）。メッシュ間隔を大きくするか、範囲を指定してください。");
}

// The surface's heights on its own window (the given window, or for a new project the
// surface's extent), rounded to mm.
struct TSampled {
    TMeshWindow Window;
    // Row-major over Window, with NaN where the surface gives no height.
    std::vector<double> Heights;
};

// A window of null means the project has no mesh points yet, so the surface is sampled over the
// mesh window of its own extent. The raster and point paths are taken only without a surface name.
// With a name, these formats fall through to LoadTinSurface, which refuses the name for anything
// but LandXML.
TSampled SampleSurface(const TSurfaceRequest& s, const TGeoreference& geo, const TMeshWindow* window,
                       IProgress* progress) {
    TSampled out;
    const TSurfaceFormat format = SurfaceFormatOf(s.Source.Path);
    if (format == TSurfaceFormat::Raster && s.Source.SurfaceName.empty()) {
        const TDemRaster raster(s.Source.Path);
        out.Window = window != nullptr ? *window : MeshWindowOf(raster.CentreExtent(), geo);
        CheckWindowSize(out.Window);
        out.Heights = SampleRaster(raster, geo, out.Window, progress);
    } else if (IsPointFormat(format) && s.Source.SurfaceName.empty()) {
        // Sampled on the triangulation itself: a cloud of millions never has its triangles
        // copied out.
        const TPointTin tin(LoadSurfacePoints(s.Source.Path, progress), s.Source.Path, progress);
        out.Window = window != nullptr ? *window : MeshWindowOf(ExtentOf(tin.Points()), geo);
        CheckWindowSize(out.Window);
        // The triangulation is released when tin goes out of scope here, before the next surface
        // is read.
        out.Heights = tin.Sample(geo, out.Window, progress);
    } else {
        const TTinSurface tin = LoadTinSurface(s.Source, progress);
        out.Window = window != nullptr ? *window : MeshWindowOf(ExtentOf(tin), geo);
        CheckWindowSize(out.Window);
        out.Heights = SampleTin(tin, geo, out.Window, progress);
    }
    // NaN is skipped so that "no height" survives the rounding.
    for (double& h : out.Heights)
        if (!std::isnan(h))
            h = ToMillimetre(h);
    return out;
}

// Heights of a sampled window copied onto another window (NaN outside the first).
std::vector<double> Reframe(const TSampled& s, const TMeshWindow& to) {
    // Every point starts as NaN and only the intersection of the two windows is copied, each
    // offset taken in its own window. An empty intersection leaves everything NaN.
    std::vector<double> out(std::size_t(to.Count()), std::numeric_limits<double>::quiet_NaN());
    const TMeshWindow common = Intersect(s.Window, to);
    for (std::int32_t y = common.MinY; !common.Empty() && y <= common.MaxY; ++y)
        for (std::int32_t x = common.MinX; x <= common.MaxX; ++x)
            out[to.Offset(x, y)] = s.Heights[s.Window.Offset(x, y)];
    return out;
}

// Layer targets map to LAYER at the target's value minus one. The layer check in PlanSurveyImport
// uses the same value as the layer count.
double* Field(TGridData& d, TSurfaceTarget target) {
    switch (target) {
    case TSurfaceTarget::Ground:
        return &d.GH;
    case TSurfaceTarget::Plan:
        return &d.FH;
    default:
        return &d.LAYER[std::size_t(target) - 1];
    }
}

[[noreturn]] void RefuseNoCover(const TSurfaceRequest& s) {
    throw EKaveltoError(
        "ファイル「" + SurfaceSourceText(s.Source) +
        "」の面はメッシュ点を1つも覆っていません。原点、回転、メッシュ間隔を確かめてください。");
}

} // namespace

// A value outside the listed targets gives an empty name.
std::string TargetName(TSurfaceTarget target) {
    switch (target) {
    case TSurfaceTarget::Ground:
        return "地盤高";
    case TSurfaceTarget::Plan:
        return "計画高";
    case TSurfaceTarget::Layer2:
        return "２層標高";
    case TSurfaceTarget::Layer3:
        return "３層標高";
    case TSurfaceTarget::Layer4:
        return "４層標高";
    case TSurfaceTarget::Layer5:
        return "５層標高";
    }
    return {};
}

TSurveyImportPlan PlanSurveyImport(const TInputData& doc, const TSurveyImportRequest& request,
                                   IProgress* progress) {
    TSurveyImportPlan plan;
    plan.Request = request;
    const std::vector<TSurfaceRequest>& surfaces = request.Surfaces;
    if (surfaces.empty())
        throw EKaveltoError("取り込むファイルを選んでください。");
    // Written as !(x > 0) so that NaN is refused as well as zero and negatives.
    if (!(request.Geo.MeshSpan > 0) || !std::isfinite(request.Geo.MeshSpan))
        throw EKaveltoError("メッシュ間隔は正の数で指定してください。");
    if (!std::isfinite(request.Geo.OriginE) || !std::isfinite(request.Geo.OriginN) ||
        !std::isfinite(request.Geo.AngleDeg))
        throw EKaveltoError("原点と回転角は数値で指定してください。");
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        const TSurfaceTarget t = surfaces[i].Target;
        // Each target may receive only one file. The check compares each request with every
        // earlier one.
        for (std::size_t j = 0; j < i; ++j)
            if (surfaces[j].Target == t)
                throw EKaveltoError("取込先「" + TargetName(t) + "」に2つのファイルが選ばれています。");
        if (t >= TSurfaceTarget::Layer2) {
            const int layer = int(t);
            // A layer target needs the layer data entered as elevations (SolidType 1) and at least
            // as many layers as the target's value.
            if (doc.SolidType() != 1 || doc.Layer() < layer)
                throw EKaveltoError("「" + TargetName(t) +
                                    "」を取り込むには、基本データで層データを「標高」で入力し、層の数を " +
                                    std::to_string(layer) + " 以上にしてください。");
        }
    }

    plan.CreatePoints = doc.GetInputMeshCount() == 0;
    std::vector<TGridData> live;
    if (!plan.CreatePoints) {
        live.reserve(std::size_t(doc.GetInputMeshCount()));
        // The window starts inverted, so the first live point sets all four bounds and later
        // points only widen them.
        TMeshWindow w{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
        for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
            const TGridData d = doc.GetIndexToData(i);
            // Entries with Index 0 are not live mesh points and are left out of both the window
            // and the membership.
            if (d.Index == 0)
                continue;
            live.push_back(d);
            w = {std::min(w.MinX, d.X), std::min(w.MinY, d.Y), std::max(w.MaxX, d.X), std::max(w.MaxY, d.Y)};
        }
        CheckWindowSize(w);
        plan.Window = w;
    }

    std::vector<TSampled> sampled;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        if (progress != nullptr)
            progress->Message(SurfaceSourceText(surfaces[i].Source) + "（" + std::to_string(i + 1) + "/" +
                              std::to_string(surfaces.size()) + "）");
        sampled.push_back(
            SampleSurface(surfaces[i], request.Geo, plan.CreatePoints ? nullptr : &plan.Window, progress));
        // Cancel is checked between surfaces. The sampling itself also receives progress.
        CheckCancel(progress);
    }

    if (plan.CreatePoints) {
        // front() is valid because an empty surface list was refused above.
        TMeshWindow w = sampled.front().Window;
        for (const TSampled& s : sampled)
            w = Intersect(w, s.Window);
        if (request.Extent)
            w = Intersect(w, MeshWindowOf(*request.Extent, request.Geo));
        plan.Window = w;
    }
    for (TSampled& s : sampled)
        plan.Heights.push_back(plan.CreatePoints ? Reframe(s, plan.Window) : std::move(s.Heights));
    // Clearing frees the per-surface windows and heights right after their move or copy onto
    // plan.Window.
    sampled.clear();

    // Which points take part: every live point, or every intersection of the window (inside
    // the extent, when one is given).
    const std::size_t n = std::size_t(plan.Window.Count());
    plan.Coverage.assign(n, 0);
    // A new project starts with every intersection as a member. An existing project marks only the
    // offsets of its live points.
    std::vector<std::uint8_t> member(n, plan.CreatePoints ? 1 : 0);
    if (!plan.CreatePoints)
        for (const TGridData& d : live)
            member[plan.Window.Offset(d.X, d.Y)] = 1;
    else if (request.Extent)
        for (std::int32_t y = plan.Window.MinY; !plan.Window.Empty() && y <= plan.Window.MaxY; ++y)
            for (std::int32_t x = plan.Window.MinX; x <= plan.Window.MaxX; ++x) {
                // Membership is decided by site position, tested against the extent with a 1e-9 m
                // tolerance. This keeps intersections lying exactly on the extent's edge.
                const TSitePos p = request.Geo.MeshToSite(x, y);
                const TSiteExtent& e = *request.Extent;
                if (!(p.E >= e.MinE - 1e-9 && p.E <= e.MaxE + 1e-9 && p.N >= e.MinN - 1e-9 &&
                      p.N <= e.MaxN + 1e-9))
                    member[plan.Window.Offset(x, y)] = 0;
            }
    // Counts, per surface, how many member points it gives a height.
    std::vector<std::int64_t> covered(surfaces.size(), 0);
    std::int64_t members = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (member[k] == 0)
            continue;
        ++members;
        std::size_t count = 0;
        for (std::size_t s = 0; s < surfaces.size(); ++s)
            if (!std::isnan(plan.Heights[s][k])) {
                ++count;
                ++covered[s];
            }
        // A new project's point is made only where every surface has a height.
        plan.Coverage[k] = count == surfaces.size() ? 2 : count > 0 ? 1 : 0;
    }
    // A surface that covers no member point is refused, even if other surfaces cover plenty.
    for (std::size_t s = 0; s < surfaces.size(); ++s)
        if (covered[s] == 0)
            RefuseNoCover(surfaces[s]);

    for (std::size_t s = 0; s < surfaces.size(); ++s) {
        TTargetSummary sum;
        sum.Target = surfaces[s].Target;
        sum.Source = SurfaceSourceText(surfaces[s].Source);
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        for (std::size_t k = 0; k < n; ++k) {
            // A new project counts only the points that will be made, those with coverage 2. An
            // existing project counts every live point.
            const bool used = member[k] != 0 && (plan.CreatePoints ? plan.Coverage[k] == 2 : true);
            const double h = plan.Heights[s][k];
            if (!used || std::isnan(h))
                continue;
            ++sum.Filled;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // Counted against member points, not against the points that get heights.
        sum.NotCovered = members - covered[s];
        // With nothing filled, the sentinels are never replaced, so the range is reported as 0 to
        // 0.
        sum.Min = sum.Filled > 0 ? lo : 0;
        sum.Max = sum.Filled > 0 ? hi : 0;
        plan.Summary.push_back(sum);
    }
    // Uses the same test as ApplySurveyImport's skip rule, so this count is the number of points
    // written there.
    for (std::size_t k = 0; k < n; ++k)
        if (plan.CreatePoints ? plan.Coverage[k] == 2 : plan.Coverage[k] != 0)
            ++plan.Points;
    if (plan.CreatePoints && plan.Points == 0)
        throw EKaveltoError("選んだ面が重なる範囲にメッシュ点がありません。原点、回転、メッシュ間隔と範囲を確"
                            "かめてください。");
    return plan;
}

// The hold makes all the SetMeshData calls below one data change.
void ApplySurveyImport(TInputData& doc, const TSurveyImportPlan& plan) {
    const TSurveyImportRequest& request = plan.Request;
    const TDataChangeHold hold(doc, CDT_MeshData);
    // The mesh span is changed only when points are made; an existing project keeps its span.
    if (plan.CreatePoints && doc.MeshSpan() != request.Geo.MeshSpan)
        doc.SetMeshSpan(request.Geo.MeshSpan);
    const TMeshWindow& w = plan.Window;
    for (std::int32_t y = w.MinY; !w.Empty() && y <= w.MaxY; ++y)
        for (std::int32_t x = w.MinX; x <= w.MaxX; ++x) {
            const std::size_t k = w.Offset(x, y);
            if (plan.CreatePoints ? plan.Coverage[k] != 2 : plan.Coverage[k] == 0)
                continue;
            // For a position without a mesh point, Index is 0, so the coordinates are set before
            // the new point is stored.
            TGridData d = doc.GetXYToData(x, y);
            if (d.Index == 0) {
                d.X = x;
                d.Y = y;
            }
            for (std::size_t s = 0; s < request.Surfaces.size(); ++s) {
                const double h = plan.Heights[s][k];
                // A NaN height leaves the field as it was, so an existing point keeps values that
                // a surface does not cover.
                if (!std::isnan(h))
                    *Field(d, request.Surfaces[s].Target) = h;
            }
            doc.SetMeshData(d);
        }
    TSurveySettings settings;
    settings.OriginE = request.Geo.OriginE;
    settings.OriginN = request.Geo.OriginN;
    settings.AngleDeg = request.Geo.AngleDeg;
    for (const TSurfaceRequest& s : request.Surfaces)
        settings.Sources.push_back({s.Target, SurfaceSourceText(s.Source)});
    // Stores the georeference and each target's "PATH" or "PATH#NAME".
    StoreSurveySettings(doc, settings);
}

} // namespace kavelto::survey
