/*
 * Tests the haul calculation of TInputData. CvControl splits a cut volume over layers. CalcCarry
 * hauls soil within blocks, applies the clamped manual block corrections, balances fill and cut
 * through an adjustment point, computes routes and sets phases 4 and 5. THaulTestAccess gives
 * direct access to the block, fill, cut, haul and route lists. The fixture's scripted prompter and
 * recording progress let stop and cancel messages be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"

namespace kavelto {
namespace {

using TVol = std::array<std::int32_t, 6>;

// The text CalcCarry must show when fill and cut do not balance and it cannot or may not balance
// them.
const char* const kStopText = "土量バランスがとれていないため計算を停止しました。\r\n"
                              "調整量によってブロック内の土量がマイナスになっている可能性があります。\r\n"
                              "調整量を確認してください。";

TEST(CvControl, SplitsInProportionAndHandsTheRemainderRoundTheLayers) {
    struct Case {
        const char* what;
        std::int32_t layers;
        std::int32_t vol;
        TVol org;
        TVol expected;
    };
    // Each layer gets org[i]·vol/org[0], rounded half to even, and out[0] is the sum of the layer
    // shares. With a growing volume, a shortfall is given one m³ at a time from layer 1 and an
    // excess taken the same way. For 10 of 30 over 10, 10, 10: 3.33 rounds to 3 three times, sum
    // 9, so layer 1 takes the missing 1 to give 4, 3, 3. A negative volume or org[0] of 0 gets no
    // correction.
    const Case cases[] = {
        {"thirds round down, layer 1 takes the missing one", 3, 10, {30, 10, 10, 10}, {10, 4, 3, 3, 99, 99}},
        {"halves go to even, layer 1 takes the missing one", 2, 5, {10, 5, 5}, {5, 3, 2, 99, 99, 99}},
        {"a shrinking volume keeps its rounded shares", 2, -3, {10, 5, 5}, {-4, -2, -2, 99, 99, 99}},
        {"part of a block", 2, 7, {14, 10, 4}, {7, 5, 2, 99, 99, 99}},
        {"too much after rounding comes off from the top", 3, 3, {4, 1, 1, 2}, {3, 0, 1, 2, 99, 99}},
        {"a layer with nothing is never taken below nothing", 3, 3, {4, 0, 2, 2}, {3, 0, 1, 2, 99, 99}},
        {"no cut to split by", 2, 5, {0, 0, 0}, {0, 0, 0, 99, 99, 99}},
        {"shares that cannot be corrected stop after one round", 2, -1, {-2, -1, -1}, {0, 0, 0, 99, 99, 99}},
    };
    for (const Case& c : cases) {
        TInputData doc;
        doc.SetLayer(c.layers);
        TVol out;
        out.fill(99); // elements above the layer count are left as they were
        doc.CvControl(c.vol, c.org, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The remainder handed round one m³ at a time, as the rule reads.
TVol SplitOneAtATime(std::int32_t layers, std::int32_t vol, const TVol& org) {
    // Reference model: after rounding, one m³ at a time is given or taken, cycling from layer 1. A
    // layer is skipped when taking would make org plus out negative. The loop ends when the
    // remainder reaches 0 or a full round changes nothing.
    TVol out{};
    const double f = org[0] == 0 ? 0.0 : double(vol) / double(org[0]);
    std::int64_t sum = 0;
    for (int i = 1; i <= layers; ++i) {
        out[i] = std::int32_t(std::nearbyint(double(org[i]) * f));
        sum += out[i];
    }
    std::int64_t r = sum - vol;
    int layer = 1;
    int unchanged = 0;
    while (f > 0 && r != 0 && unchanged < layers) {
        const int s = r < 0 ? 1 : -1;
        if (s == -1 && std::int64_t(org[layer]) + out[layer] - 1 < 0) {
            ++unchanged;
        } else {
            out[layer] += s;
            r += s;
            unchanged = 0;
        }
        layer = layer % layers + 1;
    }
    out[0] = 0;
    for (int i = 1; i <= layers; ++i) {
        out[0] += out[i];
    }
    return out;
}

TEST(CvControl, LayersThatDoNotAddUpToTheCutAreSplitAsOneAtATimeWould) {
    // A damaged file's cut whose layers do not add up to its volume: the remainder is large,
    // and some layers cannot give.
    std::mt19937 gen(5);
    // 3000 random cases from a fixed seed, with layer values down to −30, so some layers cannot
    // give.
    for (int n = 0; n < 3000; ++n) {
        const std::int32_t layers = std::uniform_int_distribution<std::int32_t>(1, 5)(gen);
        TVol org{};
        org[0] = std::uniform_int_distribution<std::int32_t>(1, 400)(gen);
        for (int i = 1; i <= layers; ++i) {
            org[i] = std::uniform_int_distribution<std::int32_t>(-30, 400)(gen);
        }
        const std::int32_t vol = std::uniform_int_distribution<std::int32_t>(1, 2000)(gen);
        TInputData doc;
        doc.SetLayer(layers);
        TVol out{};
        doc.CvControl(vol, org, out);
        EXPECT_EQ(out, SplitOneAtATime(layers, vol, org)) << n;
    }
    // Two thousand million m³ to hand round: at once, not one by one.
    TInputData doc;
    doc.SetLayer(3);
    TVol out{};
    // All layer volumes are 0, so every share rounds to 0 and the whole 2,000,000,000 is the
    // remainder. Handed round it gives 666,666,667 twice and 666,666,666 once.
    doc.CvControl(2'000'000'000, {2'000'000'000, 0, 0, 0}, out);
    EXPECT_EQ(out, (TVol{2'000'000'000, 666'666'667, 666'666'667, 666'666'666, 0, 0}));
}

class CalcCarryTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompter(&prompter);
        doc.SetProgress(&progress);
        doc.SetLayer(2);
    }

    // These helpers reach the calculation's internal lists through THaulTestAccess, so a test can
    // set blocks directly and inspect the result.
    void Blocks(std::vector<TBlockCalcData> blocks) { THaulTestAccess::Blocks(doc) = std::move(blocks); }
    std::vector<TCarryBankData>& Fills() { return THaulTestAccess::Fills(doc); }
    std::vector<TCarryCutData>& Cuts() { return THaulTestAccess::Cuts(doc); }
    std::vector<TCarrySoilData>& Hauls() { return THaulTestAccess::Hauls(doc); }

    // Exactly one prompt must have been shown, and it must be the stop message: not a question,
    // captioned 計算停止, with the error icon.
    void ExpectStopMessage() {
        ASSERT_EQ(prompter.Prompts().size(), 1u);
        const auto& p = prompter.Prompts()[0];
        EXPECT_FALSE(p.question);
        EXPECT_EQ(p.text, kStopText);
        EXPECT_EQ(p.caption, "計算停止");
        EXPECT_EQ(p.icon, TMsgIcon::Error);
    }

    TScriptedPrompter prompter;
    TRecordingProgress progress;
    TInputData doc;
};

TEST_F(CalcCarryTest, InBlockStepMovesWhatABlockBothCutsAndNeeds) {
    // The second argument is the block's fill and the list its cut by layer. Block 1 hauls 400 of
    // its 600 cut: 400·400/600 ≈ 266.7 and 400·200/600 ≈ 133.3 round to 267 and 133. Its 200 left
    // splits 133 and 67. Block 3 hauls its whole 300 cut and keeps 400 of fill. That fill is
    // balanced by block 1's 200 and block 4's 200.
    Blocks({
        MakeBlock(1, 400, {400, 200}, {1, 1}, {2, 2}),   // more cut than fill
        MakeBlock(2, 400, {300, 100}, {5, 5}, {8, 9}),   // as much cut as fill
        MakeBlock(3, 700, {200, 100}, {20, 0}, {20, 4}), // more fill than cut
        MakeBlock(4, 0, {100, 100}, {30, 0}),
    });
    ASSERT_TRUE(doc.CalcCarry());
    EXPECT_TRUE(doc.GetPhase(4));
    EXPECT_TRUE(doc.GetPhase(5));

    ASSERT_EQ(Hauls().size(), 3u);
    // Haul order: by cut block.
    EXPECT_EQ(Hauls()[0].CNo, 1);
    EXPECT_EQ(Hauls()[0].Vol, (TVol{400, 267, 133, 0, 0, 0}));
    EXPECT_EQ(Hauls()[0].LineList, (std::vector<TDoublePoint>{{1, 1}, {2, 2}}));
    EXPECT_DOUBLE_EQ(Hauls()[0].Lng, std::sqrt(2.0));
    EXPECT_EQ(Hauls()[1].CNo, 2);
    EXPECT_EQ(Hauls()[1].Vol, (TVol{400, 300, 100, 0, 0, 0}));
    EXPECT_EQ(Hauls()[2].CNo, 3);
    EXPECT_EQ(Hauls()[2].BNo, 3);
    EXPECT_EQ(Hauls()[2].Vol, (TVol{300, 200, 100, 0, 0, 0}));

    // Left to haul between blocks: block 1's surplus and block 4's cut into block 3's rest.
    ASSERT_EQ(Cuts().size(), 2u);
    EXPECT_EQ(Cuts()[0].Num, 1);
    EXPECT_EQ(Cuts()[0].CV, (TVol{200, 133, 67, 0, 0, 0}));
    EXPECT_EQ(Cuts()[1].Num, 4);
    ASSERT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Fills()[0].Num, 3);
    EXPECT_EQ(Fills()[0].BV, 400);
    EXPECT_TRUE(prompter.Prompts().empty());
    EXPECT_EQ(THaulTestAccess::Routes(doc).size(), 2u);
}

TEST_F(CalcCarryTest, WithoutTheInBlockStepABlockIsInBothLists) {
    // With the in-block step off, block 1 keeps both its 400 fill and its 600 cut, phase 4 stays
    // unset, and 600 of fill meets 600 of cut.
    doc.SetBlockInNotCarry(true);
    Blocks({MakeBlock(1, 400, {400, 200}), MakeBlock(2, 200, {})});
    ASSERT_TRUE(doc.CalcCarry());
    EXPECT_TRUE(Hauls().empty());
    EXPECT_FALSE(doc.GetPhase(4));
    EXPECT_TRUE(doc.GetPhase(5));
    EXPECT_EQ(Fills().size(), 2u);
    EXPECT_EQ(Cuts().size(), 1u);
}

TEST_F(CalcCarryTest, CorrectionsAreClampedAndTheClampedValuesKept) {
    Blocks({
        MakeBlock(1, 300, {}),
        MakeBlock(2, 0, {5, 5}),
        MakeBlock(3, 1000, {}),
        MakeBlock(4, 0, {600, 400}),
    });
    // Block 4 still has 1000 of cut; block 1's 300 of fill is less than the 500 taken, so it is
    // clamped.
    doc.BlockEditDataAdd(4, 0, -3);   // cut 1000 → 997
    doc.BlockEditDataAdd(1, -500, 0); // only 300 there: clamped, the fill goes
    doc.BlockEditDataAdd(9, 10, 20);  // no such block: dropped
    doc.BlockEditDataAdd(2, 50, -20); // no fill in block 2; its cut of 10 goes
    doc.BlockEditDataAdd(3, 0, 7);    // no cut in block 3
    doc.SetBlockControlPosX(50);
    doc.SetBlockControlPosY(80);
    ASSERT_TRUE(doc.CalcCarry());

    // Stored back, sorted by block: −500 became −300, absent block 9 and the fill and cut that
    // blocks 2 and 3 lack became 0.
    const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> stored = {
        {1, -300, 0}, {2, 0, -10}, {3, 0, 0}, {4, 0, -3}, {9, 0, 0}};
    ASSERT_EQ(doc.BlockEditDataCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        const TBlockEditData e = doc.BlockEditData(i);
        EXPECT_EQ(std::make_tuple(e.Num, e.BV, e.CV), stored[std::size_t(i)]) << i;
    }
    ASSERT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Fills()[0].Num, 3);
    // −3 split over 600 and 400 is −1.8 and −1.2, rounded −2 and −1.
    ASSERT_EQ(Cuts().size(), 2u);
    EXPECT_EQ(Cuts()[0].CV, (TVol{997, 598, 399, 0, 0, 0}));
    // Fill 1000 against cut 997 after the changes: the adjustment point brings the rest.
    EXPECT_EQ(Cuts()[1].Num, -1);
    EXPECT_EQ(Cuts()[1].CV[0], 3);
}

TEST_F(CalcCarryTest, AReductionThatOvershootsRemovesTheCutRatherThanLeaveItNegative) {
    // Layers that add up to more than the block's total (each was rounded on its own): taking
    // all 3 m³ away takes 2 + 2 from the layers and would leave −1 m³ to haul.
    TBlockCalcData b = MakeBlock(1, 0, {});
    // The layers add up to 4 against a total of 3. Taking away all 3 would take 2 + 2 from the
    // layers and leave −1, so block 1 leaves the cut list altogether. Only block 2's 50 against
    // block 3's 50 remains.
    b.CV = {3, 2, 2, 0, 0, 0};
    Blocks({b, MakeBlock(2, 0, {50}), MakeBlock(3, 50, {})});
    doc.BlockEditDataAdd(1, 0, -3);
    ASSERT_TRUE(doc.CalcCarry());
    ASSERT_EQ(Cuts().size(), 1u);
    EXPECT_EQ(Cuts()[0].Num, 2);
    EXPECT_EQ(doc.BlockEditData(0).CV, -3);
}

TEST_F(CalcCarryTest, ChangesAreIgnoredWhenSwitchedOff) {
    // With manual edits off, the correction is still stored as entered but not applied, so block
    // 1's 300 fill stays.
    doc.SetBlockManualEdit(false);
    Blocks({MakeBlock(1, 300, {}), MakeBlock(2, 0, {300})});
    doc.BlockEditDataAdd(1, -300, 0);
    ASSERT_TRUE(doc.CalcCarry());
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(doc.BlockEditData(0).BV, -300);
}

TEST_F(CalcCarryTest, AdjustmentPointTakesSurplusOrSuppliesWhatIsMissing) {
    struct Case {
        std::int32_t fill, cut;
    };
    // With a 2000 surplus of cut, a fill Num −1 of 2000 is placed at the adjustment position (50,
    // 80). With 2000 missing, a cut of 2000 is placed there instead, all in layer 1.
    for (const Case c : {Case{10000, 12000}, Case{12000, 10000}}) {
        TInputData d;
        d.SetProgress(&progress);
        d.SetLayer(2);
        THaulTestAccess::Blocks(d) = {MakeBlock(1, c.fill, {}, {}, {10, 10}),
                                      MakeBlock(2, 0, {c.cut / 2, c.cut / 2}, {40, 10})};
        d.SetBlockControlPosX(50.0);
        d.SetBlockControlPosY(80.0);
        ASSERT_TRUE(d.CalcCarry());
        EXPECT_TRUE(d.GetPhase(5));
        auto& fills = THaulTestAccess::Fills(d);
        auto& cuts = THaulTestAccess::Cuts(d);
        if (c.cut > c.fill) {
            ASSERT_EQ(fills.size(), 2u);
            EXPECT_EQ(fills[1].Num, -1);
            EXPECT_EQ(fills[1].BV, 2000);
            EXPECT_EQ(fills[1].BPos(), (TDoublePoint{50, 80}));
        } else {
            ASSERT_EQ(cuts.size(), 2u);
            EXPECT_EQ(cuts[1].Num, -1);
            EXPECT_EQ(cuts[1].CV, (TVol{2000, 2000, 0, 0, 0, 0}));
            EXPECT_EQ(cuts[1].CPos(), (TDoublePoint{50, 80}));
        }
        EXPECT_EQ(THaulTestAccess::Routes(d).size(), 2u);
    }
}

TEST_F(CalcCarryTest, UnbalancedWithoutAPointStopsAfterTheInBlockStep) {
    // No adjustment position is set, and 10100 of fill faces 12150 of cut. The in-block step still
    // runs, with one haul for block 1, then the calculation stops before routes, so phase 5 stays
    // unset.
    Blocks({MakeBlock(1, 100, {150}), MakeBlock(2, 10000, {}), MakeBlock(3, 0, {12000})});
    EXPECT_FALSE(doc.CalcCarry());
    ExpectStopMessage();
    EXPECT_TRUE(doc.GetPhase(4));
    EXPECT_FALSE(doc.GetPhase(5));
    EXPECT_EQ(Hauls().size(), 1u);
    EXPECT_TRUE(THaulTestAccess::Routes(doc).empty());
}

TEST_F(CalcCarryTest, UnbalancedWithoutAutomaticBalancingStopsAtOnce) {
    doc.SetBlockAutoEdit(false);
    doc.SetBlockControlPosX(50.0);
    doc.SetBlockControlPosY(80.0);
    // Every phase is set first, so the test shows that CalcCarry clears 4 and 6 when automatic
    // balancing is off and it stops before the in-block step.
    for (int i = 0; i <= 6; ++i) {
        doc.SetPhase(i, true);
    }
    Blocks({MakeBlock(1, 100, {150}), MakeBlock(2, 10000, {})});
    EXPECT_FALSE(doc.CalcCarry());
    ExpectStopMessage();
    EXPECT_FALSE(doc.GetPhase(4));
    EXPECT_FALSE(doc.GetPhase(6));
    EXPECT_TRUE(Hauls().empty());
}

TEST_F(CalcCarryTest, CancelledRoutesAreReported) {
    Blocks({MakeBlock(1, 100, {}), MakeBlock(2, 0, {100})});
    // Progress cancels after its first step, so the route step ends with the cancel message and
    // phase 5 unset.
    progress.CancelAfter(1);
    EXPECT_FALSE(doc.CalcCarry());
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text, "ルート計算を中止しました。");
    EXPECT_EQ(prompter.Prompts()[0].caption, "キャンセル");
    EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Error);
    EXPECT_FALSE(doc.GetPhase(5));
}

TEST_F(CalcCarryTest, BlockNumbersOfTheListsNeedRoutes) {
    Blocks({MakeBlock(4, 100, {}), MakeBlock(6, 0, {100})});
    // Before CalcCarry there are no routes, so −1. Afterwards, first argument 0 gives block 4 at
    // second argument 0 and block 6 at 1. First argument 1 or −1 gives −1, and second argument 2
    // throws.
    EXPECT_EQ(doc.GetBlockNumber(0, 0), -1);
    ASSERT_TRUE(doc.CalcCarry());
    EXPECT_EQ(doc.GetBlockNumber(0, 0), 4);
    EXPECT_EQ(doc.GetBlockNumber(0, 1), 6);
    EXPECT_EQ(doc.GetBlockNumber(1, 1), -1);
    EXPECT_EQ(doc.GetBlockNumber(-1, 0), -1);
    EXPECT_THROW(doc.GetBlockNumber(0, 2), EKaveltoError);
    EXPECT_EQ(doc.BankBlockCount(), 1);
    ASSERT_NE(doc.GetCarryBankData(0), nullptr);
    EXPECT_EQ(doc.GetCarryBankData(0)->BV, 100);
    EXPECT_EQ(doc.GetCarryCutData(1), nullptr);
}

TEST(BlockEditData, ListOperationsRaiseNothing) {
    TInputData doc;
    // Adding to and clearing the edit list raise no data change and do not set EditFlg. Reading
    // past the end gives Num −1 with zero volumes.
    int notices = 0;
    doc.OnDataChange = [&](TInputData&, TChangeDataType) { ++notices; };
    doc.BlockEditDataAdd(3, 10, -5);
    doc.BlockEditDataAdd(1, 0, 7);
    EXPECT_EQ(doc.BlockEditDataCount(), 2);
    EXPECT_EQ(doc.BlockEditData(1).Num, 1);
    EXPECT_EQ(doc.BlockEditData(0).CV, -5);
    const TBlockEditData none = doc.BlockEditData(2);
    EXPECT_EQ(std::make_tuple(none.Num, none.BV, none.CV), std::make_tuple(-1, 0, 0));
    doc.BlockEditDataClear();
    EXPECT_EQ(doc.BlockEditDataCount(), 0);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(doc.EditFlg());
    doc.OnDataChange = nullptr;
}

TEST(BlockEditData, StoringAChangedListIsAnEditOfTheProject) {
    TInputData doc;
    doc.BlockEditDataAdd(3, 10, -5);
    int notices = 0;
    doc.OnDataChange = [&](TInputData&, TChangeDataType) { ++notices; };

    // Storing a list equal to the stored one is not an edit. Any difference, including a change of
    // order or an empty list, sets EditFlg. None of these raise OnDataChange.
    doc.BlockEditDataAllSet({{3, 10, -5}}); // what is stored already
    EXPECT_FALSE(doc.EditFlg());

    struct Case {
        const char* what;
        std::vector<TBlockEditData> list;
    };
    // Against the stored list {3, 10, −5}, {7, 0, 1}.
    const Case cases[] = {
        {"a value changed", {{3, 10, -4}, {7, 0, 1}}},
        {"a block added", {{3, 10, -5}, {7, 0, 1}, {9, 2, 0}}},
        {"a block taken back", {{3, 10, -5}}},
        {"the same blocks in another order", {{7, 0, 1}, {3, 10, -5}}},
        {"everything taken back", {}},
    };
    for (const Case& c : cases) {
        TInputData d;
        d.BlockEditDataAdd(3, 10, -5);
        d.BlockEditDataAdd(7, 0, 1);
        d.BlockEditDataAllSet(c.list);
        EXPECT_EQ(d.BlockEditDataCount(), std::int32_t(c.list.size())) << c.what;
        EXPECT_TRUE(d.EditFlg()) << c.what;
    }
    doc.BlockEditDataAllSet({{3, 10, -5}, {4, -1, 0}});
    EXPECT_TRUE(doc.EditFlg());
    EXPECT_EQ(doc.BlockEditData(1).BV, -1);
    EXPECT_EQ(notices, 0);
    doc.OnDataChange = nullptr;
}

} // namespace
} // namespace kavelto
