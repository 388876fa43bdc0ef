# Haul planning windows: balancing dialog, distance classes, distance and haul tables, route
# selector.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AllRootSelectUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AllRootSelectUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutCarryUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutCarryUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutRootUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutRootUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/CalcTransportUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalcTransportUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/HaulGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulGrid.h
    ${CMAKE_CURRENT_LIST_DIR}/HaulProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulProgress.h
    ${CMAKE_CURRENT_LIST_DIR}/HaulWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HaulWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/LengthGroupUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LengthGroupUnit.h
)
