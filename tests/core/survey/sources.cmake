# Tests of src/core/survey.
target_sources(kavelto_core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PointTinTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurveyImportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurveyTestSupport.h
)
# The triangulation test builds CGAL's own triangulation beside ours: CGAL's exact predicates
# need the rounding mode honoured.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PointTinTest.cpp PROPERTIES COMPILE_OPTIONS -frounding-math)
