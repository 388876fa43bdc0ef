# Sources of kavelto_core in src/core/document.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataChangeHold.h
    ${CMAKE_CURRENT_LIST_DIR}/DataUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplaySettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStamp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStamp.h
    ${CMAKE_CURRENT_LIST_DIR}/MeshStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileDisk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileResults.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RasterImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReplaceFile.h
    ${CMAKE_CURRENT_LIST_DIR}/SectionBytes.h
    ${CMAKE_CURRENT_LIST_DIR}/SolidType.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpillFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XYIndex.cpp
)
