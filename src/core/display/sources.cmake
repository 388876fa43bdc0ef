# Plan display of kavelto_core: plan coordinates, the view state, text layout and
# the drawing of the plan pages on a TCanvas, with a recording and an SVG canvas.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Arrowhead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Arrowhead.h
    ${CMAKE_CURRENT_LIST_DIR}/DepthMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DepthMap.h
    ${CMAKE_CURRENT_LIST_DIR}/LabelLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelLayout.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanCoordinates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanDetail.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanDetail.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanDraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanItems.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanKind.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanLayout.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanOverlays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanOverlays.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanView.h
    ${CMAKE_CURRENT_LIST_DIR}/RasterTransform.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultState.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingCanvas.h
    ${CMAKE_CURRENT_LIST_DIR}/Site3D.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Site3D.h
    ${CMAKE_CURRENT_LIST_DIR}/SvgCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SvgCanvas.h
)
