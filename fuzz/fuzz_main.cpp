// libFuzzer entry of one fuzz target; the CMake target fuzz_NAME compiles it
// with KAVELTO_FUZZ_TARGET naming its body (fuzz/targets/). Run them with
// scripts/fuzz.sh.

#include "fuzz/targets/FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kavelto::fuzz::TFuzzTarget target = kavelto::fuzz::FindFuzzTarget(KAVELTO_FUZZ_TARGET);
    if (target == nullptr)
        std::abort();
    target(std::span<const std::uint8_t>(data, size));
    return 0;
}
