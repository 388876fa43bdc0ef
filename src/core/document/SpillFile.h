#pragma once

// Bytes that are made in one order and must reach their file in another: the
// entities of a CAD drawing go to the file layer by layer, and the header that
// precedes them needs the drawing's extents, known only at its end. Each
// stream's bytes wait in an unnamed scratch file in the temporary folder
// (TMPDIR, else /tmp) instead of memory; the scratch file is gone when the
// spill is, however the program ends.
//
// A scratch file that cannot be created, written or read back raises
// std::system_error, which the safe replace of the file being written turns
// into the write error naming that file.

#include "core/document/ProjectFileStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavelto {

class TSpill {
public:
    // bufferBytes: how much of each stream is gathered in memory before it
    // goes to the scratch file.
    explicit TSpill(std::size_t bufferBytes = std::size_t(1) << 18);
    ~TSpill();
    TSpill(const TSpill&) = delete;
    TSpill& operator=(const TSpill&) = delete;

    // The writer of stream i; streams come into being on first use, empty.
    TByteWriter& Stream(std::size_t i);
    // Every byte written to stream i so far, in order, handed to sink in
    // chunks. The stream can be written on afterwards.
    void CopyTo(std::size_t i, const TByteWriter::TFlush& sink);

private:
    struct TChunk {
        std::uint64_t Offset;
        std::uint64_t Size;
    };
    void Append(std::size_t i, std::span<const std::uint8_t> bytes);

    std::size_t FBufferBytes;
    int FFd = -1;
    std::uint64_t FSize = 0;
    std::vector<std::unique_ptr<TByteWriter>> FStreams;
    std::vector<std::vector<TChunk>> FChunks;
};

} // namespace kavelto
