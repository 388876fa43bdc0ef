#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "core/haul/HaulSolver.h"

namespace kavelto {
namespace {

using TVol = std::array<std::int32_t, 6>;

// The 2 × 2 case: cut 0 is near both fills, cut 1 far from fill 1.
THaulProblem TwoByTwo() {
    return {{100, 100}, {100, 100}, {10, 20, 15, 30}};
}

double WorkOf(const THaulProblem& p, const std::vector<std::int64_t>& x) {
    double total = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k] != 0) {
            total += p.Cost[k] * double(x[k]);
        }
    }
    return total;
}

TEST(HaulSolver, ImprovesTheFirstPlanOfTwoByTwo) {
    TRecordingProgress progress;
    const THaulSolution s = SolveHaulPlan(TwoByTwo(), progress);
    EXPECT_EQ(s.InitialWork, 4000);
    EXPECT_EQ(s.Work, 3500);
    EXPECT_EQ(s.Plan, (std::vector<std::int64_t>{0, 100, 100, 0}));
    // The first move already finds it; then each of the two shipments is tried at both offsets.
    EXPECT_EQ(s.Improvements, 1);
    EXPECT_EQ(s.Moves, 5);
    EXPECT_EQ(s.Discarded, 0);
    EXPECT_EQ(progress.Log(),
              (std::vector<std::string>{"ハウサッカ・ルールによる初期値算出", "最小仕事量計算"}));
}

TEST(HaulSolver, CancelKeepsTheBestPlanSoFar) {
    TRecordingProgress progress;
    progress.CancelAfter(1);
    const THaulSolution s = SolveHaulPlan(TwoByTwo(), progress);
    EXPECT_TRUE(s.Cancelled);
    EXPECT_EQ(s.Plan, (std::vector<std::int64_t>{100, 0, 0, 100}));
    EXPECT_EQ(s.Moves, 0);
}

TEST(HaulSolver, SmallCases) {
    struct Case {
        const char* what;
        THaulProblem p;
        std::vector<std::int64_t> plan;
        std::int64_t moves;
    };
    const Case cases[] = {
        {"one cut, one fill: one move that changes nothing", {{70}, {70}, {12.5}}, {70}, 1},
        {"equal costs serve the lower positions first",
         {{50, 100}, {30, 60, 60}, {10, 10, 10, 10, 10, 10}},
         {30, 20, 0, 0, 40, 60},
         -1},
        {"the first plan takes the exact cheapest cell, however close the others",
         {{10, 10}, {10, 10}, {5.0004, 5, 5, 5.0004}},
         {0, 10, 10, 0},
         -1},
        {"no fills", {{10, 20}, {}, {}}, {}, 0},
        {"no cuts", {{}, {10}, {}}, {}, 0},
    };
    for (const Case& c : cases) {
        TNullProgress progress;
        const THaulSolution s = SolveHaulPlan(c.p, progress);
        EXPECT_EQ(s.Plan, c.plan) << c.what;
        if (c.moves >= 0) {
            EXPECT_EQ(s.Moves, c.moves) << c.what;
        }
    }
}

// Random instances, balanced or not, with ties among the costs.
THaulProblem RandomProblem(std::mt19937& gen, bool balanced) {
    const std::size_t nC = 1 + gen() % 7;
    const std::size_t nF = 1 + gen() % 7;
    THaulProblem p;
    for (std::size_t i = 0; i < nC; ++i) {
        p.Supply.push_back(1 + std::int32_t(gen() % 500));
    }
    for (std::size_t j = 0; j < nF; ++j) {
        p.Demand.push_back(1 + std::int32_t(gen() % 500));
    }
    if (balanced) {
        // Move the difference onto one side so the totals agree.
        std::int64_t diff = 0;
        for (auto s : p.Supply) {
            diff += s;
        }
        for (auto d : p.Demand) {
            diff -= d;
        }
        if (diff > 0) {
            p.Demand.push_back(std::int32_t(diff));
        } else if (diff < 0) {
            p.Supply.push_back(std::int32_t(-diff));
        }
    }
    for (std::size_t k = 0; k < p.Supply.size() * p.Demand.size(); ++k) {
        p.Cost.push_back(gen() % 4 == 0 ? 50.0 : double(gen() % 200000) / 1000.0);
    }
    return p;
}

