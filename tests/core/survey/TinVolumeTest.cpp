// The TIN volume check against volumes worked out in closed form.

#include "core/survey/TinVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "core/common/Progress.h"
#include "core/document/DataUnit.h"

namespace kavelto::survey {
namespace {

using THeight = std::function<double(double, double)>;

// A TIN over a rectangle: points every `step` metres from (x0, y0), two triangles per square,
// the diagonals alternating so that no line runs straight through the whole surface.
TTinSurface GridTin(double x0, double y0, double step, int nx, int ny, const THeight& z) {
    TTinSurface s;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = x0 + i * step, y = y0 + j * step;
            s.Points.push_back({x, y, z(x, y)});
        }
    auto at = [nx](int i, int j) { return std::uint32_t(j * (nx + 1) + i); };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if ((i + j) % 2 == 0) {
                s.Faces.push_back({a, b, c});
                s.Faces.push_back({a, c, d});
            } else {
                s.Faces.push_back({a, b, d});
                s.Faces.push_back({b, c, d});
            }
        }
    return s;
}

// A square pyramid over [x0, x0 + w]², base at `base`, apex `height` above it in the middle.
TTinSurface Pyramid(double x0, double y0, double w, double base, double height) {
    TTinSurface s;
    s.Points = {{x0, y0, base},
                {x0 + w, y0, base},
                {x0 + w, y0 + w, base},
                {x0, y0 + w, base},
                {x0 + w / 2, y0 + w / 2, base + height}};
    // Deliberately given clockwise: the calculator must not rely on the turning direction.
    s.Faces = {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}};
    return s;
}

TTinVolumeCalculator::TPieceVolume Square(const TTinSurface& ground, const TTinSurface& plan, double x0,
                                          double y0, double w) {
    TTinVolumeCalculator calc(ground, plan);
    const TPlanePoint q[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + w}, {x0, y0 + w}};
    return calc.Volume(q, 4);
}

void ExpectRel(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::abs(expected)));
}

// Cut where the ground is above the plan, fill where it is below; over one cell of side 4 m,
// with the surfaces triangulated differently and finer or coarser than the cell.
TEST(TinVolumeTest, ClosedFormCellsAreExact) {
    const double s = 4;
    struct TCase {
        const char* Name;
        THeight Ground, Plan;
        double Cut, Fill;
    };
    constexpr double c = 3; // x + y = c crosses the cell on a diagonal
    constexpr double a = 0.3;
    const TCase cases[] = {
        {"two planes, ground above", [](double x, double y) { return 10 + 0.1 * x + 0.2 * y; },
         [](double, double) { return 8.0; }, s * s * (2 + 0.1 * s / 2 + 0.2 * s / 2), 0},
        {"two planes, plan above", [](double x, double) { return 5 - 0.25 * x; },
         [](double, double y) { return 7 + 0.5 * y; }, 0, s * s * (2 + 0.25 * s / 2 + 0.5 * s / 2)},
        {"crossing along a line parallel to the cell's side", [](double x, double) { return x; },
         [](double, double) { return a * 4; }, s * s * s * (1 - a) * (1 - a) / 2, s * s * s * a * a / 2},
        {"crossing along a diagonal", [](double x, double y) { return x + y; },
         [](double, double) { return c; }, s * s * s - c * s * s + c * c * c / 6, c * c * c / 6},
        {"the same plane twice", [](double x, double y) { return 3 + x - 2 * y; },
         [](double x, double y) { return 3 + x - 2 * y; }, 0, 0},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // Ground points off the cell's grid, plan coarser than the cell: the pieces come from
        // both triangulations, not from the cell.
        const TTinSurface ground = GridTin(-1.37, -0.61, 0.93, 8, 8, k.Ground);
        const TTinSurface plan = GridTin(-5.1, -4.3, 7.3, 2, 2, k.Plan);
        const auto v = Square(ground, plan, 0, 0, s);
        EXPECT_TRUE(v.Covered);
        ExpectRel(v.Area, s * s);
        ExpectRel(v.Cut, k.Cut);
        ExpectRel(v.Fill, k.Fill);
    }
}

