# Sources of kavelto_core in src/core/haul: impassable areas and route geometry, route search,
# haul driver, haul assignment, distance classes.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CarryCalc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExactHaul.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulPairs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulSolver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LeastWork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LengthGroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotPassageArea.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestoreGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteLength.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouteSearch.cpp
)
