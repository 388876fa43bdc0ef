#pragma once

#include <cstdint>

namespace kavelto {

// Block index along one axis of mesh number v, for a block grid of the given
// size whose lines pass through o (o is the block origin modulo the size).
// Below the origin an exact multiple of the size steps one block further out
// (size 3, o 0: -1 and -2 are block -1, -3 is block -2), the same way the
// mesh area snaps its lower edge, so that the lowest block of the area and
// the blocks found here agree.
std::int32_t BlockIndexOf(std::int32_t v, std::int32_t o, std::int32_t size);

} // namespace kavelto
