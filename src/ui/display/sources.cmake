# Sources of kavelto_ui in src/ui/display: the plan view, its canvas, background images and
# the haul line colours. EMF pictures are converted by libemf2svg; WMF records
# are walked with libuemf.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DepthMapUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DepthMapUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/DisplayWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/EditHistoryUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditHistoryUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/FeedbackOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeedbackOverlay.h
    ${CMAKE_CURRENT_LIST_DIR}/LengthColorUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LengthColorUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/MouseCommandUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MouseCommandUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/PlanOverlayUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanOverlayUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/QPainterCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QPainterCanvas.h
    ${CMAKE_CURRENT_LIST_DIR}/RasterFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RasterFile.h
    ${CMAKE_CURRENT_LIST_DIR}/ViewPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/WmfPicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WmfPicture.h
)
target_link_libraries(kavelto_ui PRIVATE emf2svg uemf)
