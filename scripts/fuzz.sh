#!/usr/bin/env bash
# Fuzzes the project file reader with libFuzzer for a bounded time.
#   scripts/fuzz.sh [SECONDS]          run (default 120 s); new inputs go to build-fuzz/corpus/
#   scripts/fuzz.sh --merge [SECONDS]  run, then add the inputs that reach new code to
#                                      tests/data/fuzz-corpus/ (replayed by the core tests)
# A crash leaves its input as build-fuzz/crash-* and makes the script fail.
# Not part of CI: a fuzz run is open-ended by nature.
set -euo pipefail
cd "$(dirname "$0")/.."

merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
seconds="${1:-120}"

scripts/deps.sh

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DKAVELTO_BUILD_UI=OFF -DKAVELTO_BUILD_BENCH=OFF -DKAVELTO_BUILD_FUZZ=ON
fi
cmake --build build-fuzz -j2 --target fuzz_projectfile

mkdir -p build-fuzz/corpus
# The committed corpus seeds the run; the limits make an allocation that the
# input cannot justify show up as a failure.
build-fuzz/fuzz/fuzz_projectfile -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -max_len=16384 -artifact_prefix=build-fuzz/ -print_final_stats=1 \
    build-fuzz/corpus tests/data/fuzz-corpus

if [ "$merge" = 1 ]; then
    build-fuzz/fuzz/fuzz_projectfile -merge=1 -artifact_prefix=build-fuzz/ tests/data/fuzz-corpus build-fuzz/corpus
fi
