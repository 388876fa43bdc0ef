#!/usr/bin/env bash
# Fuzzes the core with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, each
# target for a bounded time, one after the other.
#   scripts/fuzz.sh [--merge] [SECONDS] [TARGET...]
#     SECONDS  per target (default 120)
#     TARGET   projectfile  the project file reader
#              calcrate     load, then the volume calculation and the blocks
#              haul         load, then the haul assignment and the haul driver with routes
#              plan         load, then every plan page on a recording canvas of a view's size
#              csv          the CSV import of mesh points
#              landxml      the LandXML surface reader, then the mesh sampler
#              las          the LAS point reader, the triangulation and the sampler
#              points       the X,Y,Z text reader, the triangulation and the sampler
#              (default: all of them)
#     --merge  afterwards add the inputs that reach new code to the target's corpus
# Corpora: tests/data/fuzz-corpus/ (projectfile) and tests/data/fuzz-corpus-TARGET/, all
# replayed by CTest (fuzz_replay_*). New inputs of a run go to build-fuzz/corpus-TARGET/.
# An input that crashes, leaks, runs out of memory or time is kept as
# build-fuzz/TARGET-crash-* (and the like) and copied into the target's corpus as found-*, so
# that the replay fails until the fault is mended; the script then fails.
# Not part of CI: a fuzz run is open-ended by nature.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(projectfile calcrate haul plan csv landxml las points)
merge=0
seconds=120
targets=()
for arg in "$@"; do
    case "$arg" in
        --merge) merge=1 ;;
        [0-9]*) seconds="$arg" ;;
        projectfile | calcrate | haul | plan | csv | landxml | las | points) targets+=("$arg") ;;
        *)
            echo "usage: $0 [--merge] [SECONDS] [projectfile|calcrate|haul|plan|csv|landxml|las|points...]" >&2
            exit 2
            ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

scripts/deps.sh

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DKAVELTO_BUILD_UI=OFF -DKAVELTO_BUILD_BENCH=OFF -DKAVELTO_BUILD_FUZZ=ON
fi
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"

corpus_of() {
    if [ "$1" = projectfile ]; then echo tests/data/fuzz-corpus; else echo "tests/data/fuzz-corpus-$1"; fi
}

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
summary=()
for t in "${targets[@]}"; do
    corpus=$(corpus_of "$t")
    work="build-fuzz/corpus-$t"
    mkdir -p "$work" "$corpus"
    seeds=("$corpus")
    # The project file corpus seeds every target that starts by loading a project.
    case "$t" in calcrate | haul | plan) seeds+=(tests/data/fuzz-corpus) ;; esac
    log="build-fuzz/$t.log"
    echo "== fuzz_$t for ${seconds} s (log: $log)"
    rm -f build-fuzz/"$t"-crash-* build-fuzz/"$t"-leak-* build-fuzz/"$t"-oom-* build-fuzz/"$t"-timeout-*
    set +e
    # The limits make an allocation the input cannot justify, and an input that keeps one
    # target busy for seconds, show up as findings.
    "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=20 \
        -max_len=16384 -artifact_prefix="build-fuzz/$t-" -print_final_stats=1 \
        "$work" "${seeds[@]}" >"$log" 2>&1
    rc=$?
    set -e
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    found=0
    for f in build-fuzz/"$t"-crash-* build-fuzz/"$t"-leak-* build-fuzz/"$t"-oom-* build-fuzz/"$t"-timeout-*; do
        [ -e "$f" ] || continue
        found=$((found + 1))
        cp "$f" "$corpus/found-$(basename "$f" | sed "s/^$t-//")"
    done
    if [ "$rc" -ne 0 ] || [ "$found" -gt 0 ]; then
        failed+=("$t")
        tail -40 "$log"
    fi
    if [ "$merge" = 1 ]; then
        "build-fuzz/fuzz/fuzz_$t" -merge=1 -max_len=16384 -timeout=20 -artifact_prefix="build-fuzz/$t-" \
            "$corpus" "$work" >>"$log" 2>&1 || true
    fi
    summary+=("fuzz_$t: ${execs:-?} executions in ${seconds} s, $found finding(s), exit $rc, corpus $(find "$corpus" -type f | wc -l) files")
done

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "findings in: ${failed[*]} (inputs copied into their corpora as found-*)" >&2
    exit 1
fi
