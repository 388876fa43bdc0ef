/*
 * Keeps several byte streams that are written in any interleaving and read back one at a time.
 * Each stream's writer flushes through Append into one shared scratch file, which is opened on the
 * first flush. Append writes at the file's end and notes an offset and length for the stream, and
 * CopyTo reads those chunks back in order.
 */
#include "core/document/SpillFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace kavelto {

namespace {

[[noreturn]] void RaiseSystem() {
    throw std::system_error(errno, std::generic_category());
}

// An unnamed file: O_TMPFILE where the file system has it, else a named one
// removed at once.
int ScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    const std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string name = folder + "/kavelto-spill-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        RaiseSystem();
    ::unlink(name.c_str());
    return fd;
}

} // namespace

TSpill::TSpill(std::size_t bufferBytes) : FBufferBytes(bufferBytes) {}

TSpill::~TSpill() {
    if (FFd >= 0)
        ::close(FFd);
}

TByteWriter& TSpill::Stream(std::size_t i) {
    if (i >= FStreams.size()) {
        FStreams.resize(i + 1);
        FChunks.resize(i + 1);
    }
    // The writer lives on the heap, so a reference returned earlier stays valid when a later call
    // resizes FStreams.
    if (!FStreams[i])
        FStreams[i] = std::make_unique<TByteWriter>(
            [this, i](std::span<const std::uint8_t> bytes) { Append(i, bytes); }, FBufferBytes);
    return *FStreams[i];
}

void TSpill::Append(std::size_t i, std::span<const std::uint8_t> bytes) {
    if (FFd < 0)
        FFd = ScratchFile();
    const std::uint64_t offset = FSize;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t k = ::pwrite(FFd, bytes.data() + done, bytes.size() - done, off_t(FSize));
        if (k < 0) {
            if (errno == EINTR)
                continue;
            RaiseSystem();
        }
        done += std::size_t(k);
        FSize += std::uint64_t(k);
    }
    // Stream 0 flushing 100 bytes and then 50 gives one chunk {0, 150}. If stream 1 flushes 30
    // bytes in between, the second flush becomes its own chunk {130, 50}.
    std::vector<TChunk>& chunks = FChunks[i];
    // Successive flushes of one stream with nothing between them are one chunk.
    if (!chunks.empty() && chunks.back().Offset + chunks.back().Size == offset)
        chunks.back().Size += bytes.size();
    else
        chunks.push_back({offset, bytes.size()});
}

void TSpill::CopyTo(std::size_t i, const TByteWriter::TFlush& sink) {
    if (i >= FStreams.size() || !FStreams[i])
        return;
    FStreams[i]->Finish();
    std::vector<std::uint8_t> buffer;
    for (const TChunk& c : FChunks[i]) {
        // Reads go through at most 1 MiB of memory: a 3 MiB chunk takes three reads, and a
        // 200-byte chunk uses a 200-byte buffer.
        buffer.resize(std::size_t(std::min<std::uint64_t>(c.Size, std::uint64_t(1) << 20)));
        for (std::uint64_t done = 0; done < c.Size;) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(c.Size - done, buffer.size()));
            const ssize_t k = ::pread(FFd, buffer.data(), want, off_t(c.Offset + done));
            if (k < 0) {
                if (errno == EINTR)
                    continue;
                RaiseSystem();
            }
            // A read that returns nothing means the file is shorter than the chunks say; raising
            // here stops the loop from spinning forever.
            if (k == 0) {
                errno = EIO;
                RaiseSystem();
            }
            sink(std::span<const std::uint8_t>(buffer.data(), std::size_t(k)));
            done += std::uint64_t(k);
        }
    }
}

} // namespace kavelto
