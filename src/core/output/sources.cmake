# Reports and export: result tables and their CSV files.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.h
    ${CMAKE_CURRENT_LIST_DIR}/FigurePages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FigurePages.h
    ${CMAKE_CURRENT_LIST_DIR}/HaulReports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulReports.h
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataReport.h
    ${CMAKE_CURRENT_LIST_DIR}/Printouts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Printouts.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportDocument.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportStyle.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultTables.h
    ${CMAKE_CURRENT_LIST_DIR}/VolumeReports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VolumeReports.h
)
