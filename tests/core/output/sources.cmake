# Tests of src/core/output.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ResultTablesTest.cpp
)
