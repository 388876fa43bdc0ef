/*
 * Fixes the rounding helpers. rnd, RndInt32 and round3 round ties to even. RoundTo4 and
 * RoundToDecimals first shed noise below 10^-8, then round ties away from zero. RoundVolume turns
 * a real into an int32_t according to a round type, and ToInt32Checked truncates. Input that is
 * out of range or not finite raises EKaveltoError.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/common/Rounding.h"

namespace kavelto {
namespace {

TEST(Rounding, RndHalvesToEven) {
    const struct {
        double x, expected;
    } cases[] = {{0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},    {3.5, 4.0},
                 {-2.5, -2.0}, {-3.5, -4.0}, {1.4999, 1.0}, {-0.6, -1.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(rnd(c.x), c.expected) << c.x;
    }
    EXPECT_EQ(RndInt32(2.5), 2);
    // 3e9 is beyond int32_t, so RndInt32 throws instead of wrapping.
    EXPECT_THROW(RndInt32(3e9), EKaveltoError);
}

TEST(Rounding, Round3HalvesToEven) {
    EXPECT_EQ(round3(0.0125), 0.012);
    EXPECT_EQ(round3(0.0135), 0.014);
    // For a computed value, round3 must land on the same double as the literal 1.05.
    EXPECT_EQ(round3(0.9 * 7.0 / 6.0), 1.05);
    EXPECT_EQ(round3(1.0005), 1.0); // 1000.5 goes to the even 1000
}

TEST(Rounding, FourDecimalStepGoesAwayFromZeroAfterSheddingNoise) {
    const struct {
        double x, expected;
    } cases[] = {
        {2.00004, 2.0},
        {2.00005, 2.0001},
        {-2.00005, -2.0001},
        {2.99996, 3.0},
        {1.2345499, 1.2345},
        {1.23454999999, 1.2346}, // noise below 10^-8 is shed first
        // 2.00005 and 0.00015 are stored just below the tie; the noise step still takes them up
        {0.00015, 0.0002},
        {0.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTo4(c.x), c.expected) << c.x;
    }
    // A large volume: x × 10^8 keeps only …4992 of its …5000, and the step works on that whole
    // number exactly; done in doubles, (q + 5000) / 10^4 would round up to the next integer.
    EXPECT_EQ(RoundTo4(1927209048.00005), 1927209048.0);
    // Type 2 rounds up, yet after the same noise step this volume stays at its whole number.
    EXPECT_EQ(RoundVolume(1927209048.00005, 2), 1927209048);
    EXPECT_EQ(RoundTo4(-1927209048.00005), -1927209048.0);
    // Beyond the step's range the value passes through.
    EXPECT_EQ(RoundTo4(1e12), 1e12);
    EXPECT_EQ(RoundTo4(-1e300), -1e300);
}

TEST(Rounding, StepWithOtherOuterScales) {
    EXPECT_EQ(RoundToDecimals(125 * 80.004, 0), 10001.0); // 10,000.5 goes up, not to even
    // The tie goes away from zero for negative values too.
    EXPECT_EQ(RoundToDecimals(-10000.5, 0), -10001.0);
    EXPECT_EQ(RoundToDecimals(2.4999, 0), 2.0);
    EXPECT_EQ(RoundToDecimals(80.0045, 3), 80.005);
    EXPECT_EQ(RoundToDecimals(9.9995, 3), 10.0); // 9.99949999…: the noise step decides
    EXPECT_EQ(RoundToDecimals(2.00005, 4), RoundTo4(2.00005));
}

// The rows match rounding to four decimals first: 2.99996 floors to 3, 2.00004 ceils to 2, and
// 2.00005 becomes 2.0001 and ceils to 3. Type 0 sends ties upward (-2.5 gives -2), type 1 floors,
// type 2 ceils, and any other type acts as 0.
TEST(Rounding, RoundVolumeByRoundType) {
    const struct {
        double x;
        int32_t nearest, down, up;
    } cases[] = {
        {2.00004, 2, 2, 2},
        {2.00005, 2, 2, 3},
        {2.99996, 3, 3, 3},
        {2.5, 3, 2, 3},
        {-2.5, -2, -3, -2},
        {-2.00005, -2, -3, -2},
        {0.0, 0, 0, 0},
        {1e-9, 0, 0, 0},
        {2147483647.0, INT32_MAX, INT32_MAX, INT32_MAX},
        {-2147483648.0, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundVolume(c.x, 0), c.nearest) << c.x;
        EXPECT_EQ(RoundVolume(c.x, 1), c.down) << c.x;
        EXPECT_EQ(RoundVolume(c.x, 2), c.up) << c.x;
        EXPECT_EQ(RoundVolume(c.x, 7), c.nearest) << "an unknown type rounds to nearest: " << c.x;
    }
}

// Values outside int32_t after rounding, and NaN or infinity, all throw with exactly
// kOverflowText; the try/catch is there to check that text.
TEST(Rounding, VolumesOutsideTheIntegerRangeRaiseOverflow) {
    for (double x : {2147483647.6, -2147483648.6, 2147483648.0, 1e300,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        try {
            RoundVolume(x, 0);
            ADD_FAILURE() << "no error for " << x;
        } catch (const EKaveltoError& e) {
            EXPECT_EQ(e.what(), std::string(kOverflowText));
        }
    }
}

// Truncation is toward zero and only its result must fit, so -2147483648.9 gives INT32_MIN while
// -2147483649.0 throws.
TEST(Rounding, ToInt32CheckedTruncatesInsideTheRangeOnly) {
    EXPECT_EQ(ToInt32Checked(2147483647.0), INT32_MAX);
    EXPECT_EQ(ToInt32Checked(-2147483648.0), INT32_MIN);
    EXPECT_EQ(ToInt32Checked(2.9), 2);
    EXPECT_EQ(ToInt32Checked(-2.9), -2);
    EXPECT_EQ(ToInt32Checked(-2147483648.9), INT32_MIN);
    for (double x : {2147483648.0, -2147483649.0, std::numeric_limits<double>::quiet_NaN(),
                     -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(ToInt32Checked(x), EKaveltoError) << x;
    }
}

} // namespace
} // namespace kavelto
