/*
 * Tests the three display item lists of TInputData (0, 1 and 2), which hold numbered, named items
 * that can be deleted or switched on and off. Tests cover reordering, switching one item by
 * position, the settlement switch's effect on item 21, and renaming items when a soil layer is
 * renamed. The helpers walk a list by position until GetMeshViewList returns null. Positions
 * change with reordering, so items are found by their Num, not their place.
 */
#include "core/document/DataUnit.h"

#include "DocumentTestSupport.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"

#include <gtest/gtest.h>

namespace kavelto {
namespace {

using test::TNotificationLog;
using Events = std::vector<std::string>;

// The init-statement loop stops at the first null, which GetMeshViewList returns past the end of a
// list or for an unknown list.
std::vector<std::int32_t> Nums(const TInputData& doc, int list) {
    std::vector<std::int32_t> nums;
    for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(list, i); ++i)
        nums.push_back(item->Num);
    return nums;
}

// Returns the first item with this number, or nullptr if the list has none.
const TMeshViewList* Item(const TInputData& doc, int list, std::int32_t num) {
    for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(list, i); ++i)
        if (item->Num == num)
            return item;
    return nullptr;
}

// Item names are stored as Shift-JIS and converted for comparison; "(none)" keeps a missing item
// apart from an empty name.
std::string NameOf(const TInputData& doc, int list, std::int32_t num) {
    const TMeshViewList* item = Item(doc, list, num);
    return item ? SjisToUtf8(item->Name) : "(none)";
}

