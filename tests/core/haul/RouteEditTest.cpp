#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"

namespace kavelto {
namespace {

class RouteEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompter(&prompter);
        // Three routes: cut 3 → fill 1 with a corner, cut 1 → fill 1 straight, cut 2 → fill 1.
        auto& routes = THaulTestAccess::Routes(doc);
        routes.push_back(Route(3, {{0, 0}, {5, 5}, {10, 0}}));
        routes.push_back(Route(1, {{0, 20}, {10, 20}}));
        routes.push_back(Route(2, {{0, 40}, {5, 45}, {10, 40}}));
        for (int i = 0; i <= 6; ++i) {
            doc.SetPhase(i, true);
        }
        doc.OnDataChange = [this](TInputData&, TChangeDataType kind) { changes.push_back(kind); };
    }

    static TCarrySoilData Route(std::int32_t cut, std::vector<TDoublePoint> points) {
        TCarrySoilData r = NewCarrySoilData(1, cut, points.back(), points.front());
        r.LineList = std::move(points);
        r.Lng = 123.456;
        return r;
    }

    std::vector<TDoublePoint> Points(int l) { return THaulTestAccess::Routes(doc)[std::size_t(l)].LineList; }

    // Declared before the document: its destructor still reports the reset to them.
    TScriptedPrompter prompter;
    std::vector<TChangeDataType> changes;
    TInputData doc;
};

TEST_F(RouteEditTest, MovingAPointInvalidatesThePlanButKeepsTheLength) {
    doc.EditRootPoint(0, 1, 6, 7);
    EXPECT_EQ(Points(0)[1], (TDoublePoint{6, 7}));
    EXPECT_DOUBLE_EQ(THaulTestAccess::Routes(doc)[0].Lng, 123.456);
    EXPECT_TRUE(doc.GetPhase(5));
    EXPECT_FALSE(doc.GetPhase(6));
    EXPECT_TRUE(doc.EditFlg());
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_CarryData});
}

TEST_F(RouteEditTest, AddingAPointGoesAfterTheSegmentStart) {
    doc.AddNewRootPoint(1, 0, 5, 21);
    ASSERT_EQ(Points(1).size(), 3u);
    EXPECT_EQ(Points(1)[1], (TDoublePoint{5, 21}));
    EXPECT_EQ(changes.size(), 1u);

    doc.AddNewRootPoint(1, 2, 9, 9); // past the last segment: nothing
    doc.AddNewRootPoint(7, 0, 9, 9); // no such route
    EXPECT_EQ(Points(1).size(), 3u);
    EXPECT_EQ(changes.size(), 1u);
}

