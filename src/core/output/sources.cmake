# Reports and export: result tables and their CSV files; the plans for CAD, their DXF writer
# and the plans drawn into it.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CadDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadDrawing.h
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvExport.h
    ${CMAKE_CURRENT_LIST_DIR}/DxfWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DxfWriter.h
    ${CMAKE_CURRENT_LIST_DIR}/FigurePages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FigurePages.h
    ${CMAKE_CURRENT_LIST_DIR}/HaulReports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulReports.h
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataReport.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanGrid.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanVector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanVector.h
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
