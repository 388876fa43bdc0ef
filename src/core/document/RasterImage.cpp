/*
 * Reads a BMP's width and height from its header, and keeps a background image's bytes exactly as
 * given. TRasterImage asks ReadBmpSize once, on construction, and records the size and the
 * readable flag only when it succeeds. The default constructor builds a minimal white 1x1 image.
 */
#include "core/document/RasterImage.h"

#include <cstring>

namespace kavelto {

namespace {

// Callers check the length first: the 26-byte minimum covers the reads at offsets 14, 18, 20 and
// 22.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

// The 14-byte file header plus the 40-byte info header puts the pixels at 54. One 4-byte row
// brings the total to 58.
std::vector<std::uint8_t> BlankBmp() {
    std::vector<std::uint8_t> b;
    b.reserve(58);
    b.push_back('B');
    b.push_back('M');
    PutU32(b, 58); // file size
    PutU32(b, 0);  // reserved
    PutU32(b, 54); // pixel offset
    PutU32(b, 40); // BITMAPINFOHEADER
    PutU32(b, 1);  // width
    PutU32(b, 1);  // height
    PutU16(b, 1);  // planes
    PutU16(b, 24); // bits per pixel
    PutU32(b, 0);  // no compression
    PutU32(b, 4);  // image size: one row padded to 4 bytes
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    // One white pixel stored as blue, green and red bytes, then one byte padding the row to 4.
    for (int i = 0; i < 3; ++i)
        b.push_back(0xFF);
    b.push_back(0);
    return b;
}

} // namespace

std::optional<TBmpSize> ReadBmpSize(const std::vector<std::uint8_t>& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const std::uint32_t headerSize = ReadU32(b, 14);
    // The core header's 16-bit unsigned dimensions cannot be negative, so only zero is refused.
    if (headerSize == 12) { // OS/2 core header: 16-bit dimensions
        const std::int32_t w = ReadU16(b, 18);
        const std::int32_t h = ReadU16(b, 20);
        if (w <= 0 || h <= 0)
            return std::nullopt;
        return TBmpSize{w, h};
    }
    if (headerSize < 40 || b.size() < 14 + 40)
        return std::nullopt;
    std::int32_t w = std::int32_t(ReadU32(b, 18));
    std::int32_t h = std::int32_t(ReadU32(b, 22));
    // INT32_MIN has no positive counterpart, so it stays negative and is refused below.
    if (h < 0 && h != INT32_MIN)
        h = -h; // top-down bitmap
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return TBmpSize{w, h};
}

TRasterImage::TRasterImage() : TRasterImage(BlankBmp()) {}

TRasterImage::TRasterImage(std::vector<std::uint8_t> bytes) : FBytes(std::move(bytes)) {
    // On failure the size stays 0 x 0 and the flag false, but the bytes are still kept.
    if (auto size = ReadBmpSize(FBytes)) {
        FSize = *size;
        FReadable = true;
    }
}

} // namespace kavelto