// A bend no drawing can hold (NaN, or dragged far beyond any site) is refused before the
// route or its phases change, and the message names it.
TEST_F(RouteEditTest, PointsBeyondThePlanAreRefusedAndChangeNothing) {
    const struct {
        double X, Y;
        const char* Named;
    } cases[] = {{std::nan(""), 1, "NaN"}, {1e308, 1, "1e+308"}, {1, -2e7, "-2e+07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Named);
        for (int add = 0; add < 2; ++add) {
            try {
                if (add)
                    doc.AddNewRootPoint(1, 0, c.X, c.Y);
                else
                    doc.EditRootPoint(0, 1, c.X, c.Y);
                ADD_FAILURE() << "accepted";
            } catch (const EKaveltoError& e) {
                EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(Points(0)[1], (TDoublePoint{5, 5}));
    EXPECT_EQ(Points(1).size(), 2u);
    EXPECT_TRUE(doc.GetPhase(6));
    EXPECT_TRUE(changes.empty());
}

TEST_F(RouteEditTest, EndPointsCannotBeDeleted) {
    struct Case {
        int line, num;
    };
    for (const Case c : {Case{0, 0}, Case{0, 2}, Case{1, 1}}) {
        prompter.ClearPrompts();
        EXPECT_FALSE(doc.DeleteRootPoint(c.line, c.num));
        ASSERT_EQ(prompter.Prompts().size(), 1u);
        EXPECT_FALSE(prompter.Prompts()[0].question);
        EXPECT_EQ(prompter.Prompts()[0].text, "このポイントは削除することが出来ません。");
        EXPECT_EQ(prompter.Prompts()[0].caption, "キャンセル");
        EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Error);
    }
    EXPECT_TRUE(changes.empty());

    prompter.ClearPrompts();
    EXPECT_FALSE(doc.DeleteRootPoint(9, 1)); // no such route: silently
    EXPECT_TRUE(prompter.Prompts().empty());

    EXPECT_TRUE(doc.DeleteRootPoint(0, 1));
    EXPECT_EQ(Points(0), (std::vector<TDoublePoint>{{0, 0}, {10, 0}}));
    EXPECT_FALSE(doc.GetPhase(6));
}

TEST_F(RouteEditTest, PointsAndSegmentsAreReadOnlyWithRoutes) {
    EXPECT_EQ(doc.GetRootPoint(0, 1), (TDoublePoint{5, 5}));
    EXPECT_EQ(doc.GetRootLine(0, 1).Pos2, (TDoublePoint{10, 0}));
    EXPECT_EQ(doc.GetRootLine(0, 2).Pos1, (TDoublePoint{})); // no segment after the last point
    EXPECT_EQ(doc.GetRootPoint(0, 3), (TDoublePoint{}));
    doc.SetPhase(5, false);
    EXPECT_EQ(doc.GetRootPoint(0, 1), (TDoublePoint{}));
    EXPECT_EQ(doc.GetRootLine(0, 1).Pos1, (TDoublePoint{}));
}

TEST_F(RouteEditTest, PuttingAPolylineBackIsARouteEdit) {
    const std::vector<TDoublePoint> before = Points(0);
    doc.EditRootPoint(0, 1, 6, 7);
    changes.clear();
    doc.SetRootPoints(0, before);
    EXPECT_EQ(Points(0), before);
    EXPECT_DOUBLE_EQ(doc.RootData(0)->Lng, 123.456);
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_CarryData});
    // A polyline without both centroids, or a route that does not exist: nothing.
    doc.SetRootPoints(0, {{1, 1}});
    doc.SetRootPoints(3, before);
    EXPECT_EQ(Points(0), before);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(doc.RootData(3).has_value());
    EXPECT_FALSE(doc.RootData(-1).has_value());
}

TEST_F(RouteEditTest, PickSearchesOnlyShownRoutes) {
    std::int32_t root = 99;
    EXPECT_FALSE(doc.SearchAllCarryRoot(5, 5, 1, root));
    EXPECT_EQ(root, -1);

    doc.BlockOutCarryAllSet({3, 2, 1});
    EXPECT_EQ(doc.RootViewFlgs(), (std::vector<std::int32_t>{1, 2, 3}));

    struct Case {
        double x, y, tol;
        std::int32_t area, point, line;
    };
    const Case cases[] = {
        {5, 5.5, 1, 0, 1, -1},       // the corner of the first route
        {-0.5, -0.5, 1, -1, -1, -1}, // its start is never picked, and no segment is that near
        {5, 20.5, 1, 1, -1, 0},      // the segment of the straight route
        {5, 44.8, 1, 2, 1, -1},      // the corner of the third
    };
    for (const Case& c : cases) {
        const TPickNpData r = doc.SearchCarryRootData(c.x, c.y, c.tol);
        EXPECT_EQ(r.Area, c.area) << c.x << "," << c.y;
        EXPECT_EQ(r.Point, c.point) << c.x << "," << c.y;
        EXPECT_EQ(r.Line, c.line) << c.x << "," << c.y;
    }

    // Once a route has a hit, later routes are searched for corners only: the straight route's
    // segment, nearer than the first route's corner, is not looked at.
    const TPickNpData r = doc.SearchCarryRootData(5, 14, 10);
    EXPECT_EQ(r.Area, 0);
    EXPECT_EQ(r.Point, 1);

    doc.BlockOutCarryAllSet({2});
    EXPECT_EQ(doc.SearchCarryRootData(5, 5.5, 1).Area, -1);
    EXPECT_TRUE(doc.SearchAllCarryRoot(5, 44.8, 1, root));
    EXPECT_EQ(root, 2);
}

} // namespace
} // namespace kavelto
