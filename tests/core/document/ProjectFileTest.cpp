/*
 * Tests loading and saving project files through TInputData. Fixture files of versions 1 to 4 are
 * loaded and checked setting by setting, including the display lists and calculation results.
 * Refused or damaged files must leave a new project and the expected message. The writer is
 * checked byte for byte, and saving to disk must replace a file whole and leave no partial file
 * behind. Each test builds its own TInputData, reads its state through the small helpers below,
 * and compares it with FixturePath or FixtureBytes content.
 */
#include "core/document/ProjectFile.h"
#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"

#include "core/document/DocumentTestSupport.h"
#include "core/document/ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kavelto::test {
namespace {

// The damaged or foreign file message. Most refusals expect it, and so do a cut extra-section list
// and library failures that are not out-of-memory.
const std::string kNotProject =
    "選択されたファイルは、このプログラム用のファイルでないかもしくはファイルが壊れています。";
// Expected for refuse-version5.msh, whose file version is beyond what the reader accepts.
const std::string kNewerFile = "選択されたファイルは、このバージョンで開くことが出来ません。";
// Expected for refuse-data6.msh, whose data version is too new; it differs from kNewerFile, so the
// two checks are told apart.
const std::string kNewerData = "選択されたデータは、このバージョンでは処理することが出来ません。アプリケーシ"
                               "ョンの最新バージョンをご用意下さい。";
// Expected for refuse-layer6.msh, whose layer count is outside 1 to 5.
const std::string kLayerRange = "層の種類は 1～5 の間で指定してください。";

// Returns the Num of each item of one display list in list order, so tests can compare the whole
// order with one vector.
std::vector<std::int32_t> ItemNums(const TInputData& doc, int list) {
    std::vector<std::int32_t> nums;
    // The condition declares the item pointer, so the walk stops at the first index for which
    // GetMeshViewList yields null.
    for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(list, i); ++i)
        nums.push_back(item->Num);
    return nums;
}

// Finds a display item by its Num rather than its position, so checks of Enabled, Del and Name
// hold however the list was reordered.
const TMeshViewList& Item(const TInputData& doc, int list, std::int32_t num) {
    for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(list, i); ++i)
        if (item->Num == num)
            return *item;
    // Throwing turns a missing item into a test failure with the number in it, instead of a null
    // dereference.
    throw std::runtime_error("no item " + std::to_string(num));
}

// Collects phases 0 to 9 as bools, so a test states the whole phase set in one vector literal.
std::vector<bool> Phases(const TInputData& doc) {
    std::vector<bool> p;
    for (int i = 0; i < 10; ++i)
        p.push_back(doc.GetPhase(i));
    return p;
}

// Returns the EKaveltoError text, or "(loaded)" when nothing was thrown, so an unexpected success
// shows as a readable mismatch. Any other exception type propagates and fails the test.
std::string LoadError(TInputData& doc, const std::string& path) {
    try {
        doc.FileLoad(path);
    } catch (const EKaveltoError& e) {
        return e.what();
    }
    return "(loaded)";
}

// --- every file version ----------------------------------------------------------

TEST(ProjectFileVersions, Version4HoldsEverySetting) {
    TInputData doc;
    // v4-full.msh is the fullest fixture; several later tests load it or patch its bytes at known
    // offsets.
    doc.FileLoad(FixturePath("v4-full.msh"));

    EXPECT_EQ(doc.Title(), "造成工事　第２工区");
    EXPECT_EQ(doc.CalcType(), 1);
    EXPECT_EQ(doc.RoundType(), 0);
    EXPECT_EQ(doc.SolidType(), 0);
    EXPECT_EQ(doc.RateType(), 0);
    EXPECT_EQ(doc.Layer(), 3);
    EXPECT_EQ(doc.MeshSpan(), 10.0);

    EXPECT_EQ(doc.GridDirect(), 1);
    EXPECT_EQ(doc.ArrowStyle(), 1);
    EXPECT_EQ(doc.BlockXSize(), 2);
    EXPECT_EQ(doc.BlockYSize(), 2);
    EXPECT_EQ(doc.BlockXPoint(), 0);
    EXPECT_EQ(doc.BlockYPoint(), 0);
    EXPECT_EQ(doc.BlockControlPosX(), 15.0);
    EXPECT_EQ(doc.BlockControlPosY(), 25.0);
    // Slot 19 has no named getter; AnOldFileLeavesTheSlotsANewProjectDoesNotName relies on this
    // 7.5 surviving a later version-1 load.
    EXPECT_EQ(doc.GetDoubleSetting(19), 7.5);
    EXPECT_TRUE(doc.BlockManualEdit());
    EXPECT_FALSE(doc.BlockAutoEdit());
    EXPECT_TRUE(doc.BlockInNotCarry());
    EXPECT_FALSE(doc.GetCheckSetting(8));
    EXPECT_TRUE(doc.GetCheckSetting(9));
    EXPECT_EQ(doc.RasterRotate(), 30.0);
    EXPECT_EQ(doc.RasterScale(), 2.5);
    EXPECT_EQ(doc.GetDoubleSetting(9), 1.25);
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{12, -7}));
    EXPECT_TRUE(doc.Hyoudo());
    EXPECT_FALSE(doc.Fumikomi());
    EXPECT_TRUE(doc.Atumitu());

    const std::array<const char*, 6> names = {"盛土", "砂質土", "軟岩Ⅰ", "軟岩Ⅱ", "中硬岩", "硬岩"};
    const std::array<double, 7> rates = {1.0, 0.9, 1.05, 1.15, 1.25, 1.3, 0};
    const std::array<double, 7> standards = {0.3, 1.0, 2.0, 3.0, 4.0, 0.0, 0.05};
    // Names and first rates are checked for entries 0 to 5 only; the name of entry 6 is checked in
    // the v3 test.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(doc.GetLayerName(i), names[std::size_t(i)]) << i;
        EXPECT_EQ(doc.GetLayerRate(i, 0), rates[std::size_t(i)]) << i;
    }
    // The second rate runs over seven entries, so entry 6 is read here too: its first rate is 0
    // but its second is 0.05.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(doc.GetLayerRate(i, 1), standards[std::size_t(i)]) << i;

    // A 3 x 3 site; the settlements come before the layers in the file.
    ASSERT_EQ(doc.MeshCount(), 9);
    // Points are stored row by row: p = 5 gives X = 2, Y = 1, Index 6 and GH = 10 + 2 + 0.5 =
    // 12.5.
    for (int p = 0; p < 9; ++p) {
        const TGridData g = doc.GetIndexToData(p);
        EXPECT_EQ(g.Index, p + 1);
        EXPECT_EQ(g.X, p % 3);
        EXPECT_EQ(g.Y, p / 3);
        EXPECT_EQ(g.GH, 10.0 + g.X + 0.5 * g.Y);
        EXPECT_EQ(g.FH, 11.0);
        EXPECT_EQ(g.CSink, 0.1);
        EXPECT_EQ(g.BSink, 0.2);
        EXPECT_EQ(g.LAYER, (std::array<double, 5>{0.3, 1.0, 2.0, 3.0, 4.0}));
    }

    // Display settings.
    const std::array<std::int32_t, 32> ints = {12, 15, 1, 15, 10, 15, 2, 3, 30, 15, 30, 10, 15, 1, 0, 20,
                                               18, 0,  0, 0,  0,  0,  0, 0, 0,  0,  0,  0,  0,  0, 0, 99};
    // Slot 31 holds 99, which a later version-1 load is expected to leave in place.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(doc.GetViewInt(i), ints[std::size_t(i)]) << i;
    // Colours are compared as plain 24-bit integers, written here in hex.
    EXPECT_EQ(doc.GetViewColor(0), 0x0000FFu);
    EXPECT_EQ(doc.GetViewColor(3), 0x123456u);
    EXPECT_EQ(doc.GetViewColor(5), 0x400040u);
    EXPECT_EQ(doc.GetViewColor(31), 0xABCDEFu);
    EXPECT_TRUE(doc.GetViewBool(0));
    EXPECT_FALSE(doc.GetViewBool(1));
    EXPECT_TRUE(doc.GetViewBool(5));
    EXPECT_TRUE(doc.GetViewBool(31)); // the sign bit of the stored set

    // Phases 7 and 9 are clear, but phase 8 is set; the notification test expects phase 8 to be
    // stored without an event.
    EXPECT_EQ(Phases(doc), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 0, 1, 0}));
    EXPECT_FALSE(doc.EditFlg()) << "three layers and a renamed soil, as the file holds them";
}

