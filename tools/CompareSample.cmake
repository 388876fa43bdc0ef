# Runs make_sample into OUT and compares the result with EXPECTED byte for byte.
execute_process(COMMAND ${MAKE_SAMPLE} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make_sample failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${EXPECTED} differs from what make_sample makes now; regenerate it with "
                        "make_sample ${EXPECTED} if the change is deliberate")
endif()
