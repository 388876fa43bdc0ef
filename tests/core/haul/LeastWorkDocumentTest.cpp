// The least work that the document keeps beside its haul plan, the exact-plan option and the
// question asked before a long improvement search.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "core/common/NumberFormat.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/document/ProjectFileTestSupport.h"
#include "core/haul/HaulFixture.h"
#include "core/haul/HaulSolver.h"

namespace kavelto {
namespace {

// The textbook case: cuts 1..3 with 15, 25 and 10 m³, fills 11..14 with 5 and 15 m³; the
// least-cost first plan takes 475 m⁴, the least work is 435 m⁴. Block 20 hauls 10 m³ inside
// itself over 2.5 m: 25 m⁴ in every plan.
class LeastWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        doc.SetLayer(1);
        const std::int32_t supply[] = {15, 25, 10};
        const std::int32_t demand[] = {5, 15, 15, 15};
        const double cost[3][4] = {{10, 2, 20, 11}, {12, 7, 9, 20}, {4, 14, 16, 18}};
        for (int i = 0; i < 3; ++i) {
            THaulTestAccess::Cuts(doc).push_back({1 + i, {supply[i], supply[i]}, double(i), 0});
        }
        for (int j = 0; j < 4; ++j) {
            THaulTestAccess::Fills(doc).push_back({11 + j, demand[j], double(j), 10});
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                AddRoute(1 + i, 11 + j, cost[i][j]);
            }
        }
        TCarrySoilData inBlock = NewCarrySoilData(20, 20, {0, 0}, {0, 2.5});
        inBlock.Vol = {10, 10};
        inBlock.Lng = 2.5;
        THaulTestAccess::Hauls(doc).push_back(inBlock);
        doc.SetPhase(4, true);
        doc.SetPhase(5, true);
    }

    void AddRoute(std::int32_t cut, std::int32_t fill, double lng) {
        TCarrySoilData r = NewCarrySoilData(fill, cut, {double(fill), 10}, {double(cut), 0});
        r.LineList = {r.CPos(), r.BPos()};
        r.Lng = lng;
        THaulTestAccess::Routes(doc).push_back(r);
    }

    // Σ volume × length of the plan's hauls, m⁴.
    double TableWork() const {
        double total = 0;
        for (std::int32_t k = 0; k < doc.CarryCount(); ++k) {
            const TCarrySoilData* h = doc.GetCarryData(k, -99);
            total += h->Lng * h->Vol[0];
        }
        return total;
    }

    TScriptedPrompter prompter; // no answers: any question fails the test
    TRecordingProgress progress;
    TInputData doc;
};

TEST_F(LeastWorkTest, EveryAssignmentKeepsTheLeastWorkBesideThePlan) {
    ASSERT_TRUE(doc.CalcEfficiency());
    const THaulLeastWork& least = doc.HaulLeastWork();
    ASSERT_TRUE(least.Known);
    EXPECT_EQ(least.LeastMm, (435 + 25) * 1000);
    EXPECT_EQ(double(least.PlanMm) / 1000, TableWork());
    EXPECT_GE(least.PlanMm, least.LeastMm);
    EXPECT_EQ(doc.HaulLeastWorkText(), LeastWorkText(least));
    EXPECT_EQ(progress.Log(), (std::vector<std::string>{"初期化", "ハウサッカ・ルールによる初期値算出",
                                                        "最小仕事量計算", "後処理"}));
}

TEST_F(LeastWorkTest, WithTheOptionThePlanIsTheExactOne) {
    doc.SetExactHaulPlan(true);
    ASSERT_TRUE(doc.CalcEfficiency());
    EXPECT_TRUE(doc.GetPhase(6));
    const THaulLeastWork& least = doc.HaulLeastWork();
    EXPECT_TRUE(least.Optimal());
    EXPECT_EQ(least.PlanMm, (435 + 25) * 1000);
    EXPECT_EQ(TableWork(), 435 + 25);
    EXPECT_EQ(doc.HaulLeastWorkText(), "この計画は最小仕事量です。");
    // No first plan to improve: the exact plan is the minimum work calculation.
    EXPECT_EQ(progress.Log(), (std::vector<std::string>{"初期化", "最小仕事量計算", "後処理"}));
    EXPECT_EQ(progress.CurrentMessage(), "総仕事量 ＝ 435");
    // Every fill gets its demand, every cut ships all it has.
    std::map<std::int32_t, std::int32_t> received, shipped;
    for (std::int32_t k = 0; k < doc.CarryCount(); ++k) {
        const TCarrySoilData* h = doc.GetCarryData(k, -99);
        received[h->BNo] += h->Vol[0];
        shipped[h->CNo] += h->Vol[0];
    }
    EXPECT_EQ(received,
              (std::map<std::int32_t, std::int32_t>{{11, 5}, {12, 15}, {13, 15}, {14, 15}, {20, 10}}));
    EXPECT_EQ(shipped, (std::map<std::int32_t, std::int32_t>{{1, 15}, {2, 25}, {3, 10}, {20, 10}}));
}