TEST(ProjectFileVersions, Version4ReordersTheDisplayListsAndFollowsTheSettings) {
    TInputData doc;
    doc.FileLoad(FixturePath("v4-full.msh"));

    // The default list 0 order, seen after a version-1 load, is 1, 20, 2, 10…; here the file puts
    // 2 first and 1 second, and 20 comes after them.
    EXPECT_EQ(ItemNums(doc, 0), (std::vector<std::int32_t>{2, 1, 20, 10, 11, 12, 13, 21, 22}));
    // The new-project order of list 1 is 50, 51, 60–64, 52; this file moves 51 to the front and 52
    // to third place.
    EXPECT_EQ(ItemNums(doc, 1), (std::vector<std::int32_t>{51, 50, 52, 60, 61, 62, 63, 64}));
    EXPECT_EQ(ItemNums(doc, 2), (std::vector<std::int32_t>{50, 51, 60, 61, 62, 63, 64}));
    EXPECT_FALSE(Item(doc, 0, 1).Enabled);
    EXPECT_FALSE(Item(doc, 0, 21).Enabled);
    EXPECT_TRUE(Item(doc, 0, 22).Enabled);
    EXPECT_FALSE(Item(doc, 1, 60).Enabled);
    EXPECT_FALSE(Item(doc, 2, 64).Enabled);
    EXPECT_TRUE(Item(doc, 2, 63).Enabled);

    // Three layers: two layer values per point and three cut volumes; topsoil
    // and consolidation settlement are entered, trampling is not.
    EXPECT_FALSE(Item(doc, 0, 11).Del);
    EXPECT_TRUE(Item(doc, 0, 12).Del);
    EXPECT_TRUE(Item(doc, 0, 13).Del);
    EXPECT_FALSE(Item(doc, 1, 62).Del);
    EXPECT_TRUE(Item(doc, 1, 63).Del);
    EXPECT_TRUE(Item(doc, 2, 64).Del);
    // Item 21's Del follows Fumikomi: false here and in v1, so deleted; true in v2, so kept.
    EXPECT_FALSE(Item(doc, 0, 20).Del);
    EXPECT_TRUE(Item(doc, 0, 21).Del);
    EXPECT_FALSE(Item(doc, 0, 22).Del);

    // The renamed soil renames its items.
    EXPECT_EQ(SjisToUtf8(Item(doc, 0, 10).Name), "砂質土厚");
    EXPECT_EQ(SjisToUtf8(Item(doc, 1, 60).Name), "砂質土量");
    EXPECT_EQ(SjisToUtf8(Item(doc, 2, 60).Name), "砂質土量");
}

TEST(ProjectFileVersions, Version4HoldsResultsBlocksAndImage) {
    TInputData doc;
    doc.FileLoad(FixturePath("v4-full.msh"));

    // In this fixture the first of the six volumes is the sum of the rest: 70 + 50 = 120 and 63 +
    // 46 = 109.
    ASSERT_EQ(doc.CalcMeshCount(), 2);
    const TGridCalcData m0 = doc.GetIndextoCalcMesh(0);
    EXPECT_EQ(m0.Num, 17);
    EXPECT_EQ(m0.X, 0);
    EXPECT_EQ(m0.Y, 0);
    EXPECT_EQ(m0.HV, 8);
    EXPECT_EQ(m0.BV, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(m0.CV[0], (std::array<std::int32_t, 6>{120, 70, 50, 0, 0, 0}));
    EXPECT_EQ(m0.CV[1], (std::array<std::int32_t, 6>{109, 63, 46, 0, 0, 0}));
    EXPECT_EQ(m0.CXj, 2.5);
    EXPECT_EQ(m0.CYj, 2.5);
    const TGridCalcData m1 = doc.GetIndextoCalcMesh(1);
    EXPECT_EQ(m1.Num, 26);
    EXPECT_EQ(m1.HV, 9);
    EXPECT_EQ(m1.BV, (std::array<std::int32_t, 2>{45, 45}));
    EXPECT_EQ(m1.BXj, 12.5);
    EXPECT_EQ(m1.BYj, 12.5);

    // The sum adds mesh by mesh: HV 8 + 9 = 17 and BV 0 + 45 = 45; only m0 contributes cut
    // volumes.
    const TGridCalcData sum = doc.GetCalcSumVolume();
    EXPECT_EQ(sum.HV, 17);
    EXPECT_EQ(sum.BV, (std::array<std::int32_t, 2>{45, 45}));
    EXPECT_EQ(sum.CV[0], (std::array<std::int32_t, 6>{120, 70, 50, 0, 0, 0}));
    EXPECT_EQ(sum.CV[1], (std::array<std::int32_t, 6>{109, 63, 46, 0, 0, 0}));

    ASSERT_EQ(doc.CalcBlocCount(), 2);
    const TBlockCalcData b0 = doc.GetIndexToBlockData(0);
    EXPECT_EQ(b0.Num, 1);
    EXPECT_EQ(b0.BV, 45);
    EXPECT_EQ(b0.CV, (std::array<std::int32_t, 6>{109, 63, 46, 0, 0, 0}));
    EXPECT_EQ(b0.BXj, 12.5);
    // Block 1 lists the Nums of both calculation meshes, 17 and 26.
    EXPECT_EQ(b0.Meshs, (std::vector<std::int32_t>{17, 26}));
    const TBlockCalcData b1 = doc.GetIndexToBlockData(1);
    EXPECT_EQ(b1.Num, 2);
    EXPECT_EQ(b1.X, 1);
    EXPECT_TRUE(b1.Meshs.empty()) << "stored with a mesh count minus one of -1";

    EXPECT_EQ(doc.NotPassageAreaCount(), 2);
    EXPECT_EQ(doc.BlockEditDataCount(), 2);
    EXPECT_EQ(doc.BankBlockCount(), 1);
    EXPECT_EQ(doc.CutBlockCount(), 1);
    EXPECT_EQ(doc.CarryCount(), 2);
    EXPECT_EQ(doc.LengthGroupCount(), 3);

    // The raster is a 3 × 2 image whose bytes are the last 78 of the classic file, so nothing
    // follows the image in v4-full.msh.
    EXPECT_TRUE(doc.Raster().IsReadable());
    EXPECT_EQ(doc.Raster().Width(), 3);
    EXPECT_EQ(doc.Raster().Height(), 2);
    const std::vector<std::uint8_t> file = FixtureBytes("v4-full.msh");
    const std::vector<std::uint8_t>& image = doc.Raster().Bytes();
    ASSERT_EQ(image.size(), 78u);
    // The bytes are compared with the file's tail, not decoded, so the image is kept as stored.
    EXPECT_TRUE(std::equal(image.begin(), image.end(), file.end() - 78));
}

// Every setting read above must be written back unchanged; any reader default left in place would
// change the bytes.
TEST(ProjectFileVersions, Version4IsWrittenBackByteForByte) {
    TInputData doc;
    doc.FileLoad(FixturePath("v4-full.msh"));
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);
    EXPECT_EQ(saved, FixtureBytes("v4-full.msh"));
}

