# Earthwork volumes: mesh volumes, blocks.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BlockCalc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlockIndex.h
    ${CMAKE_CURRENT_LIST_DIR}/RateAdjust.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RateAdjust.h
    ${CMAKE_CURRENT_LIST_DIR}/VolumeCalc.cpp
)
