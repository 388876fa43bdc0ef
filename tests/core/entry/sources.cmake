# Tests of src/core/entry: target_sources(kavelto_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp ...)
