#pragma once

// The project's own sections (ExtraSection) are small records in the file's byte order:
// they are written and read with the project file's own writer and reader, in memory.

#include "core/common/Error.h"
#include "core/document/ProjectFileStream.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kavelto {

// The bytes `write` puts out.
inline std::vector<std::uint8_t> SectionBytes(const std::function<void(TByteWriter&)>& write) {
    std::vector<std::uint8_t> out;
    TByteWriter w(
        [&out](std::span<const std::uint8_t> chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); },
        std::size_t(1) << 12);
    write(w);
    w.Finish();
    return out;
}

// Runs `read` over a section's bytes; false where they end before what it reads (a section
// cut short is no section).
inline bool ReadSection(std::span<const std::uint8_t> bytes, const std::function<void(TByteReader&)>& read) {
    TByteReader r(bytes);
    try {
        read(r);
    } catch (const EKaveltoError&) {
        return false;
    }
    return true;
}

} // namespace kavelto
