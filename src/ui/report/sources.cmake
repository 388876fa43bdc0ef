# The report engine: layout of report documents into pages, drawing them for the preview, the
# printer and PDF, the preview window.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ReportExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportExport.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportJob.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportLayout.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPainter.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportPdf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPdf.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportPreview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPreview.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportText.h
)