TEST(HaulSolver, RandomInstancesKeepVolumesAndNeverWorsen) {
    std::mt19937 gen(20240611);
    for (int round = 0; round < 300; ++round) {
        const bool balanced = round % 3 != 2;
        const THaulProblem p = RandomProblem(gen, balanced);
        TNullProgress progress;
        const THaulSolution s = SolveHaulPlan(p, progress);
        const std::size_t nC = p.Supply.size();
        const std::size_t nF = p.Demand.size();
        std::vector<std::int64_t> rows(nC, 0), cols(nF, 0);
        for (std::size_t i = 0; i < nC; ++i) {
            for (std::size_t j = 0; j < nF; ++j) {
                const std::int64_t x = s.Plan[i * nF + j];
                ASSERT_GE(x, 0);
                rows[i] += x;
                cols[j] += x;
            }
        }
        for (std::size_t i = 0; i < nC; ++i) {
            if (balanced) {
                EXPECT_EQ(rows[i], p.Supply[i]) << "round " << round << " cut " << i;
            } else {
                EXPECT_LE(rows[i], p.Supply[i]) << "round " << round << " cut " << i;
            }
        }
        for (std::size_t j = 0; j < nF; ++j) {
            if (balanced) {
                EXPECT_EQ(cols[j], p.Demand[j]) << "round " << round << " fill " << j;
            } else {
                EXPECT_LE(cols[j], p.Demand[j]) << "round " << round << " fill " << j;
            }
        }
        EXPECT_LE(s.Work, s.InitialWork) << "round " << round;
        EXPECT_EQ(s.Work, WorkOf(p, s.Plan)) << "round " << round;
        if (balanced) {
            EXPECT_EQ(s.Discarded, 0) << "round " << round;
        }
    }
}

TEST(HaulSolver, AMoveNoOtherCutCanMakeRoomForIsDropped) {
    // Too little cut: shifting the only cut's soil to the other fill would leave nobody to
    // take it back from there.
    const THaulProblem p{{60}, {100, 100}, {5, 1}};
    TNullProgress progress;
    const THaulSolution s = SolveHaulPlan(p, progress);
    EXPECT_EQ(s.Plan, (std::vector<std::int64_t>{0, 60}));
    EXPECT_EQ(s.Moves, 2);
    EXPECT_EQ(s.Discarded, 1);
    EXPECT_EQ(s.Work, 60);
}

// --- the document operation --------------------------------------------------------------------

class CalcEfficiencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetProgress(&progress);
        doc.SetLayer(2);
    }

    void AddRoute(std::int32_t cut, std::int32_t fill, double lng) {
        TCarrySoilData r = NewCarrySoilData(fill, cut, {double(fill), 0}, {double(cut), 1});
        r.LineList = {r.CPos(), {double(cut + fill), 5}, r.BPos()};
        r.Lng = lng;
        THaulTestAccess::Routes(doc).push_back(r);
    }

    TRecordingProgress progress;
    TInputData doc;
};

