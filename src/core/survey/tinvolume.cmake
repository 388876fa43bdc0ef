# The TIN volume check (cut and fill between two survey surfaces beside the mesh method).
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TinVolume.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolume.h
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeSite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeSite.h
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeStore.h
    ${CMAKE_CURRENT_LIST_DIR}/../display/TinVolumeMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../display/TinVolumeMap.h
)
