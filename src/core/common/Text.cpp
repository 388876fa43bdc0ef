#include "core/common/Text.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace kavelto {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD"; // U+FFFD

// One conversion direction per thread. The handles are opened once and never closed: a
// document that lives until the process ends converts its texts while it is destroyed, after
// thread-local objects with destructors would already be gone. The process exit releases them.
iconv_t OpenIconv(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    return cd;
}

iconv_t ToSjis() {
    thread_local const iconv_t cd = OpenIconv("CP932", "UTF-8");
    return cd;
}

iconv_t FromSjis() {
    thread_local const iconv_t cd = OpenIconv("UTF-8", "CP932");
    return cd;
}

struct TRecovery {
    std::size_t skip;        // input bytes to step over
    std::string_view output; // what stands in their place
};

// Runs iconv over the whole input. Where iconv stops on a byte sequence it cannot convert,
// recover(rest of input, errno) says how many bytes to skip and what to write instead.
template <typename Recover>
std::string Convert(iconv_t cd, std::string_view input, std::size_t growth, Recover recover) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(input.size() * growth + 16, '\0');
    std::size_t outPos = 0;
    char* src = const_cast<char*>(input.data()); // iconv's signature; the input is not written
    std::size_t srcLeft = input.size();
    while (srcLeft > 0) {
        char* dst = out.data() + outPos;
        std::size_t dstLeft = out.size() - outPos;
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        outPos = static_cast<std::size_t>(dst - out.data());
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        const int err = errno;
        if (err == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        // EILSEQ: invalid or unconvertible sequence; EINVAL: input ends inside a sequence.
        const TRecovery r = recover(std::string_view(src, srcLeft), err);
        if (out.size() - outPos < r.output.size()) {
            out.resize(out.size() * 2 + r.output.size());
        }
        out.replace(outPos, r.output.size(), r.output);
        outPos += r.output.size();
        src += r.skip;
        srcLeft -= r.skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(outPos);
    return out;
}

// Length of the well-formed UTF-8 sequence at the start of s, 0 when it is malformed.
std::size_t Utf8SequenceLength(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) {
            lo = 0xA0; // no overlong forms
        } else if (b0 == 0xED) {
            hi = 0x9F; // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F; // nothing past U+10FFFF
        }
    } else {
        return 0;
    }
    if (s.size() < len) {
        return 0;
    }
    const auto b1 = static_cast<unsigned char>(s[1]);
    if (b1 < lo || b1 > hi) {
        return 0;
    }
    for (std::size_t i = 2; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80 || b > 0xBF) {
            return 0;
        }
    }
    return len;
}

constexpr bool IsSjisTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

} // namespace

std::string Utf8ToSjis(std::string_view utf8) {
    return Convert(ToSjis(), utf8, 1, [](std::string_view rest, int) {
        // A well-formed character that CP932 lacks is one "?"; each byte of a malformed
        // sequence is one "?" of its own.
        const std::size_t len = Utf8SequenceLength(rest);
        return TRecovery{len == 0 ? 1 : len, "?"};
    });
}

std::string SjisToUtf8(std::string_view sjis) {
    return Convert(FromSjis(), sjis, 3, [](std::string_view rest, int err) {
        if (err == EINVAL) {
            return TRecovery{rest.size(), kReplacementUtf8}; // a lead byte at the very end
        }
        const auto b0 = static_cast<unsigned char>(rest[0]);
        const bool pair = IsSjisLeadByte(b0) && rest.size() >= 2 && IsSjisTrailByte(rest[1]);
        return TRecovery{pair ? std::size_t{2} : std::size_t{1}, kReplacementUtf8};
    });
}

std::string TruncateSjis(std::string_view sjis, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < sjis.size()) {
        const std::size_t len = IsSjisLeadByte(static_cast<unsigned char>(sjis[end])) ? 2 : 1;
        if (end + len > sjis.size() || end + len > maxBytes) {
            break;
        }
        end += len;
    }
    return std::string(sjis.substr(0, end));
}

std::string MakeRecordText(std::string_view utf8, std::size_t maxBytes) {
    return TruncateSjis(Utf8ToSjis(utf8), maxBytes);
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t len = Utf8SequenceLength(text);
        if (len == 0) {
            return false;
        }
        text.remove_prefix(len);
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t len = Utf8SequenceLength(text);
        if (len == 0) {
            out += kReplacementUtf8;
            text.remove_prefix(1);
        } else {
            out += text.substr(0, len);
            text.remove_prefix(len);
        }
    }
    return out;
}

} // namespace kavelto
