/*
 * Checks the rate adjustment that works from a project's summed volumes. In cut correction (rate
 * type 0) it scales the selected layers' conversion rates so the converted cut meets a target.
 * That target is typed as a volume, as a difference from the fill, or as a change. In fill
 * correction (rate type 1) it derives the fill rate from the converted cut. Each test builds a
 * TRateAdjust from a TRateAdjustInput, sets the layer selection and the target, then reads back
 * rates and display texts. The Apply tests write the result into a TInputData and record the
 * change notifications it raises.
 */
#include "core/volumes/RateAdjust.h"

#include "core/document/DataUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavelto {
namespace {

// Two soil layers converted with 0.9 and 1.05 into 600 and 400 m³ of cut;
// 1,000 m³ of fill converted into 1,100 m³.
TRateAdjustInput TwoLayerSite(std::int32_t rateType = 0) {
    // Rate type 0 opens cut correction and rate type 1 opens fill correction; the fill tests pass
    // 1.
    TRateAdjustInput in;
    in.RateType = rateType;
    in.Layer = 2;
    in.Rates = {1.1, 0.9, 1.05, 1.0, 1.0, 1.0};
    in.Sum.BV = {1000, 1100};
    // CV[0] holds raw volumes and CV[1] converted ones, total first: 667 × 0.9 ≈ 600 and 381 ×
    // 1.05 ≈ 400.
    in.Sum.CV[0] = {1048, 667, 381, 0, 0, 0};
    in.Sum.CV[1] = {1000, 600, 400, 0, 0, 0};
    return in;
}

struct TCutCase {
    const char* Name;
    TRateTarget Mode;
    const char* Text;
    bool Layer1;
    bool Layer2;
    double Rate1;
    double Rate2;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TCutCase& c, std::ostream* os) {
    *os << c.Name;
}

class CutCorrection : public testing::TestWithParam<TCutCase> {};

// With both layers selected, the default target 1,100 over the converted cut 1,000 gives a factor
// of 1.1. That makes 0.9 × 1.1 = 0.99 and 1.05 × 1.1 = 1.155. When only layer 1 is selected, it
// must supply 700 of its 600, so 0.9 × 700/600 = 1.05.
TEST_P(CutCorrection, ScalesTheSelectedLayers) {
    const TCutCase& c = GetParam();
    TRateAdjust adj(TwoLayerSite());
    adj.SetLayerSelected(1, c.Layer1);
    adj.SetLayerSelected(2, c.Layer2);
    adj.SetTarget(c.Mode, c.Text);
    EXPECT_DOUBLE_EQ(adj.Rates()[0], c.Rate1);
    EXPECT_DOUBLE_EQ(adj.Rates()[1], c.Rate2);
}

// A difference of 100 targets fill + 100 = 1,200, a factor of 1.2. A change of -100 targets 1,000
// − 100 = 900, a factor of 0.9. An empty field falls back to balance or to no change.
INSTANTIATE_TEST_SUITE_P(
    RateAdjust, CutCorrection,
    testing::Values(
        // The field as the dialog fills it: the converted fill, with its separator.
        TCutCase{"DefaultTargetIsTheFill", TRateTarget::Volume, "        1,100", true, true, 0.99, 1.155},
        // An unselected layer keeps its 400 m³: 700 m³ remain for layer 1.
        TCutCase{"OnlyLayer1", TRateTarget::Volume, "        1,100", true, false, 1.05, 1.05},
        TCutCase{"TypedVolumeWithLeadingBlanks", TRateTarget::Volume, "  1500", true, true, 1.35, 1.575},
        TCutCase{"TypedVolumeWithSeparator", TRateTarget::Volume, "1,500", true, true, 1.35, 1.575},
        TCutCase{"TrailingBlanksAreIgnored", TRateTarget::Volume, "1500 ", true, true, 1.35, 1.575},
        // No number: the amendment made at opening (towards the fill) stays.
        TCutCase{"MisplacedSeparatorKeepsTheAmendment", TRateTarget::Volume, "15,00", true, true, 0.99,
                 1.155},
        TCutCase{"CutExceedsFillBy100", TRateTarget::Difference, "100", true, true, 1.08, 1.26},
        TCutCase{"DifferenceDefaultsToBalance", TRateTarget::Difference, "", true, true, 0.99, 1.155},
        TCutCase{"CutShrinksBy100", TRateTarget::Change, "-100", true, true, 0.81, 0.945},
        TCutCase{"ChangeDefaultsToNone", TRateTarget::Change, "  ", true, true, 0.9, 1.05},
        TCutCase{"TextKeepsTheAmendment", TRateTarget::Change, "abc", true, true, 0.99, 1.155},
        TCutCase{"NoSelectionTargetsTheFill", TRateTarget::None, "5000", true, true, 0.99, 1.155}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RateAdjust, OpensCutCorrectionWithAverageRateAndFirstAmendment) {
    TRateAdjust adj(TwoLayerSite());
    EXPECT_TRUE(adj.CutCorrection());
    EXPECT_TRUE(adj.LayerEnabled(2));
    EXPECT_FALSE(adj.LayerEnabled(3));
    EXPECT_TRUE(adj.LayerSelected(1));
    EXPECT_TRUE(adj.LayerSelected(2));
    EXPECT_FALSE(adj.LayerSelected(3));
    EXPECT_EQ(adj.InitialTargetText(), "        1,100");
    EXPECT_EQ(adj.CurrentVolumeText(), "        1,000");
    EXPECT_EQ(adj.CurrentRateText(), "  0.954"); // 1000 / 1048
    // 0.99 × 667 + 1.155 × 381 = 1,100.385, over the raw cut 1,048.
    EXPECT_DOUBLE_EQ(adj.AmendedVolume(), 0.99 * 667 + 1.155 * 381);
    EXPECT_EQ(adj.AmendedVolumeText(), "        1,100");
    // 1,100 / 1,048 = 1.0496, shown to three decimals.
    EXPECT_EQ(adj.AmendedRateText(), "  1.050");
}

TEST(RateAdjust, UnreachableTargetKeepsTheLastAmendment) {
    TRateAdjust adj(TwoLayerSite());
    adj.SetLayerSelected(2, false); // 1.05 / 1.05
    const double volume = adj.AmendedVolume();
    // With layer 2 fixed at 400, layer 1 would need −100 m³, so the rates stay as they are.
    adj.SetTarget(TRateTarget::Volume, "300"); // less than layer 2 alone keeps
    EXPECT_DOUBLE_EQ(adj.Rates()[0], 1.05);
    EXPECT_DOUBLE_EQ(adj.AmendedVolume(), volume);
    // With no layer selected, no target can be reached.
    adj.SetLayerSelected(1, false); // nothing selected
    adj.SetTarget(TRateTarget::Volume, "2000");
    EXPECT_DOUBLE_EQ(adj.Rates()[0], 1.05);
    EXPECT_DOUBLE_EQ(adj.Rates()[1], 1.05);
}

TEST(RateAdjust, TellsWhetherTheTargetIsANumber) {
    TRateAdjust adj(TwoLayerSite());
    EXPECT_TRUE(adj.TargetReadable()); // as filled at opening
    for (const char* text : {"1,500", "-100", "  2000 ", "", "   "}) {
        adj.SetTarget(TRateTarget::Volume, text);
        EXPECT_TRUE(adj.TargetReadable()) << '"' << text << '"';
    }
    // A misplaced separator, a decimal point or full-width digits each make the field unreadable.
    for (const char* text : {"15,00", "1500.5", "abc", "１５００"}) {
        adj.SetTarget(TRateTarget::Volume, text);
        EXPECT_FALSE(adj.TargetReadable()) << '"' << text << '"';
    }
}

TEST(RateAdjust, NoCutLeavesTheCurrentRates) {
    TRateAdjustInput in = TwoLayerSite();
    // With no cut, there is nothing to scale, and the current rate shows as 1.000.
    in.Sum.CV = {};
    TRateAdjust adj(in);
    EXPECT_DOUBLE_EQ(adj.Rates()[0], 0.9);
    EXPECT_DOUBLE_EQ(adj.Rates()[1], 1.05);
    EXPECT_EQ(adj.CurrentRateText(), "  1.000");
}

struct TFillCase {
    const char* Name;
    std::int32_t RawFill;
    TRateTarget Mode;
    const char* Text;
    double Rate;
    double Volume;
};

void PrintTo(const TFillCase& c, std::ostream* os) {
    *os << c.Name;
}

class FillCorrection : public testing::TestWithParam<TFillCase> {};

// Here the rate is the converted cut over the raw fill, 1,234 / 1,000. A difference of 34 targets
// 1,234 − 34 = 1,200. A change of 50 adds to the converted fill: 1,100 + 50 = 1,150.
TEST_P(FillCorrection, DerivesTheFillRate) {
    const TFillCase& c = GetParam();
    TRateAdjustInput in = TwoLayerSite(1);
    in.Sum.BV[0] = c.RawFill;
    in.Sum.CV[1][0] = 1234;
    TRateAdjust adj(in);
    // A null text leaves the target as filled at opening.
    if (c.Text)
        adj.SetTarget(c.Mode, c.Text);
    // Fill correction leaves layer selection disabled.
    EXPECT_FALSE(adj.LayerEnabled(1));
    EXPECT_DOUBLE_EQ(adj.Rates()[0], c.Rate);
    EXPECT_DOUBLE_EQ(adj.AmendedRate(), c.Rate);
    EXPECT_DOUBLE_EQ(adj.AmendedVolume(), c.Volume);
}

INSTANTIATE_TEST_SUITE_P(
    RateAdjust, FillCorrection,
    testing::Values(TFillCase{"OpensOnTheConvertedCut", 1000, TRateTarget::Volume, nullptr, 1.234, 1234},
                    TFillCase{"TypedVolume", 1000, TRateTarget::Volume, "1500", 1.5, 1500},
                    TFillCase{"TypedVolumeWithSeparator", 1000, TRateTarget::Volume, " 1,500 ", 1.5, 1500},
                    TFillCase{"CutExceedsFillBy34", 1000, TRateTarget::Difference, "34", 1.2, 1200},
                    TFillCase{"FillGrowsBy50", 1000, TRateTarget::Change, "50", 1.15, 1150},
                    // 1,234 / 1,001 = 1.2327…; the volume is rounded from the rounded rate.
                    TFillCase{"RoundedRate", 1001, TRateTarget::Volume, nullptr, 1.233, 1234},
                    TFillCase{"NoRawFillStaysOne", 0, TRateTarget::Volume, "1500", 1.0, 0},
                    // A target of no fill at all has no rate: the last one stays.
                    TFillCase{"NegativeFillKeepsLast", 1000, TRateTarget::Difference, "2000", 1.234, 1234}),
    [](const auto& info) { return std::string(info.param.Name); });

// The project as the summary dialog hands it over.
struct TRateProject {
    // Declared first so it outlives the document, which announces its reset when destroyed.
    std::vector<TChangeDataType> Changes;
    TInputData Doc;
    TRateProject(std::int32_t rateType) {
        Doc.SetLayer(2);
        Doc.SetRateType(rateType);
        Doc.SetLayerRate(0, 0, 1.1);
        Doc.SetLayerRate(1, 0, 0.9);
        Doc.SetLayerRate(2, 0, 1.05);
        // Records each kind of change the document announces, so the tests can check how many were
        // sent.
        Doc.OnDataChange = [this](TInputData&, TChangeDataType kind) { Changes.push_back(kind); };
    }
    TRateAdjustInput Input() {
        TRateAdjustInput in = RateAdjustInputOf(Doc);
        // Replaces the document's empty totals so that targets are reachable without a
        // calculation.
        in.Sum = TwoLayerSite().Sum; // totals as if calculated
        return in;
    }
};

TEST(RateAdjust, ApplyWritesTheLayerRatesInCutCorrection) {
    TRateProject p(0);
    TRateAdjust adj(p.Input());
    // Layer 1 goes from 0.9 to 1.05 and the fill rate of 1.1 stays.
    adj.SetLayerSelected(2, false);
    adj.Apply(p.Doc);
    EXPECT_DOUBLE_EQ(p.Doc.GetLayerRate(1, 0), 1.05);
    EXPECT_DOUBLE_EQ(p.Doc.GetLayerRate(2, 0), 1.05);
    EXPECT_DOUBLE_EQ(p.Doc.GetLayerRate(0, 0), 1.1);
    EXPECT_EQ(p.Changes, std::vector<TChangeDataType>{CDT_BaseData}); // layer 2 was unchanged
}

TEST(RateAdjust, ApplyWritesOnlyTheFillRateInFillCorrection) {
    TRateProject p(1);
    TRateAdjust adj(p.Input());
    adj.Apply(p.Doc);
    EXPECT_DOUBLE_EQ(p.Doc.GetLayerRate(0, 0), 1.0); // converted cut 1,000 over raw fill 1,000
    EXPECT_DOUBLE_EQ(p.Doc.GetLayerRate(1, 0), 0.9);
    EXPECT_DOUBLE_EQ(p.Doc.GetLayerRate(2, 0), 1.05);
}

TEST(RateAdjust, ApplyWithoutReachableTargetChangesNothing) {
    TRateProject p(0);
    TRateAdjustInput in = p.Input();
    // Without cut, no target is reachable, so Apply writes no rate and sends no notification.
    in.Sum.CV = {};
    TRateAdjust adj(in);
    adj.Apply(p.Doc);
    EXPECT_TRUE(p.Changes.empty());
}

} // namespace
} // namespace kavelto