// Our own sections ride after the image: the classic part of the file stays as it was, a
// project without them is unchanged, unknown tags survive a round trip and a marked but cut
// section list is damage.
TEST(ProjectFileExtraSections, FollowTheImageAndSurviveARoundTrip) {
    TInputData doc;
    doc.FileLoad(FixturePath("v4-full.msh"));
    const std::vector<std::uint8_t> classic = FixtureBytes("v4-full.msh");
    // Any four-character tag is accepted; setting a section marks the project as edited.
    doc.SetExtraSection("ABCD", {1, 2, 3});
    doc.SetExtraSection("ZZZZ", {9});
    EXPECT_TRUE(doc.EditFlg());
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);
    ASSERT_GT(saved.size(), classic.size());
    // The classic bytes must be an exact prefix of the new save, so the extra sections only
    // append.
    EXPECT_TRUE(std::equal(classic.begin(), classic.end(), saved.begin()));

    TInputData again;
    again.LoadFromBytes(saved);
    ASSERT_NE(again.ExtraSection("ABCD"), nullptr);
    EXPECT_EQ(*again.ExtraSection("ABCD"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(*again.ExtraSection("ZZZZ"), (std::vector<std::uint8_t>{9}));
    std::vector<std::uint8_t> resaved;
    again.SaveToBytes(resaved);
    // A second save of the reloaded project equals the first, so both sections and their order
    // survive.
    EXPECT_EQ(resaved, saved);

    // An empty payload drops the section; with both dropped the save is the classic file again.
    again.SetExtraSection("ABCD", {});
    again.SetExtraSection("ZZZZ", {});
    again.SaveToBytes(resaved);
    EXPECT_EQ(resaved, classic);

    // Cutting two bytes from the end leaves the section list marked but incomplete, which must be
    // refused as damage.
    saved.resize(saved.size() - 2);
    TInputData cut;
    EXPECT_EQ(
        [&] {
            try {
                cut.LoadFromBytes(saved);
            } catch (const EKaveltoError& e) {
                return std::string(e.what());
            }
            return std::string("(loaded)");
        }(),
        kNotProject);
}

TEST(ProjectFileVersions, Version3KeepsItsConsistentPhasesAndAnUnreadableImage) {
    TInputData doc;
    TScriptedPrompter prompter;
    // The scripted prompter records the notice that loading this file raises.
    doc.SetPrompter(&prompter);
    doc.FileLoad(FixturePath("v3.msh"));

    EXPECT_EQ(doc.Title(), "v3");
    EXPECT_EQ(doc.RoundType(), 1);
    EXPECT_EQ(doc.SolidType(), 1);
    EXPECT_EQ(doc.BlockXPoint(), 1);
    EXPECT_EQ(doc.BlockYPoint(), 2);
    ASSERT_EQ(doc.MeshCount(), 1);
    // v3 stores elevations, so the layer values are heights rather than thicknesses; see
    // LayerItemsAreNamedByTheInputModeOfTheFile.
    EXPECT_EQ(doc.GetIndexToData(0).LAYER, (std::array<double, 5>{0.0, 99.5, 99.0, 98.0, 97.0}));

    // Soil entry 6 has a name in the file, but no project keeps one.
    EXPECT_EQ(doc.GetLayerName(6), "");
    // The second rate of entry 6 is kept while its name is not.
    EXPECT_EQ(doc.GetLayerRate(6, 1), 0.5);

    // No recalculation; phase 2 is stored without any mesh result, which no calculation
    // leaves: it is cleared, and the engineer is told.
    EXPECT_EQ(Phases(doc), (std::vector<bool>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Exactly one notice: the phase clearing is reported once.
    ASSERT_EQ(prompter.NoticeCount(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text,
              "ファイルに保存された計算結果が壊れているため（メッシュの土量がありません）、"
              "土量計算以降の結果を消しました。もう一度計算してください。");
    // Mesh results are gone, yet the stored block 7 and the single length group stay.
    EXPECT_EQ(doc.CalcMeshCount(), 0);
    ASSERT_EQ(doc.CalcBlocCount(), 1);
    EXPECT_EQ(doc.GetIndexToBlockData(0).Num, 7);
    EXPECT_EQ(doc.LengthGroupCount(), 1);

    // Not a BMP: no image to show, but the bytes stay for the next save.
    EXPECT_FALSE(doc.Raster().IsReadable());
    // An unreadable image reports width 0 rather than the new-project width of 1.
    EXPECT_EQ(doc.Raster().Width(), 0);
    const std::string gif = "GIF89a not a bitmap";
    EXPECT_EQ(doc.Raster().Bytes(), std::vector<std::uint8_t>(gif.begin(), gif.end()));

    EXPECT_FALSE(doc.EditFlg()) << "default names, five layers, no flags: no setter changed anything";
}

// A project just opened is what its file holds, whatever setters the reader went through;
// only the volumes that an old file lacks and that are computed again on loading make it
// differ from its file.
TEST(ProjectFileVersions, ALoadedProjectIsUnchangedUnlessItsResultsWereComputedAgain) {
    struct TCase {
        const char* File;
        bool Changed;
    };
    // Only v2 and v1-phase2 have volumes computed while loading, so only they end up edited.
    for (const TCase c :
         {TCase{"v4-full.msh", false}, TCase{"v3.msh", false}, TCase{"v1.msh", false},
          TCase{"new-document.msh", false}, TCase{"v2.msh", true}, TCase{"v1-phase2.msh", true}}) {
        TInputData doc;
        // The title is set first so EditFlg is already true; the load must clear it, so the result
        // is the load's own.
        doc.SetTitle("edited before");
        doc.FileLoad(FixturePath(c.File));
        EXPECT_EQ(doc.EditFlg(), c.Changed) << c.File;
    }
}

// The items 10-13 of the mesh view stand for the layer values as the project enters them,
// also under the default soil names, which no setter renames while loading.
TEST(ProjectFileVersions, LayerItemsAreNamedByTheInputModeOfTheFile) {
    TInputData doc;
    // The lambda reads the items again at each call, so the second call sees the lists of the
    // second load.
    const auto names = [&doc] {
        std::vector<std::string> n;
        for (std::int32_t num = 10; num <= 13; ++num)
            n.push_back(SjisToUtf8(Item(doc, 0, num).Name));
        return n;
    };
    doc.FileLoad(FixturePath("v3.msh")); // elevations, default names
    // With elevations the items take soil entries 2 to 5 and the suffix 高; with thicknesses they
    // take entries 1 to 4 and 厚.
    EXPECT_EQ(names(), (std::vector<std::string>{"軟岩Ⅰ高", "軟岩Ⅱ高", "中硬岩高", "硬岩高"}));
    doc.FileLoad(FixturePath("v4-full.msh")); // thicknesses, soil 1 renamed
    EXPECT_EQ(names(), (std::vector<std::string>{"砂質土厚", "軟岩Ⅰ厚", "軟岩Ⅱ厚", "中硬岩厚"}));
}

TEST(ProjectFileVersions, Version3IsSavedAsVersion4WithTheSameContent) {
    TInputData doc;
    doc.FileLoad(FixturePath("v3.msh"));
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);

    // The current version differs only by its number and the byte after it,
    // drops the name of soil entry 6 and the phase 2 that its results do not bear out.
    std::vector<std::uint8_t> expected = FixtureBytes("v3.msh");
    // The first run of these ten bytes in v3.msh is taken as its phase set; the ASSERT stops the
    // test if it is absent.
    const std::vector<std::uint8_t> storedPhases = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const auto phases =
        std::search(expected.begin(), expected.end(), storedPhases.begin(), storedPhases.end());
    ASSERT_NE(phases, expected.end());
    // Phase 2 is saved clear because loading cleared it.
    phases[2] = 0;
    // The file version at offset 20 becomes 4.
    PutInt32At(expected, 20, 4);
    // The inserted byte after the version shifts every later offset by one, which puts the v4
    // title at offset 29.
    expected.insert(expected.begin() + 24, 1);
    const std::size_t entry6 = kSoilTableAt + 6 * kSoilEntryBytes;
    // Sixty-four bytes cover the whole name field of entry 6, its length byte and 63 text bytes.
    std::fill(expected.begin() + std::ptrdiff_t(entry6), expected.begin() + std::ptrdiff_t(entry6 + 64), 0);
    EXPECT_EQ(saved, expected);
}

TEST(ProjectFileVersions, Version2RecomputesTheVolumesOfItsPhase2) {
    TInputData doc;
    doc.FileLoad(FixturePath("v2.msh"));

    EXPECT_EQ(doc.Title(), "v2");
    EXPECT_EQ(doc.Layer(), 2);
    EXPECT_EQ(doc.GridDirect(), 0);
    EXPECT_EQ(doc.BlockControlPosX(), 20.0);
    EXPECT_EQ(doc.BlockControlPosY(), 10.0);
    EXPECT_FALSE(doc.BlockManualEdit());
    EXPECT_TRUE(doc.BlockAutoEdit());
    EXPECT_EQ(doc.RasterRotate(), 45.0);
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{3, 4}));
    EXPECT_TRUE(doc.Fumikomi());
    EXPECT_FALSE(Item(doc, 0, 21).Del);

    // Data version 4: six soil entries; entry 6 keeps what a new project has.
    EXPECT_EQ(doc.GetLayerName(1), "粘性土");
    EXPECT_EQ(doc.GetLayerRate(1, 0), 0.85);
    EXPECT_EQ(doc.GetLayerRate(1, 1), 1.5);
    // The second rate of entry 6 is 0.0, the new-project value, because data version 4 holds only
    // six entries.
    EXPECT_EQ(doc.GetLayerRate(6, 1), 0.0);

    EXPECT_EQ(doc.NotPassageAreaCount(), 1);
    EXPECT_EQ(doc.BlockEditDataCount(), 1);
    // Every view slot holds the same stored values, so any slot left at a default would show.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(doc.GetViewInt(i), 5);
        EXPECT_EQ(doc.GetViewColor(i), 0x010203u);
        EXPECT_FALSE(doc.GetViewBool(i));
    }

    // Nothing of the results section: the defaults of a new project.
    EXPECT_EQ(doc.LengthGroupCount(), 4);
    EXPECT_EQ(doc.Raster().Width(), 1);

    // Stored phase 3 clear and 4-6 set; the recalculation decides instead.
    EXPECT_EQ(doc.CalcMeshCount(), 3);
    EXPECT_EQ(Phases(doc), (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_GT(doc.CalcBlocCount(), 0);
    // Two points 2 m in cut (1.5 m in layer 1), one 1 m in fill, 10 m meshes.
    const TGridCalcData sum = doc.GetCalcSumVolume();
    // With 10 m meshes each point stands for 100 m²: 2 points × 2 m × 100 = 400, 2 × 1.5 m × 100 =
    // 300, and 1 m × 100 = 100 of fill.
    EXPECT_EQ(sum.CV[0][0], 400);
    EXPECT_EQ(sum.CV[0][1], 300);
    EXPECT_EQ(sum.BV[0], 100);
}

TEST(ProjectFileVersions, Version2ReconcilesOddDisplayLists) {
    TInputData doc;
    doc.FileLoad(FixturePath("v2.msh"));

    // List 0: 22 is brought to the front, the unknown 99 is passed over, 2
    // stays where it was and is switched off; 1 ends where 22 was.
    EXPECT_EQ(ItemNums(doc, 0), (std::vector<std::int32_t>{22, 20, 2, 10, 11, 12, 13, 21, 1}));
    EXPECT_TRUE(Item(doc, 0, 22).Enabled);
    EXPECT_FALSE(Item(doc, 0, 2).Enabled);
    // Item 1 keeps Enabled, so moving it into 22's old place does not switch it off.
    EXPECT_TRUE(Item(doc, 0, 1).Enabled);
    // List 1 stored empty: as a new project has it.
    EXPECT_EQ(ItemNums(doc, 1), (std::vector<std::int32_t>{50, 51, 60, 61, 62, 63, 64, 52}));
    // List 2: the entries beyond its seven items do not switch 50 and 51 off.
    EXPECT_EQ(ItemNums(doc, 2), (std::vector<std::int32_t>{64, 50, 51, 60, 61, 62, 63}));
    EXPECT_FALSE(Item(doc, 2, 64).Enabled);
    EXPECT_TRUE(Item(doc, 2, 50).Enabled);
    EXPECT_TRUE(Item(doc, 2, 51).Enabled);
}

TEST(ProjectFileVersions, Version1ReadsFlagBytesAndKeepsTheRestNew) {
    TInputData doc;
    doc.FileLoad(FixturePath("v1.msh"));

    EXPECT_EQ(doc.Title(), "v1");
    EXPECT_EQ(doc.CalcType(), 2);
    EXPECT_EQ(doc.RoundType(), 2);
    EXPECT_EQ(doc.RateType(), 1);
    EXPECT_EQ(doc.Layer(), 4);
    EXPECT_EQ(doc.MeshSpan(), 5.0);
    EXPECT_TRUE(doc.Hyoudo());
    EXPECT_FALSE(doc.Fumikomi());
    EXPECT_TRUE(doc.Atumitu());
    EXPECT_FALSE(Item(doc, 0, 20).Del);
    EXPECT_TRUE(Item(doc, 0, 21).Del);
    EXPECT_FALSE(Item(doc, 0, 22).Del);

    // No settings block in this version.
    EXPECT_EQ(doc.GridDirect(), 3);
    EXPECT_EQ(doc.BlockXSize(), 3);
    // Without a settings block the control position stays at kUnsetControlPos, as in a new
    // project.
    EXPECT_EQ(doc.BlockControlPosX(), kUnsetControlPos);
    EXPECT_TRUE(doc.BlockManualEdit());

    // Data version 3: entries 0-4 from the file, entry 5 as in a new project.
    EXPECT_EQ(doc.GetLayerRate(0, 0), 1.1);
    EXPECT_EQ(doc.GetLayerRate(0, 1), 0.2);
    EXPECT_EQ(doc.GetLayerName(4), "礫混じり土");
    EXPECT_EQ(doc.GetLayerRate(4, 1), 0.8);
    EXPECT_EQ(doc.GetLayerName(5), "硬岩");
    EXPECT_EQ(doc.GetLayerRate(5, 0), 1.3);
    // The renamed entry 4 reaches items 13 and 63, as entry 1 reaches 10 and 60 in v4.
    EXPECT_EQ(SjisToUtf8(Item(doc, 0, 13).Name), "礫混じり土厚");
    EXPECT_EQ(SjisToUtf8(Item(doc, 1, 63).Name), "礫混じり土量");

    ASSERT_EQ(doc.MeshCount(), 2);
    const TGridData p1 = doc.GetIndexToData(1);
    EXPECT_EQ(p1.X, 1);
    EXPECT_EQ(p1.GH, 3.5);
    EXPECT_EQ(p1.BSink, 0.1);
    // The fifth layer value is 0.0 with four layers in use.
    EXPECT_EQ(p1.LAYER, (std::array<double, 5>{0.2, 0.5, 0.6, 0.7, 0.0}));

    // Phases 0-3 as stored (3 even without 2), the haul phases cleared.
    EXPECT_EQ(Phases(doc), (std::vector<bool>{1, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(doc.CalcMeshCount(), 0);
    EXPECT_EQ(doc.LengthGroupCount(), 4);
    // The stored phase 2 is clear, so no recalculation runs and list 0 keeps the default order.
    EXPECT_EQ(ItemNums(doc, 0), (std::vector<std::int32_t>{1, 20, 2, 10, 11, 12, 13, 21, 22}));
}

TEST(ProjectFileVersions, Version1WithPhase2IsComputedOnLoading) {
    TInputData doc;
    doc.FileLoad(FixturePath("v1-phase2.msh"));
    // A stored phase 2 without results makes the loader compute them, which also sets phase 3.
    EXPECT_GT(doc.CalcMeshCount(), 0);
    EXPECT_TRUE(doc.GetPhase(2));
    EXPECT_TRUE(doc.GetPhase(3));
    EXPECT_FALSE(doc.GetPhase(4)) << "stored set, but no version before 3 holds hauls";
}

TEST(ProjectFileVersions, AnOldFileLeavesTheSlotsANewProjectDoesNotName) {
    // Loading starts from a reset, and a reset keeps the unused slots of the
    // project open before; a version-1 file has no settings block to replace them.
    TInputData doc;
    doc.FileLoad(FixturePath("v4-full.msh"));
    doc.FileLoad(FixturePath("v1.msh"));
    // Slot 31 and double setting 19 keep the 99 and 7.5 of v4-full.msh.
    EXPECT_EQ(doc.GetViewInt(31), 99);
    EXPECT_EQ(doc.GetDoubleSetting(19), 7.5);
    // ... while everything a reset names is new.
    EXPECT_EQ(doc.NotPassageAreaCount(), 0);
    EXPECT_EQ(doc.BlockControlPosX(), kUnsetControlPos);
    // Raster width 1 shows the image was reset to the new-project one.
    EXPECT_EQ(doc.Raster().Width(), 1);
}

// --- refusals and what they leave behind -----------------------------------------------

struct TRefusal {
    // Names the fixture, which PrintTo prints in place of the bytes of the whole struct.
    const char* File;
    // Points at one of the message constants above and is dereferenced only inside the test body.
    const std::string* Message;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TRefusal& c, std::ostream* os) {
    *os << c.File;
}

// Each instance runs the body below with one file and its expected message.
class ProjectFileRefusal : public ::testing::TestWithParam<TRefusal> {};

TEST_P(ProjectFileRefusal, RefusesWithItsMessageAndLeavesANewProjectWithoutPhases) {
    TInputData doc;
    // Loading v3.msh first means the failed load has real state to clear.
    doc.FileLoad(FixturePath("v3.msh")); // something to replace
    TNotificationLog log;
    // The log is attached after the first load, so it holds only the events of the refused one.
    log.Attach(doc);

    EXPECT_EQ(LoadError(doc, FixturePath(GetParam().File)), *GetParam().Message);

    // Phases are cleared after a refusal, even though the reset keeps other slots as shown above.
    EXPECT_EQ(Phases(doc), std::vector<bool>(10, false));
    EXPECT_EQ(doc.CalcBlocCount(), 0);
    ASSERT_FALSE(log.Events.empty());
    EXPECT_EQ(log.Events.back(), "data 0") << "the views hear of the reset at the end, on failure too";
    // Exactly three resets are announced, and each of them sends "data 0".
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "data 0"), 3)
        << "the reset before reading, the reset after the fault and the end";
}

// Most files are refused as damaged; only the newer versions and the out-of-range layer count
// carry their own messages.
INSTANTIATE_TEST_SUITE_P(Files, ProjectFileRefusal,
                         ::testing::Values(TRefusal{"refuse-magic.msh", &kNotProject},
                                           TRefusal{"refuse-short.msh", &kNotProject},
                                           TRefusal{"refuse-truncated.msh", &kNotProject},
                                           TRefusal{"refuse-huge-count.msh", &kNotProject},
                                           TRefusal{"refuse-block-meshes.msh", &kNotProject},
                                           TRefusal{"refuse-spread-points.msh", &kNotProject},
                                           TRefusal{"refuse-version5.msh", &kNewerFile},
                                           TRefusal{"refuse-data6.msh", &kNewerData},
                                           TRefusal{"refuse-layer6.msh", &kLayerRange}));

// Half a project on the screen would pass for the engineer's own: a refused
// file leaves a new project, however far the reader got.
TEST(ProjectFileRefusal, LeavesNothingOfWhatWasReadBeforeTheFault) {
    TInputData doc;
    EXPECT_EQ(LoadError(doc, FixturePath("refuse-truncated.msh")), kNotProject);
    EXPECT_EQ(doc.Title(), "");
    // Layer 5 and an entry 1 name other than the truncated file's renamed soil show the
    // new-project defaults.
    EXPECT_EQ(doc.Layer(), 5);
    EXPECT_NE(doc.GetLayerName(1), "砂質土");
    EXPECT_EQ(doc.MeshCount(), 0);
    EXPECT_FALSE(doc.EditFlg());
}

// A failure that is not the program's own, while reading, reaches the engineer
// as the damaged-file message (memory running out as such), never as the
// library's English text, and leaves a new project.
TEST(ProjectFileRefusal, ALibraryFailureWhileReadingBecomesTheProgramsMessage) {
    // Each case throws from inside the reader after it has already changed the title and added a
    // point.
    const struct {
        const char* What;
        std::function<void()> Fail;
        std::string Expected;
    } cases[] = {
        {"length_error", [] { throw std::length_error("cannot create std::vector larger than max_size()"); },
         kNotProject},
        {"bad_alloc", [] { throw std::bad_alloc(); }, std::string(kOutOfMemoryText)},
        {"runtime_error", [] { throw std::runtime_error("vector::_M_range_check"); }, kNotProject},
        {"own error", [] { RaiseOverflow(); }, std::string(kOverflowText)},
    };
    for (const auto& c : cases) {
        TInputData doc;
        TNotificationLog log;
        log.Attach(doc);
        std::string message = "(nothing raised)";
        try {
            // TProjectFile::Load runs the given reader against doc. The cases expect it to turn
            // length_error and runtime_error into kNotProject and bad_alloc into kOutOfMemoryText,
            // and to pass the program's own overflow error through with its text.
            TProjectFile::Load(doc, [&] {
                doc.SetTitle("途中まで読んだ現場");
                TGridData g;
                g.X = 1;
                doc.SetMeshData(g);
                c.Fail();
            });
        } catch (const EKaveltoError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.Expected) << c.What;
        // An empty title and no points show that the partial state was discarded.
        EXPECT_EQ(doc.Title(), "") << c.What;
        EXPECT_EQ(doc.MeshCount(), 0) << c.What;
        EXPECT_EQ(Phases(doc), std::vector<bool>(10, false)) << c.What;
        ASSERT_FALSE(log.Events.empty());
        // A new project is announced at the end on these failures too.
        EXPECT_EQ(log.Events.back(), "data 0") << c.What;
    }
}

TEST(ProjectFileRefusal, AMissingFileNamesTheFileAndTheReason) {
    TTempFolder folder;
    // The folder exists but the file does not, so opening it fails.
    const std::string path = (folder.Path() / "none.msh").string();
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    const std::string message = LoadError(doc, path);
    // rfind with position 0 tests for a prefix: the message must begin with the file name line.
    EXPECT_EQ(message.rfind("ファイル「" + path + "」を読み込めません。\n", 0), 0u) << message;
    // More than 40 bytes beyond the path means the system's reason was appended after the first
    // line.
    EXPECT_GT(message.size(), path.size() + 40) << "the system's reason follows";
    EXPECT_EQ(log.Events.back(), "data 0");
}

TEST(ProjectFileHostile, NegativeCountsReadAsEmptyLists) {
    TInputData doc;
    // The counts are negative in this fixture, yet loading succeeds with empty lists.
    doc.FileLoad(FixturePath("negative-counts.msh"));
    EXPECT_EQ(doc.MeshCount(), 0);
    EXPECT_EQ(doc.NotPassageAreaCount(), 0);
    EXPECT_EQ(doc.BlockEditDataCount(), 0);
    EXPECT_EQ(doc.CalcMeshCount(), 0);
    // An empty stored list is replaced by the nine items of a new project's list 0.
    EXPECT_EQ(ItemNums(doc, 0).size(), 9u) << "stored empty: the lists of a new project";
    // The stored count of length groups replaces the four defaults even when it leaves none.
    EXPECT_EQ(doc.LengthGroupCount(), 0) << "the stored classes replace the defaults, even none";
    ASSERT_EQ(doc.CalcBlocCount(), 1);
    // A negative mesh count inside a block also reads as no meshes.
    EXPECT_TRUE(doc.GetIndexToBlockData(0).Meshs.empty());
    EXPECT_TRUE(doc.Raster().Bytes().empty());
    EXPECT_FALSE(doc.Raster().IsReadable());
}

// A length byte beyond the 63 bytes a name field holds reads as 63; a
// double-byte character cut by that is dropped; bytes that are no Shift-JIS
// read as a replacement character ("?" once stored in a record).
TEST(ProjectFileHostile, DamagedNameFieldsAreReadSafely) {
    struct TCase {
        const char* What;
        std::vector<std::uint8_t> Field; // length byte and text
        std::string Expected;
    };
    // A length byte of 255 followed by 63 letters must read as 63 letters.
    std::vector<std::uint8_t> longAscii = {255};
    longAscii.insert(longAscii.end(), 63, 'A');
    // A length of 64 is clamped to 63 bytes: 31 whole characters take 62, and the lead byte in
    // byte 63 is dropped.
    std::vector<std::uint8_t> cutKanji = {64};
    for (int i = 0; i < 31; ++i) { // 土 is 0x93 0x79
        cutKanji.push_back(0x93);
        cutKanji.push_back(0x79);
    }
    cutKanji.push_back(0x93);
    std::string kanji31;
    for (int i = 0; i < 31; ++i)
        kanji31 += "土";
    const TCase cases[] = {
        {"length byte 255", longAscii, std::string(63, 'A')},
        {"length cuts a kanji", cutKanji, kanji31},
        {"undecodable bytes", {3, 'A', 0xFF, 'B'}, "A?B"},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> file = FixtureBytes("v4-full.msh");
        // Soil entry 1 begins one entry size after the table start; its first 64 bytes are the
        // name field.
        const std::size_t at = kSoilTableAt + kSoilEntryBytes; // soil entry 1
        // The whole name field is zeroed first, so no byte of the old name is left after the new
        // field.
        std::fill(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + 64), 0);
        std::copy(c.Field.begin(), c.Field.end(), file.begin() + std::ptrdiff_t(at));
        TInputData doc;
        doc.LoadFromBytes(file);
        EXPECT_EQ(doc.GetLayerName(1), c.Expected) << c.What;
        // The rate after the name still reads 0.9, so the name field keeps its fixed width
        // whatever its length byte says.
        EXPECT_EQ(doc.GetLayerRate(1, 0), 0.9) << c.What << ": the fields after the name are in place";
    }
}

TEST(ProjectFileHostile, AnUndecodableTitleKeepsAReplacementCharacter) {
    std::vector<std::uint8_t> file = FixtureBytes("v4-full.msh");
    // The v4 title field starts at offset 29 and is 256 bytes long.
    const std::size_t titleAt = 29;
    std::fill(file.begin() + titleAt, file.begin() + titleAt + 256, 0);
    file[titleAt] = 'X';
    file[titleAt + 1] = 0xFF;
    file[titleAt + 2] = 'Y';
    TInputData doc;
    doc.LoadFromBytes(file);
    // The three bytes between X and Y are the UTF-8 form of U+FFFD.
    EXPECT_EQ(doc.Title(), "X\xEF\xBF\xBDY");
}

TEST(ProjectFileHostile, ATitleWithoutTerminatorTakesAllItsBytes) {
    std::vector<std::uint8_t> file = FixtureBytes("v4-full.msh");
    // No zero byte appears in the field, so all 256 bytes become the title.
    std::fill(file.begin() + 29, file.begin() + 29 + 256, 'T');
    TInputData doc;
    doc.LoadFromBytes(file);
    EXPECT_EQ(doc.Title(), std::string(256, 'T'));
}

// --- the writer ----------------------------------------------------------------------

TEST(ProjectFileWriter, ANewProjectIsWrittenByteForByte) {
    TInputData doc;
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);
    // new-document.msh fixes the exact bytes of a default project.
    EXPECT_EQ(saved, FixtureBytes("new-document.msh"));
    // Header and soil table end where the mesh point count begins.
    EXPECT_EQ(Int32At(saved, 1073), 0);
    EXPECT_EQ(kMeshCountAt, 1073u);
}

TEST(ProjectFileWriter, ANewProjectComesBackAsNew) {
    TInputData saved;
    std::vector<std::uint8_t> bytes;
    saved.SaveToBytes(bytes);
    TInputData doc;
    doc.LoadFromBytes(bytes);
    EXPECT_EQ(doc.MeshCount(), 0);
    EXPECT_EQ(doc.LengthGroupCount(), 4);
    EXPECT_EQ(doc.Raster().Width(), 1);
    EXPECT_EQ(doc.GetLayerName(2), "軟岩Ⅰ");
    EXPECT_EQ(Phases(doc), std::vector<bool>(10, false));
    EXPECT_FALSE(doc.EditFlg());
}

TEST(ProjectFileWriter, CutsTextsAtWholeCharacters) {
    struct TCase {
        const char* What;
        std::string Name; // UTF-8
        std::size_t StoredBytes;
    };
    std::string kanji32;
    for (int i = 0; i < 32; ++i)
        kanji32 += "土";
    // Sixty-four 'S' become 63 bytes. Thirty-two double-byte characters need 64 bytes, so the
    // whole 32nd is dropped, giving 62 rather than a split character.
    const TCase cases[] = {
        {"64 single-byte characters", std::string(64, 'S'), 63},
        {"32 double-byte characters", kanji32, 62},
        {"a short name", "砂", 2},
    };
    for (const TCase& c : cases) {
        TInputData doc;
        doc.SetLayerName(1, c.Name);
        std::vector<std::uint8_t> saved;
        doc.SaveToBytes(saved);
        const std::size_t at = kSoilTableAt + kSoilEntryBytes;
        EXPECT_EQ(saved[at], c.StoredBytes) << c.What;
        const std::string sjis = Utf8ToSjis(c.Name).substr(0, c.StoredBytes);
        EXPECT_EQ(std::string(saved.begin() + std::ptrdiff_t(at + 1),
                              saved.begin() + std::ptrdiff_t(at + 1 + c.StoredBytes)),
                  sjis)
            << c.What;
        // The bytes after the stored text, up to the end of the 64-byte field, stay zero.
        EXPECT_TRUE(std::all_of(saved.begin() + std::ptrdiff_t(at + 1 + c.StoredBytes),
                                saved.begin() + std::ptrdiff_t(at + 64),
                                [](std::uint8_t b) { return b == 0; }))
            << c.What;
    }
}

TEST(ProjectFileWriter, CutsTheTitleTo255BytesAtWholeCharacters) {
    std::string kanji150;
    for (int i = 0; i < 150; ++i)
        kanji150 += "工";
    // Three hundred 'T' become 255 bytes. A hundred and fifty double-byte characters would need
    // 300 bytes, so 127 are kept (254 bytes) rather than splitting the 128th.
    const std::pair<std::string, std::size_t> cases[] = {{std::string(300, 'T'), 255}, {kanji150, 254}};
    for (const auto& [title, stored] : cases) {
        TInputData doc;
        doc.SetTitle(title);
        std::vector<std::uint8_t> saved;
        doc.SaveToBytes(saved);
        const auto begin = saved.begin() + 29;
        // The first zero in the 256-byte field marks the stored length, so a zero byte remains
        // after the title.
        EXPECT_EQ(std::size_t(std::find(begin, begin + 256, 0) - begin), stored);
        TInputData back;
        back.LoadFromBytes(saved);
        EXPECT_EQ(Utf8ToSjis(back.Title()).size(), stored);
    }
}

TEST(ProjectFileWriter, WritesLivePointsOnlyInListOrder) {
    TInputData doc;
    for (int x = 0; x < 3; ++x) {
        TGridData p = Point(x, 7, 10.0 + x, 9.0);
        doc.SetMeshData(p);
    }
    // Deleting the point at x 1 must leave it out of the file rather than write it as a gap.
    doc.DeleteMeshData(1, 7);
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);
    EXPECT_EQ(Int32At(saved, kMeshCountAt), 2);
    // Each point record is 80 bytes; the first int of the first record is 0 and of the second is
    // 2, which skips the deleted point.
    EXPECT_EQ(Int32At(saved, kMeshCountAt + 4), 0);
    EXPECT_EQ(Int32At(saved, kMeshCountAt + 4 + 80), 2);

    TInputData back;
    back.LoadFromBytes(saved);
    EXPECT_EQ(back.MeshCount(), 2);
    // The second point read back is the x 2 one, built with 12.0.
    EXPECT_EQ(back.GetIndexToData(1).GH, 12.0);
}

