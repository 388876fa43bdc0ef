# Survey data windows: the 測量データ取込 dialog and its menu commands.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SurveyImportUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurveyImportUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/SurveyWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurveyWindows.h
)
