/*
 * Buffered little-endian byte streams for project files. TByteWriter gathers bytes in a fixed
 * buffer and hands each full buffer to its flush function; Finish must be called last, or the
 * final partial buffer never reaches the sink. TByteReader reads either a span in memory or an
 * IByteSource through a buffer of at most 1 MiB. Its Remaining counts the buffered bytes plus
 * those still unread in the source, so Need and Count can check a size without reading. Any read
 * past the end raises the damaged-file error.
 */
#include "core/document/ProjectFileStream.h"

#include <algorithm>

namespace kavelto {

namespace {

// Large enough that a million mesh points cost a few hundred system calls,
// small enough to stay out of the way next to the document itself.
constexpr std::size_t kReadBufferBytes = std::size_t(1) << 20;

} // namespace

// --- writer --------------------------------------------------------------------

TByteWriter::TByteWriter(TFlush flush, std::size_t bufferBytes)
    : FFlush(std::move(flush)), FBuffer(new std::uint8_t[bufferBytes]), FCur(FBuffer.get()),
      FEnd(FBuffer.get() + bufferBytes) {}

// No flush happens when nothing is buffered, so the sink never receives an empty span.
void TByteWriter::Drain() {
    if (FCur != FBuffer.get())
        FFlush(std::span<const std::uint8_t>(FBuffer.get(), std::size_t(FCur - FBuffer.get())));
    FCur = FBuffer.get();
}

void TByteWriter::Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Copies in pieces that fit the buffer and drains only when it is full. With a 4096-byte
    // buffer and 10240 bytes, two full buffers are flushed and 2048 bytes wait for the next drain
    // or Finish.
    while (n > 0) {
        if (FCur == FEnd)
            Drain();
        const std::size_t k = std::min(n, std::size_t(FEnd - FCur));
        std::memcpy(FCur, p, k);
        FCur += k;
        p += k;
        n -= k;
    }
}

void TByteWriter::Zeros(std::size_t n) {
    while (n > 0) {
        if (FCur == FEnd)
            Drain();
        const std::size_t k = std::min(n, std::size_t(FEnd - FCur));
        std::memset(FCur, 0, k);
        FCur += k;
        n -= k;
    }
}

void TByteWriter::Finish() {
    Drain();
}

// --- reader --------------------------------------------------------------------

TByteReader::TByteReader(std::span<const std::uint8_t> bytes)
    : FCur(bytes.data()), FEnd(bytes.data() + bytes.size()) {}

TByteReader::TByteReader(IByteSource& source, std::uint64_t size)
    : FCur(nullptr), FEnd(nullptr), FSource(&source), FSourceLeft(size) {
    // Capped at the declared size, so a 100-byte file gets a 100-byte buffer. A size of 0 leaves
    // it empty, and Refill then fails at once.
    FBuffer.resize(std::size_t(std::min<std::uint64_t>(size, kReadBufferBytes)));
}

bool TByteReader::Refill() {
    if (!FSource || FSourceLeft == 0)
        return false;
    // Capped by FSourceLeft, so the reader never consumes past the size it was given.
    const std::size_t want = std::size_t(std::min<std::uint64_t>(FSourceLeft, FBuffer.size()));
    const std::size_t got = FSource->Read(FBuffer.data(), want);
    if (got == 0) {
        // The file is shorter than it was when we opened it.
        FSourceLeft = 0;
        return false;
    }
    FSourceLeft -= got;
    FCur = FBuffer.data();
    FEnd = FBuffer.data() + got;
    return true;
}

void TByteReader::Bytes(void* to, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(to);
    while (n > 0) {
        // A span reader has no source, so its end fails here. Part of `to` may already be filled
        // when the error is raised.
        if (FCur == FEnd && !Refill())
            RaiseDamagedProjectFile();
        const std::size_t k = std::min(n, std::size_t(FEnd - FCur));
        std::memcpy(p, FCur, k);
        FCur += k;
        p += k;
        n -= k;
    }
}

void TByteReader::Skip(std::uint64_t n) {
    while (n > 0) {
        if (FCur == FEnd && !Refill())
            RaiseDamagedProjectFile();
        const std::size_t k = std::size_t(std::min<std::uint64_t>(n, std::uint64_t(FEnd - FCur)));
        FCur += k;
        n -= k;
    }
}

// Remaining includes bytes not yet read from the source, so this check costs no read.
void TByteReader::Need(std::uint64_t bytes) const {
    if (bytes > Remaining())
        RaiseDamagedProjectFile();
}

// For example, a count of 1000 with 40-byte entries needs 40000 bytes left.
std::int32_t TByteReader::Count(std::uint64_t entryBytes) {
    const std::int32_t n = Int32();
    if (n <= 0)
        return 0;
    // n < 2^31 and entryBytes is a record size: the product cannot overflow.
    Need(std::uint64_t(n) * entryBytes);
    return n;
}

} // namespace kavelto
