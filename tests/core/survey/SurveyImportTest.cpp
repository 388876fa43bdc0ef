// Survey surfaces through every reader into mesh heights, checked against shapes whose
// heights are known everywhere: a tilted plane, a pyramid with a hole, two platforms joined
// by a slope. Raster fixtures come from GDAL (tests/data/survey/make_rasters.py).

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/survey/SurfaceImport.h"

#include "core/document/ProjectFileTestSupport.h"
#include "core/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace kavelto::test {
namespace {

using namespace kavelto::survey;

const std::string kData = std::string(KAVELTO_TEST_DATA_DIR) + "/survey/";

// The plane of the raster fixtures.
double Plane(double e, double n) {
    return 100 + 0.1 * e + 0.05 * n;
}

// Points of the plane on a grid over E 1000..1100, N 2000..2080 every `step` metres.
std::vector<TSurfacePoint> PlanePoints(double step) {
    std::vector<TSurfacePoint> p;
    for (double n = 2000; n <= 2080; n += step)
        for (double e = 1000; e <= 1100; e += step)
            p.push_back({e, n, Plane(e, n)});
    return p;
}

// Two faces per grid square of PlanePoints(20) (6 × 5 points), ids 1-based.
std::vector<std::vector<int>> GridFaces(int cols, int rows) {
    std::vector<std::vector<int>> f;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            const int a = r * cols + c + 1;
            f.push_back({a, a + 1, a + cols + 1});
            f.push_back({a, a + cols + 1, a + cols});
        }
    return f;
}

// A new project (orientation 0: X east, Y north) with layers entered as elevations.
void NewProject(TInputData& doc) {
    std::ostringstream ignored;
    TFixedPrompter yes(TMsgButton::Yes, ignored);
    doc.SetPrompter(&yes);
    doc.SetGridDirect(0);
    doc.SetArrowStyle(0);
    doc.SetSolidType(1);
    doc.SetPrompter(nullptr);
}

TSurveyImportRequest Request(const TInputData& doc, std::vector<TSurfaceRequest> surfaces, double originE,
                             double originN, double span, double angle = 0) {
    TSurveyImportRequest r;
    r.Surfaces = std::move(surfaces);
    r.Geo = {originE, originN, span, angle, doc.OrientationCode()};
    return r;
}

TSurveyImportPlan Import(TInputData& doc, const TSurveyImportRequest& request) {
    TSurveyImportPlan plan = PlanSurveyImport(doc, request, nullptr);
    ApplySurveyImport(doc, plan);
    return plan;
}

// Every live point's value against the expected height at its site position.
void ExpectHeights(const TInputData& doc, const TGeoreference& geo,
                   const std::function<double(double, double)>& z, double TGridData::*field) {
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData d = doc.GetIndexToData(i);
        const TSitePos p = geo.MeshToSite(d.X, d.Y);
        EXPECT_NEAR(d.*field, z(p.E, p.N), 0.0010001) << "mesh point " << d.X << "," << d.Y;
    }
}

struct TReaderCase {
    const char* What;
    std::string File;
    std::function<std::string(const std::filesystem::path&)> Make; // writes the file, returns its path
    std::int32_t Points;                                           // mesh points made
};

void PrintTo(const TReaderCase& c, std::ostream* os) {
    *os << c.What;
}

class SurveyReaders : public testing::TestWithParam<TReaderCase> {};

// One plane through each reader: a new project with span 10 from origin (1000, 2000) gets a
// point at every intersection the surface covers, each with the plane's height to 1 mm.
TEST_P(SurveyReaders, PlaneGivesItsHeightsAtEveryCoveredMeshPoint) {
    const TReaderCase& c = GetParam();
    TTempFolder dir;
    const std::string path = c.Make(dir.Path());
    TInputData doc;
    NewProject(doc);
    const TSurveyImportRequest r =
        Request(doc, {{TSurfaceTarget::Ground, ParseSurfaceSource(path)}}, 1000, 2000, 10);
    const TSurveyImportPlan plan = Import(doc, r);
    EXPECT_EQ(doc.GetInputMeshCount(), c.Points);
    EXPECT_EQ(plan.Summary.at(0).Filled, c.Points);
    ExpectHeights(doc, r.Geo, Plane, &TGridData::GH);
}

std::string Text(const std::filesystem::path& dir, const char* name, const std::string& header, char sep,
                 const std::vector<TSurfacePoint>& pts) {
    std::ostringstream t;
    t.precision(12);
    t << header;
    for (const TSurfacePoint& p : pts)
        t << p.X << sep << p.Y << sep << p.Z << "\n";
    return WriteFile(dir / name, t.str());
}

