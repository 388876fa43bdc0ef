# The batch commands run on fixture projects (tests/data/projects/, made by
# tests/data/make_projects.py).
set(_cli_projects ${PROJECT_SOURCE_DIR}/tests/data/projects)
set(_cli_out ${CMAKE_CURRENT_BINARY_DIR}/cli-out)
file(MAKE_DIRECTORY ${_cli_out})

function(kavelto_cli_test name)
    cmake_parse_arguments(T "" "EXPECT_OK;EXPECT_OUT;JSON;EXPECT_OUT2;EXPECT_RC;EXPECT_STDOUT"
                          "ARGS;JSON_CHECKS;ARGS2;COPY;SAME;SHA256" ${ARGN})
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:kavelto-cli> "-DARGS=${T_ARGS}" -DEXPECT_OK=${T_EXPECT_OK}
                     "-DEXPECT_OUT=${T_EXPECT_OUT}" -DJSON=${T_JSON} "-DJSON_CHECKS=${T_JSON_CHECKS}"
                     "-DARGS2=${T_ARGS2}" "-DEXPECT_OUT2=${T_EXPECT_OUT2}" "-DEXPECT_RC=${T_EXPECT_RC}"
                     "-DEXPECT_STDOUT=${T_EXPECT_STDOUT}" "-DCOPY=${T_COPY}" "-DSAME=${T_SAME}"
                     "-DSHA256=${T_SHA256}"
                     -P ${CMAKE_CURRENT_LIST_DIR}/RunCli.cmake)
    set_tests_properties(${name} PROPERTIES LABELS cli)
endfunction()

kavelto_cli_test(cli_info_whole_project
    ARGS info ${_cli_projects}/v4-full.msh --json ${_cli_out}/v4-full.json
    EXPECT_OK ON
    EXPECT_OUT "title: 造成工事　第２工区.*mesh points: 9.*hauls: 2.*background image: 3 x 2.*phases set: 0 1 2 3 4 5 6 8"
    JSON ${_cli_out}/v4-full.json
    JSON_CHECKS "Title=造成工事　第２工区" "Settings/Layer=3" "SolidData/1/Name=砂質土" "SolidDefault=#7" "SolidDefault/3=3.0"
                "GridList=#9" "GridList/4/GH=11.5" "NotPassageList/1/Points=#3" "BlockEditList/0/CV=-50"
                "MeshViewList/0/0/Num=2" "MeshViewList/0/1/Enabled=OFF" "MeshViewList/1/3/Name=砂質土量"
                "ViewIntValue/31=99" "ViewColor/31=11259375" "Phase/8=ON" "LengthGroupList/2/Name=遠距離"
                "Raster/Width=3" "Raster/Height=2")

kavelto_cli_test(cli_info_refused_file
    ARGS info ${_cli_projects}/refuse-version5.msh
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "^選択されたファイルは、このバージョンで開くことが出来ません。")

kavelto_cli_test(cli_info_missing_file
    ARGS info ${_cli_out}/no-such-project.msh
    EXPECT_OK OFF
    EXPECT_OUT "^ファイル「.*no-such-project.msh」を読み込めません。")

# v2.msh: two points 2 m in cut (1.5 m of 粘性土 at rate 0.85, 0.5 m of 軟岩Ⅰ at 1.05) and
# one 1 m in fill, on 10 m meshes.
kavelto_cli_test(cli_calc_totals_and_files
    ARGS calc ${_cli_projects}/v2.msh -o ${_cli_out}/v2-calc.msh --json ${_cli_out}/v2-calc.json
    EXPECT_OK ON
    EXPECT_OUT "盛　土　量.100.100\n切　土　量.400.362\n　粘性土.300.256\n　軟岩Ⅰ.100.106\n残土量..262"
    JSON ${_cli_out}/v2-calc.json
    JSON_CHECKS "GridCalcList=#3" "SumVolume/CV/0/0=400" "SumVolume/CV/1/0=362" "SumVolume/BV/1=100"
                "BlockCalcList/0/Meshs=#3" "Phase/2=ON" "Phase/3=ON" "Phase/4=OFF"
    ARGS2 info ${_cli_out}/v2-calc.msh
    EXPECT_OUT2 "mesh points: 3.*meshes with volumes: 3.*phases set: 0 1 2 3\n")

kavelto_cli_test(cli_calc_thousands_separators
    ARGS calc ${PROJECT_SOURCE_DIR}/examples/sample.msh
    EXPECT_OK ON
    EXPECT_OUT "切　土　量.[0-9]+,[0-9][0-9][0-9]")
include(${CMAKE_CURRENT_LIST_DIR}/haul_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/import_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/usage_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/dxf_tests.cmake)

# plan: every page of a project with hauls, impassable areas and an image draws; a page out of
# range and an SVG that cannot be written are refused with the program's messages.
foreach(_page 0 1 2 3 4)
    kavelto_cli_test(cli_plan_page_${_page}
        ARGS plan ${_cli_projects}/v4-full.msh --page ${_page} --carry-view 3 --svg ${_cli_out}/v4-full-plan-${_page}.svg
        EXPECT_OK ON)
endforeach()
kavelto_cli_test(cli_plan_refuses_page_5
    ARGS plan ${_cli_projects}/v4-full.msh --page 5 --svg ${_cli_out}/v4-full-plan-5.svg
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--page: Value 5 not in range 0 to 4")
kavelto_cli_test(cli_plan_unwritable_svg
    ARGS plan ${_cli_projects}/v4-full.msh --svg ${_cli_out}/no-such-folder/plan.svg
    EXPECT_OK OFF
    EXPECT_OUT "^ファイル「.*no-such-folder/plan.svg」を書き込めません。")
include(${CMAKE_CURRENT_LIST_DIR}/survey_tests.cmake)
