# Tests of src/core/document: target_sources(kavelto_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp ...)
