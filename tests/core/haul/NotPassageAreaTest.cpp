/*
 * Tests for impassable areas on a TInputData document: creating, reading, editing and deleting
 * their vertex rings, picking a vertex or edge near a point, and finding the area that holds a
 * point, along with the free geometry helpers PointToSegmentDist and SegmentCross. Each fixture
 * test wires a scripted prompter, which answers delete questions in the order they were queued,
 * and records every change kind the document reports. AddArea writes areas straight into the list,
 * so the setup itself reports nothing.
 */
#include <gtest/gtest.h>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/haul/RouteGeometry.h"

namespace kavelto {
namespace {

// Counterclockwise from the origin. Edge k runs from vertex k to vertex k+1, so edge 3 is the
// closing edge back to (0, 0).
const std::vector<TDoublePoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

class NotPassageAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompter(&prompter);
        doc.OnDataChange = [this](TInputData&, TChangeDataType kind) { changes.push_back(kind); };
    }

    // Appends with Reserved 0 and returns the new index. Because it bypasses the document's edit
    // methods, no phase is touched and no change is reported.
    std::int32_t AddArea(const std::vector<TDoublePoint>& points) {
        THaulTestAccess::Areas(doc).push_back({0, points});
        return static_cast<std::int32_t>(THaulTestAccess::Areas(doc).size() - 1);
    }

    // Turns on phases 0 to 9 so a test can see which ones an edit clears.
    void SetAllPhases() {
        for (int i = 0; i <= 9; ++i) {
            doc.SetPhase(i, true);
        }
    }

    // Declared before the document: its destructor still reports the reset to them.
    TScriptedPrompter prompter;
    // Change kinds in the order reported. Tests clear it before the step they check.
    std::vector<TChangeDataType> changes;
    TInputData doc;
};

TEST_F(NotPassageAreaTest, NewAreaIsCounterclockwiseTriangleAndInvalidatesRoutes) {
    doc.SetMeshSpan(10);
    SetAllPhases();
    changes.clear();

    // With mesh span 10, the triangle's vertices lie 10 from the click: straight below at (100,
    // 90), then at ±30° above the horizontal, 100 ± 10·cos30° ≈ 100 ± 8.66 and 100 + 10·sin30° =
    // 105.
    const std::int32_t a = doc.CreateNotPassageArea(100, 100);

    EXPECT_EQ(a, 0);
    ASSERT_EQ(doc.GetNotPassagePointCount(a), 3);
    EXPECT_EQ(doc.GetNotPassagePoint(a, 0), (TDoublePoint{100, 90}));
    EXPECT_DOUBLE_EQ(doc.GetNotPassagePoint(a, 1).X, 108.66);
    EXPECT_DOUBLE_EQ(doc.GetNotPassagePoint(a, 1).Y, 105);
    EXPECT_DOUBLE_EQ(doc.GetNotPassagePoint(a, 2).X, 91.34);
    // A positive signed area here is what makes the ring counterclockwise.
    EXPECT_GT(AreaWithout(THaulTestAccess::Areas(doc)[0].Points, -1), 0);
    EXPECT_TRUE(doc.EditFlg());
    // Phase 4 survives the edit while every later phase is cleared.
    EXPECT_TRUE(doc.GetPhase(4));
    for (int i = 5; i <= 9; ++i) {
        EXPECT_FALSE(doc.GetPhase(i)) << i;
    }
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_NPTArea});
}

TEST_F(NotPassageAreaTest, PointAndLineAccessWrapAroundTheRing) {
    const std::int32_t a = AddArea({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Point indices wrap modulo the count: −1 and −6 both land on vertex 4, and 7 lands on vertex
    // 2.
    EXPECT_EQ(doc.GetNotPassagePoint(a, -1), (TDoublePoint{4, 0}));
    EXPECT_EQ(doc.GetNotPassagePoint(a, 7), (TDoublePoint{2, 0}));
    EXPECT_EQ(doc.GetNotPassagePoint(a, -6), (TDoublePoint{4, 0}));
    EXPECT_EQ(doc.GetNotPassagePoint(5, 0), (TDoublePoint{}));
    EXPECT_EQ(doc.GetNotPassagePointCount(-1), 0);

    // Edge 4 is the closing edge, from the last vertex back to the first. Edge indices do not
    // wrap: edge 5 gives an all-zero line.
    const TDoubleLine closing = doc.GetNotPassageLine(a, 4);
    EXPECT_EQ(closing.Pos1, (TDoublePoint{4, 0}));
    EXPECT_EQ(closing.Pos2, (TDoublePoint{0, 0}));
    const TDoubleLine outside = doc.GetNotPassageLine(a, 5);
    EXPECT_EQ(outside.Pos1, (TDoublePoint{}));
    EXPECT_EQ(outside.Pos2, (TDoublePoint{}));
}

TEST_F(NotPassageAreaTest, AddPointInsertsAfterTheEdgeStart) {
    const std::int32_t a = AddArea(kSquare);
    // The first insert makes the ring (0,0),(10,0),(10,10),(0,10),(50,50). The second puts (5,−1)
    // at index 1, which pushes (50,50) to index 5.
    doc.AddNewNotPassagePoint(a, 3, 50, 50); // closing edge: appended
    doc.AddNewNotPassagePoint(a, 0, 5, -1);  // on edge 0: position 1
    const auto& pts = THaulTestAccess::Areas(doc)[0].Points;
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(pts[1], (TDoublePoint{5, -1}));
    EXPECT_EQ(pts[5], (TDoublePoint{50, 50}));

    changes.clear();
    doc.SetPhase(5, true);
    // An edge index outside the ring still clears phase 5 and reports CDT_NPTArea, even though no
    // point is added.
    doc.AddNewNotPassagePoint(a, -1, 7, 7); // adds nothing, still counts as an edit
    EXPECT_EQ(pts.size(), 6u);
    EXPECT_FALSE(doc.GetPhase(5));
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_NPTArea});

    changes.clear();
    doc.AddNewNotPassagePoint(9, 0, 7, 7); // no such area: nothing at all
    doc.EditNotPassagePoint(9, 0, 7, 7);
    doc.DeleteNotPassageArea(9);
    EXPECT_TRUE(changes.empty());
}

