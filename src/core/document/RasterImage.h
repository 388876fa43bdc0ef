#pragma once

// The background image as the project file stores it: the bytes of a
// complete BMP file. Decoding other formats and drawing happen in the UI.

#include <cstdint>
#include <optional>
#include <vector>

namespace kavelto {

struct TBmpSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Width and height from a BMP header; nullopt when the bytes are not a BMP
// we can read (only the header is checked, pixels are the UI's business).
std::optional<TBmpSize> ReadBmpSize(const std::vector<std::uint8_t>& bytes);

class TRasterImage {
public:
    // A white 1x1 24-bit BMP: the document never holds "no image".
    TRasterImage();
    explicit TRasterImage(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
    // 0 x 0 when the bytes are not a readable BMP; such bytes are kept as
    // they are so that saving the project gives them back unchanged.
    std::int32_t Width() const { return FSize.Width; }
    std::int32_t Height() const { return FSize.Height; }
    bool IsReadable() const { return FReadable; }

    friend bool operator==(const TRasterImage& a, const TRasterImage& b) { return a.FBytes == b.FBytes; }

private:
    std::vector<std::uint8_t> FBytes;
    TBmpSize FSize;
    bool FReadable = false;
};

} // namespace kavelto
