# Tests of src/core/display: target_sources(kavelto_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp ...)
