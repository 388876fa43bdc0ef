/*
 * These tests cover the base-input logic. They check which grid cells the layer count and options
 * leave editable, and how Enter moves between editable cells. LoadBaseInput turns document
 * settings into text, and RenewBaseData parses that text back, with defaults for bad text and an
 * error for a bad layer count. Notification logs and a watching prompter check the order in which
 * RenewBaseData applies values, clears phases and converts layers.
 */
#include "core/entry/BaseInput.h"
#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"

#include "core/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavelto::test {
namespace {

// Rows of a grid column that the choices leave editable.
template <class Editable>
std::vector<int> EditableRows(const TBaseInputChoices& c, int col, int rows, Editable editable) {
    std::vector<int> r;
    // Each row from 0 to rows-1 is kept when the predicate accepts it for column `col`.
    for (int row = 0; row < rows; ++row)
        if (editable(c, col, row))
            r.push_back(row);
    return r;
}

// Names and Rates are the editable rows in soil-grid columns 1 and 2; Standards are the editable
// rows in standard-grid column 1.
struct TCellCase {
    const char* What;
    TBaseInputChoices Choices;
    std::vector<int> Names, Rates, Standards;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TCellCase& c, std::ostream* os) {
    *os << c.What;
}

class BaseInputCells : public ::testing::TestWithParam<TCellCase> {};

TEST_P(BaseInputCells, EditableByTheChoices) {
    const TCellCase& c = GetParam();
    EXPECT_EQ(EditableRows(c.Choices, 1, kSoilGridRows, IsSoilCellEditable), c.Names);
    EXPECT_EQ(EditableRows(c.Choices, 2, kSoilGridRows, IsSoilCellEditable), c.Rates);
    EXPECT_EQ(EditableRows(c.Choices, 1, kStandardGridRows, IsStandardCellEditable), c.Standards);
    // Column 0 is checked for every soil row and must never be editable.
    for (int row = 0; row < kSoilGridRows; ++row)
        EXPECT_FALSE(IsSoilCellEditable(c.Choices, 0, row));
    EXPECT_FALSE(IsStandardCellEditable(c.Choices, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BaseInputCells,
    ::testing::Values(
        // Layers, RateType, SolidType, Hyoudo, Fumikomi, Atumitu
        TCellCase{"OneLayerCutCorrection", {1, 0, 0, false, false, false}, {1, 2}, {2}, {}},
        TCellCase{"OneLayerFillCorrection", {1, 1, 0, false, false, false}, {1, 2}, {1}, {}},
        TCellCase{"FiveLayersCutCorrection",
                  {5, 0, 0, false, false, false},
                  {1, 2, 3, 4, 5, 6},
                  {2, 3, 4, 5, 6},
                  {2, 3, 4, 5}},
        TCellCase{"FiveLayersFillCorrection",
                  {5, 1, 0, false, false, false},
                  {1, 2, 3, 4, 5, 6},
                  {1},
                  {2, 3, 4, 5}},
        TCellCase{"TwoLayersOptions", {2, 0, 0, true, true, true}, {1, 2, 3}, {2, 3}, {1, 2, 6, 7}},
        TCellCase{
            "FiveLayersElevations", {5, 0, 1, true, false, false}, {1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {1}},
        TCellCase{"LayerTextNotANumber", {0, 0, 0, false, false, false}, {1}, {}, {}}),
    [](const auto& info) { return std::string(info.param.What); });

TEST(BaseInputCells, EnterWalksEditableCellsAndWraps) {
    const TBaseInputChoices c{2, 0, 0, false, false, false}; // names 1..3, rates 2..3
    auto editable = [&](int col, int row) { return IsSoilCellEditable(c, col, row); };
    // The walk goes left to right along a row, then to the next row, skipping locked cells. From
    // (1,1) it reaches (1,2) because (2,1) is locked. Past the last editable cell (2,3), it wraps
    // to (1,1) and sets Wrapped.
    auto step = NextEditableCell(1, 1, kSoilGridCols, kSoilGridRows, 1, 1, editable);
    EXPECT_TRUE(step.Found && step.Col == 1 && step.Row == 2 && !step.Wrapped);
    step = NextEditableCell(1, 2, kSoilGridCols, kSoilGridRows, 1, 1, editable);
    EXPECT_TRUE(step.Found && step.Col == 2 && step.Row == 2 && !step.Wrapped);
    step = NextEditableCell(2, 3, kSoilGridCols, kSoilGridRows, 1, 1, editable);
    EXPECT_TRUE(step.Found && step.Col == 1 && step.Row == 1 && step.Wrapped);
    const auto none =
        NextEditableCell(1, 1, kSoilGridCols, kSoilGridRows, 1, 1, [](int, int) { return false; });
    EXPECT_FALSE(none.Found);
}

TEST(BaseInputLoad, FormatsTheSettings) {
    TInputData doc;
    doc.SetBlockXPoint(-2);
    const TBaseInputValues v = LoadBaseInput(doc);
    // These are the defaults of a new document: mesh span with two decimals and a leading space,
    // rates and standard values with three decimals.
    EXPECT_EQ(v.Layer, "5");
    EXPECT_EQ(v.MeshSpan, " 20.00");
    EXPECT_EQ(v.SoilNames[2], "軟岩Ⅰ");
    EXPECT_EQ(v.SoilRates[2], "1.050");
    EXPECT_EQ(v.StandardValues[0], "0.000");
    EXPECT_EQ(v.GridDirect, 3);
    EXPECT_EQ(v.BlockXSize, "3");
    EXPECT_EQ(v.BlockXPoint, "-2");
}

class BaseInputRenew : public ::testing::Test {
protected:
    // One point and phases 0, 2 and 3 are set up before the log is attached, so only events from
    // the call under test are recorded.
    void SetUp() override {
        doc.SetPrompter(&prompter);
        TGridData p = Point(0, 0, 10, 9);
        doc.SetMeshData(p);
        doc.SetPhase(0, true);
        doc.SetPhase(2, true);
        doc.SetPhase(3, true);
        log.Attach(doc);
    }
    TScriptedPrompter prompter;
    TInputData doc;
    TNotificationLog log;
};

TEST_F(BaseInputRenew, OkWithoutChangesClearsTheVolumeResults) {
    // Even unchanged values clear phases 2 and 3, then clear and set phase 0 again; phase 1 ends
    // set and no question is asked.
    RenewBaseData(doc, LoadBaseInput(doc));
    EXPECT_EQ(log.Events, (std::vector<std::string>{"phase 2 0", "phase 3 0", "phase 0 0", "phase 0 1"}));
    EXPECT_TRUE(doc.GetPhase(1));
    EXPECT_EQ(prompter.QuestionCount(), 0u);
}

TEST_F(BaseInputRenew, SixLayersAreRefusedAndNothingAfterIsApplied) {
    TBaseInputValues v = LoadBaseInput(doc);
    v.Title = "造成工事";
    v.Layer = "6";
    v.MeshSpan = "10";
    v.BlockXSize = "5";
    try {
        // Layer "6" is outside 1-5 and throws. The title, applied before that check, is kept,
        // while mesh span and block size, which come after, stay at 20 and 3, and phases 0 and 2
        // stay set.
        RenewBaseData(doc, v);
        FAIL() << "no error";
    } catch (const EKaveltoError& e) {
        EXPECT_EQ(std::string(e.what()), "層の種類は 1～5 の間で指定してください。");
    }
    EXPECT_EQ(doc.Title(), "造成工事"); // written before the layer count
    EXPECT_EQ(doc.Layer(), 5);
    EXPECT_EQ(doc.MeshSpan(), 20);
    EXPECT_EQ(doc.BlockXSize(), 3);
    EXPECT_TRUE(doc.GetPhase(2));
    EXPECT_TRUE(doc.GetPhase(0));
}

// Field points at the text member to change, and Read is the document getter that shows the parsed
// result.
struct TFieldCase {
    const char* What;
    std::string TBaseInputValues::*Field;
    std::string Text;
    std::int32_t (TInputData::*Read)() const;
    std::int32_t Expected;
};

void PrintTo(const TFieldCase& c, std::ostream* os) {
    *os << c.What;
}

class BaseInputFields : public ::testing::TestWithParam<TFieldCase> {};

TEST_P(BaseInputFields, FallBackToTheirDefaults) {
    const TFieldCase& c = GetParam();
    TInputData doc;
    // Non-default starting values make a fallback distinguishable from the value already held.
    doc.SetBlockXPoint(4);
    doc.SetBlockYPoint(4);
    doc.SetBlockXSize(5);
    TBaseInputValues v = LoadBaseInput(doc);
    v.*c.Field = c.Text;
    RenewBaseData(doc, v);
    EXPECT_EQ((doc.*c.Read)(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BaseInputFields,
    ::testing::Values(
        TFieldCase{"EmptyOriginIsOne", &TBaseInputValues::BlockXPoint, "", &TInputData::BlockXPoint, 1},
        TFieldCase{"OriginNotANumber", &TBaseInputValues::BlockYPoint, "a", &TInputData::BlockYPoint, 1},
        TFieldCase{"NegativeOrigin", &TBaseInputValues::BlockYPoint, " -2", &TInputData::BlockYPoint, -2},
        TFieldCase{"EmptySizeIsThree", &TBaseInputValues::BlockXSize, "", &TInputData::BlockXSize, 3},
        TFieldCase{"ZeroSizeIsThree", &TBaseInputValues::BlockXSize, "0", &TInputData::BlockXSize, 3},
        TFieldCase{"NegativeSizeIsThree", &TBaseInputValues::BlockXSize, "-4", &TInputData::BlockXSize, 3},
        TFieldCase{"LayerNotANumberIsOne", &TBaseInputValues::Layer, "x", &TInputData::Layer, 1}),
    [](const auto& info) { return std::string(info.param.What); });

TEST(BaseInputRenewValues, RealsAndNames) {
    TInputData doc;
    TBaseInputValues v = LoadBaseInput(doc);
    v.MeshSpan = "abc";
    v.SoilNames[1] = "砂質土";
    v.SoilRates[1] = " 0.85 ";
    // Surrounding spaces in a rate are accepted, while an empty rate becomes 0.
    v.SoilRates[2] = "";
    v.StandardValues[0] = "0.3";
    RenewBaseData(doc, v);
    EXPECT_EQ(doc.MeshSpan(), 20);
    EXPECT_EQ(doc.GetLayerName(1), "砂質土");
    EXPECT_EQ(doc.GetLayerRate(1, 0), 0.85);
    EXPECT_EQ(doc.GetLayerRate(2, 0), 0);
    // Standard value i is read back as GetLayerRate(i, 1), and soil rate i as GetLayerRate(i, 0).
    EXPECT_EQ(doc.GetLayerRate(0, 1), 0.3);
}

// The conversion of the entered points must see the new names and standard
// values: it runs after them.
class WatchingPrompter : public IPrompter {
public:
    explicit WatchingPrompter(const TInputData& doc) : doc_(doc) {}
    // Records the name and standard value the document holds when the question is asked, and
    // answers Yes.
    TMsgButton Ask(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        seenName = doc_.GetLayerName(1);
        seenStandard = doc_.GetLayerRate(1, 1);
        return TMsgButton::Yes;
    }
    void Notify(const std::string&, const std::string&, TMsgIcon) override {}
    std::string seenName;
    double seenStandard = 0;

private:
    const TInputData& doc_;
};

TEST(BaseInputRenewValues, InputModeChangesAfterNamesAndStandardValues) {
    TInputData doc;
    WatchingPrompter prompter(doc);
    doc.SetPrompter(&prompter);
    TGridData p = Point(0, 0, 10, 9);
    p.LAYER = {0, 1, 2, 3, 4};
    doc.SetMeshData(p);
    TBaseInputValues v = LoadBaseInput(doc);
    v.SoilNames[1] = "粘性土";
    v.StandardValues[1] = "1.5";
    // SolidType 1 makes RenewBaseData convert the point. The prompter shows that the new name and
    // standard value were already in place when it asked.
    v.SolidType = 1;
    RenewBaseData(doc, v);
    EXPECT_EQ(prompter.seenName, "粘性土");
    EXPECT_EQ(prompter.seenStandard, 1.5);
    EXPECT_EQ(doc.SolidType(), 1);
    // Ground 10 with thicknesses 1-4 gives elevations 9, 7, 4, 0; topsoil 0 in LAYER[0] stays.
    EXPECT_EQ(doc.GetXYToData(0, 0).LAYER, (std::array<double, 5>{0, 9, 7, 4, 0}));
}

TEST(BaseInputLayerCount, TextOfTheCombo) {
    EXPECT_EQ(DialogLayerCount("3"), 3);
    EXPECT_EQ(DialogLayerCount(" 4"), 4);
    // Text that is empty or not a number gives 0 here, whereas RenewBaseData turns "x" into layer
    // count 1.
    EXPECT_EQ(DialogLayerCount("three"), 0);
    EXPECT_EQ(DialogLayerCount(""), 0);
}

} // namespace
} // namespace kavelto::test
