# Reports and export: result tables and their CSV files.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultTables.h
)
