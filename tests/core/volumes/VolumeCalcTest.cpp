#include "core/document/DataUnit.h"

#include "VolumeTestSupport.h"
#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::AddPoint;
using test::FindMesh;
using test::MakeFourCornerSite;
using test::TNotificationLog;
using Events = std::vector<std::string>;

// One mesh result of a site with a single soil layer: plane 0 and plane 1
// volumes, then the fill and the cut centroid.
struct TMeshRow {
    std::int32_t Num, X, Y, BV0, BV1, CV0, CV1;
    double BXj, BYj, CXj, CYj;
};

void ExpectMeshes(const TInputData& doc, const std::vector<TMeshRow>& rows) {
    ASSERT_EQ(doc.CalcMeshCount(), std::int32_t(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TMeshRow& r = rows[i];
        const TGridCalcData m = doc.GetIndextoCalcMesh(std::int32_t(i));
        SCOPED_TRACE("mesh " + std::to_string(r.Num));
        EXPECT_EQ(m.Num, r.Num);
        EXPECT_EQ(m.X, r.X);
        EXPECT_EQ(m.Y, r.Y);
        EXPECT_EQ(m.BV[0], r.BV0);
        EXPECT_EQ(m.BV[1], r.BV1);
        EXPECT_EQ(m.CV[0][0], r.CV0);
        EXPECT_EQ(m.CV[0][1], r.CV0);
        EXPECT_EQ(m.CV[1][0], r.CV1);
        EXPECT_EQ(m.CV[1][1], r.CV1);
        EXPECT_EQ(m.HV, 0);
        EXPECT_DOUBLE_EQ(m.BXj, r.BXj);
        EXPECT_DOUBLE_EQ(m.BYj, r.BYj);
        EXPECT_DOUBLE_EQ(m.CXj, r.CXj);
        EXPECT_DOUBLE_EQ(m.CYj, r.CYj);
    }
}

void ExpectTotals(const TInputData& doc, std::int32_t bv, std::int32_t cv0, std::int32_t cv1) {
    const TGridCalcData sum = doc.GetCalcSumVolume();
    EXPECT_EQ(sum.BV[0], bv);
    EXPECT_EQ(sum.BV[1], bv);
    EXPECT_EQ(sum.CV[0][0], cv0);
    EXPECT_EQ(sum.CV[1][0], cv1);
    EXPECT_EQ(sum.HV, 0);
}

// The four-corner site (VolumeTestSupport.h) by each method. s = 4 m, so a
// point stands for 16 m² and a corner of a cell for 4 m²; the rate of the
// layer is 2. The area is the points widened by one mesh and snapped to the
// 3 × 3 block grid: X and Y from -3 to 2 for the point method (6 slots a
// row), to 3 for the four-point methods (7 slots a row).

TEST(VolumeCalc, PointMethodOnTheFourCornerSite) {
    TInputData doc;
    MakeFourCornerSite(doc, 0);
    EXPECT_TRUE(doc.Calcrate());
    // Num = (Y + 3) × 6 + (X + 3) + 1. Volume = height × 16; the cut is
    // converted (× 2), the fill is not. Centroids stay on the point.
    ExpectMeshes(doc, {
                          {22, 0, 0, 32, 32, 0, 0, 0, 0, 0, 0},
                          {23, 1, 0, 16, 16, 0, 0, 4, 0, 4, 0},
                          {28, 0, 1, 0, 0, 16, 32, 0, 4, 0, 4},
                          {29, 1, 1, 0, 0, 0, 0, 4, 4, 4, 4}, // level: kept with nothing
                      });
    ExpectTotals(doc, 48, 16, 32);

    // The totals carry no position, and lookups outside the list give zeros.
    const TGridCalcData sum = doc.GetCalcSumVolume();
    EXPECT_EQ(sum.Num, 0);
    EXPECT_EQ(sum.BXj, 0);
    EXPECT_EQ(doc.GetIndextoCalcMesh(-1).Num, 0);
    EXPECT_EQ(doc.GetIndextoCalcMesh(4).Num, 0);
    EXPECT_EQ(doc.GetIndextoCalcMesh(4).BV[0], 0);
}

TEST(VolumeCalc, ColumnMethodOnTheFourCornerSite) {
    TInputData doc;
    MakeFourCornerSite(doc, 1);
    EXPECT_TRUE(doc.Calcrate());
    // Num = (Y + 3) × 7 + (X + 3) + 1. Each corner adds height × 4 m². Every
    // cell touching a point counts; cell (1, 1) has only the level corner
    // and moves nothing, so it is dropped.
    //
    // Centroids: a corner's quarter has its centre 1 m (c0, c2 along X; c0,
    // c1 along Y) or 3 m from the cell's lower side, whose position is the
    // cell index × 4. Cell (0, 0): fill 2 × 4 at (1, 1) and 1 × 4 at (3, 1)
    // gives (20/12, 12/12); cut only at c2, quarter centre (1, 3). A cell
    // without cut (or fill) has that centroid on its lower corner.
    ExpectMeshes(doc, {
                          {17, -1, -1, 8, 8, 0, 0, -1, -1, -4, -4},
                          {18, 0, -1, 12, 12, 0, 0, 20.0 / 12, -1, 0, -4},
                          {19, 1, -1, 4, 4, 0, 0, 5, -1, 4, -4},
                          {24, -1, 0, 8, 8, 4, 8, -1, 1, -1, 3},
                          {25, 0, 0, 12, 12, 4, 8, 20.0 / 12, 1, 1, 3},
                          {26, 1, 0, 4, 4, 0, 0, 5, 1, 4, 0},
                          {31, -1, 1, 0, 0, 4, 8, -4, 4, -1, 5},
                          {32, 0, 1, 0, 0, 4, 8, 0, 4, 1, 5},
                      });
    // Every corner is counted in four cells: (2 + 1) × 4 × 4 of fill.
    ExpectTotals(doc, 48, 16, 32);
}

TEST(VolumeCalc, AverageMethodOnTheFourCornerSite) {
    TInputData doc;
    MakeFourCornerSite(doc, 2);
    EXPECT_TRUE(doc.Calcrate());
    // Heights are averaged over four corners, a missing corner counting as
    // 0 m: cell (0, -1) has ground (10 + 10) / 4 = 5 and formation
    // (12 + 11) / 4 = 5.75, so 0.75 × 16 of fill, half the mean of its two
    // corners. A cell is all fill or all cut, always kept, centred.
    ExpectMeshes(doc, {
                          {17, -1, -1, 8, 8, 0, 0, -2, -2, -2, -2},
                          {18, 0, -1, 12, 12, 0, 0, 2, -2, 2, -2},
                          {19, 1, -1, 4, 4, 0, 0, 6, -2, 6, -2},
                          {24, -1, 0, 4, 4, 0, 0, -2, 2, -2, 2},
                          {25, 0, 0, 8, 8, 0, 0, 2, 2, 2, 2},
                          {26, 1, 0, 4, 4, 0, 0, 6, 2, 6, 2},
                          {31, -1, 1, 0, 0, 4, 8, -2, 6, -2, 6},
                          {32, 0, 1, 0, 0, 4, 8, 2, 6, 2, 6},
                          {33, 1, 1, 0, 0, 0, 0, 6, 6, 6, 6},
                      });
    ExpectTotals(doc, 40, 8, 16);
}

TEST(VolumeCalc, ColumnMethodTopsoilLayersAndRates) {
    // One cell, s = 4 (a corner stands for 4 m²), two layers with rates 1
    // and 3, 0.5 m of topsoil everywhere so the reduced ground is 9.5 m.
    //   c0: layer 1 is 1.5 thick, its bottom 8.5 below the topsoil: cut 1 m in layer 1
    //   c1: layer 1 is 0.5 thick, all of it topsoil: cut 1 m in layer 2
    //   c2, c3: formation 10.5: 1 m fill each
    // Topsoil 4 × 0.5 × 4 = 8; fill 2 × 4 = 8; cut 4 + 4, converted 4 + 12.
    // Fill moments (1 × 4 × 1 + 1 × 4 × 3, 2 × 4 × 3) / 8 = (2, 3). Cut
    // moments weigh the converted columns: c0 4 at (1, 1), c1 12 at (3, 1).
    const struct {
        std::int32_t RateType;
        std::int32_t BV1;
        std::array<std::int32_t, 3> CV1;
        double CXj;
    } cases[] = {
        {0, 8, {16, 4, 12}, (4.0 * 1 + 12.0 * 3) / 16},
        {1, 12, {8, 4, 4}, (4.0 * 1 + 4.0 * 3) / 8}, // fill × 1.5, cut as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.RateType);
        TInputData doc;
        doc.SetMeshSpan(4);
        doc.SetLayer(2);
        doc.SetHyoudo(true);
        doc.SetCalcType(1);
        doc.SetRateType(c.RateType);
        doc.SetLayerRate(0, 0, 1.5);
        doc.SetLayerRate(1, 0, 1.0);
        doc.SetLayerRate(2, 0, 3.0);
        AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 8.5, .Topsoil = 0.5, .Layers = {1.5}});
        AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 8.5, .Topsoil = 0.5, .Layers = {0.5}});
        AddPoint(doc, {.X = 0, .Y = 1, .GH = 10, .FH = 10.5, .Topsoil = 0.5});
        AddPoint(doc, {.X = 1, .Y = 1, .GH = 10, .FH = 10.5, .Topsoil = 0.5});
        ASSERT_TRUE(doc.Calcrate());

        const TGridCalcData cell = FindMesh(doc, 0, 0);
        ASSERT_NE(cell.Num, 0);
        EXPECT_EQ(cell.HV, 8);
        EXPECT_EQ(cell.BV[0], 8);
        EXPECT_EQ(cell.BV[1], c.BV1);
        EXPECT_EQ((std::array<std::int32_t, 3>{cell.CV[0][0], cell.CV[0][1], cell.CV[0][2]}),
                  (std::array<std::int32_t, 3>{8, 4, 4}));
        EXPECT_EQ((std::array<std::int32_t, 3>{cell.CV[1][0], cell.CV[1][1], cell.CV[1][2]}), c.CV1);
        EXPECT_DOUBLE_EQ(cell.BXj, 2);
        EXPECT_DOUBLE_EQ(cell.BYj, 3);
        EXPECT_DOUBLE_EQ(cell.CXj, c.CXj);
        EXPECT_DOUBLE_EQ(cell.CYj, 1);
    }
}

