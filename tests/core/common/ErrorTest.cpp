/*
 * Tests the program's error messages. Fixed texts come back unchanged, format arguments are
 * inserted literally, file errors name the path and add a reason line only when one is given, and
 * UserMessage maps each kind of exception to a Japanese text.
 */
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/common/Error.h"

namespace kavelto {
namespace {

// Returns the message of the EKaveltoError raised. If nothing is raised, a sentinel that no
// expectation matches is returned. Any other exception propagates and fails the test.
std::string MessageOf(void (*raise)()) {
    try {
        raise();
    } catch (const EKaveltoError& e) {
        return e.what();
    }
    return "<nothing raised>";
}

TEST(Error, MessagesCarryTheirArguments) {
    EXPECT_EQ(MessageOf([] { RaiseOverflow(); }), kOverflowText);
    EXPECT_EQ(MessageOf([] { RaiseRange(); }), kRangeText);

    const std::string index = MessageOf([] { RaiseListIndex(-1); });
    // The message must start with the template text before %d, contain the value in parentheses
    // and keep no % placeholder.
    const std::string head(kListIndexText.substr(0, kListIndexText.find("%d")));
    EXPECT_EQ(index.substr(0, head.size()), head);
    EXPECT_NE(index.find("(-1)"), std::string::npos) << index;
    EXPECT_EQ(index.find('%'), std::string::npos) << index;
}

TEST(Error, FileErrorsNameThePathAndGiveTheReasonOnASecondLine) {
    const std::string write = MessageOf([] { RaiseWriteError("/tmp/現場A.msh", "No space left on device"); });
    EXPECT_EQ(write, FormatMessage(kWriteErrorText, "/tmp/現場A.msh") + "\nNo space left on device");
    EXPECT_NE(write.find("/tmp/現場A.msh"), std::string::npos);

    const std::string read = MessageOf([] { RaiseReadError("a.msh", ""); });
    // An empty reason must not add a newline with nothing after it.
    EXPECT_EQ(read, FormatMessage(kReadErrorText, "a.msh")) << "no empty second line";
    EXPECT_NE(read, FormatMessage(kWriteErrorText, "a.msh"));
}

// The engineer never reads a library's English text alone: what is not the
// program's own error gets a Japanese message, with the detail kept below it
// for a report to the developers.
TEST(Error, UserMessageSpeaksJapaneseForEveryException) {
    // The internal text serves as the message for other standard exceptions. Their what() goes on
    // a second line, and the line is left out when what() is empty. Both bad_alloc and
    // length_error map to the out-of-memory text.
    const std::string internal(kInternalErrorText);
    const struct {
        const char* What;
        std::exception_ptr Error;
        std::string Expected;
    } cases[] = {
        {"own", std::make_exception_ptr(EKaveltoError("整数オーバーフローが発生しました。")),
         "整数オーバーフローが発生しました。"},
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), std::string(kOutOfMemoryText)},
        {"length_error",
         std::make_exception_ptr(std::length_error("cannot create std::vector larger than max_size()")),
         std::string(kOutOfMemoryText)},
        {"out_of_range", std::make_exception_ptr(std::out_of_range("vector::_M_range_check")),
         internal + "\nvector::_M_range_check"},
        {"empty detail", std::make_exception_ptr(std::runtime_error("")), internal},
    };
    for (const auto& c : cases) {
        try {
            std::rethrow_exception(c.Error);
        } catch (const std::exception& e) {
            EXPECT_EQ(UserMessage(e), c.Expected) << c.What;
        }
    }
}

TEST(Error, PlaceholdersInTheArgumentAreNotExpanded) {
    // The argument "%s%d" is inserted as written. The second %d, which has no argument, is left in
    // place.
    EXPECT_EQ(FormatMessage("「%s」", "%s%d"), "「%s%d」");
    EXPECT_EQ(FormatMessage("%d/%d", 3), "3/%d");
}

} // namespace
} // namespace kavelto