// A plan pyramid against a level ground: fill is the part of the pyramid above the ground, cut
// the space between the ground and the pyramid's lower part; the zero line runs through all
// four faces.
TEST(TinVolumeTest, PlaneAgainstPyramid) {
    const double w = 6, h = 3;
    const double pyramid = w * w * h / 3;
    for (double level : {0.0, 1.0, 2.5, 3.0, 4.0}) {
        SCOPED_TRACE(level);
        const TTinSurface ground = GridTin(-1, -1, 4, 2, 2, [level](double, double) { return level; });
        const double r = std::max(0.0, (h - level) / h);
        const double fill = pyramid * r * r * r;
        const double cut = w * w * level - (pyramid - fill);
        const auto v = Square(ground, Pyramid(0, 0, w, 0, h), 0, 0, w);
        EXPECT_TRUE(v.Covered);
        ExpectRel(v.Fill, fill);
        ExpectRel(v.Cut, cut);
    }
}

// A cell the surfaces cover only in part, or not at all, is reported, not counted as level.
TEST(TinVolumeTest, CellOutsideASurfaceIsNotCovered) {
    const TTinSurface wide = GridTin(0, 0, 1, 10, 10, [](double, double) { return 1.0; });
    const TTinSurface narrow = GridTin(0, 0, 1, 5, 10, [](double, double) { return 0.0; });
    TTinSurface withHole = wide;
    withHole.Faces.erase(withHole.Faces.begin() + 22); // a triangle of the square (1, 1)–(2, 2)
    const TTinSurface empty;
    struct TCase {
        const char* Name;
        const TTinSurface& Ground;
        const TTinSurface& Plan;
        double X0;
        bool Covered;
    } cases[] = {
        {"inside both", wide, narrow, 1, true},
        {"across the edge of the plan", wide, narrow, 4.5, false},
        {"outside the plan", wide, narrow, 7, false},
        {"a hole in the ground", withHole, wide, 1.5, false},
        {"an empty surface", empty, wide, 1, false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(Square(k.Ground, k.Plan, k.X0, 1.5, 2).Covered, k.Covered);
    }
}

// Projects for the whole check: points of a square site with ground and plan heights taken
// from the same functions as the surfaces.
void AddPoints(TInputData& doc, int n, double span, const THeight& ground, const THeight& plan) {
    doc.SetMeshSpan(span);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            TGridData d;
            d.X = x;
            d.Y = y;
            d.GH = ground(x * span, y * span);
            d.FH = plan(x * span, y * span);
            doc.SetMeshData(d);
        }
}

// Over a site of 3 × 3 points only the cells with four live corners are computed: a deleted
// corner takes away the one cell it belongs to.
TEST(TinVolumeTest, CellWithAMissingCornerIsLeftOut) {
    const THeight g = [](double x, double y) { return 10 + 0.05 * x * y; };
    const THeight p = [](double, double) { return 10.5; };
    const TTinSurface ground = GridTin(-1, -1, 0.5, 40, 40, g);
    const TTinSurface plan = GridTin(-1, -1, 9, 3, 3, p);
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int>> Deleted;
        std::vector<std::pair<int, int>> Cells;
    } cases[] = {
        {"all points", {}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"a corner of the site", {{2, 2}}, {{0, 0}, {1, 0}, {0, 1}}},
        {"the middle point", {{1, 1}}, {}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TInputData doc;
        doc.SetCalcType(1);
        AddPoints(doc, 3, 5, g, p);
        for (auto [x, y] : k.Deleted)
            doc.DeleteMeshData(x, y);
        const TTinVolumeResult r = CalcTinVolume(doc, ground, plan, {}, nullptr);
        ASSERT_EQ(r.Cells.size(), k.Cells.size());
        double cut = 0, fill = 0;
        for (std::size_t i = 0; i < k.Cells.size(); ++i) {
            EXPECT_EQ(r.Cells[i].X, k.Cells[i].first);
            EXPECT_EQ(r.Cells[i].Y, k.Cells[i].second);
            const TPlanePoint q[4] = {{r.Cells[i].X * 5.0, r.Cells[i].Y * 5.0},
                                      {r.Cells[i].X * 5.0 + 5, r.Cells[i].Y * 5.0},
                                      {r.Cells[i].X * 5.0 + 5, r.Cells[i].Y * 5.0 + 5},
                                      {r.Cells[i].X * 5.0, r.Cells[i].Y * 5.0 + 5}};
            const auto v = TTinVolumeCalculator(ground, plan).Volume(q, 4);
            ExpectRel(r.Cells[i].Cut, v.Cut);
            cut += v.Cut;
            fill += v.Fill;
        }
        ExpectRel(r.Cut, cut);
        ExpectRel(r.Fill, fill);
        EXPECT_EQ(r.UncoveredCells, 0);
    }
}

