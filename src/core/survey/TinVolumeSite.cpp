#include "core/survey/TinVolumeSite.h"

#include "core/document/DataUnit.h"
#include "core/survey/Georeference.h"

#include <algorithm>
#include <limits>

namespace kavelto::survey {

TMeshToSite MeshToSiteOf(const TInputData& doc) {
    // The georeference places mesh indices; the calculator takes mesh metres. Its map is affine
    // (origin, orientation, rotation), so three points give it exactly: the cells land where
    // the survey import took the mesh points' heights.
    const TGeoreference geo = GeoreferenceOf(doc);
    const double span = doc.MeshSpan();
    const TSitePos o = geo.MeshToSite(0, 0);
    const TSitePos x = geo.MeshToSite(1, 0);
    const TSitePos y = geo.MeshToSite(0, 1);
    TMeshToSite m;
    m.E0 = o.E;
    m.N0 = o.N;
    if (span > 0) {
        m.XE = (x.E - o.E) / span;
        m.XN = (x.N - o.N) / span;
        m.YE = (y.E - o.E) / span;
        m.YN = (y.N - o.N) / span;
    }
    return m;
}

TSiteExtent MeshSiteExtent(const TInputData& doc) {
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData p = doc.GetIndexToData(i);
        if (p.Index == 0)
            continue; // deleted
        x0 = std::min(x0, double(p.X));
        x1 = std::max(x1, double(p.X));
        y0 = std::min(y0, double(p.Y));
        y1 = std::max(y1, double(p.Y));
    }
    TSiteExtent e;
    if (x0 > x1)
        return e;
    const TMeshToSite m = MeshToSiteOf(doc);
    const double s = doc.MeshSpan();
    bool first = true;
    for (double x : {x0 - 1, x1 + 1})
        for (double y : {y0 - 1, y1 + 1}) {
            const double E = m.E0 + x * s * m.XE + y * s * m.YE;
            const double N = m.N0 + x * s * m.XN + y * s * m.YN;
            e.MinE = first ? E : std::min(e.MinE, E);
            e.MaxE = first ? E : std::max(e.MaxE, E);
            e.MinN = first ? N : std::min(e.MinN, N);
            e.MaxN = first ? N : std::max(e.MaxN, N);
            first = false;
        }
    return e;
}

} // namespace kavelto::survey
