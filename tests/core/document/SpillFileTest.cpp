// Bytes waiting in a scratch file, stream by stream, for the file they belong to.

#include <gtest/gtest.h>

#include "core/document/SpillFile.h"

#include <string>

namespace kavelto {
namespace {

std::string Copied(TSpill& spill, std::size_t i) {
    std::string out;
    spill.CopyTo(i, [&](std::span<const std::uint8_t> c) { out.append(c.begin(), c.end()); });
    return out;
}

// Streams written in turn, each flushing many times through a small buffer, come back each
// whole and in order; a stream never written is empty; writing goes on after a copy.
TEST(Spill, InterleavedStreamsComeBackEachInItsOwnOrder) {
    TSpill spill(16);
    std::string a;
    std::string c;
    for (int i = 0; i < 500; ++i) {
        const std::string x = "a" + std::to_string(i) + ";";
        const std::string y = "c" + std::to_string(i * 7) + ",";
        spill.Stream(0).Bytes(x.data(), x.size());
        spill.Stream(2).Bytes(y.data(), y.size());
        a += x;
        c += y;
    }
    EXPECT_EQ(Copied(spill, 0), a);
    EXPECT_EQ(Copied(spill, 1), "");
    EXPECT_EQ(Copied(spill, 2), c);
    EXPECT_EQ(Copied(spill, 7), "");
    spill.Stream(0).Bytes("end", 3);
    EXPECT_EQ(Copied(spill, 0), a + "end");
}

} // namespace
} // namespace kavelto
