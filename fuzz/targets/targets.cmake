# The bodies of the fuzz targets as a library: linked by the libFuzzer programs
# (fuzz/CMakeLists.txt, clang only) and by the corpus replay of the tests.
include_guard(GLOBAL)
add_library(kavelto_fuzz_targets STATIC ${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/SurveyFuzzTargets.cpp)
target_link_libraries(kavelto_fuzz_targets PUBLIC kavelto_core)
target_include_directories(kavelto_fuzz_targets PUBLIC ${PROJECT_SOURCE_DIR})
