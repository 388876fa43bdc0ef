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
template <typename T, typename Cmp>
void MergeSort(std::vector<T>& v, Cmp cmp, std::vector<T>& buffer);
// The n elements from v on, with a buffer of at least n elements.
template <typename T, typename Cmp>
void MergeSort(T* v, std::size_t n, Cmp cmp, T* buffer);

// The tolerance comparison of real keys: sign of rnd((a − b) × 1000), so keys closer than
// half a thousandth compare equal.
inline int CompareMilli(double a, double b) {
    // rnd(v) is below zero exactly when v < −0.5 and above exactly when v > 0.5 (±0.5 go to
    // the even 0): the same answer without the library call, which the haul assignment makes
    // millions of times.
    const double v = (a - b) * 1000.0;
    return v < -0.5 ? -1 : (v > 0.5 ? 1 : 0);
}

namespace detail {

// Sorts v[lo, hi); buf holds at least hi − lo elements. Two elements are one comparison, as
// the merge of two single runs would make it.
template <typename T, typename Cmp>
void MergeSortRange(T* v, T* buf, std::size_t lo, std::size_t hi, Cmp& cmp) {
    if (hi - lo < 2) {
        return;
    }
    if (hi - lo == 2) {
        if (cmp(static_cast<const T&>(v[lo + 1]), static_cast<const T&>(v[lo])) < 0) {
            std::swap(v[lo], v[lo + 1]);
        }
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    MergeSortRange(v, buf, lo, mid, cmp);
    MergeSortRange(v, buf, mid, hi, cmp);
    std::size_t i = lo;
    std::size_t j = mid;
    std::size_t k = 0;
    while (i < mid && j < hi) {
        // Take from the left run on equality: this keeps the sort stable.
        if (cmp(static_cast<const T&>(v[j]), static_cast<const T&>(v[i])) < 0) {
            buf[k++] = std::move(v[j++]);
        } else {
            buf[k++] = std::move(v[i++]);
        }
    }
    while (i < mid) {
        buf[k++] = std::move(v[i++]);
    }
    // The rest of the right run is already in place.
    for (std::size_t t = 0; t < k; ++t) {
        v[lo + t] = std::move(buf[t]);
    }
}

} // namespace detail

template <typename T, typename Cmp>
void MergeSort(std::vector<T>& v, Cmp cmp) {
    std::vector<T> buf;
    MergeSort(v, cmp, buf);
}

// The same order, with a work buffer that the caller keeps between sorts, so that sorting
// inside a hot loop allocates nothing once the buffer has grown.
template <typename T, typename Cmp>
void MergeSort(std::vector<T>& v, Cmp cmp, std::vector<T>& buffer) {
    if (v.size() < 2) {
        return;
    }
    if (buffer.size() < v.size()) {
        buffer.resize(v.size());
    }
    detail::MergeSortRange(v.data(), buffer.data(), 0, v.size(), cmp);
}

template <typename T, typename Cmp>
void MergeSort(T* v, std::size_t n, Cmp cmp, T* buffer) {
    detail::MergeSortRange(v, buffer, 0, n, cmp);
}

} // namespace kavelto
