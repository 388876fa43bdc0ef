// What every drawing of the plan shows: which hauls a plan by distance class draws, and the
// label lines of a block.

#include <gtest/gtest.h>

#include "core/display/PlanItems.h"
#include "core/document/DataUnit.h"

namespace kavelto {
namespace {

TEST(PlanItems, APlanByDistanceClassDrawsTheClassesSwitchedOn) {
    TInputData doc;
    doc.LengthGroupAllSet({{60, "ダンプ", 1}, {250, "ブルドーザ", 2}});
    struct TCase {
        bool ByClass;
        std::int32_t Class; // −1: none; 2: beyond every class
        std::int32_t LengthFlg;
        bool Drawn;
    } cases[] = {
        {false, 0, 0, true},     {false, 2, 0b11, true}, {true, -1, 0, true},
        {true, 0, 0b01, true},   {true, 1, 0b01, false}, {true, 1, 0b10, true},
        {true, 2, 0b111, false}, {true, 1, -1, true},    {true, 2, -1, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TPlanItems::HaulDrawn(doc, c.Class, c.ByClass, c.LengthFlg), c.Drawn)
            << c.ByClass << " " << c.Class << " " << c.LengthFlg;
}

// Labels of one block stack line by line, whatever its number; all adjustment-point labels
// share one stack at their own points.
TEST(PlanItems, HaulLabelsStackPerBlock) {
    TInputData doc;
    THaulLabels labels(doc);
    EXPECT_EQ(labels.Next(2000000000, {}, "a").Line, 0);
    EXPECT_EQ(labels.Next(3, {}, "b").Line, 0);
    EXPECT_EQ(labels.Next(2000000000, {}, "c").Line, 1);
    const THaulLabel first = labels.Next(-1, {5, 6}, "d");
    EXPECT_EQ(first.Line, 0);
    EXPECT_EQ(first.Corner.X, 5);
    EXPECT_EQ(first.Corner.Y, 6);
    EXPECT_EQ(labels.Next(-1, {7, 8}, "e").Line, 1);
}

} // namespace
} // namespace kavelto