// Scattered points of the plane: the corners of the rectangle and a spiral inside it, at
// whole millimetres as the LAS files store them.
std::vector<TSurfacePoint> Scattered() {
    std::vector<TSurfacePoint> p = {{1000, 2000, 0}, {1100, 2000, 0}, {1100, 2080, 0}, {1000, 2080, 0}};
    for (int i = 0; i < 200; ++i) {
        const double a = i * 0.7, r = 0.2 * i;
        p.push_back({std::round((1050 + r * std::cos(a)) * 1000) / 1000,
                     std::round((2040 + 0.8 * r * std::sin(a)) * 1000) / 1000, 0});
    }
    for (TSurfacePoint& q : p)
        q.Z = Plane(q.X, q.Y);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    EachFormat, SurveyReaders,
    testing::Values(
        TReaderCase{
            "LandXML TIN", "",
            [](const std::filesystem::path& d) {
                return WriteFile(d / "plane.xml", LandXmlText({{"plane", PlanePoints(20), GridFaces(6, 5)}}));
            },
            99},
        TReaderCase{
            "CSV with a header", "",
            [](const std::filesystem::path& d) { return Text(d, "p.csv", "X,Y,Z\n", ',', Scattered()); }, 99},
        TReaderCase{"text, tab separated, no header", "",
                    [](const std::filesystem::path& d) { return Text(d, "p.txt", "", '\t', Scattered()); },
                    99},
        TReaderCase{"LAS 1.2 format 0", "",
                    [](const std::filesystem::path& d) {
                        return WriteFile(d / "p12.las", LasBytes({2, 0, 20, {1000, 2000, 0}}, Scattered()));
                    },
                    99},
        TReaderCase{"LAS 1.3 format 3 with extra bytes", "",
                    [](const std::filesystem::path& d) {
                        return WriteFile(d / "p13.las", LasBytes({3, 3, 38, {1000, 2000, 0}}, Scattered()));
                    },
                    99},
        TReaderCase{"LAS 1.4 format 6", "",
                    [](const std::filesystem::path& d) {
                        return WriteFile(d / "p14.las", LasBytes({4, 6, 30, {0, 0, 0}}, Scattered()));
                    },
                    99},
        // Pixel centres span E 1001..1099, N 2001..2079: mesh X 1..9, Y 1..7, less the point at
        // (1020, 2070) that has the nodata pixel among its four.
        TReaderCase{"GeoTIFF with nodata", "",
                    [](const std::filesystem::path&) { return kData + "plane.tif"; }, 62},
        TReaderCase{"ESRI ASCII grid from gdal_translate", "",
                    [](const std::filesystem::path&) { return kData + "plane.asc"; }, 62}));

// A pyramid (base 10 m at E, N 0..100, apex 20 m at the centre) whose west face is a hole,
// and two platforms (10 m west of E 40, 15 m east of E 60) from scattered points.
TEST(SurveyShapes, PyramidWithHoleAndTwoPlatforms) {
    TTempFolder dir;
    const std::string xml =
        WriteFile(dir.Path() / "pyramid.xml",
                  LandXmlText({{"ピラミッド",
                                {{0, 0, 10}, {100, 0, 10}, {100, 100, 10}, {0, 100, 10}, {50, 50, 20}},
                                {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5, 1}}}}));
    std::ostringstream pts;
    for (const double e : {0.0, 40.0, 60.0, 100.0})
        for (const double n : {0.0, 50.0, 100.0})
            pts << e << "," << n << "," << (e <= 40 ? 10 : 15) << "\n";
    const std::string csv = WriteFile(dir.Path() / "platforms.csv", pts.str());

    TInputData doc;
    NewProject(doc);
    const TSurveyImportRequest r = Request(doc,
                                           {{TSurfaceTarget::Ground, ParseSurfaceSource(xml + "#ピラミッド")},
                                            {TSurfaceTarget::Plan, {csv, ""}}},
                                           0, 0, 10);
    Import(doc, r);
    // 121 intersections less the 16 strictly inside the west face (the hole) and the 9 on its
    // outer edge, which no other face shares.
    EXPECT_EQ(doc.GetInputMeshCount(), 121 - 16 - 9);
    EXPECT_EQ(doc.GetXYToData(2, 5).Index, 0) << "inside the hole";
    EXPECT_NE(doc.GetXYToData(3, 3).Index, 0) << "on the hole's edge, given by the south face";
    ExpectHeights(
        doc, r.Geo,
        [](double e, double n) { return 20 - 10 * std::max(std::abs(e - 50), std::abs(n - 50)) / 50; },
        &TGridData::GH);
    ExpectHeights(
        doc, r.Geo, [](double e, double) { return e <= 40   ? 10
                                                  : e >= 60 ? 15
                                                            : 10 + (e - 40) / 4; },
        &TGridData::FH);
}

