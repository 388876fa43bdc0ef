# Tests of src/core/entry.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BaseInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvImportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshEntryTest.cpp
)
