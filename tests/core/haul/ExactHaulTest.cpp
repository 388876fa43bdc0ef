#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "core/common/Progress.h"
#include "core/haul/ExactHaul.h"
#include "core/haul/HaulSolver.h"
#include "core/haul/LeastWork.h"

namespace kavelto {
namespace {

std::int64_t Work(const THaulProblem& p, const std::vector<std::int64_t>& plan) {
    return *PlanWorkMm(p, plan) / 1000;
}

TEST(ExactHaul, TextbookCasesReachTheirKnownOptima) {
    struct Case {
        const char* what;
        THaulProblem p;
        std::int64_t firstPlan; // work of the least-cost first plan
        std::int64_t optimum;
    };
    const Case cases[] = {
        {"three sources, four sinks",
         {{15, 25, 10}, {5, 15, 15, 15}, {10, 2, 20, 11, 12, 7, 9, 20, 4, 14, 16, 18}},
         475,
         435},
        {"two by two", {{100, 100}, {100, 100}, {10, 20, 15, 30}}, 4000, 3500},
    };
    for (const Case& c : cases) {
        TNullProgress progress;
        const THaulSolution search = SolveHaulPlan(c.p, progress);
        EXPECT_EQ(search.InitialWork, double(c.firstPlan)) << c.what;
        const THaulExact exact = SolveHaulExact(c.p);
        ASSERT_TRUE(exact.Solved) << c.what;
        EXPECT_EQ(exact.WorkMm, c.optimum * 1000) << c.what;
        EXPECT_EQ(Work(c.p, exact.Plan), c.optimum) << c.what;
    }
}

TEST(ExactHaul, LengthsCountToTheMillimetre) {
    // Cut 0 is 0.4 mm nearer to fill 1 than to fill 0 and cut 1 is 0.6 mm nearer: to the
    // millimetre only cut 1 gains by going to fill 1.
    const THaulProblem p{{10, 10}, {10, 10}, {100.0, 99.9996, 100.0, 99.9994}};
    const THaulExact exact = SolveHaulExact(p);
    ASSERT_TRUE(exact.Solved);
    EXPECT_EQ(exact.WorkMm, 10 * 100000 + 10 * 99999);
    EXPECT_EQ(LengthMm(2.0625), 2063); // halves away from zero
    EXPECT_EQ(LengthMm(-2.0625), -2063);
    EXPECT_FALSE(LengthMm(std::nan("")));
    EXPECT_FALSE(LengthMm(2e12)); // beyond a million kilometres
}

TEST(ExactHaul, UnreckonableLengthsAreNoPlan) {
    const THaulProblem p{{10}, {10}, {1e30}};
    const THaulExact exact = SolveHaulExact(p);
    EXPECT_FALSE(exact.Solved);
    EXPECT_TRUE(exact.Plan.empty());
}

TEST(ExactHaul, NothingToShip) {
    for (const THaulProblem& p :
         {THaulProblem{{}, {10}, {}}, THaulProblem{{10}, {}, {}}, THaulProblem{{0, 0}, {5}, {1, 2}}}) {
        const THaulExact exact = SolveHaulExact(p);
        EXPECT_TRUE(exact.Solved);
        EXPECT_EQ(exact.WorkMm, 0);
        EXPECT_EQ(exact.Plan, std::vector<std::int64_t>(p.Cost.size(), 0));
    }
}

// Random instances as the search's own tests make them: balanced, or with more cut, or with
// more fill; costs with ties.
THaulProblem RandomProblem(std::mt19937& gen, int kind) {
    THaulProblem p;
    const std::size_t nC = 1 + gen() % 9;
    const std::size_t nF = 1 + gen() % 9;
    for (std::size_t i = 0; i < nC; ++i) {
        p.Supply.push_back(1 + std::int32_t(gen() % 500));
    }
    for (std::size_t j = 0; j < nF; ++j) {
        p.Demand.push_back(1 + std::int32_t(gen() % 500));
    }
    const std::int64_t diff = std::accumulate(p.Supply.begin(), p.Supply.end(), std::int64_t{0}) -
                              std::accumulate(p.Demand.begin(), p.Demand.end(), std::int64_t{0});
    if (kind == 0 && diff > 0) {
        p.Demand.push_back(std::int32_t(diff));
    } else if (kind == 0 && diff < 0) {
        p.Supply.push_back(std::int32_t(-diff));
    } else if (kind == 1 && diff <= 0) {
        p.Supply.push_back(std::int32_t(1 - diff + gen() % 50)); // more cut than fill
    } else if (kind == 2 && diff >= 0) {
        p.Demand.push_back(std::int32_t(1 + diff + gen() % 50)); // more fill than cut
    }
    for (std::size_t k = 0; k < p.Supply.size() * p.Demand.size(); ++k) {
        p.Cost.push_back(gen() % 4 == 0 ? 50.0 : double(gen() % 200000) / 1000.0);
    }
    return p;
}

TEST(ExactHaul, NeverAboveTheSearchAndShipsWhatCanBeShipped) {
    std::mt19937 gen(8128);
    for (int round = 0; round < 300; ++round) {
        const int kind = round % 3;
        const THaulProblem p = RandomProblem(gen, kind);
        TNullProgress progress;
        const THaulSolution search = SolveHaulPlan(p, progress);
        const THaulExact exact = SolveHaulExact(p);
        ASSERT_TRUE(exact.Solved) << round;
        EXPECT_LE(exact.WorkMm, *PlanWorkMm(p, search.Plan)) << round;
        EXPECT_EQ(exact.WorkMm, *PlanWorkMm(p, exact.Plan)) << round;

        const std::size_t nC = p.Supply.size();
        const std::size_t nF = p.Demand.size();
        std::vector<std::int64_t> cutExact(nC), cutSearch(nC), fillExact(nF);
        for (std::size_t i = 0; i < nC; ++i) {
            for (std::size_t j = 0; j < nF; ++j) {
                ASSERT_GE(exact.Plan[i * nF + j], 0) << round;
                cutExact[i] += exact.Plan[i * nF + j];
                cutSearch[i] += search.Plan[i * nF + j];
                fillExact[j] += exact.Plan[i * nF + j];
            }
        }
        for (std::size_t j = 0; j < nF; ++j) {
            EXPECT_LE(fillExact[j], p.Demand[j]) << round << " fill " << j;
        }
        // Both ship as much as the smaller side holds; where the cut is the smaller side every
        // cut ships all it has, as in the search's plan. With more cut than fill the exact
        // plan may leave the surplus at other cuts than the search does.
        EXPECT_EQ(std::accumulate(cutExact.begin(), cutExact.end(), std::int64_t{0}),
                  std::accumulate(cutSearch.begin(), cutSearch.end(), std::int64_t{0}))
            << round;
        for (std::size_t i = 0; i < nC; ++i) {
            EXPECT_LE(cutExact[i], p.Supply[i]) << round << " cut " << i;
            if (kind != 1) {
                EXPECT_EQ(cutExact[i], cutSearch[i]) << round << " cut " << i;
            }
        }
    }
}

// A large site is solved over some of its pairs, priced against all of them: the same least
// work as the simplex over every pair, on small instances forced that way and on larger ones
// with many equal lengths, and a plan that ships what the smaller side holds.
TEST(ExactHaul, PricedPairsReachTheLeastWorkOfAllPairs) {
    std::mt19937 gen(4099);
    std::vector<THaulProblem> problems;
    for (int round = 0; round < 300; ++round) {
        problems.push_back(RandomProblem(gen, round % 3));
    }
    for (int round = 0; round < 12; ++round) {
        THaulProblem p;
        const std::size_t nC = 20 + gen() % 40;
        const std::size_t nF = 20 + gen() % 40;
        for (std::size_t i = 0; i < nC; ++i) {
            p.Supply.push_back(std::int32_t(gen() % 300) - (round % 4 == 0 ? 20 : 0));
        }
        for (std::size_t j = 0; j < nF; ++j) {
            p.Demand.push_back(std::int32_t(gen() % 300));
        }
        // Positions on a coarse grid: many pairs as long as others.
        std::vector<std::pair<int, int>> at;
        for (std::size_t n = 0; n < nC + nF; ++n) {
            at.emplace_back(int(gen() % 12), int(gen() % 12));
        }
        for (std::size_t i = 0; i < nC; ++i) {
            for (std::size_t j = 0; j < nF; ++j) {
                const auto [x0, y0] = at[i];
                const auto [x1, y1] = at[nC + j];
                p.Cost.push_back(round % 2 == 0 ? double(std::abs(x0 - x1) + std::abs(y0 - y1)) * 10
                                                : std::hypot(x0 - x1, y0 - y1) * 10);
            }
        }
        problems.push_back(std::move(p));
    }
    for (std::size_t n = 0; n < problems.size(); ++n) {
        const THaulProblem& p = problems[n];
        const THaulExact all = SolveHaulExact(p);
        const THaulExact priced = SolveHaulExact(p, 0);
        ASSERT_TRUE(all.Solved && priced.Solved) << n;
        EXPECT_EQ(priced.WorkMm, all.WorkMm) << n;
        EXPECT_EQ(*PlanWorkMm(p, priced.Plan), priced.WorkMm) << n;
        const std::size_t nC = p.Supply.size();
        const std::size_t nF = p.Demand.size();
        std::int64_t shipped = 0;
        std::int64_t shippedAll = 0;
        std::vector<std::int64_t> taken(nF);
        for (std::size_t i = 0; i < nC; ++i) {
            std::int64_t sent = 0;
            for (std::size_t j = 0; j < nF; ++j) {
                const std::int64_t x = priced.Plan[i * nF + j];
                ASSERT_GE(x, 0) << n;
                sent += x;
                taken[j] += x;
                shippedAll += all.Plan[i * nF + j];
            }
            EXPECT_LE(sent, std::max(p.Supply[i], 0)) << n << " cut " << i;
            shipped += sent;
        }
        for (std::size_t j = 0; j < nF; ++j) {
            EXPECT_LE(taken[j], std::max(p.Demand[j], 0)) << n << " fill " << j;
        }
        EXPECT_EQ(shipped, shippedAll) << n;
    }
}

TEST(LeastWork, TheLineUnderTheHaulTable) {
    struct Case {
        const char* what;
        THaulLeastWork least;
        std::string text;
        double gap;
    };
    const Case cases[] = {
        {"unknown", {}, "", 0},
        {"the plan is the least", {true, 3500000, 3500000}, "この計画は最小仕事量です。", 0},
        {"a plan above the least",
         {true, 1234567891, 1234987654},
         "最小仕事量 1,234,568 m⁴（この計画との差 0.034 %）",
         0.034},
        {"nothing to haul but a plan that costs",
         {true, 0, 5000},
         "最小仕事量 0 m⁴（この計画との差 100.000 %）",
         100},
        // Lengths count to the millimetre: 200 m³ hauled let two equal plans differ by 200.
        {"another optimal plan, apart by the rounding of its lengths",
         {true, 9989094000, 9989094200, 200, 9989094},
         "この計画は最小仕事量です。",
         2e-6},
        {"just beyond the rounding",
         {true, 9989094000, 9989094201, 200, 9989094},
         "この計画は最小仕事量です。", // the least stated would be no less than the table's total
         2e-6},
        {"the least stated would be above the table's total",
         {true, 9989094600, 9989200000, 10, 9989094},
         "この計画は最小仕事量です。",
         0.001},
        {"a plan that takes more than the rounding explains",
         {true, 9989094000, 9990094000, 200, 9990094},
         "最小仕事量 9,989,094 m⁴（この計画との差 0.010 %）",
         0.010},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeastWorkText(c.least), c.text) << c.what;
        EXPECT_NEAR(c.least.GapPercent(), c.gap, 5e-4) << c.what;
    }
}

TEST(LeastWork, TheQuestionGivesWholeMinutes) {
    EXPECT_EQ(HaulSearchQuestion(11),
              "運土計算に時間がかかります（約1分）。最小仕事量の厳密解で計算しますか？");
    EXPECT_EQ(HaulSearchMinutes(61), 2);
    EXPECT_EQ(HaulSearchMinutes(600), 10);
}

} // namespace
} // namespace kavelto