// The cells lie where the georeference puts them: a site turned by 30° and moved to large
// coordinates gives the volumes of the same surfaces in mesh coordinates.
TEST(TinVolumeTest, GeoreferencedCellsGiveTheSameVolumes) {
    const double th = std::numbers::pi / 6;
    const TMeshToSite turned{512345.0, 4012345.0, std::cos(th), std::sin(th), -std::sin(th), std::cos(th)};
    const THeight g = [](double x, double y) { return 20 + 0.3 * x - 0.1 * y + 0.01 * x * x; };
    const THeight p = [](double x, double) { return 21 + 0.05 * x; };
    // The same surfaces in site coordinates: each point moved by the georeference.
    auto toSite = [&](TTinSurface s) {
        for (TSurfacePoint& q : s.Points) {
            const double x = q.X, y = q.Y;
            q.X = turned.E0 + x * turned.XE + y * turned.YE;
            q.Y = turned.N0 + x * turned.XN + y * turned.YN;
        }
        return s;
    };
    const TTinSurface ground = GridTin(-2, -2, 1.3, 30, 30, g);
    const TTinSurface plan = GridTin(-2, -2, 2.9, 14, 14, p);
    TInputData doc;
    doc.SetCalcType(2);
    AddPoints(doc, 8, 4, g, p);
    const TTinVolumeResult local = CalcTinVolume(doc, ground, plan, {}, nullptr);
    const TTinVolumeResult site = CalcTinVolume(doc, toSite(ground), toSite(plan), turned, nullptr);
    ASSERT_EQ(local.Cells.size(), 49u);
    ASSERT_EQ(site.Cells.size(), 49u);
    EXPECT_GT(local.Cut, 0);
    EXPECT_GT(local.Fill, 0);
    EXPECT_NEAR(site.Cut, local.Cut, 1e-6 * local.Cut);
    EXPECT_NEAR(site.Fill, local.Fill, 1e-6 * local.Fill);
}

