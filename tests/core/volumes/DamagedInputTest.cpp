// Values that no dialog stores but a damaged or hand-edited project file can
// hold, and values that are no numbers: the calculation gives a sound result
// or stops with a message, never writes outside its tables.

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"

#include "core/document/ProjectFileTestSupport.h"
#include "core/volumes/VolumeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace kavelto::test {
namespace {

constexpr std::size_t kBlockSizeAt = 321; // block size X, Y in a version-4 file

// Two cut points three meshes apart, block size 3 × 3.
void MakeTwoPointSite(TInputData& doc) {
    doc.SetMeshSpan(10);
    doc.SetLayer(1);
    AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 9});
    AddPoint(doc, {.X = 3, .Y = 0, .GH = 10, .FH = 8});
}

// The same project as a version-2 file, which holds no results: the reader
// computes them again when phase 2 was set. (Our writer only writes version 4;
// a version-2 file lacks the byte at offset 24 and everything after the phases.)
std::vector<std::uint8_t> AsVersion2(const TInputData& doc, bool phase2) {
    std::vector<std::uint8_t> v4;
    doc.SaveToBytes(v4);
    const std::size_t results =
        16 + 4 + 60 + 5 * 4 + 4 + 76 * std::size_t(doc.LengthGroupCount()) + 4 + doc.Raster().Bytes().size();
    std::vector<std::uint8_t> v2(v4.begin(), v4.begin() + 24);
    v2.insert(v2.end(), v4.begin() + 25, v4.end() - std::ptrdiff_t(results));
    PutInt32At(v2, 20, 2);
    const std::size_t phases = v2.size() - 10;
    v2[phases + 0] = 1;
    v2[phases + 1] = 1;
    v2[phases + 2] = phase2 ? 1 : 0;
    return v2;
}

TEST(DamagedInput, ABlockSizeBelowOneInAFileReadsAsThree) {
    TInputData reference;
    MakeTwoPointSite(reference);
    ASSERT_TRUE(reference.Calcrate());

    for (const std::int32_t stored : {-3, 0, -1, INT32_MIN}) {
        SCOPED_TRACE(stored);
        TInputData site;
        MakeTwoPointSite(site);
        std::vector<std::uint8_t> bytes;
        site.SaveToBytes(bytes);
        PutInt32At(bytes, kBlockSizeAt, stored);
        PutInt32At(bytes, kBlockSizeAt + 4, stored);

        // A version-4 file: loads, then calculates as with the default size.
        TInputData doc;
        doc.LoadFromBytes(bytes);
        EXPECT_EQ(doc.BlockXSize(), 3);
        EXPECT_EQ(doc.BlockYSize(), 3);
        ASSERT_TRUE(doc.Calcrate());
        EXPECT_EQ(doc.CalcBlocCount(), reference.CalcBlocCount());
        EXPECT_EQ(doc.GetCalcSumVolume().CV[1][0], reference.GetCalcSumVolume().CV[1][0]);

        // An old file calculates while loading: opening it must not crash.
        std::vector<std::uint8_t> old = AsVersion2(site, true);
        PutInt32At(old, kBlockSizeAt - 1, stored);
        PutInt32At(old, kBlockSizeAt + 3, stored);
        TInputData opened;
        opened.LoadFromBytes(old);
        EXPECT_TRUE(opened.GetPhase(2));
        EXPECT_EQ(opened.CalcMeshCount(), reference.CalcMeshCount());
        EXPECT_EQ(opened.GetCalcSumVolume().CV[1][0], reference.GetCalcSumVolume().CV[1][0]);
    }
}

TEST(DamagedInput, ANegativeBlockSizeSetByACallerIsARangeErrorNotAWriteOutsideTheTable) {
    TInputData doc;
    MakeTwoPointSite(doc);
    doc.SetBlockXSize(-3);
    try {
        doc.Calcrate();
        ADD_FAILURE() << "calculated with a negative block size";
    } catch (const EKaveltoError& e) {
        EXPECT_EQ(e.what(), std::string(kRangeText));
    }
    EXPECT_EQ(doc.CalcMeshCount(), 0);
    EXPECT_FALSE(doc.GetPhase(2));
}

