target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CheckedTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSizeLimit.h
    ${CMAKE_CURRENT_LIST_DIR}/MergeSortTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrompterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoundingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp
)
