#pragma once

#include <cstdint>

namespace kavelto {

// The program rounds in a few named ways; each place says which one it uses.

// Nearest integer, halves to even (2.5 → 2, 3.5 → 4). Screen and paper positions, and
// volumes said to be rounded "to the nearest integer" outside the volume calculation.
double rnd(double x);

// x rounded to three decimals, halves to even: rnd(x × 1000) / 1000. Change rates.
double round3(double x);

// The four-decimal step of the volume rounding: x rounded to four decimals with halves away
// from zero, after x × 10^8 has been rounded to an integer (halves to even) to shed
// floating-point noise. Beyond |x × 10^4| ≥ 922337203685477.6 x is returned as it is.
double RoundTo4(double x);

// The same step with another number of decimals: the outer scale 10^decimals replaces 10^4
// while the inner noise step (× 10^4, ± 5000) stays. With 0 decimals this is "nearest integer,
// halves away from zero": 125 m³ over 80.004 m is 10,001 m⁴ (10,000.5 goes up, not to even).
// decimals: 0..8.
double RoundToDecimals(double x, int decimals);

// The project's rounding type of volumes.
enum class TRoundType : int32_t {
    Nearest = 0, // halves up (toward +∞)
    Down = 1,    // floor
    Up = 2,      // ceiling
};

// A volume in m³ rounded to whole m³: the four-decimal step, then by roundType 1 floor,
// 2 ceiling, any other value nearest with halves up (floor(a + 0.5)). So 2.00004 gives 2 under
// every type, 2.00005 gives 2, 2, 3 under types 0, 1, 2. A result outside the 32-bit range
// raises the overflow error.
int32_t RoundVolume(double x, int32_t roundType);

// A whole-valued (or to be truncated) double as a 32-bit integer: truncates toward zero.
// NaN, infinities and values outside the 32-bit range raise the overflow error, since they
// arise from arithmetic that left the range of the program's integers.
int32_t ToInt32Checked(double x);

// rnd(x) as a 32-bit integer, checked.
int32_t RndInt32(double x);

} // namespace kavelto
