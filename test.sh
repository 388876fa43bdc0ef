#!/usr/bin/env bash
# Installs what is missing, builds Kavelto and runs every test through CTest.
#   ./test.sh             RelWithDebInfo build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
# The exit code is CTest's.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVELTO_SANITIZE=OFF)
for arg in "$@"; do
    case "$arg" in
        --sanitize)
            build_dir=build-asan
            cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVELTO_SANITIZE=ON)
            ;;
        *)
            echo "usage: $0 [--sanitize]" >&2
            exit 2
            ;;
    esac
done

scripts/deps.sh

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
fi
cmake --build "$build_dir" -j2

if [ "$build_dir" = build-asan ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi

set +e
ctest --test-dir "$build_dir" --output-on-failure -j2
rc=$?
set -e
exit "$rc"
