# Tests of src/core/display, part of kavelto_core_tests.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ArrowheadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BmpHeaderImage.h
    ${CMAKE_CURRENT_LIST_DIR}/DepthMapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanCoordinatesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanDetailTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanDrawTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanItemsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanDrawVisibleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanOverlaysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleProject.h
    ${CMAKE_CURRENT_LIST_DIR}/Site3DTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SvgCanvasTest.cpp
)
