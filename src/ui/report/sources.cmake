# Sources of kavelto_ui in src/ui/report: target_sources(kavelto_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FileUnit.cpp ...)