TEST(VolumeCalc, ChangeRatesConvertCutOrFill) {
    // s = 10 (100 m² a point), two layers with the standard rates 0.9 and
    // 1.05, fill rate 1.2. Cut point: layer 1 is 0.5 m thick, cut 1 m, so
    // 50 + 50, converted 45 + 52.5 → 53. Fill point: 0.25 m → 25, × 1.2 = 30.
    const struct {
        std::int32_t RateType;
        std::int32_t FillBV1;
        std::array<std::int32_t, 3> CutCV1;
    } cases[] = {
        {0, 25, {98, 45, 53}},
        {1, 30, {100, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.RateType);
        TInputData doc;
        doc.SetMeshSpan(10);
        doc.SetLayer(2);
        doc.SetRateType(c.RateType);
        doc.SetLayerRate(0, 0, 1.2);
        AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 9, .Layers = {0.5}});
        AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 10.25});
        ASSERT_TRUE(doc.Calcrate());
        const TGridCalcData cut = doc.GetIndextoCalcMesh(0);
        const TGridCalcData fill = doc.GetIndextoCalcMesh(1);
        EXPECT_EQ((std::array<std::int32_t, 3>{cut.CV[0][0], cut.CV[0][1], cut.CV[0][2]}),
                  (std::array<std::int32_t, 3>{100, 50, 50}));
        EXPECT_EQ((std::array<std::int32_t, 3>{cut.CV[1][0], cut.CV[1][1], cut.CV[1][2]}), c.CutCV1);
        EXPECT_EQ(fill.BV[0], 25);
        EXPECT_EQ(fill.BV[1], c.FillBV1);
        EXPECT_EQ(doc.GetCalcSumVolume().BV[1], c.FillBV1);
        EXPECT_EQ(doc.GetCalcSumVolume().CV[1][2], c.CutCV1[2]);
    }
}

