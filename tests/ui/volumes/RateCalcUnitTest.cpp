/*
 * Drives the 変化率調整 window over the project built by test::MakeResultSite, whose two cut layers at
 * rates 0.9 and 1.2 convert raw 580 + 1,100 = 1,680 into 1,842. Each test gets its own Doc and
 * Form through the fixture, and calls SetInputData before reading the form. The tests check the
 * figures shown on opening and how the amended rates follow the target mode, the target text and
 * the layer boxes. They also cover the fill correction, the three closing buttons, a target that
 * is no number, and reopening.
 */
#include "ui/volumes/RateCalcUnit.h"

#include "core/common/Prompter.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"
#include "ui/output/ResultSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

// Converted cut 1,842 (522 + 1,320) against a fill of 200.
struct RateCalcForm : testing::Test {
    TInputData Doc;
    TTargetRateCalcForm Form;
    void SetUp() override { test::MakeResultSite(Doc); }
};

TEST_F(RateCalcForm, OpensOnTheProjectInCutCorrection) {
    Form.SetInputData(&Doc);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("変化率調整"));
    EXPECT_EQ(Form.CurrentVolumeEdit()->text(), QStringLiteral("        1,842"));
    // The current rate is the converted cut over the raw one: 1,842 / 1,680 = 1.096.
    EXPECT_EQ(Form.CurrentRateEdit()->text(), QStringLiteral("  1.096")); // 1,842 / 1,680
    EXPECT_EQ(Form.TargetMode()->currentText(), QStringLiteral("目標土量"));
    EXPECT_EQ(Form.TargetEdit()->text(), QStringLiteral("          200"));
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(Form.LayerBox(k)->isEnabled(), k <= 2) << k;
        EXPECT_EQ(Form.LayerBox(k)->isChecked(), k <= 2) << k;
    }
    // 200 / 1,842 scales 0.9 and 1.2 to 0.098 and 0.130.
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[0], 0.098);
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[1], 0.130);
    // 580 × 0.098 + 1,100 × 0.130 = 56.84 + 143 = 199.84, shown as 200.
    EXPECT_EQ(Form.AmendedVolumeEdit()->text(), QStringLiteral("          200")); // 56.84 + 143
}

TEST_F(RateCalcForm, EditsRecomputeTheAmendment) {
    Form.SetInputData(&Doc);
    Form.TargetMode()->setCurrentIndex(2); // change by the field: 200 more
    // Mode 2 adds the field's 200 to the cut: 1.2 × 2,042 / 1,842 = 1.3303, which rounds to 1.330.
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[1], 1.330);
    // Read with its separator, as the field shows volumes: 1,000 more.
    Form.TargetEdit()->setText(QStringLiteral("1,000"));
    // 0.9 × 2,842 / 1,842 = 1.3886, rounded to three places as the form does.
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[0], round3(0.9 * 2842.0 / 1842.0));
    Form.TargetEdit()->setText(QStringLiteral("1,00")); // no number: the amendment stays
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[0], round3(0.9 * 2842.0 / 1842.0));
    Form.TargetEdit()->setText(QStringLiteral("")); // empty: no change at all
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[0], 0.9);
    EXPECT_EQ(Form.AmendedRateEdit()->text(), QStringLiteral("  1.096"));
    Form.TargetEdit()->setText(QStringLiteral("-522"));
    Form.LayerBox(1)->click(); // layer 1 kept: layer 2 alone loses 522
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[0], 0.9);
    // Only layer 2 changes: 1,320 − 522 = 798, so its rate is 1.2 × 798 / 1,320, about 0.725.
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[1], round3(1.2 * 798.0 / 1320.0));
    EXPECT_FALSE(Form.LayerBox(1)->isChecked());
}

TEST_F(RateCalcForm, FillCorrectionHasNoLayerChoice) {
    // In fill correction the target starts at the raw cut, 1,680, and no layer is offered.
    Doc.SetRateType(1);
    Doc.Calcrate();
    Form.SetInputData(&Doc);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(Form.LayerBox(k)->isEnabled()) << k;
        EXPECT_FALSE(Form.LayerBox(k)->isChecked()) << k;
    }
    EXPECT_EQ(Form.TargetEdit()->text(), QStringLiteral("        1,680"));
    EXPECT_EQ(Form.AmendedRateEdit()->text(), QStringLiteral("  8.400")); // 1,680 / 200
    EXPECT_EQ(Form.AmendedVolumeEdit()->text(), QStringLiteral("        1,680"));
}

