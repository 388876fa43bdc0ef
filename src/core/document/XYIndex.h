#pragma once

// Lookup of mesh points by (X, Y) without scanning the point list.
//
// The point list only grows and a record's X and Y never change; deletion
// and revival just flip DelFlg. So each record remembers the previous record
// at the same (X, Y), and a hash table remembers the last record ever stored
// at each (X, Y). The last live record is found by walking that chain back
// over deleted records, which gives exactly what a scan of the whole list
// from the end would give.

#include <cstdint>
#include <vector>

namespace kavelto {

class TXYIndex {
public:
    void Clear();
    void Reserve(std::size_t records);

    // Registers list position `pos` (must be the next position) at (x, y).
    void Append(std::int32_t x, std::int32_t y, std::int32_t pos);

    // Last position at (x, y) for which isLive(pos) holds, or -1.
    template <class IsLive>
    std::int32_t FindLast(std::int32_t x, std::int32_t y, IsLive isLive) const {
        std::int32_t pos = Head(x, y);
        while (pos >= 0 && !isLive(pos))
            pos = FPrev[std::size_t(pos)];
        return pos;
    }

private:
    struct TSlot {
        std::uint64_t Key;
        std::int32_t Last; // -1 marks an empty slot
    };

    static std::uint64_t KeyOf(std::int32_t x, std::int32_t y) {
        return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
    }
    static std::uint64_t Hash(std::uint64_t key);

    std::int32_t Head(std::int32_t x, std::int32_t y) const;
    void Grow();

    std::vector<TSlot> FSlots; // open addressing, power-of-two size
    std::size_t FUsed = 0;
    std::vector<std::int32_t> FPrev; // per list position: previous position at the same (X, Y)
};

} // namespace kavelto
