/*
 * Tests the checked 32-bit integer helpers at the edges of their range. Results that just fit must
 * come back exact. Each case one step past the range must throw EKaveltoError carrying the
 * overflow text.
 */
#include <cstddef>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "core/common/Checked.h"

namespace kavelto {
namespace {

TEST(Checked, ResultsInsideTheRange) {
    EXPECT_EQ(CheckedAdd(INT32_MAX - 1, 1), INT32_MAX);
    EXPECT_EQ(CheckedAdd(INT32_MIN, INT32_MAX), -1);
    EXPECT_EQ(CheckedSub(INT32_MIN + 1, 1), INT32_MIN);
    EXPECT_EQ(CheckedSub(-1, INT32_MIN), INT32_MAX);
    // 46340 squared is 2147395600, which fits. 46341 squared is 2147488281, which is past
    // INT32_MAX (2147483647).
    EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
    EXPECT_EQ(CheckedMul(-1, INT32_MAX), -INT32_MAX);
    // Negating INT32_MAX fits, but negating INT32_MIN below does not, since the range is
    // asymmetric.
    EXPECT_EQ(CheckedNeg(INT32_MAX), -INT32_MAX);
    int32_t total = 2'000'000'000;
    CheckedAddTo(total, 147'483'647);
    EXPECT_EQ(total, INT32_MAX);
    EXPECT_EQ(CheckedInt32(std::size_t{2147483647}), INT32_MAX);
    EXPECT_EQ(CheckedInt32(int64_t{-2147483648LL}), INT32_MIN);
}

TEST(Checked, OverflowRaisesTheProgramError) {
    const std::function<void()> overflows[] = {
        [] { CheckedAdd(INT32_MAX, 1); },
        [] { CheckedAdd(INT32_MIN, -1); },
        [] { CheckedSub(INT32_MIN, 1); },
        [] { CheckedSub(0, INT32_MIN); },
        [] { CheckedMul(46341, 46341); },
        [] { CheckedMul(-1, INT32_MIN); },
        [] { CheckedNeg(INT32_MIN); },
        [] {
            int32_t total = INT32_MAX;
            CheckedAddTo(total, 1);
        },
        [] { CheckedInt32(std::size_t{2147483648u}); },
        [] { CheckedInt32(int64_t{-2147483649LL}); },
    };
    for (std::size_t i = 0; i < std::size(overflows); ++i) {
        try {
            overflows[i]();
            // This line is reached only when a case returns normally, and the index says which one
            // did.
            ADD_FAILURE() << "case " << i << " did not raise";
        } catch (const EKaveltoError& e) {
            EXPECT_EQ(e.what(), std::string(kOverflowText)) << "case " << i;
        }
    }
}

// A failed CheckedAddTo must leave its target as it was, not half updated.
TEST(Checked, FailedAddLeavesTheTotalUnchanged) {
    int32_t total = INT32_MAX;
    EXPECT_THROW(CheckedAddTo(total, 5), EKaveltoError);
    EXPECT_EQ(total, INT32_MAX);
}

} // namespace
} // namespace kavelto
