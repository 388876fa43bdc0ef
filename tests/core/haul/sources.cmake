# Tests of src/core/haul, part of kavelto_core_tests.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CarryCalcTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExactHaulTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulPairsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulSolverTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulTablesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LeastWorkDocumentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LengthGroupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotPassageAreaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteEditTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteLengthTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteRecordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteSearchTest.cpp
)
