# Tests of src/core/document.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataUnitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplaySettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeshStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileCorpusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileHaulDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFileTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/SolidTypeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpillFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StoredDataChecksTest.cpp
)
