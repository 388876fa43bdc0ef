#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavelto {

// Text inside the program is UTF-8. Record texts, CSV and DXF files and the project file hold
// Shift-JIS as Windows writes it (code page 932, iconv "CP932"): plain SHIFT_JIS lacks
// 軟岩Ⅰ, ①, －, ～, which engineers use in soil names.

// Byte limits of record texts: 64 in memory, 63 in the project file, 255 for the title.
inline constexpr std::size_t kRecordTextBytes = 64;
inline constexpr std::size_t kFileRecordTextBytes = 63;
inline constexpr std::size_t kTitleBytes = 255;

// UTF-8 to CP932. A character that CP932 cannot express becomes "?", and so does each byte
// of a malformed UTF-8 sequence. Never throws for bad input.
std::string Utf8ToSjis(std::string_view utf8);

// CP932 to UTF-8. An undecodable byte or pair becomes U+FFFD; a lead byte followed by a byte
// that cannot be a trail byte yields U+FFFD and the second byte is read on its own. Never
// throws for bad input. Note that "〜" (U+301C) goes out as 0x8160 and comes back as "～" (U+FF5E).
std::string SjisToUtf8(std::string_view sjis);

// True for the first byte of a CP932 double-byte character (0x81–0x9F, 0xE0–0xFC).
constexpr bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The longest prefix of a CP932 text that fits in maxBytes without splitting a double-byte
// character. A lead byte left dangling at the end of the input is dropped as well.
std::string TruncateSjis(std::string_view sjis, std::size_t maxBytes);

// A record text as stored: UTF-8 converted to CP932 and cut to maxBytes.
std::string MakeRecordText(std::string_view utf8, std::size_t maxBytes = kRecordTextBytes);

// The UTF-8 text of a stored record text.
inline std::string RecordTextToUtf8(std::string_view sjis) {
    return SjisToUtf8(sjis);
}

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

} // namespace kavelto
