/*
 * Keeps the hash half of the index: a linearly probed table from packed (X, Y) keys to the newest
 * list position, and FPrev, one back link per appended position. Append keeps the table at most
 * half full, so every probe loop meets an empty slot and ends.
 */
#include "core/document/XYIndex.h"

namespace kavelto {

std::uint64_t TXYIndex::Hash(std::uint64_t key) {
    // splitmix64 finaliser: neighbouring mesh points spread over the table.
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ULL;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebULL;
    key ^= key >> 31;
    return key;
}

void TXYIndex::Clear() {
    FSlots.clear();
    FSlots.shrink_to_fit();
    FUsed = 0;
    FPrev.clear();
    FPrev.shrink_to_fit();
}

void TXYIndex::Reserve(std::size_t records) {
    FPrev.reserve(records);
    // The size is a power of two, at least 16 and at least twice records: 100 records give 256
    // slots.
    std::size_t want = 16;
    while (want < records * 2)
        want *= 2;
    if (want <= FSlots.size())
        return;
    std::vector<TSlot> old = std::move(FSlots);
    FSlots.assign(want, TSlot{0, -1});
    const std::size_t mask = want - 1;
    for (const TSlot& s : old) {
        if (s.Last < 0)
            continue;
        std::size_t i = Hash(s.Key) & mask;
        while (FSlots[i].Last >= 0)
            i = (i + 1) & mask;
        FSlots[i] = s;
    }
}

void TXYIndex::Grow() {
    // Doubles the table: 16 slots become 32, and an empty table gets 16.
    Reserve(FSlots.empty() ? 8 : FSlots.size());
}

std::int32_t TXYIndex::Head(std::int32_t x, std::int32_t y) const {
    if (FSlots.empty())
        return -1;
    const std::uint64_t key = KeyOf(x, y);
    const std::size_t mask = FSlots.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (FSlots[i].Last >= 0) {
        if (FSlots[i].Key == key)
            return FSlots[i].Last;
        i = (i + 1) & mask;
    }
    return -1;
}

void TXYIndex::Append(std::int32_t x, std::int32_t y, std::int32_t pos) {
    if ((FUsed + 1) * 2 > FSlots.size())
        Grow();
    const std::uint64_t key = KeyOf(x, y);
    const std::size_t mask = FSlots.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (FSlots[i].Last >= 0 && FSlots[i].Key != key)
        i = (i + 1) & mask;
    if (FSlots[i].Last < 0) {
        // FPrev gains exactly one entry per call, so FPrev[pos] is the right link only when
        // positions arrive as 0, 1, 2 and so on.
        FPrev.push_back(-1);
        FSlots[i] = TSlot{key, pos};
        ++FUsed;
    } else {
        FPrev.push_back(FSlots[i].Last);
        FSlots[i].Last = pos;
    }
}

} // namespace kavelto