TEST_F(CalcEfficiencyTest, BuildsHaulsWithLayerSharesRoutesAndOrder) {
    auto& cuts = THaulTestAccess::Cuts(doc);
    cuts.push_back({-1, {100, 100, 0}, 0, 1});
    cuts.push_back({4, {100, 71, 29}, 4, 1});
    auto& fills = THaulTestAccess::Fills(doc);
    fills.push_back({2, 100, 2, 0});
    fills.push_back({3, 100, 3, 0});
    AddRoute(-1, 2, 15);
    AddRoute(-1, 3, 30);
    AddRoute(4, 2, 10);
    AddRoute(4, 3, 20);
    // Kept: a haul inside block 5. Dropped: a haul between blocks from an earlier run.
    auto& hauls = THaulTestAccess::Hauls(doc);
    hauls.push_back(NewCarrySoilData(5, 5, {}, {}));
    hauls.push_back(NewCarrySoilData(2, 4, {}, {}));
    doc.SetPhase(5, true);
    doc.SetPhase(6, true);

    ASSERT_TRUE(doc.CalcEfficiency());
    EXPECT_TRUE(doc.GetPhase(4));
    EXPECT_TRUE(doc.GetPhase(6));

    // Cut 4 is the cheap one to both: the first plan sends it to fill 2, the adjustment point
    // to fill 3 (work 4,000); swapping gives 3,500.
    ASSERT_EQ(hauls.size(), 3u);
    EXPECT_EQ(std::make_pair(hauls[0].CNo, hauls[0].BNo), std::make_pair(4, 3));
    EXPECT_EQ(std::make_pair(hauls[1].CNo, hauls[1].BNo), std::make_pair(5, 5));
    EXPECT_EQ(std::make_pair(hauls[2].CNo, hauls[2].BNo), std::make_pair(-1, 2));
    EXPECT_EQ(hauls[0].Vol, (TVol{100, 71, 29, 0, 0, 0}));
    EXPECT_EQ(hauls[2].Vol, (TVol{100, 100, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(hauls[0].Lng, 20);
    EXPECT_EQ(hauls[0].LineList, THaulTestAccess::Routes(doc)[3].LineList);

    const std::vector<std::string> titles{"初期化", "ハウサッカ・ルールによる初期値算出", "最小仕事量計算",
                                          "後処理"};
    EXPECT_EQ(progress.Log(), titles);
    EXPECT_EQ(progress.CurrentMessage(), "総仕事量 ＝ 3,500");
}

TEST_F(CalcEfficiencyTest, EachShipmentTakesItsShareOfWhatIsLeftOfTheLayers) {
    // Cut 1 with layers 10 and 4 ships 7 to each fill: 5 and 2, then what is left, 5 and 2.
    THaulTestAccess::Cuts(doc).push_back({1, {14, 10, 4}, 0, 0});
    THaulTestAccess::Fills(doc).push_back({2, 7, 0, 0});
    THaulTestAccess::Fills(doc).push_back({3, 7, 0, 0});
    AddRoute(1, 2, 10);
    AddRoute(1, 3, 10);
    ASSERT_TRUE(doc.CalcEfficiency());
    const auto& hauls = THaulTestAccess::Hauls(doc);
    ASSERT_EQ(hauls.size(), 2u);
    EXPECT_EQ(hauls[0].Vol, (TVol{7, 5, 2, 0, 0, 0}));
    EXPECT_EQ(hauls[1].Vol, (TVol{7, 5, 2, 0, 0, 0}));
}

TEST_F(CalcEfficiencyTest, NothingLeftToHaulBetweenBlocks) {
    THaulTestAccess::Hauls(doc).push_back(NewCarrySoilData(5, 5, {}, {}));
    ASSERT_TRUE(doc.CalcEfficiency());
    EXPECT_EQ(THaulTestAccess::Hauls(doc).size(), 1u);
    EXPECT_TRUE(doc.GetPhase(4));
    EXPECT_TRUE(doc.GetPhase(6));
    EXPECT_EQ(doc.CarryCount(), 1);
}

TEST_F(CalcEfficiencyTest, RandomBalancedSitesShipEveryLayerExactly) {
    std::mt19937 gen(77);
    doc.SetLayer(3);
    for (int round = 0; round < 40; ++round) {
        auto& cuts = THaulTestAccess::Cuts(doc);
        auto& fills = THaulTestAccess::Fills(doc);
        cuts.clear();
        fills.clear();
        THaulTestAccess::Routes(doc).clear();
        THaulTestAccess::Hauls(doc).clear();
        std::int32_t total = 0;
        const int nC = 1 + int(gen() % 6);
        for (int i = 0; i < nC; ++i) {
            TVol cv{};
            for (int k = 1; k <= 3; ++k) {
                cv[std::size_t(k)] = std::int32_t(gen() % 300);
                cv[0] += cv[std::size_t(k)];
            }
            cv[1] += 1;
            cv[0] += 1;
            total += cv[0];
            cuts.push_back({10 + i, cv, double(gen() % 100), double(gen() % 100)});
        }
        for (int j = 0; total > 0; ++j) {
            const std::int32_t d = std::min<std::int32_t>(total, 1 + std::int32_t(gen() % 400));
            fills.push_back({100 + j, d, double(gen() % 100), double(gen() % 100)});
            total -= d;
        }
        for (const auto& c : cuts) {
            for (const auto& f : fills) {
                AddRoute(c.Num, f.Num, double(gen() % 1000) / 10.0);
            }
        }
        ASSERT_TRUE(doc.CalcEfficiency());
        for (const auto& c : cuts) {
            TVol shipped{};
            for (const auto& h : THaulTestAccess::Hauls(doc)) {
                if (h.CNo != c.Num) {
                    continue;
                }
                EXPECT_EQ(h.Vol[0], h.Vol[1] + h.Vol[2] + h.Vol[3]);
                for (std::size_t k = 0; k < 6; ++k) {
                    shipped[k] += h.Vol[k];
                }
            }
            EXPECT_EQ(shipped, c.CV) << "round " << round << " cut " << c.Num;
        }
    }
}

// Tens of thousands of cut and fill blocks each way, which only a damaged file
// holds, would make the route and cost tables gigabytes: the route search and
// the assignment refuse them instead of asking the system for that memory.
TEST(HaulLimits, MorePairsOfBlocksThanTheTablesCanHoldAreRefused) {
    TInputData doc;
    const std::int32_t side = 5793; // 5793² is just above 2^25
    for (std::int32_t i = 1; i <= side; ++i) {
        THaulTestAccess::Cuts(doc).push_back({i, {1, 1, 0, 0, 0, 0}, 0, 0});
        THaulTestAccess::Fills(doc).push_back({side + i, 1, 0, 0});
    }
    ASSERT_GT(std::int64_t(side) * side, kMaxHaulPairs);
    for (const char* what : {"routes", "assignment"}) {
        std::string message = "(nothing raised)";
        try {
            if (std::string(what) == "routes")
                doc.CalcRoot();
            else
                doc.CalcEfficiency();
        } catch (const EKaveltoError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, std::string(kOutOfMemoryText)) << what;
    }
    EXPECT_TRUE(THaulTestAccess::Routes(doc).empty());
}

} // namespace
} // namespace kavelto
