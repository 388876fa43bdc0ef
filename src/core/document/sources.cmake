# Sources of kavelto_core in src/core/document: target_sources(kavelto_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/File.cpp ...)