// Any height, thickness or settlement the calculation reads stops it when it
// is no number, naming the point; a value the settings leave out does not.
TEST(DamagedInput, ANonFiniteValueStopsTheCalculationNamingThePoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* What;
        void (*Settings)(TInputData&);
        void (*Spoil)(TGridData&, double);
        const char* Value; // nullptr: the calculation goes on
    } cases[] = {
        {"planned height", [](TInputData&) {}, [](TGridData& g, double v) { g.FH = v; }, "計画高"},
        {"ground height", [](TInputData&) {}, [](TGridData& g, double v) { g.GH = v; }, "地盤高"},
        {"layer thickness", [](TInputData& d) { d.SetLayer(3); },
         [](TGridData& g, double v) { g.LAYER[2] = v; }, "２層厚"},
        {"layer elevation",
         [](TInputData& d) {
             // Elevation input without converting the values already entered.
             static std::ostringstream log;
             static TFixedPrompter no(TMsgButton::No, log);
             d.SetPrompter(&no);
             d.SetLayer(3);
             d.SetSolidType(1);
             d.SetPrompter(nullptr);
         },
         [](TGridData& g, double v) { g.LAYER[1] = v; }, "２層標高"},
        {"topsoil", [](TInputData& d) { d.SetHyoudo(true); }, [](TGridData& g, double v) { g.LAYER[0] = v; },
         "表土厚"},
        {"trampling", [](TInputData& d) { d.SetFumikomi(true); }, [](TGridData& g, double v) { g.CSink = v; },
         "踏込沈下"},
        {"consolidation", [](TInputData& d) { d.SetAtumitu(true); },
         [](TGridData& g, double v) { g.BSink = v; }, "圧密沈下"},
        {"layer the project lacks", [](TInputData& d) { d.SetLayer(2); },
         [](TGridData& g, double v) { g.LAYER[3] = v; }, nullptr},
        {"settlement not considered", [](TInputData&) {}, [](TGridData& g, double v) { g.BSink = v; },
         nullptr},
    };
    for (const auto& c : cases) {
        for (const int calcType : {0, 1, 2}) {
            for (const double bad : {nan, inf}) {
                SCOPED_TRACE(std::string(c.What) + " method " + std::to_string(calcType) + " " +
                             std::to_string(bad));
                TInputData doc;
                MakeTwoPointSite(doc);
                doc.SetCalcType(calcType);
                c.Settings(doc);
                ASSERT_TRUE(doc.Calcrate()); // results of an earlier calculation
                TGridData g = doc.GetXYToData(3, 0);
                c.Spoil(g, bad);
                doc.SetMeshData(g);
                if (c.Value == nullptr) {
                    EXPECT_TRUE(doc.Calcrate());
                    continue;
                }
                std::string message = "(calculated)";
                try {
                    doc.Calcrate();
                } catch (const EKaveltoError& e) {
                    message = e.what();
                }
                EXPECT_EQ(message, std::string("メッシュ点 X=3, Y=0 の") + c.Value +
                                       "が正しい数値ではありません。土量計算を中止しました。");
                EXPECT_EQ(doc.CalcMeshCount(), 0) << "nothing half-computed is kept";
                EXPECT_EQ(doc.CalcBlocCount(), 0);
                EXPECT_EQ(doc.GetCalcSumVolume().CV[0][0], 0);
                EXPECT_FALSE(doc.GetPhase(2));
            }
        }
    }
}

// One mistyped coordinate spreads the calculation area over millions of
// meshes that hold nothing: the calculation stops with the extent of the
// points instead of taking gigabytes and minutes. A long thin site of the
// same few points still calculates.
TEST(DamagedInput, AFewPointsSpreadOverMillionsOfMeshesAreRefusedWithTheirExtent) {
    TInputData doc;
    MakeTwoPointSite(doc);
    ASSERT_TRUE(doc.Calcrate());
    AddPoint(doc, {.X = 30000, .Y = 30000, .GH = 10, .FH = 9});
    std::string message = "(calculated)";
    try {
        doc.Calcrate();
    } catch (const EKaveltoError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "メッシュ点の範囲 (X 0～30000, Y 0～30000) が点の数に比べて広すぎるため、"
                       "土量計算を中止しました。座標の誤りがないか確認してください。");
    EXPECT_EQ(doc.CalcMeshCount(), 0);
    EXPECT_FALSE(doc.GetPhase(2));

    doc.DeleteMeshData(30000, 30000);
    AddPoint(doc, {.X = 900, .Y = 900, .GH = 10, .FH = 9}); // a million meshes: any site may have them
    EXPECT_TRUE(doc.Calcrate());
    EXPECT_EQ(doc.CalcMeshCount(), 3);
}

} // namespace
} // namespace kavelto::test