// --- saving to disk ------------------------------------------------------------------

TEST(ProjectFileSave, WritesTheFileAndClearsEditFlg) {
    TTempFolder folder;
    const auto path = folder.Path() / "site.msh";
    TInputData doc;
    doc.SetTitle("site");
    ASSERT_TRUE(doc.EditFlg());
    EXPECT_TRUE(doc.FileSave(path.string()));
    // A successful save clears EditFlg, and the file holds exactly the bytes SaveToBytes yields.
    EXPECT_FALSE(doc.EditFlg());
    std::vector<std::uint8_t> expected;
    doc.SaveToBytes(expected);
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"site.msh"}) << "no temporary file is left";

    TInputData back;
    back.FileLoad(path.string());
    EXPECT_EQ(back.Title(), "site");
}

TEST(ProjectFileSave, ReplacesAnOldFileAndKeepsItsPermissions) {
    TTempFolder folder;
    const auto path = folder.Path() / "site.msh";
    WriteFileBytes(path, {'o', 'l', 'd'});
    // The old file's mode 0640 must be carried over to the file that replaces it.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    TInputData doc;
    doc.FileSave(path.string());
    EXPECT_EQ(ReadFileBytes(path).size(), FixtureBytes("new-document.msh").size());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

TEST(ProjectFileSave, SavesThroughASymbolicLink) {
    TTempFolder folder;
    const auto real = folder.Path() / "real.msh";
    const auto link = folder.Path() / "link.msh";
    WriteFileBytes(real, {'o', 'l', 'd'});
    std::filesystem::create_symlink(real, link);
    TInputData doc;
    doc.FileSave(link.string());
    // The link itself stays a link, and the new bytes land in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), FixtureBytes("new-document.msh"));
}

TEST(ProjectFileSave, AFailedSaveLeavesTheOldFileAndEditFlg) {
    TTempFolder folder;
    const auto path = folder.Path() / "site.msh";
    const std::vector<std::uint8_t> old = {'o', 'l', 'd', ' ', 'p', 'r', 'o', 'j', 'e', 'c', 't'};
    WriteFileBytes(path, old);

    TInputData doc;
    doc.SetTitle("edited");
    // The disk fills up after 1000 bytes of the new file.
    std::string message;
    {
        // The limit holds only inside this block, so the checks below run without it.
        TFileSizeLimit limit(1000);
        try {
            doc.FileSave(path.string());
        } catch (const EKaveltoError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message.rfind("ファイル「" + path.string() + "」を書き込めません。\n", 0), 0u) << message;
    EXPECT_GT(message.size(), path.string().size() + 40) << "the system's reason follows";
    // The old file is still whole and EditFlg stays set, so the edit is not taken as saved.
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_TRUE(doc.EditFlg());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"site.msh"}) << "the unfinished file is removed";
}