TEST_F(NotPassageAreaTest, EditMovesOneVertex) {
    const std::int32_t a = AddArea(kSquare);
    doc.EditNotPassagePoint(a, 2, 12, 11);
    EXPECT_EQ(doc.GetNotPassagePoint(a, 2), (TDoublePoint{12, 11}));
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_NPTArea});
}

TEST_F(NotPassageAreaTest, DeletingAVertexOfATriangleAsksFirst) {
    AddArea({{0, 0}, {10, 0}, {5, 5}});
    prompter.AddAnswer(TMsgButton::Cancel);
    // Cancel leaves the triangle in place and reports nothing.
    EXPECT_FALSE(doc.DeleteNotPassagePoint(0, 1));
    EXPECT_EQ(doc.NotPassageAreaCount(), 1);
    EXPECT_TRUE(changes.empty());

    ASSERT_EQ(prompter.Prompts().size(), 1u);
    const auto& q = prompter.Prompts()[0];
    EXPECT_TRUE(q.question);
    EXPECT_EQ(q.text, "このポイントを削除すると、通行不可能エリアを構成することが出来なくなります。\r\n"
                      "通行不可能エリアを削除しますか？");
    EXPECT_EQ(q.caption, "削除確認");
    EXPECT_EQ(q.icon, TMsgIcon::Question);
    EXPECT_EQ(q.buttons, TMsgButton::Ok | TMsgButton::Cancel);

    prompter.AddAnswer(TMsgButton::Ok);
    // OK removes the whole area, since two points cannot form one, and returns true.
    EXPECT_TRUE(doc.DeleteNotPassagePoint(0, 1));
    EXPECT_EQ(doc.NotPassageAreaCount(), 0);
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_NPTArea});
}

TEST_F(NotPassageAreaTest, DeletingAVertexOfALargerAreaNeedsAValidIndex) {
    AddArea(kSquare);
    // Vertex 4 is one past the square's last vertex, and area 1 does not exist. Both return false
    // without prompting.
    EXPECT_FALSE(doc.DeleteNotPassagePoint(0, 4));
    EXPECT_FALSE(doc.DeleteNotPassagePoint(1, 0));
    // With four vertices, one can go without asking. The remaining ring starts at the old vertex
    // 1.
    EXPECT_TRUE(doc.DeleteNotPassagePoint(0, 0));
    EXPECT_EQ(doc.GetNotPassagePointCount(0), 3);
    EXPECT_EQ(doc.GetNotPassagePoint(0, 0), (TDoublePoint{10, 0}));
    EXPECT_TRUE(prompter.Prompts().empty());
}

TEST_F(NotPassageAreaTest, PickPrefersVerticesThenEdgesFirstInListOrder) {
    AddArea(kSquare);
    AddArea({{20, 0}, {30, 0}, {30, 10}, {20, 10}});

    struct Case {
        double x, y, tol;
        std::int32_t area, point, line;
    };
    const Case cases[] = {
        {9.7, 0.4, 1, 0, 1, -1},  // 0.5 m from vertex 1, 0.3 m from an edge: the vertex
        {5, 1.5, 2, 0, -1, 0},    // near the bottom edge
        {5, 2.5, 2, -1, -1, -1},  // beyond the tolerance
        {15, 10, 5, -1, -1, -1},  // exactly at the tolerance is no hit
        {15, 10, 5.01, 0, 2, -1}, // equally near two vertices: the first area's
        {25, -1, 2, 1, -1, 0},    // the second area's bottom edge
        {32, 20, 100, 1, 2, -1},  // the nearest vertex, however large the tolerance
    };
    // A vertex hit leaves Line at −1, an edge hit leaves Point at −1, and no hit leaves all three
    // at −1. Hits must be strictly closer than the tolerance.
    for (const Case& c : cases) {
        const TPickNpData r = doc.SearchNotPassageData(c.x, c.y, c.tol);
        EXPECT_EQ(r.Area, c.area) << c.x << "," << c.y;
        EXPECT_EQ(r.Point, c.point) << c.x << "," << c.y;
        EXPECT_EQ(r.Line, c.line) << c.x << "," << c.y;
    }
}

