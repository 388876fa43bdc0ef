#pragma once

#include "core/document/RasterImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavelto::test {

// A 24-bit BMP header of w × h without pixels: the document reads only the header.
inline TRasterImage BmpHeaderImage(std::int32_t w, std::int32_t h) {
    std::vector<std::uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put(10, 54);
    put(14, 40);
    put(18, std::uint32_t(w));
    put(22, std::uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    return TRasterImage(b);
}

} // namespace kavelto::test
