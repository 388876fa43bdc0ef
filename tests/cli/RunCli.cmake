# Runs kavelto-cli once (and optionally a second time) and checks its exit
# status, its output and values in the JSON it wrote.
#   -DCLI=path  -DARGS="a;b;c"  -DEXPECT_OK=ON|OFF  -DEXPECT_OUT=regex
#   -DJSON=file  -DJSON_CHECKS="path/to/key=value;..."   (path steps separated by /)
#   -DARGS2=...  -DEXPECT_OUT2=regex                      (a second run, e.g. on a saved file)
cmake_minimum_required(VERSION 3.25)

function(run args expect_ok expect_out)
    execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect_ok AND NOT rc EQUAL 0)
        message(FATAL_ERROR "kavelto-cli ${args} failed (${rc}):\n${out}${err}")
    endif()
    if(NOT expect_ok AND rc EQUAL 0)
        message(FATAL_ERROR "kavelto-cli ${args} succeeded but should have failed:\n${out}")
    endif()
    if(expect_out AND NOT "${out}${err}" MATCHES "${expect_out}")
        message(FATAL_ERROR "kavelto-cli ${args}: output does not match '${expect_out}':\n${out}${err}")
    endif()
endfunction()

run("${ARGS}" "${EXPECT_OK}" "${EXPECT_OUT}")

if(JSON)
    file(READ "${JSON}" text)
    foreach(check IN LISTS JSON_CHECKS)
        string(REGEX MATCH "^([^=]*)=(.*)$" _ "${check}")
        set(path "${CMAKE_MATCH_1}")
        set(expected "${CMAKE_MATCH_2}")
        string(REPLACE "/" ";" steps "${path}")
        if(expected MATCHES "^#")  # "#n": the array at path has n elements
            string(JSON actual LENGTH "${text}" ${steps})
            string(SUBSTRING "${expected}" 1 -1 expected)
        else()
            string(JSON actual GET "${text}" ${steps})
        endif()
        if(NOT "${actual}" STREQUAL "${expected}")
            message(FATAL_ERROR "${JSON}: ${path} is '${actual}', expected '${expected}'")
        endif()
    endforeach()
endif()

if(ARGS2)
    run("${ARGS2}" ON "${EXPECT_OUT2}")
endif()