TEST_F(LeastWorkTest, TheOptionAndTheLeastWorkSurviveSaveAndLoad) {
    doc.SetExactHaulPlan(true);
    ASSERT_TRUE(doc.CalcEfficiency());
    std::vector<std::uint8_t> bytes;
    doc.SaveToBytes(bytes);

    TInputData loaded;
    loaded.LoadFromBytes(bytes);
    EXPECT_TRUE(loaded.ExactHaulPlan());
    EXPECT_TRUE(loaded.GetPhase(6));
    const THaulLeastWork& least = loaded.HaulLeastWork();
    EXPECT_TRUE(least.Known);
    EXPECT_EQ(least.LeastMm, doc.HaulLeastWork().LeastMm);
    EXPECT_EQ(least.PlanMm, doc.HaulLeastWork().PlanMm);

    // A new project, or a file too old to hold the option, starts without it.
    loaded.LoadFromBytes(test::FixtureBytes("v1.msh"));
    EXPECT_FALSE(loaded.ExactHaulPlan());
    loaded.SetExactHaulPlan(true);
    loaded.Initialize();
    EXPECT_FALSE(loaded.ExactHaulPlan());
    for (const char* name : {"v2.msh", "v3.msh", "v4-full.msh"}) {
        loaded.LoadFromBytes(test::FixtureBytes(name));
        EXPECT_FALSE(loaded.ExactHaulPlan()) << name;
    }
}

TEST_F(LeastWorkTest, AnEarlierPlanOfABlockOnBothSidesIsReplacedNotDoubled) {
    // Without the in-block step a block can be both a cut and a fill: its haul to itself is
    // the assignment's own, and a second run replaces it.
    THaulTestAccess::Hauls(doc).clear();
    THaulTestAccess::Cuts(doc).push_back({5, {30, 30}, 50, 0});
    THaulTestAccess::Fills(doc).push_back({5, 30, 50, 1});
    AddRoute(5, 5, 1.0);
    for (std::int32_t cut : {1, 2, 3}) {
        AddRoute(cut, 5, 40);
    }
    for (std::int32_t fill : {11, 12, 13, 14}) {
        AddRoute(5, fill, 40);
    }
    ASSERT_TRUE(doc.CalcEfficiency());
    const std::int32_t first = doc.CarryCount();
    const THaulLeastWork least = doc.HaulLeastWork();
    ASSERT_TRUE(doc.CalcEfficiency());
    EXPECT_EQ(doc.CarryCount(), first);
    std::int32_t intoFive = 0;
    for (std::int32_t k = 0; k < doc.CarryCount(); ++k) {
        const TCarrySoilData* h = doc.GetCarryData(k, -99);
        intoFive += h->BNo == 5 ? h->Vol[0] : 0;
    }
    EXPECT_EQ(intoFive, 30);
    EXPECT_EQ(doc.HaulLeastWork().LeastMm, least.LeastMm);
    EXPECT_EQ(doc.HaulLeastWork().PlanMm, least.PlanMm);
}

// Enough blocks for the search to take minutes: 400 cuts and 400 fills scattered over a
// square of 400 m.
class LongSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        doc.SetLayer(1);
        std::mt19937 gen(31);
        for (std::int32_t k = 0; k < 400; ++k) {
            THaulTestAccess::Cuts(doc).push_back(
                {1 + k, {100, 100}, double(gen() % 400), double(gen() % 400)});
            THaulTestAccess::Fills(doc).push_back({1001 + k, 100, double(gen() % 400), double(gen() % 400)});
        }
        auto& routes = THaulTestAccess::Routes(doc);
        routes.reserve(400 * 400);
        for (const TCarryCutData& c : THaulTestAccess::Cuts(doc)) {
            for (const TCarryBankData& f : THaulTestAccess::Fills(doc)) {
                TCarrySoilData r = NewCarrySoilData(f.Num, c.Num, f.BPos(), c.CPos());
                r.Lng = std::hypot(c.Cx - f.Bx, c.Cy - f.By);
                routes.push_back(std::move(r));
            }
        }
        doc.SetPhase(5, true);
    }

    TScriptedPrompter prompter;
    TRecordingProgress progress;
    TInputData doc;
};

