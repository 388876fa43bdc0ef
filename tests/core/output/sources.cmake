# Tests of src/core/output.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CadDrawingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DxfWriterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FigurePagesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulReportsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshDataReportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanGridTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanVectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportDocumentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultSite.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultTablesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeWritersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VolumeReportsTest.cpp
)