// Existing points: a point on the hull's edge is covered, one beyond it keeps its value and
// is counted; a layer target fills the elevation of that layer's top.
TEST(SurveyCoverage, HullEdgeAndPointsBeyondIt) {
    TTempFolder dir;
    const std::string csv = Text(dir.Path(), "p.csv", "", ',', Scattered());
    TInputData doc;
    NewProject(doc);
    for (std::int32_t x = -1; x <= 11; ++x) {
        TGridData d = doc.GetXYToData(x, 4);
        d.X = x;
        d.Y = 4;
        d.GH = 1.5;
        doc.SetMeshData(d);
    }
    const TSurveyImportPlan plan =
        Import(doc, Request(doc, {{TSurfaceTarget::Layer2, {csv, ""}}}, 1000, 2000, 10));
    EXPECT_EQ(plan.Summary[0].Filled, 11);
    EXPECT_EQ(plan.Summary[0].NotCovered, 2);
    EXPECT_DOUBLE_EQ(plan.Summary[0].Min, Plane(1000, 2040));
    EXPECT_DOUBLE_EQ(plan.Summary[0].Max, Plane(1100, 2040));
    EXPECT_DOUBLE_EQ(doc.GetXYToData(0, 4).LAYER[1], Plane(1000, 2040)) << "on the hull's west edge";
    EXPECT_DOUBLE_EQ(doc.GetXYToData(-1, 4).LAYER[1], 0) << "beyond the hull: left as it was";
    EXPECT_DOUBLE_EQ(doc.GetXYToData(5, 4).GH, 1.5) << "other fields untouched";
}

struct TGeoCase {
    int Orientation;
    double Angle;
    double X, Y;
    double E, N;
};

// Mesh point to site and back, for the orientations of the plan and a rotation.
TEST(SurveyGeoreference, MeshToSiteFollowsOrientationAndRotation) {
    const double s = std::sqrt(0.5) * 10;
    const TGeoCase cases[] = {
        {0, 0, 2, 3, 120, 230},          // X east, Y north
        {6, 0, 2, 3, 120, 170},          // the new project's orientation: Y runs south
        {1, 0, 2, 3, 130, 220},          // X north, Y east
        {4, 0, 2, 3, 80, 170},           // X west, Y south
        {0, 90, 2, 3, 70, 220},          // a quarter turn: X north, Y west
        {0, 45, 1, 0, 100 + s, 200 + s}, // X north-east
        {0, -30, 0, 0, 100, 200},        // the origin stays
    };
    for (const TGeoCase& c : cases) {
        const TGeoreference g{100, 200, 10, c.Angle, c.Orientation};
        const TSitePos p = g.MeshToSite(c.X, c.Y);
        EXPECT_NEAR(p.E, c.E, 1e-9) << c.Orientation << " " << c.Angle;
        EXPECT_NEAR(p.N, c.N, 1e-9) << c.Orientation << " " << c.Angle;
        const TMeshPos m = g.SiteToMesh(p.E, p.N);
        EXPECT_NEAR(m.X, c.X, 1e-9);
        EXPECT_NEAR(m.Y, c.Y, 1e-9);
    }
}

// A mesh turned by 30° on a TIN of the plane: every point gets the plane's height at the
// rotated position, worked out here by hand.
TEST(SurveyGeoreference, RotatedMeshSamplesAtRotatedPositions) {
    TTempFolder dir;
    const std::string xml =
        WriteFile(dir.Path() / "plane.xml", LandXmlText({{"plane", PlanePoints(20), GridFaces(6, 5)}}));
    TInputData doc;
    NewProject(doc);
    Import(doc, Request(doc, {{TSurfaceTarget::Ground, {xml, ""}}}, 1000, 2000, 10, 30));
    ASSERT_GT(doc.GetInputMeshCount(), 40);
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData d = doc.GetIndexToData(i);
        const double e = 1000 + 10 * (c * d.X - sn * d.Y), n = 2000 + 10 * (sn * d.X + c * d.Y);
        EXPECT_GE(e, 1000 - 1e-6);
        EXPECT_LE(n, 2080 + 1e-6);
        EXPECT_NEAR(d.GH, Plane(e, n), 0.0005) << d.X << "," << d.Y;
    }
}

