# Data entry: CSV import of mesh points, the mesh editor's lists and CSV export, base settings.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BaseInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseInput.h
    ${CMAKE_CURRENT_LIST_DIR}/CsvImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvImport.h
    ${CMAKE_CURRENT_LIST_DIR}/MeshEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshEntry.h
)
