# Sources of kavelto_core in src/core/volumes: target_sources(kavelto_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/File.cpp ...)
