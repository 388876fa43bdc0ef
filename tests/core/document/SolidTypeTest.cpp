/*
 * Switching the solid-type mode with SetSolidType asks questions through a scripted prompter and
 * converts each point's layer values between thicknesses (mode 0) and elevations (mode 1). A
 * parameterised suite traces one point, with ground 10 and topsoil 0.5, through each set of
 * answers. Further tests check the exact prompts, the conversion of unused or unentered layers,
 * the single data notification, and the renaming of mesh view items.
 */
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"

#include "core/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kavelto::test {
namespace {

const std::string kConvertQuestion =
    "層データの入力方法が変更されました。\r\n現在入力されているメッシュデータの値を変換しますか？";
const std::string kTopsoilQuestion =
    "表土厚を考慮していますが、１層目の厚さには表土厚を含んでいますか？\r\nここでの返答によっては、２層目以降"
    "の標高値が変化します。\r\n　「はい」２層標高 = 地盤高 - １層厚\r\n　「いいえ」２層目標高 = 地盤高 - "
    "１層厚 - 表土厚\r\n それ以降の標高値は各層厚を上層の標高値より引いた値になります。";
const std::string kCaption = "メッセージ";

using TLayers = std::array<double, 4>; // LAYER[1]..LAYER[4]

TLayers Layers(const TGridData& g) {
    // LAYER[0] is left out because AddPoint uses it for the topsoil.
    return {g.LAYER[1], g.LAYER[2], g.LAYER[3], g.LAYER[4]};
}

// A one-point project: ground 10, topsoil 0.5, layers given as `layers`.
void AddPoint(TInputData& doc, TLayers layers, double gh = 10.0) {
    TGridData p = Point(0, 0, gh, 9.0);
    // LAYER[0] takes the topsoil 0.5, and layers[0..3] fill LAYER[1..4].
    p.LAYER = {0.5, layers[0], layers[1], layers[2], layers[3]};
    doc.SetMeshData(p);
}

// One conversion: From is the mode before the switch, Hyoudo turns topsoil on, Answers are the
// replies in the order asked, and Before, After and ModeAfter are the expected states.
struct TConversion {
    const char* What;
    int From;
    bool Hyoudo;
    std::vector<TMsgButton> Answers;
    TLayers Before;
    TLayers After;
    int ModeAfter;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TConversion& c, std::ostream* os) {
    *os << c.What;
}

class SolidTypeConversion : public ::testing::TestWithParam<TConversion> {};

TEST_P(SolidTypeConversion, ConvertsTheLayersOfThePoint) {
    const TConversion& c = GetParam();
    TInputData doc;
    TScriptedPrompter prompter;
    for (TMsgButton b : c.Answers)
        prompter.AddAnswer(b);
    doc.SetPrompter(&prompter);
    doc.SetHyoudo(c.Hyoudo);
    if (c.From == 1) {
        // To start in mode 1, a separate prompter answers No, so the mode changes without
        // converting and the scripted answers stay unused. The original prompter is set back
        // before `keep` leaves scope, and before the point exists.
        TScriptedPrompter keep{TMsgButton::No};
        doc.SetPrompter(&keep);
        doc.SetSolidType(1);
        doc.SetPrompter(&prompter);
    }
    AddPoint(doc, c.Before);

    // 1 - From turns 0 into 1 and 1 into 0.
    doc.SetSolidType(1 - c.From);

    // This only proves each scripted answer was consumed.
    EXPECT_EQ(prompter.AnswersLeft(), 0u) << "every scripted question was asked";
    EXPECT_EQ(doc.SolidType(), c.ModeAfter);
    const TLayers after = Layers(doc.GetIndexToData(0));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(after[i], c.After[i]) << "LAYER[" << i + 1 << "]";
}

// Traces with ground 10: Yes/Yes gives 10-1=9, 9-2=7, 7-3=4, 4-4=0. Answering No to the topsoil
// question also subtracts 0.5 first, giving 8.5, 6.5, 3.5, -0.5. Going back yields 10-8.5=1.5 for
// layer 1 and differences after that. No keeps the values but changes the mode, while Cancel keeps
// both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolidTypeConversion,
    ::testing::Values(
        // Ground 10, topsoil 0.5, thicknesses 1, 2, 3, 4.
        TConversion{"topsoil counted in layer 1",
                    0,
                    true,
                    {TMsgButton::Yes, TMsgButton::Yes},
                    {1, 2, 3, 4},
                    {9, 7, 4, 0},
                    1},
        TConversion{"topsoil on top of layer 1",
                    0,
                    true,
                    {TMsgButton::Yes, TMsgButton::No},
                    {1, 2, 3, 4},
                    {8.5, 6.5, 3.5, -0.5},
                    1},
        TConversion{"no topsoil entered: no second question",
                    0,
                    false,
                    {TMsgButton::Yes},
                    {1, 2, 3, 4},
                    {9, 7, 4, 0},
                    1},
        // Back to thicknesses: the topsoil is not given back.
        TConversion{"back from the first", 1, true, {TMsgButton::Yes}, {9, 7, 4, 0}, {1, 2, 3, 4}, 0},
        TConversion{
            "back from the second", 1, true, {TMsgButton::Yes}, {8.5, 6.5, 3.5, -0.5}, {1.5, 2, 3, 4}, 0},
        TConversion{"no: the mode changes, the values stay",
                    0,
                    true,
                    {TMsgButton::No},
                    {1, 2, 3, 4},
                    {1, 2, 3, 4},
                    1},
        TConversion{"cancel: nothing changes", 0, true, {TMsgButton::Cancel}, {1, 2, 3, 4}, {1, 2, 3, 4}, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SolidType, AsksItsQuestionsInTheProgramsWords) {
    // The document has no points, yet both questions are still asked. Cancel is offered only on
    // the first.
    TInputData doc;
    doc.SetHyoudo(true);
    TScriptedPrompter prompter{TMsgButton::Yes, TMsgButton::Yes};
    doc.SetPrompter(&prompter);
    doc.SetSolidType(1);

    ASSERT_EQ(prompter.Prompts().size(), 2u);
    const auto& first = prompter.Prompts()[0];
    EXPECT_EQ(first.text, kConvertQuestion);
    EXPECT_EQ(first.caption, kCaption);
    EXPECT_EQ(first.icon, TMsgIcon::Question);
    EXPECT_EQ(first.buttons, (TMsgButtons{TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
    const auto& second = prompter.Prompts()[1];
    EXPECT_EQ(second.text, kTopsoilQuestion);
    EXPECT_EQ(second.caption, kCaption);
    EXPECT_EQ(second.icon, TMsgIcon::Question);
    EXPECT_EQ(second.buttons, (TMsgButtons{TMsgButton::Yes, TMsgButton::No}));
}

TEST(SolidType, ConvertsUnusedLayersAndValuesNeverEntered) {
    TInputData doc;
    // Only two layers are in use and Hyoudo is off, so a single Yes answers the only question.
    doc.SetLayer(2);
    AddPoint(doc, {1, 2, 3, 4});
    TGridData bare = Point(5, 5, 12.0, 9.0); // no layer data entered
    doc.SetMeshData(bare);

    TScriptedPrompter prompter{TMsgButton::Yes};
    doc.SetPrompter(&prompter);
    doc.SetSolidType(1);

    // Layers 3 and 4 are beyond the count of two, and converted all the same.
    EXPECT_EQ(Layers(doc.GetIndexToData(0)), (TLayers{9, 7, 4, 0}));
    // The bare point has zero thicknesses, so every elevation equals its ground height, 12 - 0.
    EXPECT_EQ(Layers(doc.GetIndexToData(1)), (TLayers{12, 12, 12, 12}));
}

TEST(SolidType, NotifiesOnceAndLeavesPhasesAlone) {
    struct TCase {
        TMsgButton Answer;
        bool Renamed;
    };
    // Yes and No both change the mode and so rename the items; Cancel keeps the mode.
    for (const TCase c :
         {TCase{TMsgButton::Yes, true}, TCase{TMsgButton::No, true}, TCase{TMsgButton::Cancel, false}}) {
        TInputData doc;
        AddPoint(doc, {1, 2, 3, 4});
        TNotificationLog log;
        log.Attach(doc);
        TScriptedPrompter prompter{c.Answer};
        doc.SetPrompter(&prompter);
        const bool phase1 = doc.GetPhase(1);

        doc.SetSolidType(1);

        EXPECT_EQ(log.Events, std::vector<std::string>{"data 1"}) << ButtonName(c.Answer);
        // The edit flag is expected to be set for every answer, Cancel included.
        EXPECT_TRUE(doc.EditFlg()) << ButtonName(c.Answer);
        EXPECT_EQ(doc.GetPhase(1), phase1);
        // Items 10-13 are named by the mode in force, converted or not: with
        // elevations, item 10 is the top of layer 2. Cancel keeps the old mode.
        const TMeshViewList* item10 = doc.GetMeshViewList(0, 3);
        ASSERT_EQ(item10->Num, 10);
        EXPECT_EQ(SjisToUtf8(item10->Name), c.Renamed ? "軟岩Ⅰ高" : "普通土厚") << ButtonName(c.Answer);
    }
}

TEST(SolidType, RenamesItemsAfterTheSoilsOfTheNewMode) {
    TInputData doc;
    // In mode 1, items 3-6 take the names of soils 2-5, so the name set for soil 5 shows last. In
    // mode 0 they take soils 1-4, and that name drops out.
    doc.SetLayerName(5, "風化岩");
    TScriptedPrompter prompter{TMsgButton::Yes, TMsgButton::Yes};
    doc.SetPrompter(&prompter);
    doc.SetSolidType(1);
    std::vector<std::string> names;
    for (int i = 3; i <= 6; ++i)
        names.push_back(SjisToUtf8(doc.GetMeshViewList(0, i)->Name));
    EXPECT_EQ(names, (std::vector<std::string>{"軟岩Ⅰ高", "軟岩Ⅱ高", "中硬岩高", "風化岩高"}));

    doc.SetSolidType(0);
    names.clear();
    for (int i = 3; i <= 6; ++i)
        names.push_back(SjisToUtf8(doc.GetMeshViewList(0, i)->Name));
    EXPECT_EQ(names, (std::vector<std::string>{"普通土厚", "軟岩Ⅰ厚", "軟岩Ⅱ厚", "中硬岩厚"}));
}

TEST(SolidType, AModeNoDialogOffersRenamesNothing) {
    // A damaged project can carry any mode number; converting to one must
    // not reach past the soil table when the items are renamed.
    TInputData doc;
    TScriptedPrompter prompter{TMsgButton::Yes};
    doc.SetPrompter(&prompter);
    doc.SetSolidType(1000000000);
    // The out-of-range mode is stored unchanged, while item 3 keeps its mode-0 name.
    EXPECT_EQ(doc.SolidType(), 1000000000);
    EXPECT_EQ(SjisToUtf8(doc.GetMeshViewList(0, 3)->Name), "普通土厚");
}

} // namespace
} // namespace kavelto::test
