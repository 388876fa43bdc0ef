#include <gtest/gtest.h>

#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"

namespace kavelto {
namespace {

TEST(LengthGroup, ADistanceBelongsToTheFirstClassItDoesNotExceed) {
    TInputData doc; // 60, 250, 1200, 9999
    const std::pair<double, std::int32_t> cases[] = {
        {0, 0}, {60, 0}, {60.001, 1}, {250, 1}, {1200.5, 3}, {9999, 3}, {9999.001, 4},
    };
    for (const auto& [length, index] : cases) {
        EXPECT_EQ(doc.LengthGroupIndex(length), index) << length;
    }
    doc.LengthGroupAllSet({});
    EXPECT_EQ(doc.LengthGroupIndex(10), -1);
}

TEST(LengthGroup, HaulsAreCountedPerClass) {
    TInputData doc;
    for (const double lng : {60.0, 60.001, 250.0, 10000.0, 0.0}) {
        TCarrySoilData h = NewCarrySoilData(1, 2, {}, {});
        h.Lng = lng;
        THaulTestAccess::Hauls(doc).push_back(h);
    }
    // Class k holds (limit k−1, limit k]; the class after the last is open above. A haul of no
    // length counts in the first class, where LengthGroupIndex puts it, so the classes add up
    // to every haul.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 2}, {1, 2}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {-1, 0},
    };
    std::int32_t total = 0;
    for (const auto& [index, count] : cases) {
        EXPECT_EQ(doc.LengthDataCount(index), count) << index;
        total += doc.LengthDataCount(index);
    }
    EXPECT_EQ(total, 5);
}

TEST(LengthGroup, SettingAllClassesSortsThemAndMarksTheDocument) {
    TInputData doc;
    std::vector<TChangeDataType> changes;
    doc.OnDataChange = [&](TInputData&, TChangeDataType k) { changes.push_back(k); };
    doc.SetPhase(6, true);

    doc.LengthGroupAllSet({{500, "ダンプトラック", 0x0000FF},
                           {100, "ブルドーザ", 0x00FF00},
                           {300, "B", 7},
                           {100.0004, "A", 8}});
    ASSERT_EQ(doc.LengthGroupCount(), 4);
    const std::pair<double, const char*> expected[] = {
        {100, "ブルドーザ"}, {100.0004, "A"}, {300, "B"}, {500, "ダンプトラック"}};
    for (std::int32_t k = 0; k < 4; ++k) {
        const TLengthGroup* g = doc.GetLengthGroup(k);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Length, expected[k].first) << k;
        EXPECT_EQ(RecordTextToUtf8(g->Name), expected[k].second) << k;
    }
    EXPECT_EQ(doc.GetLengthGroup(0)->Color, 0x00FF00u);
    EXPECT_EQ(doc.GetLengthGroup(4), nullptr);
    EXPECT_EQ(doc.GetLengthGroup(-1), nullptr);
    EXPECT_TRUE(doc.EditFlg());
    EXPECT_TRUE(doc.GetPhase(6));
    EXPECT_EQ(changes, std::vector<TChangeDataType>{CDT_ViewStyle});
    doc.OnDataChange = nullptr;

    // Names are kept as at most 64 bytes of Shift-JIS, never splitting a character.
    doc.LengthGroupAllSet({{10, std::string(61, 'x') + "ダンプトラック", 0}});
    EXPECT_EQ(doc.GetLengthGroup(0)->Name.size(), 63u);
}

} // namespace
} // namespace kavelto
