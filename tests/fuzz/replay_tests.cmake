# Every fuzz corpus is replayed through its target's body on each test run
# (labels core, fuzz). scripts/fuzz.sh grows the corpora; the inputs that found
# a fault are kept in them.
include(${PROJECT_SOURCE_DIR}/fuzz/targets/targets.cmake)

add_executable(fuzz_replay ${CMAKE_CURRENT_LIST_DIR}/fuzz_replay.cpp)
target_link_libraries(fuzz_replay PRIVATE kavelto_fuzz_targets)

set(_corpora ${PROJECT_SOURCE_DIR}/tests/data)
add_test(NAME fuzz_replay_projectfile COMMAND fuzz_replay projectfile ${_corpora}/fuzz-corpus)
foreach(name calcrate haul plan csv landxml las points)
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay ${name} ${_corpora}/fuzz-corpus-${name})
endforeach()
set_tests_properties(fuzz_replay_projectfile fuzz_replay_calcrate fuzz_replay_haul fuzz_replay_plan fuzz_replay_csv
                     fuzz_replay_landxml fuzz_replay_las fuzz_replay_points
                     PROPERTIES LABELS "core;fuzz")
