# Data entry windows: base settings, mesh data editor, CSV import.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BaseDataUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseDataUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/CSVInputUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSVInputUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/EntryGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EntryGrid.h
    ${CMAKE_CURRENT_LIST_DIR}/EntryWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EntryWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/GridDataInputUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridDataInputUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataPrint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataPrint.h
)