TEST(VolumeCalc, TopsoilAndSettlementsComeOffTheGround) {
    // s = 10, two layers, thickness input, every allowance on.
    // Cut point: ground 10, topsoil 0.3, layer 1 1.0 thick, formation 8:
    //   E0 = 9.7, E1 = 9.0 (layer 1 counts from the ground, topsoil
    //   included), so 0.7 m of layer 1 and 1.0 m of layer 2. Consolidation
    //   settlement only ever adds to fill.
    // Fill point: ground 10, topsoil 0.3, trampling 0.2 → E0 = 9.5;
    //   formation 11 → 1.5 m, plus 0.1 m of consolidation = 1.6 m.
    // Topsoil is stripped under both: 0.3 × 100 each.
    TInputData doc;
    doc.SetMeshSpan(10);
    doc.SetLayer(2);
    doc.SetHyoudo(true);
    doc.SetFumikomi(true);
    doc.SetAtumitu(true);
    AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 8, .Topsoil = 0.3, .Layers = {1.0}, .BSink = 0.5});
    AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 11, .Topsoil = 0.3, .CSink = 0.2, .BSink = 0.1});
    ASSERT_TRUE(doc.Calcrate());
    const TGridCalcData cut = doc.GetIndextoCalcMesh(0);
    EXPECT_EQ(cut.HV, 30);
    EXPECT_EQ(cut.BV[0], 0);
    EXPECT_EQ(cut.CV[0][1], 70);
    EXPECT_EQ(cut.CV[0][2], 100);
    EXPECT_EQ(cut.CV[0][0], 170);
    const TGridCalcData fill = doc.GetIndextoCalcMesh(1);
    EXPECT_EQ(fill.HV, 30);
    EXPECT_EQ(fill.BV[0], 160);
    EXPECT_EQ(fill.CV[0][0], 0);
    EXPECT_EQ(doc.GetCalcSumVolume().HV, 60);
}

