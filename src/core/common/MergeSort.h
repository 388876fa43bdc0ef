#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/common/Rounding.h"

namespace kavelto {

// Sorting of lists keyed by a real number compared with a tolerance (distance classes, haul
// costs, table columns). Such a comparison is not a strict weak ordering — a ≈ b and b ≈ c
// while a < c — and std::sort may then misbehave or order differently between library
// versions. This hand-written top-down merge sort gives the same order for the same input on
// every machine, never reads outside the list, and is stable: elements that compare equal
// keep their order.
//
// cmp(a, b) returns an int: < 0 when a goes before b, 0 when they are equal, > 0 otherwise.
template <typename T, typename Cmp>
void MergeSort(std::vector<T>& v, Cmp cmp);

// The tolerance comparison of real keys: sign of rnd((a − b) × 1000), so keys closer than
// half a thousandth compare equal.
inline int CompareMilli(double a, double b) {
    const double r = rnd((a - b) * 1000.0);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace detail {

template <typename T, typename Cmp>
void MergeSortRange(std::vector<T>& v, std::vector<T>& buf, std::size_t lo, std::size_t hi, Cmp& cmp) {
    if (hi - lo < 2) {
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    MergeSortRange(v, buf, lo, mid, cmp);
    MergeSortRange(v, buf, mid, hi, cmp);
    buf.clear();
    std::size_t i = lo;
    std::size_t j = mid;
    while (i < mid && j < hi) {
        // Take from the left run on equality: this keeps the sort stable.
        if (cmp(static_cast<const T&>(v[j]), static_cast<const T&>(v[i])) < 0) {
            buf.push_back(std::move(v[j++]));
        } else {
            buf.push_back(std::move(v[i++]));
        }
    }
    while (i < mid) {
        buf.push_back(std::move(v[i++]));
    }
    // The rest of the right run is already in place.
    for (std::size_t k = 0; k < buf.size(); ++k) {
        v[lo + k] = std::move(buf[k]);
    }
}

} // namespace detail

template <typename T, typename Cmp>
void MergeSort(std::vector<T>& v, Cmp cmp) {
    if (v.size() < 2) {
        return;
    }
    std::vector<T> buf;
    buf.reserve(v.size());
    detail::MergeSortRange(v, buf, 0, v.size(), cmp);
}

} // namespace kavelto