TEST_F(LongSearchTest, TheUserIsAskedAndYesTakesTheExactPlan) {
    const double seconds = doc.HaulSearchSeconds();
    ASSERT_GT(seconds, kHaulSearchAskSeconds);
    prompter.AddAnswer(TMsgButton::Yes);
    ASSERT_TRUE(doc.CalcEfficiency());
    ASSERT_EQ(prompter.QuestionCount(), 1u);
    const auto& asked = prompter.Prompts()[0];
    EXPECT_EQ(asked.text, HaulSearchQuestion(seconds));
    EXPECT_EQ(asked.caption, "運土計算");
    EXPECT_EQ(asked.icon, TMsgIcon::Question);
    EXPECT_EQ(asked.buttons, TMsgButton::Yes | TMsgButton::No);
    EXPECT_TRUE(doc.HaulLeastWork().Optimal());
    EXPECT_FALSE(doc.ExactHaulPlan()); // for this calculation only
    EXPECT_EQ(progress.Log(), (std::vector<std::string>{"初期化", "最小仕事量計算", "後処理"}));
}

TEST_F(LongSearchTest, NoRunsTheSearchWithItsEstimateAndCancel) {
    prompter.AddAnswer(TMsgButton::No);
    progress.CancelAfter(2); // the user stops the search at once
    ASSERT_TRUE(doc.CalcEfficiency());
    EXPECT_EQ(prompter.QuestionCount(), 1u);
    const std::string title =
        FormatNumber("最小仕事量計算（約%d分）", std::int64_t(HaulSearchMinutes(doc.HaulSearchSeconds())));
    EXPECT_EQ(progress.Log(),
              (std::vector<std::string>{"初期化", "ハウサッカ・ルールによる初期値算出", title, "後処理"}));
    // The first plan, with its gap to the least work.
    const THaulLeastWork& least = doc.HaulLeastWork();
    ASSERT_TRUE(least.Known);
    EXPECT_GT(least.PlanMm, least.LeastMm);
}

TEST_F(LongSearchTest, NobodyIsAskedWhenTheProjectWantsTheExactPlanOrTheCallerSaysSo) {
    doc.SetExactHaulPlan(true);
    ASSERT_TRUE(doc.CalcEfficiency());
    doc.SetExactHaulPlan(false);
    ASSERT_TRUE(doc.CalcEfficiency(THaulPlanChoice::Exact));
    EXPECT_EQ(prompter.QuestionCount(), 0u);
    EXPECT_TRUE(doc.HaulLeastWork().Optimal());
}

TEST_F(LeastWorkTest, NobodyIsAskedBelowTheThreshold) {
    EXPECT_LT(doc.HaulSearchSeconds(), kHaulSearchAskSeconds);
    ASSERT_TRUE(doc.CalcEfficiency()); // an unscripted question would throw
    EXPECT_EQ(prompter.QuestionCount(), 0u);
}

// Two plans of the same work: cuts 1 and 2 (100 m³ each) to fills 11 and 12 (100 m³ each),
// 1→11 and 2→12 over 10.0004 m each, 1→12 over 10.0008 m and 2→11 over 10 m. Both plans take
// 2,000.08 m⁴; to the millimetre the first takes 20.000 m, the second 20.001 m, so the exact
// solver prefers the first. A plan of the second kind (the search may find it) is as good.
TEST(LeastWorkTies, AnotherOptimalPlanIsTheLeastWork) {
    TScriptedPrompter prompter;
    TInputData doc;
    doc.SetPrompter(&prompter);
    doc.SetLayer(1);
    for (std::int32_t c : {1, 2}) {
        THaulTestAccess::Cuts(doc).push_back({c, {100, 100}, double(c), 0});
    }
    for (std::int32_t f : {11, 12}) {
        THaulTestAccess::Fills(doc).push_back({f, 100, double(f), 10});
    }
    const auto route = [&doc](std::int32_t cut, std::int32_t fill, double lng) {
        TCarrySoilData r = NewCarrySoilData(fill, cut, {double(fill), 10}, {double(cut), 0});
        r.LineList = {r.CPos(), r.BPos()};
        r.Lng = lng;
        THaulTestAccess::Routes(doc).push_back(r);
        r.Vol = {100, 100};
        return r;
    };
    route(1, 11, 10.0004);
    const TCarrySoilData h12 = route(1, 12, 10.0008);
    const TCarrySoilData h21 = route(2, 11, 10.0);
    route(2, 12, 10.0004);
    // The plan as a file keeps it: 1→12 and 2→11.
    THaulTestAccess::Hauls(doc) = {h12, h21};
    for (int p = 0; p <= 6; ++p) {
        doc.SetPhase(p, true);
    }

    const THaulLeastWork& least = doc.HaulLeastWork();
    ASSERT_TRUE(least.Known);
    EXPECT_EQ(least.LeastMm, 2000000);
    EXPECT_EQ(least.PlanMm, 2000100);
    EXPECT_EQ(least.ToleranceMm, 200);
    EXPECT_EQ(least.TableWork, 2000);
    EXPECT_TRUE(least.Optimal());
    EXPECT_EQ(doc.HaulLeastWorkText(), "この計画は最小仕事量です。");
}

} // namespace
} // namespace kavelto
