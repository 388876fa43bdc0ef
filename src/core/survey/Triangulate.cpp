// The Delaunay triangulation of scattered survey points. Predicates are exact and
// constructions inexact: the triangulation only ever asks orientation and in-circle
// questions, so no constructed coordinate enters it, and the result does not depend on how
// the floating-point arithmetic rounds. Points are inserted as one range, which lets the
// triangulation sort them along a space-filling curve first: millions of points then insert
// in near-linear time.

#include "core/common/Progress.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/SurveyReaders.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <utility>

namespace kavelto::survey {

namespace {

using TKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using TVertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, TKernel>;
using TDataStructure = CGAL::Triangulation_data_structure_2<TVertexBase>;
using TDelaunay = CGAL::Delaunay_triangulation_2<TKernel, TDataStructure>;

} // namespace

std::vector<TTinFace> TriangulatePoints(const std::vector<TSurfacePoint>& points, const std::string& fileName,
                                        IProgress* progress) {
    if (points.size() >= 0xFFFFFFF0u)
        RefuseSurfaceFile(fileName, "点が多すぎます。");
    ProgressTitle(progress, "点を三角形に分割しています");
    CheckCancel(progress);
    TDelaunay dt;
    {
        std::vector<std::pair<TKernel::Point_2, std::uint32_t>> input;
        input.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            input.emplace_back(TKernel::Point_2(points[i].X, points[i].Y), std::uint32_t(i));
        dt.insert(input.begin(), input.end());
    }
    CheckCancel(progress);
    if (dt.dimension() < 2)
        RefuseSurfaceFile(fileName,
                          "三角形を作れません（異なる位置の点が3点未満か、すべて一直線上にあります）。");
    std::vector<TTinFace> faces;
    faces.reserve(dt.number_of_faces());
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        faces.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
    return faces;
}

} // namespace kavelto::survey
