// What a project file may not carry into the program: results that contradict the phases
// that vouch for them, and points of the plan that are no numbers or lie beyond any site.

#include <gtest/gtest.h>

#include "core/common/Prompter.h"
#include "core/document/ProjectFileTestSupport.h"
#include "core/haul/HaulFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::FixtureBytes;
using Access = THaulTestAccess;

std::vector<bool> PhasesOf(const TInputData& doc) {
    // Phases 0-9 are read in order, so a mismatch shows which phase a load cleared.
    std::vector<bool> p;
    for (int i = 0; i < 10; ++i)
        p.push_back(doc.GetPhase(i));
    return p;
}

// The full fixture (phases 0-6 and 8 set, consistent results), changed by `damage`, saved.
std::vector<std::uint8_t> DamagedFull(const std::function<void(TInputData&)>& damage) {
    TInputData doc;
    doc.LoadFromBytes(FixtureBytes("v4-full.msh"));
    damage(doc);
    std::vector<std::uint8_t> bytes;
    // Saving writes the damaged results out as bytes, so the load under test meets them as a file
    // would carry them.
    doc.SaveToBytes(bytes);
    return bytes;
}

// FirstCleared is the lowest phase expected to be cleared, and each phase from it to 9 is expected
// false. Reason is a fragment the single notice must contain, or null when no notice is expected.
struct TResultsCase {
    const char* What;
    std::function<void(TInputData&)> Damage;
    int FirstCleared; // 10: nothing cleared
    const char* Reason;
};

TEST(StoredResults, ResultsThatContradictTheirPhasesAreClearedAndSaidSo) {
    // INT32 max makes a volume that the stored mesh and cut/fill volumes cannot account for.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::vector<TResultsCase> cases = {
        {"consistent", [](TInputData&) {}, 10, nullptr},
        {"block volume of INT32 max", [](TInputData& d) { Access::Blocks(d)[0].BV = kMax; }, 3,
         "（ブロック 1 の土量がメッシュの土量の和と合いません）"},
        {"block of a mesh that does not exist", [](TInputData& d) { Access::Blocks(d)[0].Meshs[1] = 99; }, 3,
         "（ブロック 1 のメッシュ 99 がありません）"},
        {"haul from a block that does not exist", [](TInputData& d) { Access::Hauls(d)[0].CNo = 7; }, 4,
         "（存在しないブロック 7 があります）"},
        {"every haul list emptied",
         [](TInputData& d) {
             // Emptying all five lists leaves phase 4 with nothing behind it.
             Access::Fills(d).clear();
             Access::Cuts(d).clear();
             Access::Hauls(d).clear();
             Access::Routes(d).clear();
             Access::Edits(d).clear();
         },
         4, "（運土計算のデータがありません）"},
        {"routes missing", [](TInputData& d) { Access::Routes(d).clear(); }, 5,
         "（ルートの数が切土と盛土の組の数と合いません）"},
        {"route without its polyline",
         [](TInputData& d) {
             // The route is copied, its polyline is cut to a single point, and the copy is written
             // back with Set.
             TCarrySoilData r = Access::Routes(d)[0];
             r.LineList.resize(1);
             Access::Routes(d).Set(0, r);
         },
         5, "（ルート（ブロック 1 → ブロック 1）が正しくありません）"},
        {"plan without hauls between blocks", [](TInputData& d) { Access::Hauls(d).resize(1); }, 6,
         "（運土計画に運搬がありません）"},
        {"haul of INT32 max", [](TInputData& d) { Access::Hauls(d)[1].Vol[0] = kMax; }, 6,
         "（運土計画の運土量が切土量・盛土量を超えています）"},
    };
    for (const TResultsCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<std::uint8_t> bytes = DamagedFull(c.Damage);
        TInputData doc;
        // No answers are scripted; only notices are expected during a load.
        TScriptedPrompter prompter;
        doc.SetPrompter(&prompter);
        doc.LoadFromBytes(bytes);

        // This is the full project's phase state: 0-6 and 8 set, 7 and 9 not. For example,
        // FirstCleared 4 gives {1,1,1,1,0,0,0,0,0,0}.
        std::vector<bool> expected = {1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
        for (int i = c.FirstCleared; i < 10; ++i)
            expected[std::size_t(i)] = false;
        EXPECT_EQ(PhasesOf(doc), expected);
        if (c.Reason == nullptr) {
            EXPECT_TRUE(prompter.Prompts().empty());
            EXPECT_FALSE(doc.EditFlg());
            continue;
        }
        ASSERT_EQ(prompter.NoticeCount(), 1u);
        const std::string& text = prompter.Prompts()[0].text;
        EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
        // The phase named in the notice follows FirstCleared: up to 3, 4-5, or 6 and above.
        const char* from = c.FirstCleared <= 3   ? "土量計算以降"
                           : c.FirstCleared <= 5 ? "ルート計算以降"
                                                 : "運土計算以降";
        EXPECT_NE(text.find(std::string("ファイルに保存された計算結果が壊れているため")), std::string::npos)
            << text;
        EXPECT_NE(text.find(from), std::string::npos) << text;
        // Clearing stored results on load must not mark the document as edited.
        EXPECT_FALSE(doc.EditFlg()) << "nothing the engineer entered changed";
    }
}