TEST(VolumeCalc, ElevationInputClampsBoundariesToTheReducedGround) {
    // Three layers given by the elevations of the tops of layers 2 and 3.
    // Ground 10, topsoil 0.3 and trampling 0.2 leave the surface at 9.5.
    //   A: tops at 9.8 and 9.0 → layer 1 has no thickness left; formation
    //      8.5 cuts 0.5 m of layer 2 and 0.5 m of layer 3.
    //   B: tops at 10.5 and 11 lie above the ground itself → both layers
    //      vanish, formation 9 cuts 0.5 m of layer 3.
    TInputData doc;
    TScriptedPrompter noConversion{TMsgButton::No};
    doc.SetPrompter(&noConversion);
    doc.SetSolidType(1);
    ASSERT_EQ(doc.SolidType(), 1);
    doc.SetMeshSpan(10);
    doc.SetLayer(3);
    doc.SetHyoudo(true);
    doc.SetFumikomi(true);
    AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 8.5, .Topsoil = 0.3, .Layers = {9.8, 9.0}, .CSink = 0.2});
    AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 9, .Topsoil = 0.3, .Layers = {10.5, 11}, .CSink = 0.2});
    ASSERT_TRUE(doc.Calcrate());
    const TGridCalcData a = doc.GetIndextoCalcMesh(0);
    EXPECT_EQ((std::array<std::int32_t, 4>{a.CV[0][0], a.CV[0][1], a.CV[0][2], a.CV[0][3]}),
              (std::array<std::int32_t, 4>{100, 0, 50, 50}));
    const TGridCalcData b = doc.GetIndextoCalcMesh(1);
    EXPECT_EQ((std::array<std::int32_t, 4>{b.CV[0][0], b.CV[0][1], b.CV[0][2], b.CV[0][3]}),
              (std::array<std::int32_t, 4>{50, 0, 0, 50}));
}

TEST(VolumeCalc, RoundTypeActsAfterTheFourDecimalStep) {
    // s = 1, ground 0: the fill volume is the formation height itself.
    const struct {
        double Volume;
        std::int32_t RoundType, Expected;
    } cases[] = {
        {2.00004, 0, 2}, {2.00004, 1, 2}, {2.00004, 2, 2}, // noise below the fourth decimal
        {2.00005, 0, 2}, {2.00005, 1, 2}, {2.00005, 2, 3}, // …which rounds up to 2.0001
        {2.99996, 0, 3}, {2.99996, 1, 3}, {2.99996, 2, 3}, {2.5, 0, 3},
    };
    for (const auto& c : cases) {
        TInputData doc;
        doc.SetMeshSpan(1);
        doc.SetRoundType(c.RoundType);
        AddPoint(doc, {.X = 0, .Y = 0, .GH = 0, .FH = c.Volume});
        ASSERT_TRUE(doc.Calcrate());
        EXPECT_EQ(doc.GetIndextoCalcMesh(0).BV[0], c.Expected) << c.Volume << " type " << c.RoundType;
    }
}

TEST(VolumeCalc, ExpressionsAreEvaluatedInTheOrderWritten) {
    // Inputs that sit within a rounding error of a half cubic metre after
    // the four-decimal step, so that the order of the operations decides.
    {
        // Point method, s = 10, layer rate 0.9, cut t = 0.24999944438888888:
        // (t × 100) × 0.9 = 22.499949995000001 → 22.5 after the step → 23;
        // t × (100 × 0.9) = 22.499949994999998 → 22.4999 → 22.
        TInputData doc;
        doc.SetMeshSpan(10);
        doc.SetLayer(1);
        doc.SetLayerRate(1, 0, 0.9);
        AddPoint(doc, {.X = 0, .Y = 0, .GH = 0.24999944438888888, .FH = 0});
        ASSERT_TRUE(doc.Calcrate());
        EXPECT_EQ(doc.GetIndextoCalcMesh(0).CV[1][1], 23);
    }
    {
        // Column method, s = 10 (25 m² a corner), corner depths 0.1, 0.2,
        // 0.7 and 0.059997999800000042 summed c0 + c1 + c2 + c3:
        // 26.499949994999998 → 26; summed from c3 back to c0 the same depths
        // give 26.499949995000005 → 27.
        TInputData doc;
        doc.SetMeshSpan(10);
        doc.SetLayer(1);
        doc.SetCalcType(1);
        AddPoint(doc, {.X = 0, .Y = 0, .GH = 0.1, .FH = 0});
        AddPoint(doc, {.X = 1, .Y = 0, .GH = 0.2, .FH = 0});
        AddPoint(doc, {.X = 0, .Y = 1, .GH = 0.7, .FH = 0});
        AddPoint(doc, {.X = 1, .Y = 1, .GH = 0.059997999800000042, .FH = 0});
        ASSERT_TRUE(doc.Calcrate());
        EXPECT_EQ(FindMesh(doc, 0, 0).CV[0][1], 26);
    }
}

