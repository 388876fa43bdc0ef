/*
 * Tests the iterative haul search (SolveHaulPlan) and the document operation built on it
 * (CalcEfficiency). A haul problem lists cut volumes (Supply), fill volumes (Demand) and a
 * cut-by-fill cost table stored row by row, so cell i·nF+j is cut i to fill j; a plan is laid out
 * the same way. Hand-made cases pin exact plans and move counts, random cases check that volumes
 * are kept and work never rises, and stored checksums pin every decision on 324 generated
 * instances. The fixture tests fill a TInputData's lists through THaulTestAccess and check the
 * haul records, layer shares, route lengths and progress messages that CalcEfficiency leaves.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    // Traced: the cheapest cell, cut 0 to fill 0 at 10, takes 100 and leaves cut 1 to fill 1 at
    // 30, so 1000 + 3000 = 4000. Crossing the shipments gives 100·20 + 100·15 = 3500, the optimum
    // the tests expect.
    return {{100, 100}, {100, 100}, {10, 20, 15, 30}};
}

// Sums cost × volume over the cells in plan order, in the same units as THaulSolution::Work. Empty
// cells are skipped, so a non-finite cost on a pair that ships nothing cannot turn the total into
// NaN through 0 × ∞.
double WorkOf(const THaulProblem& p, const std::vector<std::int64_t>& x) {
    double total = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k] != 0) {
            total += p.Cost[k] * double(x[k]);
        }
    }
    return total;
}

// The first plan is 4000 as traced at TwoByTwo, and one kept improvement reaches the crossed plan
// {0, 100, 100, 0} of work 3500.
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
    // The progress window is expected to show exactly two step titles, in this order, one for the
    // first plan and one for the search.
    EXPECT_EQ(progress.Log(),
              (std::vector<std::string>{"ハウサッカ・ルールによる初期値算出", "最小仕事量計算"}));
}

// Cancelling at the first progress turn still returns a complete plan: the first plan of work
// 4000, with no move tried.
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
    // A moves value of −1 means the case leaves the move count unchecked.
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
    // In the tie case the first plan fills row by row among equal costs: cut 0 gives 30 to fill 0
    // and 20 to fill 1, then cut 1 gives 40 and 60. In the near-tie case, 5 beats 5.0004 with no
    // rounding of the costs, so the off-diagonal cells win.
    for (const Case& c : cases) {
        TNullProgress progress;
        const THaulSolution s = SolveHaulPlan(c.p, progress);
        EXPECT_EQ(s.Plan, c.plan) << c.what;
        // Only cases with a non-negative count check the number of moves.
        if (c.moves >= 0) {
            EXPECT_EQ(s.Moves, c.moves) << c.what;
        }
    }
}

// Random instances, balanced or not, with ties among the costs.
THaulProblem RandomProblem(std::mt19937& gen, bool balanced) {
    // One to seven entries on each side, each holding 1 to 500 m³.
    const std::size_t nC = 1 + gen() % 7;
    const std::size_t nF = 1 + gen() % 7;
    THaulProblem p;
    for (std::size_t i = 0; i < nC; ++i) {
        p.Supply.push_back(1 + std::int32_t(gen() % 500));
    }
    for (std::size_t j = 0; j < nF; ++j) {
        p.Demand.push_back(1 + std::int32_t(gen() % 500));
    }
    // When balanced, one extra entry on the smaller side makes the totals equal; with a difference
    // of zero nothing is added.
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
    // About one cell in four costs exactly 50 so that ties occur; the others take 0 to 199.999 in
    // steps of 0.001. A tie cell draws once and other cells draw twice, so changing this loop
    // changes every later instance and with it every stored checksum.
    for (std::size_t k = 0; k < p.Supply.size() * p.Demand.size(); ++k) {
        p.Cost.push_back(gen() % 4 == 0 ? 50.0 : double(gen() % 200000) / 1000.0);
    }
    return p;
}

// The seed and the balanced/unbalanced pattern equal those of RandomPlanChecksums, so the stored
// random checksums cover these same 300 instances. Two rounds in three are balanced.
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
        // A balanced plan must meet every cut and every fill exactly; an unbalanced one may only
        // stay within each entry's volume.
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
        // The doubles are compared exactly, so any rounding drift between the solver's reported
        // Work and a fresh cell-order sum of its plan fails here.
        EXPECT_EQ(s.Work, WorkOf(p, s.Plan)) << "round " << round;
        if (balanced) {
            EXPECT_EQ(s.Discarded, 0) << "round " << round;
        }
    }
}

// Larger instances like real sites: centroids scattered over a square, straight distances to
// the centimetre as costs (so that equal costs occur), balanced or with a few m³ too many or
// too few.
THaulProblem SiteLikeProblem(std::mt19937& gen, std::size_t nC, std::size_t nF, int imbalance) {
    // Centroids lie on whole metres in a 600 m square, and each cut holds 50 to 3049 m³.
    THaulProblem p;
    std::vector<std::pair<double, double>> cuts(nC), fills(nF);
    for (auto& c : cuts) {
        c = {double(gen() % 600), double(gen() % 600)};
    }
    for (auto& f : fills) {
        f = {double(gen() % 600), double(gen() % 600)};
    }
    std::int64_t total = 0;
    for (std::size_t i = 0; i < nC; ++i) {
        p.Supply.push_back(50 + std::int32_t(gen() % 3000));
        total += p.Supply.back();
    }
    // A positive imbalance gives more fill than cut; a negative one gives more cut than fill.
    total += imbalance;
    // Each fill but the last takes between share/2 and share/2 + share − 1 of what remains, where
    // share is the remainder divided by the fills still to come. With 1000 left for four fills,
    // share is 250 and the draw lies in 125..374. The last fill takes the rest, so the demands add
    // up to the target total.
    for (std::size_t j = 0; j < nF; ++j) {
        const std::int64_t share = total / std::int64_t(nF - j);
        const std::int64_t d = j + 1 == nF ? total : std::max<std::int64_t>(1, share / 2 + gen() % share);
        p.Demand.push_back(std::int32_t(d));
        total -= d;
    }
    for (const auto& c : cuts) {
        for (const auto& f : fills) {
            // Straight distances rounded to the centimetre, so equal lengths occur between
            // different pairs.
            p.Cost.push_back(std::round(std::hypot(c.first - f.first, c.second - f.second) * 100) / 100);
        }
    }
    return p;
}

// Everything the search decides: the plan haul for haul, the moves it tried and kept and the
// work it reports, to the last bit.
std::uint64_t PlanChecksum(const THaulSolution& s) {
    // A 64-bit FNV-1a hash: each value is fed as eight bytes, lowest first, and every byte is
    // XORed in and then multiplied by the FNV prime. The order in which the fields are mixed is
    // part of every stored checksum.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int b = 0; b < 8; ++b) {
            h = (h ^ ((v >> (8 * b)) & 0xff)) * 1099511628211ull;
        }
    };
    for (const std::int64_t x : s.Plan) {
        mix(std::uint64_t(x));
    }
    mix(std::uint64_t(s.Moves));
    mix(std::uint64_t(s.Improvements));
    mix(std::uint64_t(s.Discarded));
    mix(s.Cancelled ? 1 : 0);
    // The work values enter bit for bit through bit_cast, so even a change in the last bit of a
    // double alters the checksum.
    mix(std::bit_cast<std::uint64_t>(s.Work));
    mix(std::bit_cast<std::uint64_t>(s.InitialWork));
    return h;
}

// The plans of the random instances above and of larger site-like ones, as the search made
// them when these checksums were taken. Any change to how fast the search runs must leave
// every one of them as it is. Should a change of the search's results ever be intended, run
// with KAVELTO_PRINT_PLAN_CHECKSUMS=1 and paste the printed tables here.
const std::uint64_t kRandomPlanChecksums[300] = {
    0x3066394cede64efdull, 0xc6e011e55a099ab1ull, 0xb4b3c56e0188bc05ull, 0xa7040f6e5f395903ull,
    0xe76f0ec022d80c95ull, 0x9f734af19763b312ull, 0x7fba62beb73b7f1eull, 0x66d057ff9153046dull,
    0x51c23354d26634f5ull, 0x206c0d63d935b1f0ull, 0x2c898ae8656392bdull, 0xe5c0b98aef98a9b9ull,
    0x3db9d6666afd6982ull, 0x6d47575bb8475695ull, 0x8dc5044d74806569ull, 0x945b7c4e22b32a21ull,
    0x615720db58a392bfull, 0xbc36565e9dfadc1dull, 0xe64c252ebdb8f5c8ull, 0x789b5b3a3d1bddd9ull,
    0x1463430ffe3bd1fcull, 0x2d07b8c80e60f711ull, 0xcb779da79697f638ull, 0xaee4ff54fa03181bull,
    0x01bddedbf7ca9159ull, 0x6f1117b5cc592083ull, 0xb5c171fbd30a14e0ull, 0x89d4fbddf1d2b356ull,
    0x6b56a5167a56935aull, 0x1e3ae44c4a94a95bull, 0xf3ca452a9b095bb2ull, 0x99e1d42c5b036ba4ull,
    0x6960df644daa9aa0ull, 0x376f04c8dda5691eull, 0xedc25be285a129a6ull, 0x4afb83505b20ce5eull,
    0xf75837e0b97c9b78ull, 0x5e71b0c473c2332full, 0x9424ccc8fe1ee51cull, 0x198a132853de5843ull,
    0xcbb5eb45b64a3877ull, 0x9fc71e227b8638f3ull, 0xef9df74b54b52651ull, 0x75e239dafbb6d48aull,
    0xb0cc533da98b8a82ull, 0x2a5d6c0898d1b8a2ull, 0x57ce18d116aca6a3ull, 0x5a2e36967a31e9e9ull,
    0xf4ae822441180b3eull, 0x9ada5fbf1db8ff9bull, 0x8632545d6cb884e5ull, 0x8f68ba82141a8749ull,
    0x4eaef8a0e830ffdaull, 0xa63539380470aed8ull, 0x2201f4bd5803ca97ull, 0xa66f603c0b99468full,
    0x15a8fab133b22f39ull, 0xa8e0b5de3c8620d1ull, 0x4e888184df5a0e0full, 0x43b1b8b77d3c0117ull,
    0x67b40cb2cce8c186ull, 0xbd52df76e7f26d87ull, 0xb8387d4fc1ef1717ull, 0x3c04a2181be3e284ull,
    0xfe1a48b5d9f60ec3ull, 0xdd113a02643149bbull, 0x52920ad50c4f32afull, 0xd54d8c1ce344d129ull,
    0x825871a6cb81c053ull, 0x24a2b29fdda716d9ull, 0x11b3938de3a77ca3ull, 0xf89a2018969b54deull,
    0x1d8cc468062f18abull, 0x61898070bc05325full, 0xaddfda156e527641ull, 0x6748ac82e8240bb6ull,
    0x79057984243c87fcull, 0xcae3740aa0a552aeull, 0x7241d615d01f07f0ull, 0x0912a7abdf125df3ull,
    0xd69e5756ddd1cb25ull, 0x82c46b9fd176a02bull, 0xe3f0f2771f8092ffull, 0x81b1247b7102ed12ull,
    0x0ba968d5bf19b03cull, 0x1c5f71368e45a2f5ull, 0xe7a22e2b58b18f48ull, 0xddcb6faa1e571073ull,
    0x7c834b10d7b6fd5bull, 0xb79cc241725f2cc4ull, 0x54912eb13bbdec25ull, 0xb721c03adba4f1d1ull,
    0xedc89060b1492105ull, 0x3f89d0b0f0f63c05ull, 0x742028e527eefae9ull, 0x3041225c8c6699aaull,
    0xb77e64d89d8c715eull, 0x9b4c8f4ad4ead325ull, 0xe7f49b78e2040a43ull, 0x29e9c7279d8057a0ull,
    0x85d2014764eeba10ull, 0xa5177c01d8d25459ull, 0x14aa2b97e0a99e59ull, 0x2c4127043b09d0c0ull,
    0x27ee3fd15f87f12cull, 0xbc722f66ca2e0bb5ull, 0xb646397164a3d656ull, 0xda9213a45f0ab604ull,
    0xd1002ae2e6bcbc17ull, 0x0101715afb1bebe6ull, 0x24b2d458a3139ffbull, 0x3bcab50300c55db7ull,
    0xb77c3b64efef4512ull, 0x7203734053f8ccd4ull, 0x1d4500ae616d272cull, 0xef614b7db322ee83ull,
    0xe68b0aa329b252f5ull, 0x57db2853dfc4dabeull, 0x953f7196c0b77d54ull, 0x404ddccb3165210cull,
    0x8f9cab42e522261dull, 0x619b6ccae8bad7f8ull, 0x4fa8724edec42e16ull, 0x4eb82fa7e71ad7c1ull,
    0x3a47fcecc042b6ddull, 0xbbfdd5882e767332ull, 0xdef4bb8730f1398bull, 0xf0155dada5548d9aull,
    0xbb72c7120fefaeeeull, 0x8c73dd38d0613c79ull, 0x6a74329cc134e848ull, 0x11a2dbbf512406a5ull,
    0xcf5f77eaba10c3c4ull, 0x88c6d67a679b3d75ull, 0xc8a522f22cacacbdull, 0x61d4ffca34f6b264ull,
    0x92fcf874284aa5d0ull, 0x0a01d9360e9f5214ull, 0x983b5de8ecff048eull, 0x2309811feafdfd99ull,
    0x72eb276b1cda77dbull, 0x46e9d8c0a7c2a39bull, 0x66d9cbe8fc42c45full, 0xeb68ce7b9106f672ull,
    0x870e5036e516ab41ull, 0xcc792303a74fa789ull, 0xfcb9b644ebb9553bull, 0x2865540f90fa9e26ull,
    0x257e8b6e15328442ull, 0x869cd435391fddcbull, 0xed3e56334a2a5a92ull, 0x692e5bac6bd9ac03ull,
    0xb12ca11ec2701acfull, 0xbb3ab2719d9a806eull, 0x57946d5591f17cf7ull, 0xdb607e0f1f4d8029ull,
    0xff760e70db03a3a4ull, 0x880de60e0a0cdde4ull, 0xfa85c03210d4ff23ull, 0x296b4bd551f16a4full,
    0x2c10c7601b2d6c87ull, 0x4b3e9fe526fb1d51ull, 0xc62c628226b579cdull, 0xdeb19d70e212149dull,
    0x547deccdca73b4d0ull, 0x4dd29c92e439e359ull, 0x16f3c2f39c125627ull, 0x52a523010e37a439ull,
    0x27fe5e0ba8baee6eull, 0x6106837edf4fbe58ull, 0x1ee18fe3d341a567ull, 0x716e3edac37cb3adull,
    0x2c2effb7439d105aull, 0x70ec01aa6693a009ull, 0x55736d2cf3303adbull, 0xcf08d6379fbc0e18ull,
    0xd755508ab15087f7ull, 0x236ae5a9f35fe86bull, 0xf1e42bb3e28a05c6ull, 0x55f0378b79ccccf8ull,
    0xe811a04aa7ab6c2cull, 0xc300f01f38743af6ull, 0x6c171c39f327aa48ull, 0x51e2a6e74a5eb4b8ull,
    0x6bcfd66273f87fb4ull, 0x949588e9fb8995c8ull, 0xf85806c69c28b9f2ull, 0x9922af1833a9aaccull,
    0x9d95b6d344a73a20ull, 0x99c1bff1b5cecc62ull, 0x3d322f3358ad2af0ull, 0x8000271f79832cfeull,
    0x7654937fd09e72a6ull, 0x6004c986ffd02f49ull, 0x6a8a4c204667dcf8ull, 0xfa9f4f3dfb275bdfull,
    0x4d31a1c879e03a38ull, 0x7024475726769680ull, 0x7a23073cc69a2378ull, 0x3f374713aa0ed49full,
    0xebfad0cc05a5a11aull, 0x80a45d0feee4d91dull, 0x5e262390eee91cb4ull, 0xaed7fae18cf2f621ull,
    0x2aa6827d0460f92cull, 0x1f887ce7e0911931ull, 0x763841ec51e20f95ull, 0xe9a78eb60ee15b1full,
    0x2c9551c1cd9b810aull, 0xab0dfa5b01bf5f1full, 0x16f97c7951db89baull, 0x7815cbc2183b8f5cull,
    0xa8dcc439ae1108b5ull, 0xdaabb0964c2b39e1ull, 0x0cfd8d2522eedb66ull, 0x9d65b37bc4bc990cull,
    0xb1d1267dfebff392ull, 0x02bdefe03d0668a0ull, 0x770faa542221a1e4ull, 0x1b7ed4b22990562eull,
    0x5160520fc52b5916ull, 0xa91ddad1176a59b4ull, 0x8ba5958f001ea5a5ull, 0x0b74244406de05dbull,
    0x20cae9a1e87a25efull, 0xb2136c784dda3266ull, 0x1ac1f55c5834cb2dull, 0x5c8f5955eb704ca1ull,
    0xb014609093ad2ec0ull, 0xde43968243d8b7b3ull, 0x1141c0d69bd2ac20ull, 0x4e0dcb009392c9a9ull,
    0x042ff239aed59299ull, 0x0ef537d365e6cce3ull, 0xfff736e683cf9459ull, 0xb1e2260632635fd8ull,
    0xad0c0500aabdf28full, 0xa98182dbb370ddd8ull, 0x4506bbd8ece9f0baull, 0x5db17c18b110c11full,
    0x117cd8a81c0f9ef0ull, 0xe02bd22a28f6db6bull, 0xf076f448a6c17f09ull, 0x040032bc2f2c636bull,
    0x8c26bc526573d08cull, 0x871d685acfc8859aull, 0x8f88fd1a4d0b019dull, 0x1eb221fb9e866e10ull,
    0xf4a8f402a77484b3ull, 0x4b873439fb541cd3ull, 0x0dca0ed6312043bcull, 0x1165dbc251b76bd5ull,
    0x5de7a7055eeeccdfull, 0x9af18a7872b12d0dull, 0x7a508fb9578db616ull, 0x8bdf708f6242b17bull,
    0xbdb2de1ea8048cf8ull, 0xadb3f01f05f81b6aull, 0x6915f74bd0705a0full, 0x52f63d277cc66c74ull,
    0x8a2062346516c515ull, 0x36119a48c0e00534ull, 0x4d211d57e6abd5deull, 0xe749ac5cebde643dull,
    0x04a11ade1e36188bull, 0xe5c7d00b8aa1ac9aull, 0xf0488f4da50dabdeull, 0x9d34be1bbbf1f935ull,
    0xd87117bdac470cbbull, 0xbc5cb73fc535fb62ull, 0x964e229bcc36ae5dull, 0x1e8a0f3615c65ca7ull,
    0xa15e13f13d419b55ull, 0x266294798be1a787ull, 0xa117f2a3fa8346fbull, 0x351a6d9da82b5622ull,
    0x8e2622d6eb8630fbull, 0x6f763c9b590c8986ull, 0xad31aa6ef3cb5e04ull, 0xb4a165292a16085dull,
    0x1ce3369bf6e6afbbull, 0xe6fa5ae44b6c23d3ull, 0xd3b288b3d1a3c3c1ull, 0x0a7a4f2c1c87c4f6ull,
    0x78fc711ee4b4b49cull, 0x59c25dab6514dbd4ull, 0x0aa1e8edb1351497ull, 0xd53951c5138d509aull,
    0xa0ff2539689195c2ull, 0x98f14cb5ab043759ull, 0x21c4bec979e108dbull, 0x2bb19ee59e3895b9ull,
    0x4828200503040747ull, 0x8e4a24b7d2325245ull, 0x2774f95f8eb9c3deull, 0x488d205bc97f57dbull,
    0xe46b1798596af9e5ull, 0xb7789c1defe0dab3ull, 0x7b1fdab40ddafbfcull, 0x7335ed501680045full,
};
// One entry per round of SitePlanChecksums, in round order. The comparison loop indexes this array
// by round, so its length must stay equal to the number of rounds.
const std::uint64_t kSitePlanChecksums[24] = {
    0x42c7606b1d1f2446ull, 0xaaadd6c265237075ull, 0x4ee616824c503a9dull, 0x7ab5c7794e1d8008ull,
    0xaa77a0817cecf07aull, 0x35270960fdc9ca5bull, 0x3e968843a36e3cf7ull, 0xcd682c29ecdd4b4cull,
    0x6c4e5ba50d4dfe55ull, 0x2fcae8e7c77f8bc6ull, 0xd906f5bfa42889aeull, 0x73b870e7d45608f5ull,
    0x488cd64e6556ae12ull, 0x439052a6185095faull, 0xb171b7a9894a70e1ull, 0xc42e770ab8d98165ull,
    0x8f1eba24a96559b6ull, 0xc58e0aa3ec2df1ceull, 0xb1cfe10dd5645233ull, 0x1a84d7ecfac3249cull,
    0xab40a1af5d603830ull, 0xf0cc37bb65008edcull, 0x2f022b1da246fc9full, 0xe90b95e30c07b60cull,
};

// Must draw from the generator exactly as the random-instance test does, so that the k-th checksum
// belongs to the k-th instance stored above.
std::vector<std::uint64_t> RandomPlanChecksums() {
    std::vector<std::uint64_t> sums;
    std::mt19937 gen(20240611);
    for (int round = 0; round < 300; ++round) {
        const THaulProblem p = RandomProblem(gen, round % 3 != 2);
        TNullProgress progress;
        sums.push_back(PlanChecksum(SolveHaulPlan(p, progress)));
    }
    return sums;
}

// The two size draws come before SiteLikeProblem's own draws, so their order fixes the instances.
// Rounds with round % 4 equal to 1 get 7 m³ more fill, those equal to 3 get 5 m³ less fill, and
// the rest are balanced.
std::vector<std::uint64_t> SitePlanChecksums() {
    std::vector<std::uint64_t> sums;
    std::mt19937 gen(4711);
    for (int round = 0; round < 24; ++round) {
        const std::size_t nC = 10 + gen() % 51;
        const std::size_t nF = 10 + gen() % 51;
        const int imbalance = round % 4 == 1 ? 7 : (round % 4 == 3 ? -5 : 0);
        const THaulProblem p = SiteLikeProblem(gen, nC, nF, imbalance);
        TNullProgress progress;
        sums.push_back(PlanChecksum(SolveHaulPlan(p, progress)));
    }
    return sums;
}

// Prints four values per line in the layout of the tables above, each with its ull suffix and
// comma, with a four-space indent at each line's start and a line break after every fourth value
// and after the last.
void PrintChecksums(const char* name, const std::vector<std::uint64_t>& sums) {
    std::printf("%s\n", name);
    for (std::size_t k = 0; k < sums.size(); ++k) {
        std::printf("%s0x%016llxull,%s", k % 4 == 0 ? "    " : " ", static_cast<unsigned long long>(sums[k]),
                    k % 4 == 3 || k + 1 == sums.size() ? "\n" : "");
    }
}

// Both lists are computed before any comparison, so the printout is complete even when many
// checksums differ.
TEST(HaulSolver, RandomAndSiteLikeInstancesKeepTheirStoredPlans) {
    const std::vector<std::uint64_t> random = RandomPlanChecksums();
    const std::vector<std::uint64_t> site = SitePlanChecksums();
    // Any value of the variable turns printing on, even an empty one, because only its presence is
    // tested.
    if (std::getenv("KAVELTO_PRINT_PLAN_CHECKSUMS") != nullptr) {
        PrintChecksums("kRandomPlanChecksums", random);
        PrintChecksums("kSitePlanChecksums", site);
    }
    for (std::size_t k = 0; k < random.size(); ++k) {
        EXPECT_EQ(random[k], kRandomPlanChecksums[k]) << "random instance " << k;
    }
    for (std::size_t k = 0; k < site.size(); ++k) {
        EXPECT_EQ(site[k], kSitePlanChecksums[k]) << "site-like instance " << k;
    }
}

// With 150 cuts and fills and no imbalance, a valid cancelled plan must still meet every cut and
// fill exactly.
TEST(HaulSolver, CancelDuringALongSearchKeepsAValidPlan) {
    // 150 cuts and fills: the search runs for a good part of a second, and the user presses
    // Cancel at the window's third turn, some hundredths of a second into it.
    std::mt19937 gen(99);
    const THaulProblem p = SiteLikeProblem(gen, 150, 150, 0);
    TRecordingProgress progress;
    progress.CancelAfter(3);
    const THaulSolution s = SolveHaulPlan(p, progress);
    EXPECT_TRUE(s.Cancelled);
    std::vector<std::int64_t> rows(150, 0), cols(150, 0);
    // Cell k belongs to cut k / 150 and fill k % 150, following the row-by-row layout of the plan.
    for (std::size_t k = 0; k < s.Plan.size(); ++k) {
        ASSERT_GE(s.Plan[k], 0);
        rows[k / 150] += s.Plan[k];
        cols[k % 150] += s.Plan[k];
    }
    for (std::size_t k = 0; k < 150; ++k) {
        EXPECT_EQ(rows[k], p.Supply[k]) << "cut " << k;
        EXPECT_EQ(cols[k], p.Demand[k]) << "fill " << k;
    }
    EXPECT_EQ(s.Work, WorkOf(p, s.Plan));
    EXPECT_LE(s.Work, s.InitialWork);
}

// The first plan puts all 60 m³ on the cheaper fill at cost 1, giving work 60. Of the two moves
// tried, one is counted as discarded, and the plan stays as it was.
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
    // The progress must be attached before CalcEfficiency so that its step titles and final
    // message are recorded. The cut entries below give a total followed by two layers.
    void SetUp() override {
        doc.SetProgress(&progress);
        doc.SetLayer(2);
    }

    // NewCarrySoilData takes the fill number before the cut number. The route's line passes
    // through a point that depends on both numbers, so each pair has its own polyline, and a
    // haul's copied LineList shows which route record it came from. Lng is set separately from the
    // geometry.
    void AddRoute(std::int32_t cut, std::int32_t fill, double lng) {
        TCarrySoilData r = NewCarrySoilData(fill, cut, {double(fill), 0}, {double(cut), 1});
        r.LineList = {r.CPos(), {double(cut + fill), 5}, r.BPos()};
        r.Lng = lng;
        THaulTestAccess::Routes(doc).push_back(r);
    }

    // Declared before doc so that it is built first and destroyed after the document that points
    // to it.
    TRecordingProgress progress;
    TInputData doc;
};

// Cut −1 is the adjustment point. The routes cost 15 and 30 from it and 10 and 20 from cut 4. The
// earlier haul 5→5 lies inside one block, while the haul recorded with fill 2 and cut 4 runs
// between blocks.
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
    // The whole of cut 4 goes to fill 3 with its layer split 71/29 unchanged, since it is the
    // cut's only shipment.
    EXPECT_EQ(hauls[0].Vol, (TVol{100, 71, 29, 0, 0, 0}));
    EXPECT_EQ(hauls[2].Vol, (TVol{100, 100, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(hauls[0].Lng, 20);
    // The fourth route added is the record of 4→3, whose length and line the haul must carry.
    EXPECT_EQ(hauls[0].LineList, THaulTestAccess::Routes(doc)[3].LineList);

    const std::vector<std::string> titles{"初期化", "ハウサッカ・ルールによる初期値算出", "最小仕事量計算",
                                          "後処理"};
    EXPECT_EQ(progress.Log(), titles);
    // The final message gives the plan's total work, 3500, with a thousands separator.
    EXPECT_EQ(progress.CurrentMessage(), "総仕事量 ＝ 3,500");
}

// The route calculation leaves one record per pair, cut by cut; a file may hold them in another
// order, twice, or not at all. Of two records of a pair the last gives its length, in the plan as
// in the route table and the least work; a pair without one costs nothing.
TEST_F(CalcEfficiencyTest, EachPairTakesTheLastRouteRecordInAnyOrder) {
    struct TRoute {
        std::int32_t cut, fill;
        double lng;
    };
    struct Case {
        const char* what;
        std::vector<TRoute> routes;
        double lengthToThree; // the route cut 4 takes to fill 3
        double lengthToTwo;   // the adjustment point's to fill 2
    };
    // Without a record for −1→2 that pair costs 0, so the first plan sends the adjustment point
    // there and cut 4 to fill 3 at 20. In the later-record case, 4→3 at length 1 is the cheapest
    // cell, giving 100 + 1500 = 1600.
    const Case cases[] = {
        {"in the calculation's order", {{-1, 2, 15}, {-1, 3, 30}, {4, 2, 10}, {4, 3, 20}}, 20, 15},
        {"shuffled", {{4, 3, 20}, {-1, 2, 15}, {4, 2, 10}, {-1, 3, 30}}, 20, 15},
        {"a later record of a pair", {{-1, 2, 15}, {-1, 3, 30}, {4, 2, 10}, {4, 3, 20}, {4, 3, 1}}, 1, 15},
        {"an earlier record of a pair",
         {{4, 3, 1}, {-1, 2, 15}, {-1, 3, 30}, {4, 2, 10}, {4, 3, 20}},
         20,
         15},
        {"a pair without a record", {{-1, 3, 30}, {4, 2, 10}, {4, 3, 20}}, 20, 0},
    };
    for (const Case& c : cases) {
        // A fresh document per case keeps the routes and hauls of one case out of the next.
        TInputData d;
        TNullProgress quiet;
        d.SetProgress(&quiet);
        d.SetLayer(2);
        THaulTestAccess::Cuts(d) = {{-1, {100, 100, 0}, 0, 1}, {4, {100, 71, 29}, 4, 1}};
        THaulTestAccess::Fills(d) = {{2, 100, 2, 0}, {3, 100, 3, 0}};
        for (const TRoute& r : c.routes) {
            TCarrySoilData h = NewCarrySoilData(r.fill, r.cut, {double(r.fill), 0}, {double(r.cut), 1});
            h.Lng = r.lng;
            THaulTestAccess::Routes(d).push_back(h);
        }
        d.SetPhase(5, true);
        ASSERT_TRUE(d.CalcEfficiency()) << c.what;
        const auto& hauls = THaulTestAccess::Hauls(d);
        ASSERT_EQ(hauls.size(), 2u) << c.what;
        EXPECT_EQ(std::make_pair(hauls[0].CNo, hauls[0].BNo), std::make_pair(4, 3)) << c.what;
        EXPECT_EQ(hauls[0].Lng, c.lengthToThree) << c.what;
        EXPECT_EQ(std::make_pair(hauls[1].CNo, hauls[1].BNo), std::make_pair(-1, 2)) << c.what;
        EXPECT_EQ(hauls[1].Lng, c.lengthToTwo) << c.what;
        // The route table shows the lengths the plan took, and the least work is reckoned with
        // them: the plan is the least.
        EXPECT_EQ(d.GetCarryLength(4, 3), c.lengthToThree) << c.what;
        EXPECT_EQ(d.GetCarryLength(-1, 2), c.lengthToTwo) << c.what;
        const THaulLeastWork& least = d.HaulLeastWork();
        ASSERT_TRUE(least.Known) << c.what;
        // With lengths 20 and 15 this gives 100 · 1000 · 35 = 3,500,000, the work in m⁴ scaled by
        // 1000 to millimetres of length.
        EXPECT_EQ(least.LeastMm, std::int64_t(100 * 1000 * (c.lengthToThree + c.lengthToTwo))) << c.what;
        EXPECT_EQ(least.PlanMm, least.LeastMm) << c.what;
    }
}

TEST_F(CalcEfficiencyTest, EachShipmentTakesItsShareOfWhatIsLeftOfTheLayers) {
    // Cut 1 with layers 10 and 4 ships 7 to each fill: 5 and 2, then what is left, 5 and 2.
    THaulTestAccess::Cuts(doc).push_back({1, {14, 10, 4}, 0, 0});
    THaulTestAccess::Fills(doc).push_back({2, 7, 0, 0});
    THaulTestAccess::Fills(doc).push_back({3, 7, 0, 0});
    AddRoute(1, 2, 10);
    AddRoute(1, 3, 10);
    // Each shipment takes the layers in proportion to what is left: 7 · 10 / 14 = 5 and 7 · 4 / 14
    // = 2, which leaves exactly 5 and 2 for the second fill.
    ASSERT_TRUE(doc.CalcEfficiency());
    const auto& hauls = THaulTestAccess::Hauls(doc);
    ASSERT_EQ(hauls.size(), 2u);
    EXPECT_EQ(hauls[0].Vol, (TVol{7, 5, 2, 0, 0, 0}));
    EXPECT_EQ(hauls[1].Vol, (TVol{7, 5, 2, 0, 0, 0}));
}

TEST_F(CalcEfficiencyTest, ADamagedFilesNegativeVolumesShipNothing) {
    // Lists as a damaged file may hold them: a cut and a fill below nothing, large enough that
    // the sums of the first plan would leave the range of the progress bar.
    THaulTestAccess::Cuts(doc).push_back({1, {-2'000'000'000, -2'000'000'000, 0}, 0, 0});
    THaulTestAccess::Cuts(doc).push_back({2, {30, 30, 0}, 0, 0});
    THaulTestAccess::Fills(doc).push_back({3, -2'000'000'000, 0, 0});
    THaulTestAccess::Fills(doc).push_back({4, 30, 0, 0});
    AddRoute(1, 3, 10);
    AddRoute(1, 4, 10);
    AddRoute(2, 3, 10);
    AddRoute(2, 4, 20);
    // Cut 1 and fill 3 take part in nothing, so cut 2 must go to fill 4 at length 20 even though
    // its route to fill 3 is shorter.
    ASSERT_TRUE(doc.CalcEfficiency());
    const auto& hauls = THaulTestAccess::Hauls(doc);
    ASSERT_EQ(hauls.size(), 1u);
    EXPECT_EQ(std::make_pair(hauls[0].CNo, hauls[0].BNo), std::make_pair(2, 4));
    EXPECT_EQ(hauls[0].Vol, (TVol{30, 30, 0, 0, 0, 0}));
}

// With no cut or fill entries there is no pair to assign, yet the operation still succeeds, keeps
// the in-block haul and sets the same phases as a full run.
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
    // Three layers per cut in this test, matching the layer draws below.
    doc.SetLayer(3);
    for (int round = 0; round < 40; ++round) {
        // The same document is reused across rounds, so every list the operation reads or writes
        // is cleared first.
        auto& cuts = THaulTestAccess::Cuts(doc);
        auto& fills = THaulTestAccess::Fills(doc);
        cuts.clear();
        fills.clear();
        THaulTestAccess::Routes(doc).clear();
        THaulTestAccess::Hauls(doc).clear();
        std::int32_t total = 0;
        const int nC = 1 + int(gen() % 6);
        // Cuts are numbered from 10 and fills from 100, so no block is both a cut and a fill
        // entry.
        for (int i = 0; i < nC; ++i) {
            TVol cv{};
            for (int k = 1; k <= 3; ++k) {
                cv[std::size_t(k)] = std::int32_t(gen() % 300);
                cv[0] += cv[std::size_t(k)];
            }
            // The extra 1 m³ in layer 1 (and in the total) keeps any cut from being empty.
            cv[1] += 1;
            cv[0] += 1;
            total += cv[0];
            cuts.push_back({10 + i, cv, double(gen() % 100), double(gen() % 100)});
        }
        // Fills of 1 to 400 m³ are drawn until the cut total is used up, the last one clipped, so
        // cut and fill balance exactly.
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
                // Every haul's total must equal the sum of its three layers.
                EXPECT_EQ(h.Vol[0], h.Vol[1] + h.Vol[2] + h.Vol[3]);
                for (std::size_t k = 0; k < 6; ++k) {
                    shipped[k] += h.Vol[k];
                }
            }
            // Summed over a cut's hauls, every layer, including the total and the unused slots 4
            // and 5, must equal the cut's own volumes.
            EXPECT_EQ(shipped, c.CV) << "round " << round << " cut " << c.Num;
        }
    }
}

// Tens of thousands of cut and fill blocks each way, which only a damaged file
// holds, would make the route and cost tables gigabytes: the route search and
// the assignment refuse them instead of asking the system for that memory.
TEST(HaulLimits, MorePairsOfBlocksThanTheTablesCanHoldAreRefused) {
    TInputData doc;
    // 5793² = 33,558,849 while 5792² = 33,547,264, so this is the smallest square side above 2^25
    // = 33,554,432.
    const std::int32_t side = 5793; // 5793² is just above 2^25
    for (std::int32_t i = 1; i <= side; ++i) {
        THaulTestAccess::Cuts(doc).push_back({i, {1, 1, 0, 0, 0, 0}, 0, 0});
        THaulTestAccess::Fills(doc).push_back({side + i, 1, 0, 0});
    }
    ASSERT_GT(std::int64_t(side) * side, kMaxHaulPairs);
    // Route search and assignment are each expected to raise the out-of-memory error rather than
    // build their tables.
    for (const char* what : {"routes", "assignment"}) {
        // If nothing is raised the message keeps this text, so a failure shows that the refusal
        // never happened.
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
    // The refused route search must leave no partial route records behind.
    EXPECT_TRUE(THaulTestAccess::Routes(doc).empty());
}

} // namespace
} // namespace kavelto
