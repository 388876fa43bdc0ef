// libFuzzer target for the project file reader: any bytes either load or are
// refused with the program's message; nothing else may happen (no crash, no
// other exception, no leak, no allocation beyond what the bytes describe).
// Run it with scripts/fuzz.sh.

#include "core/common/Error.h"
#include "core/document/DataUnit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavelto::TInputData doc;
    try {
        doc.LoadFromBytes(std::span<const std::uint8_t>(data, size));
    } catch (const kavelto::EKaveltoError&) {
        // A refusal with a message for the user.
    }
    // Whatever was read must save and read back.
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);
    kavelto::TInputData again;
    again.LoadFromBytes(saved);
    return 0;
}
