# Reports and export: result tables and their CSV files; the vector drawing, its DXF writer
# and the plans drawn into it.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.h
    ${CMAKE_CURRENT_LIST_DIR}/DxfWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DxfWriter.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanGrid.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanVector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanVector.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultTables.h
    ${CMAKE_CURRENT_LIST_DIR}/VectorToImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VectorToImage.h
)
