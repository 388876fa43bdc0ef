# Tests of the TIN volume check in src/core/survey.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeTest.cpp
)
