# Volume windows: the change-rate adjustment.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RateCalcUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RateCalcUnit.h
)
