#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/MergeSort.h"

namespace kavelto {
namespace {

struct TItem {
    double key;
    int seq; // position before sorting
    bool operator==(const TItem&) const = default;
};

int ByKey(const TItem& a, const TItem& b) {
    return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
}

TEST(MergeSort, MatchesAStableSortForAnOrdinaryComparison) {
    std::mt19937 rng(12345);
    for (int n : {0, 1, 2, 3, 7, 16, 33, 100, 1000}) {
        std::vector<TItem> items;
        for (int i = 0; i < n; ++i) {
            items.push_back({static_cast<double>(rng() % 10), i}); // many equal keys
        }
        std::vector<TItem> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const TItem& a, const TItem& b) { return a.key < b.key; });
        MergeSort(items, ByKey);
        EXPECT_EQ(items, expected) << n;
    }
}

int ByKeyWithTolerance(const TItem& a, const TItem& b) {
    return CompareMilli(a.key, b.key);
}

TEST(MergeSort, ToleranceKeysKeepTheirListOrderWithinAGroup) {
    // Keys of one group lie within half a thousandth of each other and compare equal: the
    // group keeps its list order whatever the exact values.
    std::vector<TItem> items = {{10.0001, 0}, {5.0, 1}, {10.0, 2}, {5.0002, 3}, {10.0003, 4}, {-1.0, 5}};
    MergeSort(items, ByKeyWithTolerance);
    std::vector<int> order;
    for (const TItem& it : items) {
        order.push_back(it.seq);
    }
    EXPECT_EQ(order, (std::vector<int>{5, 1, 3, 0, 2, 4}));
}

TEST(MergeSort, NonTransitiveToleranceGivesOneFixedOrder) {
    // Neighbours 0.0004 apart compare equal, keys 0.0008 apart do not: not a strict weak
    // ordering. The result must still be a permutation and the same on every run.
    std::vector<TItem> items;
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        items.push_back({static_cast<double>(rng() % 40) * 0.0004, i});
    }
    std::vector<TItem> first = items;
    MergeSort(first, ByKeyWithTolerance);
    std::vector<TItem> second = items;
    MergeSort(second, ByKeyWithTolerance);
    EXPECT_EQ(first, second);

    std::vector<int> seqs;
    for (const TItem& it : first) {
        seqs.push_back(it.seq);
    }
    std::sort(seqs.begin(), seqs.end());
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(seqs[static_cast<std::size_t>(i)], i);
    }

    // A small case worked by hand: [0.0008, 0.0004, 0.0] stays as it is, since each
    // comparison the merge makes is between neighbours that compare equal.
    std::vector<TItem> chain = {{0.0008, 0}, {0.0004, 1}, {0.0, 2}};
    MergeSort(chain, ByKeyWithTolerance);
    EXPECT_EQ(chain, (std::vector<TItem>{{0.0008, 0}, {0.0004, 1}, {0.0, 2}}));
}

TEST(MergeSort, SortsOwnedRecords) {
    std::vector<std::unique_ptr<int>> v;
    for (int x : {3, 1, 2}) {
        v.push_back(std::make_unique<int>(x));
    }
    MergeSort(v, [](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a - *b; });
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(*v[0], 1);
    EXPECT_EQ(*v[1], 2);
    EXPECT_EQ(*v[2], 3);
}

TEST(MergeSort, CompareMilliTreatsHalfAThousandthAsEqual) {
    EXPECT_EQ(CompareMilli(1.0, 1.0004), 0);
    EXPECT_EQ(CompareMilli(1.0, 1.0006), -1);
    EXPECT_EQ(CompareMilli(1.0006, 1.0), 1);
    EXPECT_EQ(CompareMilli(0.0, 0.0005), 0); // 0.5 goes to the even 0
    EXPECT_EQ(CompareMilli(0.0, 0.0015), -1);
}

} // namespace
} // namespace kavelto
