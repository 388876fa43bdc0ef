/*
 * Checks that the result windows installed on the main form follow the project and show its
 * results. Each test builds a fresh form with a scripted prompter, installs the result windows,
 * and fills the input data from the shared result site. The tests then switch the volume phase,
 * run the calculation or trigger the detail command, and read the grid of the window that opened.
 * A modal window is closed by a timer that is queued just before the command that opens it.
 */
#include "ui/output/ResultWindows.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/output/CalcOutDetailUnit.h"
#include "ui/output/CalcOutView.h"
#include "ui/output/ResultSite.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace kavelto::ui {
namespace {

// Closes the modal window the next command opens, once it is up.
void CloseNextModal() {
    // A zero-delay timer fires only when the event loop turns. Here that loop is the modal
    // window's own, so closing the window lets the command return.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

struct ResultWindows : testing::Test {
    TScriptedPrompter Prompter;
    std::unique_ptr<TMainForm> Form;
    void SetUp() override {
        Form = std::make_unique<TMainForm>();
        // The prompter is set before the windows are installed, so every prompt they raise is
        // caught; DetailCommandShowsEveryMesh checks that none was raised.
        Form->SetPrompter(&Prompter);
        InstallResultWindows(*Form);
        test::MakeResultSite(Form->InputData());
    }
    void TearDown() override { Form.reset(); }
};

TEST_F(ResultWindows, CommandsFollowTheVolumePhase) {
    EXPECT_TRUE(Form->Action(TCommand::CalcOutSumDataItem)->isEnabled());
    EXPECT_TRUE(Form->Action(TCommand::CalcOutDetailItem)->isEnabled());
    // Clearing phase 2 of the input data disables both result commands, which the site had
    // enabled.
    Form->InputData().ArraySetPhase(2, false);
    EXPECT_FALSE(Form->Action(TCommand::CalcOutSumDataItem)->isEnabled());
    EXPECT_FALSE(Form->Action(TCommand::CalcOutDetailItem)->isEnabled());
}

TEST_F(ResultWindows, CalculationShowsTheSummaryOfTheProject) {
    auto* summary = Form->findChild<TCalcOutForm*>();
    ASSERT_NE(summary, nullptr);
    CloseNextModal();
    Form->CalcPhase1();
    EXPECT_EQ(summary->InputData(), &Form->InputData());
    // Row 2, column 3 of the summary holds a total from the result site, shown with a thousands
    // separator.
    EXPECT_EQ(summary->Grid()->item(2, 3)->text(), QStringLiteral("1,842"));
}

TEST_F(ResultWindows, DetailCommandShowsEveryMesh) {
    auto* detail = Form->findChild<TCalcAllForm*>();
    ASSERT_NE(detail, nullptr);
    CloseNextModal();
    Form->Action(TCommand::CalcOutDetailItem)->trigger();
    EXPECT_EQ(detail->InputData(), &Form->InputData());
    EXPECT_EQ(detail->Grid()->item(1, 0)->text(), QStringLiteral("    58"));
    EXPECT_TRUE(Prompter.Prompts().empty());
}

} // namespace
} // namespace kavelto::ui
