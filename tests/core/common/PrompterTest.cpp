/*
 * Checks TMsgButtons as a set built with | from TMsgButton values, and two prompters used through
 * Ask and Notify. TScriptedPrompter hands out queued answers and records every prompt.
 * TFixedPrompter returns its fixed answer when that button is offered, otherwise a cautious
 * button, and logs each exchange as text.
 */
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/common/Prompter.h"

namespace kavelto {
namespace {

// Build order does not matter, and List returns a fixed order rather than insertion order, here
// Cancel, Yes, No.
TEST(Prompter, ButtonSets) {
    const TMsgButtons yesNo = TMsgButton::Yes | TMsgButton::No;
    EXPECT_TRUE(yesNo.Has(TMsgButton::Yes));
    EXPECT_TRUE(yesNo.Has(TMsgButton::No));
    EXPECT_FALSE(yesNo.Has(TMsgButton::Cancel));
    const TMsgButtons three = yesNo | TMsgButton::Cancel;
    EXPECT_EQ(three.List(), (std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Yes, TMsgButton::No}));
    EXPECT_EQ(TMsgButtons({TMsgButton::No, TMsgButton::Yes}), yesNo);
    EXPECT_TRUE(TMsgButtons().Empty());
}

TEST(Prompter, ScriptedAnswersInOrderAndRecordsEverything) {
    // The braces list the answer queue. Each Ask takes the next answer, Notify takes none, and
    // Prompts keeps both kinds of prompt in call order.
    TScriptedPrompter prompter{TMsgButton::No, TMsgButton::Yes};
    EXPECT_EQ(prompter.Ask("q1", "c1", TMsgIcon::Question, TMsgButton::Yes | TMsgButton::No), TMsgButton::No);
    prompter.Notify("n1", "c2", TMsgIcon::Error);
    EXPECT_EQ(prompter.Ask("q2", "c3", TMsgIcon::Warning, TMsgButton::Yes | TMsgButton::Cancel),
              TMsgButton::Yes);
    EXPECT_EQ(prompter.AnswersLeft(), 0u);

    ASSERT_EQ(prompter.Prompts().size(), 3u);
    EXPECT_EQ(prompter.QuestionCount(), 2u);
    EXPECT_EQ(prompter.NoticeCount(), 1u);
    const auto& q1 = prompter.Prompts()[0];
    EXPECT_TRUE(q1.question);
    EXPECT_EQ(q1.text, "q1");
    EXPECT_EQ(q1.caption, "c1");
    EXPECT_EQ(q1.icon, TMsgIcon::Question);
    EXPECT_EQ(q1.buttons, TMsgButton::Yes | TMsgButton::No);
    EXPECT_EQ(q1.answer, TMsgButton::No);
    const auto& n1 = prompter.Prompts()[1];
    EXPECT_FALSE(n1.question);
    EXPECT_EQ(n1.text, "n1");
    EXPECT_EQ(n1.icon, TMsgIcon::Error);
}

// An empty queue, or a next answer that is not among the offered buttons, throws std::logic_error,
// so a script that drifts from the code fails the test.
TEST(Prompter, ScriptFaultsAreTestFailures) {
    TScriptedPrompter empty;
    EXPECT_THROW(empty.Ask("unexpected", "c", TMsgIcon::Question, TMsgButton::Ok), std::logic_error);

    TScriptedPrompter wrong{TMsgButton::Retry};
    EXPECT_THROW(wrong.Ask("q", "c", TMsgIcon::Question, TMsgButton::Yes | TMsgButton::No), std::logic_error);
    EXPECT_EQ(wrong.AnswersLeft(), 1u) << "a refused answer stays queued";
}

// Fallbacks when the fixed answer is not offered: No from Yes/No, Cancel from Ok/Cancel, Abort
// from Abort/Retry/Ignore, and Ok when it is the only button.
TEST(Prompter, FixedAnswerOrTheCautiousButton) {
    const struct {
        TMsgButton fixed;
        TMsgButtons offered;
        TMsgButton expected;
    } cases[] = {
        {TMsgButton::Yes, TMsgButton::Yes | TMsgButton::No, TMsgButton::Yes},
        {TMsgButton::No, TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel, TMsgButton::No},
        {TMsgButton::Yes, TMsgButton::Ok | TMsgButton::Cancel, TMsgButton::Cancel},
        {TMsgButton::Retry, TMsgButton::Yes | TMsgButton::No, TMsgButton::No},
        {TMsgButton::No, TMsgButtons(TMsgButton::Ok), TMsgButton::Ok},
        {TMsgButton::Cancel, TMsgButton::Abort | TMsgButton::Retry | TMsgButton::Ignore, TMsgButton::Abort},
    };
    for (const auto& c : cases) {
        std::ostringstream log;
        TFixedPrompter prompter(c.fixed, log);
        EXPECT_EQ(prompter.Ask("質問", "確認", TMsgIcon::Question, c.offered), c.expected);
        // Each Ask writes one line, "caption: text -> button", naming the button actually
        // returned.
        EXPECT_EQ(log.str(), std::string("確認: 質問 -> ") + ButtonName(c.expected) + "\n");
    }
}

TEST(Prompter, FixedPrompterWritesNotices) {
    std::ostringstream log;
    TFixedPrompter prompter(TMsgButton::Yes, log);
    // Notify logs "caption: text" with no answer part.
    prompter.Notify("通知", "Kavelto", TMsgIcon::Information);
    EXPECT_EQ(log.str(), "Kavelto: 通知\n");
}

} // namespace
} // namespace kavelto
