#include <string>

#include <gtest/gtest.h>

#include "core/common/Error.h"

namespace kavelto {
namespace {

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
    EXPECT_EQ(read, FormatMessage(kReadErrorText, "a.msh")) << "no empty second line";
    EXPECT_NE(read, FormatMessage(kWriteErrorText, "a.msh"));
}

TEST(Error, PlaceholdersInTheArgumentAreNotExpanded) {
    EXPECT_EQ(FormatMessage("「%s」", "%s%d"), "「%s%d」");
    EXPECT_EQ(FormatMessage("%d/%d", 3), "3/%d");
}

} // namespace
} // namespace kavelto
