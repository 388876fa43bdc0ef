# The sample project's reports written to PDF and read back with pdftotext (poppler-utils).
find_program(KAVELTO_PDFTOTEXT pdftotext)
if(NOT KAVELTO_PDFTOTEXT)
    message(STATUS "pdftotext not found: the report PDF tests are left out")
    return()
endif()

set(_report_out ${CMAKE_CURRENT_BINARY_DIR}/report-out)
set(_report_script ${CMAKE_CURRENT_LIST_DIR}/CheckReportPdf.cmake)
set(_report_args -DKAVELTO=$<TARGET_FILE:kavelto> -DCLI=$<TARGET_FILE:kavelto-cli>
                 -DPDFTOTEXT=${KAVELTO_PDFTOTEXT} -DOUT=${_report_out})

add_test(NAME report_pdf_volumes
         COMMAND ${CMAKE_COMMAND} ${_report_args} -DMODE=volumes -DPROJECT=${PROJECT_SOURCE_DIR}/examples/sample.msh
                 -DSMALL=${PROJECT_SOURCE_DIR}/tests/data/projects/v4-full.msh -P ${_report_script})
# The haul plan of the sample takes about ten seconds; both haul checks share it.
add_test(NAME report_pdf_haul_plan
         COMMAND ${CMAKE_COMMAND} ${_report_args} -DMODE=haul-setup
                 -DPROJECT=${PROJECT_SOURCE_DIR}/examples/sample.msh -P ${_report_script})
add_test(NAME report_pdf_hauls COMMAND ${CMAKE_COMMAND} ${_report_args} -DMODE=hauls -P ${_report_script})
set_tests_properties(report_pdf_haul_plan PROPERTIES FIXTURES_SETUP sample_hauled)
set_tests_properties(report_pdf_hauls PROPERTIES FIXTURES_REQUIRED sample_hauled)
set_tests_properties(report_pdf_volumes report_pdf_haul_plan report_pdf_hauls PROPERTIES LABELS report)