TEST(VolumeCalc, PhasesAndNotificationsInOrder) {
    TInputData doc;
    MakeFourCornerSite(doc, 0);
    ASSERT_TRUE(doc.Calcrate());
    for (int i = 4; i <= 6; ++i)
        doc.SetPhase(i, true);

    // A subscriber told that the volumes are void still sees the old ones.
    TNotificationLog log;
    log.Attach(doc);
    std::int32_t countSeenAtStart = -1;
    doc.OnPhaseChange = [&](TInputData& d, int phase, bool value) {
        if (phase == 2 && !value)
            countSeenAtStart = d.CalcMeshCount();
        log.Events.push_back("phase " + std::to_string(phase) + (value ? " 1" : " 0"));
    };
    EXPECT_TRUE(doc.Calcrate());
    EXPECT_EQ(log.Events, (Events{"phase 2 0", "phase 3 0", "phase 4 0", "phase 5 0", "phase 6 0",
                                  "phase 2 1", "phase 3 1", "data 6"}));
    EXPECT_EQ(countSeenAtStart, 4);
    EXPECT_EQ(doc.CarryCount(), 0);
}

TEST(VolumeCalc, NothingToCalculate) {
    // No live point at all, and a site whose only point was deleted.
    for (bool withDeletedPoint : {false, true}) {
        TInputData doc;
        if (withDeletedPoint) {
            AddPoint(doc, {.X = 2, .Y = 2, .GH = 10, .FH = 9});
            doc.DeleteMeshData(2, 2);
        }
        TNotificationLog log;
        log.Attach(doc);
        EXPECT_FALSE(doc.Calcrate());
        EXPECT_EQ(doc.CalcMeshCount(), 0);
        EXPECT_EQ(doc.CalcBlocCount(), 0);
        EXPECT_FALSE(doc.GetPhase(2));
        EXPECT_FALSE(doc.GetPhase(3));
        EXPECT_TRUE(log.Events.empty());
    }
}

TEST(VolumeCalc, OverflowAbortsAndLeavesTheDocumentUsable) {
    // s = 1000: one metre of fill is 1,000,000 m³. A mesh of 3000 m cannot
    // be held in 32 bits; two meshes of 2000 m each can, their sum cannot.
    const std::vector<std::vector<double>> sites = {{3000}, {2000, 2000}};
    for (const auto& fills : sites) {
        SCOPED_TRACE(fills.size());
        TInputData doc;
        doc.SetMeshSpan(1000);
        auto setFills = [&doc, &fills](bool high) {
            for (std::size_t i = 0; i < fills.size(); ++i) {
                TGridData p = doc.GetXYToData(std::int32_t(i), 0);
                p.X = std::int32_t(i);
                p.FH = high ? fills[i] : 1;
                doc.SetMeshData(p);
            }
        };
        setFills(false);
        ASSERT_TRUE(doc.Calcrate()); // results of an earlier calculation

        setFills(true);
        try {
            doc.Calcrate();
            ADD_FAILURE() << "no overflow";
        } catch (const EKaveltoError& e) {
            EXPECT_EQ(e.what(), std::string(kOverflowText));
        }
        // No half-built results are left behind.
        EXPECT_EQ(doc.CalcMeshCount(), 0);
        EXPECT_EQ(doc.CalcBlocCount(), 0);
        EXPECT_EQ(doc.GetCalcSumVolume().BV[0], 0);
        EXPECT_FALSE(doc.GetPhase(2));
        EXPECT_FALSE(doc.GetPhase(3));

        // The engineer lowers the formation and calculates again.
        setFills(false);
        EXPECT_TRUE(doc.Calcrate());
        EXPECT_TRUE(doc.GetPhase(2));
        EXPECT_EQ(doc.GetIndextoCalcMesh(0).BV[0], 1000000);
    }
}

} // namespace
} // namespace kavelto