// Points of impassable areas and routes that are no numbers, or lie beyond any site, refuse
// the file with a message that names them.
TEST(StoredResults, AreaAndRoutePointsBeyondThePlanRefuseTheFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        const char* What;
        std::function<void(TInputData&)> Damage;
        std::string Detail;
    };
    const std::vector<TCase> cases = {
        {"NaN corner",
         [&](TInputData& d) {
             // Area index 1 and point index 2 are reported 1-based, as area 2, point 3. The
             // coordinates are printed as NaN, 1e+308 or -inf.
             Access::Areas(d)[1].Points[2] = {nan, 8};
         },
         "通行不可能エリア 2 の点 3 の座標 (NaN, 8) は平面図の範囲（±10,000,000 m）の外にあります。"},
        {"1e308 corner",
         [&](TInputData& d) {
             Access::Areas(d)[0].Points[0] = {5, 1e308};
         },
         "通行不可能エリア 1 の点 1 の座標 (5, 1e+308) は平面図の範囲（±10,000,000 m）の外にあります。"},
        {"infinite route point",
         [&](TInputData& d) {
             Access::Hauls(d)[0].LineList[1] = {-inf, 2.5};
         },
         "運土ルート（ブロック 1 → ブロック 1）の点 2 の座標 (-inf, 2.5) は平面図の範囲（±10,000,000 "
         "m）の外にあります。"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<std::uint8_t> bytes = DamagedFull(c.Damage);
        TInputData doc;
        try {
            doc.LoadFromBytes(bytes);
            FAIL() << "loaded";
        } catch (const EKaveltoError& e) {
            // The message is a fixed first line, a newline, and then the detail naming the bad
            // point.
            EXPECT_EQ(
                std::string(e.what()),
                "選択されたファイルは、このプログラム用のファイルでないかもしくはファイルが壊れています。\n" +
                    c.Detail);
        }
        // A refused load keeps none of the areas it had read.
        EXPECT_EQ(doc.NotPassageAreaCount(), 0) << "nothing of it stays";
    }
    // The bound itself still loads.
    TInputData doc;
    // The corner sits exactly on ±1e7, which is accepted, so the bound is inclusive; the full
    // project has two areas.
    doc.LoadFromBytes(DamagedFull([](TInputData& d) { Access::Areas(d)[0].Points[0] = {-1e7, 1e7}; }));
    EXPECT_EQ(doc.NotPassageAreaCount(), 2);
}

// The mouse puts corners where the view shows; a view panned or scaled beyond any site must
// not leave a corner that nothing can draw or route around.
TEST(StoredResults, AreaCornersBeyondThePlanAreRefusedWhereTheyArePlaced) {
    TInputData doc;
    doc.LoadFromBytes(FixtureBytes("v4-full.msh"));
    const std::vector<TNotPassageArea> before = doc.NotPassageAreas();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::function<void()>> edits = {
        [&] { doc.CreateNotPassageArea(2e7, 0); },
        [&] { doc.CreateNotPassageArea(0, nan); },
        [&] { doc.AddNewNotPassagePoint(0, 1, 1e308, 5); },
        [&] { doc.EditNotPassagePoint(1, 0, 5, -std::numeric_limits<double>::infinity()); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            edits[i]();
            FAIL() << "placed";
        } catch (const EKaveltoError& e) {
            const std::string text = e.what();
            // rfind starting at position 0 tests that the message begins with this prefix.
            EXPECT_EQ(text.rfind("通行不可能エリアの頂点 (", 0), 0u) << text;
            EXPECT_NE(text.find("は平面図の範囲（±10,000,000 m）の外にあるため、置くことが出来ません。"),
                      std::string::npos)
                << text;
        }
        // A refused placement must not clear the route results held in phase 5.
        EXPECT_TRUE(doc.GetPhase(5)) << "nothing changed";
        ASSERT_EQ(doc.NotPassageAreas().size(), before.size());
        for (std::size_t a = 0; a < before.size(); ++a)
            EXPECT_EQ(doc.NotPassageAreas()[a].Points.size(), before[a].Points.size());
    }
    // A value inside the bound is still accepted by the same call.
    doc.EditNotPassagePoint(1, 0, 5, -9e6);
    EXPECT_EQ(doc.NotPassageAreas()[1].Points[0].Y, -9e6);
}

} // namespace
} // namespace kavelto