TEST_F(NotPassageAreaTest, PuttingAListBackIsAnAreaEdit) {
    AddArea(kSquare);
    THaulTestAccess::Areas(doc)[0].Reserved = 7;
    // Copies the list, including the Reserved value, so it can be put back later.
    const std::vector<TNotPassageArea> before = doc.NotPassageAreas();
    doc.SetMeshSpan(10);
    doc.CreateNotPassageArea(50, 50);
    SetAllPhases();
    changes.clear();
    // Restoring drops the triangle created above. It counts as one area edit: phase 4 stays, phase
    // 5 is cleared, and a single CDT_NPTArea is reported.
    doc.SetNotPassageAreas(before);
    ASSERT_EQ(doc.NotPassageAreaCount(), 1);
    EXPECT_EQ(doc.NotPassageAreas()[0].Points, kSquare);
    EXPECT_EQ(doc.NotPassageAreas()[0].Reserved, 7);
    EXPECT_TRUE(doc.GetPhase(4));
    EXPECT_FALSE(doc.GetPhase(5));
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_NPTArea});
}

TEST(PointToSegmentDist, FootMustLieOnTheSegment) {
    struct Case {
        TDoublePoint a, b, p;
        double expected;
    };
    // The results are squared distances: 3² = 9, 1.5² = 2.25, and (0, 10) to its foot (5, 5) gives
    // 5² + 5² = 50. kNoCross marks a foot that falls off the segment.
    const Case cases[] = {
        {{0, 0}, {0, 10}, {3, 5}, 9},         // vertical
        {{0, 0}, {0, 10}, {3, 11}, kNoCross}, // vertical, beyond the end
        {{0, 10}, {10, 10}, {4, 8.5}, 2.25},  // horizontal
        {{0, 10}, {10, 10}, {-0.1, 10}, kNoCross},
        {{0, 0}, {10, 10}, {0, 10}, 50},          // sloped, foot at (5, 5)
        {{0, 0}, {10, 10}, {-1, -1.0}, kNoCross}, // foot before the start
        {{0, 0}, {10, 10}, {-1e-5, -1e-5}, 0},    // a hair before the start: inside the tolerance
    };
    for (const Case& c : cases) {
        const double d = PointToSegmentDist(c.a, c.b, c.p);
        if (c.expected == kNoCross) {
            EXPECT_EQ(d, kNoCross) << c.p.X << "," << c.p.Y;
        } else {
            EXPECT_NEAR(d, c.expected, 1e-9) << c.p.X << "," << c.p.Y;
        }
    }
}

TEST(SegmentCross, TouchingCountsSharedEndsDoNot) {
    struct Case {
        TDoublePoint p1, p2, q1, q2;
        bool cross;
    };
    // Besides the bool, the fifth argument receives the crossing point, checked below for the
    // vertical–horizontal case.
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},   // plain X
        {{0, 5}, {10, 5}, {5, 0}, {5, 5}, true},      // touches the end of the other
        {{0, 0}, {10, 10}, {10, 10}, {20, 0}, false}, // shared end point
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},    // parallel
        {{0, 0}, {4, 4}, {10, 0}, {6, 4}, false},     // would cross beyond both ends
        {{5, -5}, {5, 5}, {0, 0}, {10, 0}, true},     // vertical through horizontal
    };
    for (const Case& c : cases) {
        TDoublePoint I;
        EXPECT_EQ(SegmentCross(c.p1, c.p2, c.q1, c.q2, I), c.cross)
            << c.p1.X << "," << c.p1.Y << " " << c.p2.X << "," << c.p2.Y;
    }
    TDoublePoint I;
    ASSERT_TRUE(SegmentCross({5, -5}, {5, 5}, {0, 0}, {10, 0}, I));
    EXPECT_NEAR(I.X, 5, 1e-9);
    EXPECT_NEAR(I.Y, 0, 1e-9);
}

TEST_F(NotPassageAreaTest, InsideTestCountsTheRightEdgeButNotTheLeft) {
    AddArea({{100, 100}, {110, 100}, {110, 110}});
    AddArea(kSquare);
    AddArea({{-5, -5}, {20, -5}, {20, 20}, {-5, 20}}); // around the square
    // (10, 5) lies on the square's right edge and counts as inside it. The square also lies inside
    // the big area, yet index 1 is returned because the square comes first in the list.
    EXPECT_EQ(doc.SearchNotPassageArea(10, 5), 1);
    EXPECT_EQ(doc.SearchNotPassageArea(5, 5), 1);
    EXPECT_EQ(doc.SearchNotPassageArea(0, 5), 2); // left edge of the square: only the big one
    EXPECT_EQ(doc.SearchNotPassageArea(50, 50), -1);
    // A clockwise area is inside just the same.
    THaulTestAccess::Areas(doc).clear();
    // The same square wound clockwise still contains its centre.
    AddArea({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_EQ(doc.SearchNotPassageArea(5, 5), 0);
}

} // namespace
} // namespace kavelto