// A save killed half-way (power cut, kill -9) leaves its hidden partial file;
// the next save into the same folder removes it once its process is gone,
// whichever file it was for, and touches nothing else.
TEST(ProjectFileSave, RemovesLeftoversOfInterruptedSavesInTheFolder) {
    TTempFolder folder;
    const auto path = folder.Path() / "site.msh";
    // The id of a process that has ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit leaves at once without the atexit handlers or stdio flushing of the test process.
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(getpid());

    const std::vector<std::string> leftovers = {".site.msh.saving-" + dead + "-0-0",
                                                ".site.msh.saving-" + dead + "-12-3",
                                                ".other.msh.saving-" + dead + "-0-0", // another project's
                                                ".plan.svg.saving-" + dead + "-3-0"}; // another export's
    // Names with a live process, no file name, too few numbers, a non-numeric id or no leading dot
    // must be left untouched.
    const std::vector<std::string> kept = {
        ".site.msh.saving-" + alive + "-99-0", // a save of a running process
        ".other.msh.saving-" + alive + "-1-0", // another file's, still being saved
        ".saving-" + dead + "-0-0",            // no file name before the mark
        ".site.msh.saving-" + dead + "-0",     // not a name saving makes
        ".site.msh.saving-x-0-0",
        "site.msh.saving-" + dead + "-0-0",
    };
    for (const auto& name : leftovers)
        WriteFileBytes(folder.Path() / name, {'p', 'a', 'r', 't'});
    for (const auto& name : kept)
        WriteFileBytes(folder.Path() / name, {'k', 'e', 'e', 'p'});

    TInputData doc;
    doc.SetTitle("site");
    doc.FileSave(path.string());

    std::vector<std::string> expected = kept;
    expected.push_back("site.msh");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> entries = folder.Entries();
    std::sort(entries.begin(), entries.end());
    // Both listings are sorted, so the comparison does not depend on directory order.
    EXPECT_EQ(entries, expected);
}

