# Tests of src/core/survey.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SurveyImportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurveyTestSupport.h
)
