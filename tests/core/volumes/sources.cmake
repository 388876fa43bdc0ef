# Tests of src/core/volumes.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BlockCalcTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DamagedInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RateAdjustTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VolumeCalcTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VolumeTestSupport.h
)