TEST(ProjectFileSave, AFolderThatDoesNotExistIsAnError) {
    TTempFolder folder;
    const auto path = folder.Path() / "missing" / "site.msh";
    TInputData doc;
    doc.SetTitle("edited");
    // A missing folder fails the save with EKaveltoError, and EditFlg stays set.
    EXPECT_THROW(doc.FileSave(path.string()), EKaveltoError);
    EXPECT_TRUE(doc.EditFlg());
}

// --- notifications ---------------------------------------------------------------------

TEST(ProjectFileNotifications, PhasesComeLastAndTheResetIsAnnouncedAtTheEnd) {
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    doc.FileLoad(FixturePath("v4-full.msh"));

    // Nine events at least: the opening reset, seven phases and the closing reset.
    ASSERT_GE(log.Events.size(), 9u);
    EXPECT_EQ(log.Events.front(), "data 0");
    EXPECT_EQ(log.Events.back(), "data 0");
    // Phases 0-6 in order just before the end; phase 8 is stored silently.
    const std::vector<std::string> tail(log.Events.end() - 8, log.Events.end() - 1);
    EXPECT_EQ(tail, (std::vector<std::string>{"phase 0 1", "phase 1 1", "phase 2 1", "phase 3 1", "phase 4 1",
                                              "phase 5 1", "phase 6 1"}));
    // Only seven phase events in all, so phase 8, though set in the file, makes none.
    EXPECT_EQ(std::count_if(log.Events.begin(), log.Events.end(),
                            [](const std::string& e) { return e.rfind("phase", 0) == 0; }),
              7);
}

} // namespace
} // namespace kavelto::test
