#pragma once

#include <cstdint>

#include "core/common/Error.h"

namespace kavelto {

// 32-bit integer arithmetic on volumes and counts. A result outside the 32-bit range raises
// the overflow error instead of wrapping or being undefined.

inline int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) {
        RaiseOverflow();
    }
    return r;
}

inline int32_t CheckedSub(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) {
        RaiseOverflow();
    }
    return r;
}

inline int32_t CheckedMul(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) {
        RaiseOverflow();
    }
    return r;
}

inline int32_t CheckedNeg(int32_t a) {
    return CheckedSub(0, a);
}

// Adds value to the running total in place: total := total + value, checked.
inline void CheckedAddTo(int32_t& total, int32_t value) {
    total = CheckedAdd(total, value);
}

// Narrows a wider integer (a count, a size, a 64-bit intermediate) to 32 bits.
template <typename Int>
int32_t CheckedInt32(Int value) {
    int32_t r;
    if (__builtin_add_overflow(value, 0, &r)) {
        RaiseOverflow();
    }
    return r;
}

} // namespace kavelto