struct TBadCase {
    const char* What;
    const char* Name;
    std::function<std::string()> Bytes;
    const char* Reason;
};

void PrintTo(const TBadCase& c, std::ostream* os) {
    *os << c.What;
}

class SurveyRefusals : public testing::TestWithParam<TBadCase> {};

// A bad file is refused with the program's message naming it and saying why.
TEST_P(SurveyRefusals, NameTheFileAndTheReason) {
    const TBadCase& c = GetParam();
    TTempFolder dir;
    const std::string path = WriteFile(dir.Path() / c.Name, c.Bytes());
    try {
        LoadTinSurface(ParseSurfaceSource(path), nullptr);
        FAIL() << "accepted";
    } catch (const EKaveltoError& e) {
        const std::string m = e.what();
        EXPECT_TRUE(m.starts_with("ファイル「" + path + "」を読み込めません。\n")) << m;
        EXPECT_NE(m.find(c.Reason), std::string::npos) << m;
    }
}

std::string Las(std::function<void(std::string&)> damage) {
    std::string b = LasBytes({2, 1, 28, {0, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    damage(b);
    return b;
}

std::string Xml(const std::string& pnts, const std::string& faces) {
    return "<LandXML><Surfaces><Surface name=\"s\"><Definition surfType=\"TIN\"><Pnts>" + pnts +
           "</Pnts><Faces>" + faces + "</Faces></Definition></Surface></Surfaces></LandXML>";
}

const std::string kPnts = "<P id=\"1\">0 0 1</P><P id=\"2\">0 1 1</P><P id=\"3\">1 0 1</P>";

INSTANTIATE_TEST_SUITE_P(
    BadInput, SurveyRefusals,
    testing::Values(
        TBadCase{"broken XML", "a.xml", [] { return std::string("<LandXML><Surfaces>"); },
                 "XML として読めません"},
        TBadCase{"face at a missing point", "a.xml", [] { return Xml(kPnts, "<F>1 2 7</F>"); }, "ない点 7"},
        TBadCase{"duplicate point id", "a.xml",
                 [] { return Xml(kPnts + "<P id=\"2\">5 5 5</P>", "<F>1 2 3</F>"); }, "点番号 2 が重複"},
        TBadCase{"non-numeric coordinate in LandXML", "a.xml",
                 [] { return Xml("<P id=\"1\">0 x 1</P>", "<F>1 1 1</F>"); }, "数値ではありません"},
        TBadCase{"no surface", "a.xml", [] { return std::string("<LandXML/>"); },
                 "面（Surface）がありません"},
        TBadCase{"non-numeric coordinate in text", "p.csv",
                 [] { return std::string("X,Y,Z\n1,2,3\n4,5,nan\n"); }, "3 行目"},
        TBadCase{"two values only", "p.txt", [] { return std::string("1 2 3\n4 5\n"); },
                 "3つの値がありません"},
        TBadCase{"collinear points", "p.csv", [] { return std::string("0,0,1\n1,1,1\n2,2,1\n"); },
                 "三角形を作れません"},
        TBadCase{"LAS count beyond the file", "p.las",
                 [] { return Las([](std::string& b) { PutLE(b, 107, 1000, 4); }); },
                 "ファイルの大きさと合いません"},
        TBadCase{"LAS point offset beyond the file", "p.las",
                 [] { return Las([](std::string& b) { PutLE(b, 96, 100000, 4); }); }, "点データの位置"},
        TBadCase{"LAS header cut short", "p.las", [] { return Las([](std::string& b) { b.resize(100); }); },
                 "短すぎます"},
        TBadCase{"LAZ", "p.las", [] { return Las([](std::string& b) { b[104] = char(0x81); }); }, "LAZ"},
        TBadCase{"LAS record shorter than its format", "p.las",
                 [] { return Las([](std::string& b) { PutLE(b, 105, 20, 2); }); }, "足りません"},
        TBadCase{"raster GDAL cannot open", "a.tif", [] { return std::string("not a raster"); },
                 "ラスターとして開けません"}));

// Refusals that need a file of their own making.
TEST(SurveyRefusals, RasterWithoutGeotransformAndHugeText) {
    try {
        LoadTinSurface({kData + "nogeo.tif", ""}, nullptr);
        FAIL() << "accepted";
    } catch (const EKaveltoError& e) {
        EXPECT_NE(std::string(e.what()).find("ジオトランスフォーム"), std::string::npos) << e.what();
    }
    TTempFolder dir;
    const std::filesystem::path huge = dir.Path() / "huge.txt";
    WriteFile(huge, "1 2 3\n");
    std::filesystem::resize_file(huge, std::uintmax_t(2) << 30); // sparse: nothing is written
    try {
        LoadTinSurface({huge.string(), ""}, nullptr);
        FAIL() << "accepted";
    } catch (const EKaveltoError& e) {
        EXPECT_NE(std::string(e.what()).find("大きすぎます"), std::string::npos) << e.what();
    }
}

// The import refuses what it cannot do and leaves the project as it was: a surface far from
// every mesh point, a layer target in a project that enters thicknesses, a cancelled read.
TEST(SurveyImport, RefusedOrCancelledImportChangesNothing) {
    TTempFolder dir;
    const std::string csv = Text(dir.Path(), "p.csv", "", ',', Scattered());
    TInputData doc;
    TGridData d = doc.GetXYToData(0, 0);
    d.GH = 3;
    doc.SetMeshData(d);
    std::vector<std::uint8_t> before, after;
    doc.SaveToBytes(before);

    const auto expectRefused = [&](const TSurveyImportRequest& r, const std::string& text) {
        try {
            PlanSurveyImport(doc, r, nullptr);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EKaveltoError& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    };
    expectRefused(Request(doc, {{TSurfaceTarget::Ground, {csv, ""}}}, 0, 0, 10),
                  "ファイル「" + csv + "」の面は");
    expectRefused(Request(doc, {{TSurfaceTarget::Layer3, {csv, ""}}}, 1000, 2000, 10), "「標高」");
    expectRefused(Request(doc, {{TSurfaceTarget::Ground, {csv, ""}}, {TSurfaceTarget::Ground, {csv, ""}}},
                          1000, 2000, 10),
                  "2つのファイル");

    TRecordingProgress progress;
    progress.CancelAfter(1);
    EXPECT_THROW(
        PlanSurveyImport(doc, Request(doc, {{TSurfaceTarget::Ground, {csv, ""}}}, 1000, 2000, 10), &progress),
        ESurfaceCancelled);
    doc.SaveToBytes(after);
    EXPECT_EQ(before, after);
}

// A new project made from a LandXML ground and a GeoTIFF plan is saved and opened again with
// its heights, its georeference and the names of its files; a project that never imported
// survey data is saved without the section.
TEST(SurveyImport, NewProjectRoundTripKeepsHeightsAndGeoreference) {
    TTempFolder dir;
    const std::string xml =
        WriteFile(dir.Path() / "ground.xml", LandXmlText({{"現況", PlanePoints(20), GridFaces(6, 5)}}));
    TInputData doc;
    NewProject(doc);
    std::vector<std::uint8_t> plain;
    doc.SaveToBytes(plain);
    TSurveyImportRequest r = Request(
        doc, {{TSurfaceTarget::Ground, {xml, "現況"}}, {TSurfaceTarget::Plan, {kData + "plane.tif", ""}}},
        1000, 2000, 5);
    r.Geo.MeshSpan = 5;
    Import(doc, r);
    EXPECT_EQ(doc.MeshSpan(), 5);
    EXPECT_EQ(doc.GetInputMeshCount(), 19 * 15 - 1); // the nodata pixel takes (1020, 2070)
    const std::string file = (dir.Path() / "site.msh").string();
    doc.FileSave(file);

    TInputData back;
    back.FileLoad(file);
    ASSERT_EQ(back.GetInputMeshCount(), doc.GetInputMeshCount());
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData a = doc.GetIndexToData(i), b = back.GetXYToData(a.X, a.Y);
        EXPECT_EQ(a.GH, b.GH);
        EXPECT_EQ(a.FH, b.FH);
    }
    const std::optional<TSurveySettings> s = LoadSurveySettings(back);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->OriginE, 1000);
    EXPECT_EQ(s->OriginN, 2000);
    ASSERT_EQ(s->Sources.size(), 2u);
    EXPECT_EQ(s->Sources[0].Source, xml + "#現況");
    EXPECT_EQ(s->Sources[1].Target, TSurfaceTarget::Plan);
    const TGeoreference g = GeoreferenceOf(back);
    EXPECT_EQ(g.MeshSpan, 5);
    ExpectHeights(back, g, Plane, &TGridData::GH);
    ExpectHeights(back, g, Plane, &TGridData::FH);

    TInputData fresh;
    NewProject(fresh);
    std::vector<std::uint8_t> again;
    fresh.SaveToBytes(again);
    EXPECT_EQ(again, plain);
    EXPECT_FALSE(LoadSurveySettings(fresh).has_value());
}

} // namespace
} // namespace kavelto::test
