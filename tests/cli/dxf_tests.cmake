# dxf: every plan type of the sample project, written by kavelto-cli and read back by Debian's
# ezdxf (tests/cli/check_dxf.py under /usr/bin/python3, package python3-ezdxf); the usage and
# file errors with the program's messages.
set(_sample ${PROJECT_SOURCE_DIR}/examples/sample.msh)
# The haul plans read the sample with its hauls computed once (the haul calculation takes a while).
set(_sample_hauls ${_cli_out}/sample-hauls.msh)
kavelto_cli_test(cli_dxf_sample_with_hauls ARGS haul ${_sample} -o ${_sample_hauls} EXPECT_OK ON)
set_tests_properties(cli_dxf_sample_with_hauls PROPERTIES FIXTURES_SETUP dxf_sample_hauls)
foreach(_pattern 0 1 2 3 4 5 6 7 8 9)
    set(_dxf ${_cli_out}/sample-plan-${_pattern}.dxf)
    set(_project ${_sample})
    if(_pattern GREATER_EQUAL 5 AND _pattern LESS_EQUAL 8)
        set(_project ${_sample_hauls})
    endif()
    kavelto_cli_test(cli_dxf_pattern_${_pattern}
        ARGS dxf ${_project} --pattern ${_pattern} --scale 500 -o ${_dxf}
        EXPECT_OK ON)
    if(_pattern GREATER_EQUAL 5 AND _pattern LESS_EQUAL 8)
        set_tests_properties(cli_dxf_pattern_${_pattern} PROPERTIES FIXTURES_REQUIRED dxf_sample_hauls)
    endif()
    add_test(NAME cli_dxf_pattern_${_pattern}_ezdxf
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_dxf.py ${_dxf} ${_pattern} 10 500)
    set_tests_properties(cli_dxf_pattern_${_pattern}_ezdxf PROPERTIES LABELS cli
                         DEPENDS cli_dxf_pattern_${_pattern})
endforeach()

# A plan that needs hauls the file does not hold computes them first and says so.
kavelto_cli_test(cli_dxf_computes_hauls_first
    ARGS dxf ${_sample} --pattern 8 --classes 0,2 --scale 1000 --areas -o ${_cli_out}/sample-classes.dxf
    EXPECT_OK ON
    EXPECT_OUT "距離別搬土図, 1/1000, 15 layers.*no hauls stored.*no haul plan stored")
add_test(NAME cli_dxf_computes_hauls_first_ezdxf
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_dxf.py ${_cli_out}/sample-classes.dxf 8 10 1000
                 --areas)
set_tests_properties(cli_dxf_computes_hauls_first_ezdxf PROPERTIES LABELS cli
                     DEPENDS cli_dxf_computes_hauls_first)

kavelto_cli_test(cli_dxf_refuses_scale_0
    ARGS dxf ${_sample} --scale 0 -o ${_cli_out}/never.dxf
    EXPECT_OK OFF
    EXPECT_OUT "--scale")
# Positive, but so small that the site's coordinates on paper leave the doubles.
kavelto_cli_test(cli_dxf_refuses_a_scale_too_small_to_draw
    ARGS dxf ${_sample} --scale 1e-304 -o ${_cli_out}/never.dxf
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "^作図スケールを正しく入力してください。\n$")
kavelto_cli_test(cli_dxf_refuses_pattern_10
    ARGS dxf ${_sample} --pattern 10 --scale 500 -o ${_cli_out}/never.dxf
    EXPECT_OK OFF
    EXPECT_OUT "--pattern")
kavelto_cli_test(cli_dxf_refuses_a_class_the_project_lacks
    ARGS dxf ${_sample} --pattern 8 --classes 4 --scale 500 -o ${_cli_out}/never.dxf
    EXPECT_OK OFF
    EXPECT_OUT "distance classes 0 to 3")
kavelto_cli_test(cli_dxf_unwritable_file
    ARGS dxf ${_sample} --scale 500 -o ${_cli_out}/no-such-folder/plan.dxf
    EXPECT_OK OFF
    EXPECT_OUT "^ファイル「.*no-such-folder/plan.dxf」を書き込めません。")