// List 0 holds nine items but only six can be drawn. List 3 does not exist, so it counts 0
// drawable items and gives nullptr. On/off is read by position then list: positions 0..8 of list 0
// are on, and 9 lies past its end.
TEST(DisplaySettings, NewDocumentListsAndDrawableItems) {
    TInputData doc;
    EXPECT_EQ(Nums(doc, 0), (std::vector<std::int32_t>{1, 20, 2, 10, 11, 12, 13, 21, 22}));
    EXPECT_EQ(Nums(doc, 1), (std::vector<std::int32_t>{50, 51, 60, 61, 62, 63, 64, 52}));
    EXPECT_EQ(Nums(doc, 2), (std::vector<std::int32_t>{50, 51, 60, 61, 62, 63, 64}));
    EXPECT_EQ(NameOf(doc, 0, 1), "計 画 高");
    EXPECT_EQ(NameOf(doc, 0, 11), "軟岩Ⅰ厚");
    EXPECT_EQ(NameOf(doc, 1, 64), "硬 岩 量");
    EXPECT_EQ(doc.DrawableViewItemCount(0), 6); // 1, 2, 10..13
    EXPECT_EQ(doc.DrawableViewItemCount(1), 7); // topsoil volume stays deleted
    EXPECT_EQ(doc.DrawableViewItemCount(2), 7);
    EXPECT_EQ(doc.DrawableViewItemCount(3), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(doc.GetMeshViewListOnOff(i, 0));
    EXPECT_FALSE(doc.GetMeshViewListOnOff(9, 0));
    EXPECT_EQ(doc.GetMeshViewList(0, -1), nullptr);
    EXPECT_EQ(doc.GetMeshViewList(3, 0), nullptr);
    EXPECT_EQ(doc.MeshPointSize(), 10);
    EXPECT_EQ(doc.BlockValueNoSize(), 30);
    EXPECT_EQ(doc.MeshCutMarkNo(), 1);
    EXPECT_EQ(doc.BlockCarryNoSize(), 0);
    EXPECT_TRUE(doc.MeshPointPloted());
    EXPECT_TRUE(doc.BlockBalanceNoPloted());
}

// MeshViewOrderChange(list, from, to) returns the final position. Target 99 clamps to 8, the last
// of nine, so item 1 moves to the end and the items between shift up one. Target -4 clamps to 0
// and restores the order.
TEST(DisplaySettings, OrderChangeClampsAndShiftsTheItemsBetween) {
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    EXPECT_EQ(doc.MeshViewOrderChange(0, 0, 99), 8);
    EXPECT_EQ(Nums(doc, 0), (std::vector<std::int32_t>{20, 2, 10, 11, 12, 13, 21, 22, 1}));
    EXPECT_EQ(log.Events, (Events{"data 6"}));
    EXPECT_TRUE(doc.EditFlg());

    log.Events.clear();
    EXPECT_EQ(doc.MeshViewOrderChange(0, 8, -4), 0);
    EXPECT_EQ(Nums(doc, 0), (std::vector<std::int32_t>{1, 20, 2, 10, 11, 12, 13, 21, 22}));
    EXPECT_EQ(doc.MeshViewOrderChange(0, 3, 3), 3);  // same place: silent
    EXPECT_EQ(doc.MeshViewOrderChange(0, 9, 2), 2);  // no item at 9: silent
    EXPECT_EQ(doc.MeshViewOrderChange(7, 0, 1), -1); // no such list
    // Only the 8-to-0 move is logged after the clear: a move to the same place, a missing source
    // item and an unknown list (result -1) raise nothing.
    EXPECT_EQ(log.Events, (Events{"data 6"}));
}

TEST(DisplaySettings, OnOffSwitchesOneItemByPositionThenList) {
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    // List 1 has eight items, so position 7 (item 52) is its last. Position 8 is past the end and
    // ignored, and the repeated false is unchanged, so only one data 6 is raised.
    doc.SetMeshViewListOnOff(7, 1, false); // position 7 of list 1: topsoil volume
    EXPECT_FALSE(doc.GetMeshViewListOnOff(7, 1));
    EXPECT_TRUE(doc.GetMeshViewListOnOff(7, 0));
    doc.SetMeshViewListOnOff(7, 1, false);
    doc.SetMeshViewListOnOff(8, 1, false); // beyond list 1
    EXPECT_EQ(log.Events, (Events{"data 6"}));
}

// Position 7 of list 0 is item 21. Turning the settlement switch on undeletes it but keeps the
// user's off state, and raises data 6 before data 1. Turning it off deletes it again.
TEST(DisplaySettings, SettlementSwitchFollowsDelButNotEnabled) {
    TInputData doc;
    doc.SetMeshViewListOnOff(7, 0, false); // item 21 switched off by the user
    TNotificationLog log;
    log.Attach(doc);
    doc.SetFumikomi(true);
    EXPECT_FALSE(Item(doc, 0, 21)->Del);
    EXPECT_FALSE(Item(doc, 0, 21)->Enabled);
    EXPECT_EQ(log.Events, (Events{"data 6", "data 1"}));
    doc.SetFumikomi(false);
    EXPECT_TRUE(Item(doc, 0, 21)->Del);
}

// With thickness input (type 0), layer L renames thickness item 9 + L, and layer 5 has none. With
// elevation input (type 1), layer L renames item 8 + L, and layer 1 has none. Volume item 59 + L
// in lists 1 and 2 is renamed in every case.
TEST(DisplaySettings, ItemNamesFollowSoilNamesByInputMode) {
    struct TCase {
        int SolidType;
        int Layer;
        std::int32_t List0Item; // 0: no item of list 0 is renamed
        const char* List0Name;
    };
    const std::vector<TCase> cases = {
        {0, 1, 10, "砂質土厚"},
        {0, 5, 0, ""}, // thickness of layer 5 is never entered
        {1, 1, 0, ""}, // elevation input starts at the top of layer 2
        {1, 5, 13, "砂質土高"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SolidType << " " << c.Layer);
        TInputData doc;
        // Supplies a No answer if SetSolidType prompts, so the test needs no user.
        TScriptedPrompter answers{TMsgButton::No};
        doc.SetPrompter(&answers);
        doc.SetSolidType(c.SolidType);
        // Names are taken before the rename, so the items that must not change are compared to
        // their own earlier names.
        const std::vector<std::string> before = {NameOf(doc, 0, 10), NameOf(doc, 0, 11), NameOf(doc, 0, 12),
                                                 NameOf(doc, 0, 13)};
        doc.SetLayerName(c.Layer, "砂質土");
        for (std::int32_t num = 10; num <= 13; ++num) {
            const std::string expected = num == c.List0Item ? c.List0Name : before[std::size_t(num - 10)];
            EXPECT_EQ(NameOf(doc, 0, num), expected) << num;
        }
        EXPECT_EQ(NameOf(doc, 1, 59 + c.Layer), "砂質土量");
        EXPECT_EQ(NameOf(doc, 2, 59 + c.Layer), "砂質土量");
    }
}

// Renaming layer 0 leaves item 50 of list 1 with its original name.
TEST(DisplaySettings, RenamingTheFillChangesNoItem) {
    TInputData doc;
    doc.SetLayerName(0, "盛土材");
    EXPECT_EQ(NameOf(doc, 1, 50), "盛 土 量");
}

} // namespace
} // namespace kavelto
