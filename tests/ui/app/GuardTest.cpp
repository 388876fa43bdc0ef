// The one guard of every window's commands: whatever a command throws, the
// window goes on and the engineer reads Japanese in the error box.

#include "ui/app/Guard.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace kavelto::ui {
namespace {

// Four kinds of exception go through RunGuarded, and each must be caught there and end as exactly
// one error notice with the expected text.
TEST(Guard, EveryExceptionEndsInTheErrorBoxInJapanese) {
    const struct {
        const char* What;
        std::function<void()> Command;
        // The full text expected in the box; for an unrecognised exception it is
        // kInternalErrorText, then a line break, then the exception's own message.
        std::string Shown;
    } cases[] = {
        {"program's own", [] { RaiseRange(); }, std::string(kRangeText)},
        {"vector too large",
         [] { throw std::length_error("cannot create std::vector larger than max_size()"); },
         std::string(kOutOfMemoryText)},
        {"allocation", [] { throw std::bad_alloc(); }, std::string(kOutOfMemoryText)},
        {"anything else", [] { throw std::out_of_range("vector::_M_range_check: __n (which is 7)"); },
         std::string(kInternalErrorText) + "\nvector::_M_range_check: __n (which is 7)"},
    };
    for (const auto& c : cases) {
        // A fresh prompter for each case, so that the count of one prompt covers only that case's
        // command.
        TScriptedPrompter prompter;
        EXPECT_NO_THROW(RunGuarded(&prompter, c.Command)) << c.What;
        ASSERT_EQ(prompter.Prompts().size(), 1u) << c.What;
        const TScriptedPrompter::TPrompt& shown = prompter.Prompts()[0];
        // A notice, not a question asking for an answer.
        EXPECT_FALSE(shown.question);
        EXPECT_EQ(shown.text, c.Shown) << c.What;
        EXPECT_EQ(shown.caption, "Kavelto");
        EXPECT_EQ(shown.icon, TMsgIcon::Error);
    }
}

} // namespace
} // namespace kavelto::ui