// Result is the dialog result the button leaves. Written tells whether the default target's rates,
// 0.098 and 0.130, reach the project.
struct TCloseCase {
    const char* Name;
    QPushButton* (TTargetRateCalcForm::*Button)() const;
    int Result;
    bool Written;
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const TCloseCase& c, std::ostream* os) {
    *os << c.Name;
}

class RateCalcClose : public RateCalcForm, public testing::WithParamInterface<TCloseCase> {};

TEST_P(RateCalcClose, ResultAndRates) {
    const TCloseCase& c = GetParam();
    Form.SetInputData(&Doc);
    (Form.*c.Button)()->click();
    EXPECT_EQ(Form.result(), c.Result);
    EXPECT_DOUBLE_EQ(Doc.GetLayerRate(1, 0), c.Written ? 0.098 : 0.9);
    EXPECT_DOUBLE_EQ(Doc.GetLayerRate(2, 0), c.Written ? 0.130 : 1.2);
}

// The last argument names each instance after its case, as in
// RateCalcForm/RateCalcClose.ResultAndRates/Cancel.
INSTANTIATE_TEST_SUITE_P(RateCalcForm, RateCalcClose,
                         testing::Values(TCloseCase{"Apply", &TTargetRateCalcForm::ApplyButton, 1, true},
                                         TCloseCase{"ApplyAndRecalculate",
                                                    &TTargetRateCalcForm::ApplyRecalcButton, 99, true},
                                         TCloseCase{"Cancel", &TTargetRateCalcForm::CancelButton, 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RateCalcForm, TargetAsTheFieldShowsItIsReadWithItsSeparators) {
    Form.SetInputData(&Doc);
    Form.TargetEdit()->setText(QStringLiteral("        1,842")); // the cut as it is
    // The padded text reads as 1,842, the cut as it is, so both rates stay unchanged.
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[0], 0.9);
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[1], 1.2);
    EXPECT_EQ(Form.AmendedVolumeEdit()->text(), QStringLiteral("        1,842"));
}

TEST_F(RateCalcForm, TargetThatIsNoNumberIsReportedAndKeptWhenApplying) {
    TScriptedPrompter prompter;
    Doc.SetPrompter(&prompter);
    Form.SetInputData(&Doc);
    Form.TargetEdit()->setText(QStringLiteral("18,42"));
    // −1 is no result any button gives, so it shows that neither click closed the form.
    Form.setResult(-1);
    for (QPushButton* button : {Form.ApplyButton(), Form.ApplyRecalcButton()}) {
        prompter.ClearPrompts();
        button->click();
        ASSERT_EQ(prompter.Prompts().size(), 1u);
        EXPECT_FALSE(prompter.Prompts()[0].question);
        EXPECT_EQ(prompter.Prompts()[0].text,
                  "目標値「18,42」は数値ではありません。\r\n整数で入力してください。");
        EXPECT_EQ(prompter.Prompts()[0].caption, "変化率調整");
        EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Warning);
        EXPECT_EQ(Form.result(), -1); // still open
        EXPECT_EQ(Form.TargetEdit()->text(), QStringLiteral("18,42"));
        EXPECT_DOUBLE_EQ(Doc.GetLayerRate(1, 0), 0.9);
    }
    // The prompter is destroyed at the end of this body, before the fixture's Doc, so Doc must not
    // keep pointing at it.
    Doc.SetPrompter(nullptr);
}

TEST_F(RateCalcForm, ReopeningStartsAfresh) {
    Form.SetInputData(&Doc);
    Form.TargetMode()->setCurrentIndex(1);
    Form.LayerBox(2)->click();
    Form.SetInputData(&Doc);
    // SetInputData again resets the mode and the layer boxes, and with the target back at 200 the
    // rates return to those of opening.
    EXPECT_EQ(Form.TargetMode()->currentIndex(), 0);
    EXPECT_TRUE(Form.LayerBox(2)->isChecked());
    EXPECT_DOUBLE_EQ(Form.Adjust().Rates()[1], 0.130);
}

} // namespace
} // namespace kavelto::ui