// The mesh method's side: the project's totals as the summary shows them (before the change
// rates), and per cell the cell's own result (four-point methods) or a quarter of each corner
// point's result (point method). A project without results is computed on a copy and left as
// it was.
TEST(TinVolumeTest, MeshMethodBeside) {
    const THeight g = [](double x, double) { return 10 + 0.2 * x; };
    const THeight p = [](double, double) { return 11.0; };
    const TTinSurface ground = GridTin(-1, -1, 2, 20, 20, g);
    const TTinSurface plan = GridTin(-1, -1, 2, 20, 20, p);
    for (int method : {0, 1, 2}) {
        for (bool computed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "method " << method << " computed " << computed);
            TInputData doc;
            doc.SetCalcType(method);
            doc.SetLayerRate(1, 0, 1.5); // the cut's conversion must not reach the comparison
            AddPoints(doc, 4, 10, g, p); // heights 10, 12, 14, 16 along X
            if (computed) {
                ASSERT_TRUE(doc.Calcrate());
            }
            const bool editBefore = doc.EditFlg();
            const TTinVolumeResult r = CalcTinVolume(doc, ground, plan, {}, nullptr);
            EXPECT_EQ(doc.GetPhase(2), computed);
            EXPECT_EQ(doc.EditFlg(), editBefore);
            EXPECT_EQ(r.MeshComputedHere, !computed);
            ASSERT_EQ(r.Cells.size(), 9u);
            // Column (X = 0): fill 1 and cut 1 at its corners.
            const TTinCellVolume& c0 = r.Cells[0];
            switch (method) {
            case 0: // points: fill 100 at X = 0; cut 100 at X = 1, 300 at X = 2
                EXPECT_EQ(r.MeshFill, 4 * 100);
                EXPECT_EQ(r.MeshCut, 4 * (100 + 300 + 500));
                EXPECT_DOUBLE_EQ(c0.MeshFill, 50);
                EXPECT_DOUBLE_EQ(c0.MeshCut, 50);
                break;
            case 1: // columns: quarter cells of 25 m²
                EXPECT_DOUBLE_EQ(c0.MeshFill, 50);
                EXPECT_DOUBLE_EQ(c0.MeshCut, 50);
                break;
            case 2: // the average is level: neither cut nor fill
                EXPECT_DOUBLE_EQ(c0.MeshFill, 0);
                EXPECT_DOUBLE_EQ(c0.MeshCut, 0);
                break;
            }
            // The TIN: between X = 0 and 10 m the ground rises 10 → 12 through the plan at 11.
            ExpectRel(c0.Fill, 100 * 0.5 * 1 / 2);
            ExpectRel(c0.Cut, 100 * 0.5 * 1 / 2);
            ExpectRel(c0.NetDifference(), 0 - (c0.MeshFill - c0.MeshCut));
        }
    }
}

// Progress runs over the cells; a press on キャンセル stops the pass with the cells done so
// far, marked as cancelled.
TEST(TinVolumeTest, ProgressAndCancel) {
    const THeight g = [](double x, double y) { return std::sin(x) + std::cos(y); };
    const THeight p = [](double, double) { return 0.2; };
    const TTinSurface ground = GridTin(-1, -1, 0.7, 160, 160, g);
    const TTinSurface plan = GridTin(-1, -1, 3, 40, 40, p);
    TInputData doc;
    doc.SetCalcType(1);
    AddPoints(doc, 101, 1, g, p);
    TRecordingProgress whole;
    const TTinVolumeResult all = CalcTinVolume(doc, ground, plan, {}, &whole);
    EXPECT_FALSE(all.Cancelled);
    EXPECT_EQ(all.Cells.size(), 100u * 100u);
    EXPECT_EQ(whole.Max(), 10000);
    EXPECT_EQ(whole.Position(), 10000);

    TRecordingProgress user;
    user.CancelAfter(3);
    const TTinVolumeResult part = CalcTinVolume(doc, ground, plan, {}, &user);
    EXPECT_TRUE(part.Cancelled);
    EXPECT_LT(part.Cells.size(), all.Cells.size());
}

TEST(TinVolumeTest, CsvHasOneLinePerCell) {
    TTinVolumeResult r;
    r.Cells.push_back({3, -2, 1.25, 0, 1, 0});
    r.Cells.push_back({4, -2, 0, 2.000004, 0, 3});
    EXPECT_EQ(TinVolumeCsv(r), "X,Y,tin_cut,tin_fill,mesh_cut,mesh_fill,difference\r\n"
                               "3,-2,1.2500,0.0000,1.0000,0.0000,-0.2500\r\n"
                               "4,-2,0.0000,2.0000,0.0000,3.0000,-1.0000\r\n");
}

} // namespace
} // namespace kavelto::survey
