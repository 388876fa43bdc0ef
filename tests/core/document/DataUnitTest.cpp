/*
 * Tests the document-level rules of TInputData: the defaults of a new document, that setters
 * compare before they mark the edit flag and notify, that unknown indices are ignored, how the
 * layer count deletes view items, and how phase changes cascade. It also covers the order of
 * notifications during Initialize and destruction, which slots Initialize keeps, and how soil
 * names are cut. Each test builds its document first and attaches a TNotificationLog only
 * afterwards, so setup changes stay out of the recorded sequence. Events are compared as whole
 * ordered lists of strings such as "phase 2 0" or "data 1".
 */
#include "core/document/DataUnit.h"

#include "DocumentTestSupport.h"
#include "core/common/Error.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavelto {
namespace {

using test::TNotificationLog;
using Events = std::vector<std::string>;

// A fresh document has no edits, no points, all ten phases off and the fixed counts of a new
// project. Name indices outside the named entries, such as 6 or -1, return an empty string rather
// than throwing.
TEST(DataUnit, NewDocumentHasTheDefaultsOfANewProject) {
    TInputData doc;
    EXPECT_FALSE(doc.EditFlg());
    EXPECT_EQ(doc.MeshCount(), 0);
    EXPECT_EQ(doc.GetInputMeshCount(), 0);
    // Phases 0..9 are the stored range; phase 10 and -1 are refused in the phase test further
    // down.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(doc.GetPhase(i)) << i;
    EXPECT_EQ(doc.LengthGroupCount(), 4);
    EXPECT_EQ(doc.MeshViewListCount(), 9);
    EXPECT_EQ(doc.MeshViewCOListCount(), 8);
    EXPECT_EQ(doc.BlockViewCOListCount(), 7);
    EXPECT_EQ(doc.MeshSpan(), 20);
    EXPECT_EQ(doc.Layer(), 5);
    EXPECT_EQ(doc.GridDirect(), 3);
    EXPECT_EQ(doc.BlockXSize(), 3);
    EXPECT_EQ(doc.BlockYSize(), 3);
    EXPECT_EQ(doc.RasterScale(), 1.0);
    // The exact initial value is checked, so a change to this starting position would show up
    // here.
    EXPECT_EQ(doc.BlockControlPosX(), 1e99);
    EXPECT_TRUE(doc.BlockManualEdit());
    EXPECT_TRUE(doc.BlockAutoEdit());
    EXPECT_FALSE(doc.BlockInNotCarry());
    // The raster starts as a 1 by 1 image, not an empty one.
    EXPECT_EQ(doc.Raster().Width(), 1);
    EXPECT_EQ(doc.Raster().Height(), 1);
    EXPECT_EQ(doc.GetLayerName(0), "盛土");
    EXPECT_EQ(doc.GetLayerName(3), "軟岩Ⅱ");
    EXPECT_EQ(doc.GetLayerRate(5, 0), 1.3);
    EXPECT_EQ(doc.GetLayerName(6), "");
    EXPECT_EQ(doc.GetLayerName(-1), "");
}

// One row per setting: writing the current value must be silent, writing a
// new one must mark the document and raise exactly the listed change.
struct TSetterCase {
    // Used only by SCOPED_TRACE, so a failure names its row.
    const char* Name;
    // Writes the value a new document already holds; it must leave the flag false and the log
    // empty.
    std::function<void(TInputData&)> SameValue;
    // Writes a different value; the flag must then be true and the log must equal Expected
    // exactly, order included.
    std::function<void(TInputData&)> NewValue;
    // Each entry is "data k", where k is the integer value of the TChangeDataType raised.
    Events Expected;
};

// Each row gets its own document and log, so one row's edits or events cannot leak into the next.
TEST(DataUnit, SettersCompareFirstThenMarkAndNotify) {
    // Different settings raise different kinds: the title, span and soil values raise data 1, the
    // raster values data 3, the carry switch data 5 and the display values data 6.
    const std::vector<TSetterCase> cases = {
        {"Title",
         [](TInputData& d) { d.SetTitle(""); },
         [](TInputData& d) { d.SetTitle("造成工事"); },
         {"data 1"}},
        {"MeshSpan",
         [](TInputData& d) { d.SetMeshSpan(20); },
         [](TInputData& d) { d.SetMeshSpan(10); },
         {"data 1"}},
        {"RoundType",
         [](TInputData& d) { d.SetRoundType(0); },
         [](TInputData& d) { d.SetRoundType(2); },
         {"data 1"}},
        {"BlockXPoint",
         [](TInputData& d) { d.SetBlockXPoint(0); },
         [](TInputData& d) { d.SetBlockXPoint(4); },
         {"data 1"}},
        // The topsoil switch also shows its display item first.
        {"Hyoudo",
         [](TInputData& d) { d.SetHyoudo(false); },
         [](TInputData& d) { d.SetHyoudo(true); },
         {"data 6", "data 1"}},
        {"RasterRotate",
         [](TInputData& d) { d.SetRasterRotate(0); },
         [](TInputData& d) { d.SetRasterRotate(30); },
         {"data 3"}},
        {"RasterPos",
         [](TInputData& d) {
             // {0, 0} is the position a new document already has, so this write is silent.
             d.SetRasterPos({0, 0});
         },
         [](TInputData& d) {
             d.SetRasterPos({5, 6});
         },
         {"data 3"}},
        {"BlockInNotCarry",
         [](TInputData& d) { d.SetBlockInNotCarry(false); },
         [](TInputData& d) { d.SetBlockInNotCarry(true); },
         {"data 5"}},
        {"LayerRate",
         [](TInputData& d) { d.SetLayerRate(1, 0, 0.9); },
         [](TInputData& d) { d.SetLayerRate(1, 0, 0.95); },
         {"data 1"}},
        {"LayerName",
         [](TInputData& d) { d.SetLayerName(0, "盛土"); },
         [](TInputData& d) { d.SetLayerName(0, "盛土A"); },
         {"data 1"}},
        {"ViewInt",
         [](TInputData& d) { d.SetViewInt(VI_MeshPointSize, 10); },
         [](TInputData& d) { d.SetViewInt(VI_MeshPointSize, 12); },
         {"data 6"}},
        {"ViewColor",
         [](TInputData& d) { d.SetViewColor(VC_MeshCutMarkColor, 0); },
         [](TInputData& d) { d.SetViewColor(VC_MeshCutMarkColor, 0xFF); },
         {"data 6"}},
    };
    for (const TSetterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputData doc;
        TNotificationLog log;
        log.Attach(doc);
        // SameValue runs before NewValue; reversing them would make the second write the silent
        // one.
        c.SameValue(doc);
        EXPECT_FALSE(doc.EditFlg());
        EXPECT_TRUE(log.Events.empty());
        c.NewValue(doc);
        EXPECT_TRUE(doc.EditFlg());
        EXPECT_EQ(log.Events, c.Expected);
    }
}

// Each call uses an index just outside its family (bool 3, int 11 and -1, double 20, check 10,
// view 32 or -1, layer 6, rate column 2). None of them raises an event or sets the edit flag, and
// the getters answer zero or false for the same indices.
TEST(DataUnit, IndexFamiliesIgnoreUnknownIndices) {
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    doc.SetBoolSetting(3, true);
    doc.SetIntSetting(11, 7);
    doc.SetIntSetting(-1, 7);
    doc.SetDoubleSetting(20, 1.5);
    doc.SetCheckSetting(10, true);
    doc.SetViewInt(32, 1);
    doc.SetViewBool(-1, true);
    doc.SetViewColor(32, 1);
    doc.SetLayerName(6, "X");
    // Entry 6 accepts only column 1 (its standard value, see below), so this column-0 write is
    // ignored.
    doc.SetLayerRate(6, 0, 2.0);
    doc.SetLayerRate(0, 2, 2.0);
    EXPECT_TRUE(log.Events.empty());
    EXPECT_FALSE(doc.EditFlg());
    EXPECT_FALSE(doc.GetBoolSetting(3));
    EXPECT_EQ(doc.GetIntSetting(11), 0);
    EXPECT_EQ(doc.GetDoubleSetting(20), 0);
    EXPECT_FALSE(doc.GetCheckSetting(10));
    EXPECT_EQ(doc.GetCount(5), 0);
    EXPECT_EQ(doc.GetViewColor(32), 0u);
}

// Every refused value leaves the layer at 5 with no event, so the range check runs before anything
// is changed.
TEST(DataUnit, LayerOutsideOneToFiveIsRefusedAndNothingChanges) {
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    for (int bad : {0, 6, -1}) {
        try {
            // If no exception is thrown, FAIL reports the value; the catch then checks the user
            // message.
            doc.SetLayer(bad);
            FAIL() << bad;
        } catch (const EKaveltoError& e) {
            EXPECT_STREQ(e.what(), "層の種類は 1～5 の間で指定してください。");
        }
    }
    EXPECT_EQ(doc.Layer(), 5);
    EXPECT_FALSE(doc.EditFlg());
    EXPECT_TRUE(log.Events.empty());
}

// With three layers, two thickness items (10, 11) and three volume items (60..62) stay live, so
// there are layer-1 thickness items and layer-many volume items. With one layer, no thickness item
// and only volume 60 remain.
TEST(DataUnit, LayerCountMarksTheUnusedLayerItemsDeleted) {
    TInputData doc;
    doc.SetLayer(3);
    // Scans the list until the item with this number is found, or until GetMeshViewList returns
    // null, which counts as a failure and yields false.
    auto delOf = [&](int list, int num) {
        for (int i = 0;; ++i) {
            const TMeshViewList* item = doc.GetMeshViewList(list, i);
            if (!item)
                ADD_FAILURE() << "no item " << num;
            if (!item || item->Num == num)
                return item && item->Del;
        }
    };
    const std::vector<std::pair<int, bool>> list0 = {{10, false}, {11, false}, {12, true}, {13, true}};
    for (auto [num, del] : list0)
        EXPECT_EQ(delOf(0, num), del) << num;
    for (int list : {1, 2}) {
        // Three layers have three cut volumes; only 63 and 64 are unused.
        const std::vector<std::pair<int, bool>> volumes = {
            {60, false}, {61, false}, {62, false}, {63, true}, {64, true}};
        for (auto [num, del] : volumes)
            EXPECT_EQ(delOf(list, num), del) << list << " " << num;
    }
    // Back to five layers looks like a new project again.
    doc.SetLayer(5);
    EXPECT_FALSE(delOf(0, 13));
    EXPECT_FALSE(delOf(2, 64));
    doc.SetLayer(1);
    EXPECT_TRUE(delOf(0, 10));
    EXPECT_FALSE(delOf(1, 60));
    EXPECT_TRUE(delOf(1, 61));
}

// ArraySetPhase(2, false) clears phase 2 and every later one. Only phases up to 6 are announced,
// in ascending order, while 7..9 are cleared silently.
TEST(DataUnit, ClearingAPhaseClearsEveryLaterOneInAscendingOrder) {
    TInputData doc;
    doc.SetPhase(2, true);
    doc.SetPhase(3, true);
    doc.SetPhase(4, true);
    doc.SetPhase(8, true); // stored, but nobody hears of phases 7..9
    EXPECT_TRUE(doc.GetPhase(8));
    TNotificationLog log;
    log.Attach(doc);
    // Phases 2, 3 and 4 were set, so they are the only ones announced; 5 and 6 were already off
    // and stay silent.
    doc.ArraySetPhase(2, false);
    EXPECT_EQ(log.Events, (Events{"phase 2 0", "phase 3 0", "phase 4 0"}));
    EXPECT_FALSE(doc.GetPhase(8));

    log.Events.clear();
    // Phase 8 is set without an event; 10 and -1 are outside 0..9 and are ignored; the repeated 8
    // is the same value.
    doc.SetPhase(8, true);
    doc.SetPhase(10, true);
    doc.SetPhase(-1, true);
    doc.SetPhase(8, true);
    EXPECT_TRUE(log.Events.empty());
    EXPECT_FALSE(doc.GetPhase(10));
}

// Initialize clears the set phases from the highest down: 9 silently, then 6, 1 and 0. Only after
// that does it raise "data 0", and it leaves the edit flag false.
TEST(DataUnit, InitializeClearsPhasesDownwardAndAnnouncesTheResetLast) {
    TInputData doc;
    doc.SetPhase(0, true);
    doc.SetPhase(1, true);
    doc.SetPhase(6, true);
    doc.SetPhase(9, true);
    doc.SetTitle("旧工事");
    TNotificationLog log;
    log.Attach(doc);
    // A subscriber sees the state reached so far: the title is already gone
    // when the first phase is cleared.
    std::vector<std::string> titles;
    // Keeps the log's handler so the wrapper can record the title and then forward, and the log
    // still sees every phase event.
    auto phase = doc.OnPhaseChange;
    doc.OnPhaseChange = [&](TInputData& d, int p, bool v) {
        titles.push_back(d.Title());
        phase(d, p, v);
    };
    doc.Initialize();
    EXPECT_EQ(log.Events, (Events{"phase 6 0", "phase 1 0", "phase 0 0", "data 0"}));
    // All three phase events see an empty title, so the title is reset before the first phase is
    // cleared.
    EXPECT_EQ(titles, (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(doc.GetPhase(9));
    EXPECT_FALSE(doc.EditFlg());
}

// Moving the control point clears only phases 5 and 6, announcing both before its own data 6;
// phase 4 and the lower phases are left set.
TEST(DataUnit, ControlPointClearsRoutePhasesBeforeItsNotification) {
    TInputData doc;
    for (int i = 0; i <= 6; ++i)
        doc.SetPhase(i, true);
    TNotificationLog log;
    log.Attach(doc);
    doc.SetBlockControlPosX(100);
    EXPECT_EQ(log.Events, (Events{"phase 5 0", "phase 6 0", "data 6"}));
    EXPECT_TRUE(doc.GetPhase(4));
}

// Initialize resets only the values it names. Spare double slots 5 and 15, check 7, view int 31,
// view bool 5, and the carry sizes and colours survive. The mesh point size, the rates and the
// raster rotation return to their new-project values.
TEST(DataUnit, InitializeKeepsTheSlotsItDoesNotName) {
    TInputData doc;
    doc.SetDoubleSetting(5, 2.5);  // spare raster value
    doc.SetDoubleSetting(15, 7.5); // spare haul value
    doc.SetCheckSetting(7, true);
    doc.SetLayerRate(6, 1, 0.25); // standard consolidation settlement
    doc.SetViewInt(VI_BlockCarryNoSize, 12);
    doc.SetViewInt(VI_BlockCarryValueSize, 20);
    doc.SetViewInt(31, 4);
    doc.SetViewBool(5, true);
    doc.SetViewColor(VC_BlockInCarryColor, 0x0000FF);
    doc.SetViewColor(VC_BlockOutCarryColor, 0xFF0000);
    doc.SetViewInt(VI_MeshPointSize, 40);
    doc.SetLayerRate(0, 1, 0.3);
    doc.SetRasterRotate(45);

    doc.Initialize();

    EXPECT_EQ(doc.GetDoubleSetting(5), 2.5);
    EXPECT_EQ(doc.GetDoubleSetting(15), 7.5);
    EXPECT_TRUE(doc.GetCheckSetting(7));
    EXPECT_EQ(doc.BlockCarryNoSize(), 12);
    EXPECT_EQ(doc.BlockCarryValueSize(), 20);
    EXPECT_EQ(doc.GetViewInt(31), 4);
    EXPECT_TRUE(doc.GetViewBool(5));
    EXPECT_EQ(doc.BlockInCarryColor(), 0x0000FFu);
    EXPECT_EQ(doc.BlockOutCarryColor(), 0xFF0000u);
    // ... but resets what it names, the standard values included.
    EXPECT_EQ(doc.MeshPointSize(), 10);
    EXPECT_EQ(doc.GetLayerRate(0, 1), 0);
    EXPECT_EQ(doc.GetLayerRate(6, 1), 0);
    EXPECT_EQ(doc.RasterRotate(), 0);
}

// Entry 6 holds a standard value in column 1 only; column 0 reads 0 and its name stays empty.
TEST(DataUnit, SoilEntrySixHasNoNameButAStandardValue) {
    TInputData doc;
    doc.SetLayerRate(6, 1, 0.125);
    EXPECT_EQ(doc.GetLayerRate(6, 1), 0.125);
    EXPECT_EQ(doc.GetLayerRate(6, 0), 0);
    EXPECT_EQ(doc.GetLayerName(6), "");
}

TEST(DataUnit, LongSoilNamesAreCutToSixtyFourBytesAtAWholeCharacter) {
    TInputData doc;
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "岩"; // two bytes each in Shift-JIS
    // The leading "a" makes the length odd: 1 + 40 * 2 = 81 bytes. Cutting at exactly 64 would
    // split a character, so the stored name stops at 63.
    doc.SetLayerName(2, "a" + longName);
    const std::string stored = doc.GetLayerName(2);
    // "a" plus 31 whole characters = 63 bytes; a 32nd would need 65.
    EXPECT_EQ(stored, "a" + longName.substr(0, 31 * 3));
}

// Destroying the document at the closing brace runs its reset. The handlers still set receive
// "phase 1 0" and then "data 0", and they write into events, which outlives the document.
TEST(DataUnit, DestroyAnnouncesTheResetToAStillAttachedSubscriber) {
    Events events;
    {
        TInputData doc;
        doc.SetPhase(1, true);
        TNotificationLog log;
        // Installed directly, not through Attach, so they capture the outer events vector that is
        // checked after the scope ends.
        doc.OnPhaseChange = [&](TInputData&, int p, bool v) {
            events.push_back("phase " + std::to_string(p) + (v ? " 1" : " 0"));
        };
        doc.OnDataChange = [&](TInputData&, TChangeDataType k) {
            events.push_back("data " + std::to_string(int(k)));
        };
    }
    EXPECT_EQ(events, (Events{"phase 1 0", "data 0"}));
}

// A document that lives until the process ends is destroyed after every
// thread-local object; its reset still converts texts then. Run as its own
// process by CTest, this test fails if that exit crashes.
TEST(DataUnit, ADocumentLivingUntilExitIsDestroyedCleanly) {
    // Static storage, so this document is destroyed only at process exit.
    static TInputData doc;
    doc.SetLayerName(1, "砂");
    EXPECT_EQ(doc.GetLayerName(1), "砂");
}

} // namespace
} // namespace kavelto
