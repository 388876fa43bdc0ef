# The TIN volume check's window and the plan view's difference map layer.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeLayer.h
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TinVolumeWindows.h
)
