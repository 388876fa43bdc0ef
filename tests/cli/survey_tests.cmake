# import-surface on survey fixtures (tests/data/survey/, made by make_rasters.py with GDAL).
set(_survey ${PROJECT_SOURCE_DIR}/tests/data/survey)

# A new project from a LandXML ground and a GeoTIFF plan; its heights are then checked against
# an independent sampler (check_heights.py: its own TIN search, GDAL's Python binding for the
# raster) on the project's JSON.
kavelto_cli_test(cli_import_surface_new_project
    ARGS import-surface --new --mesh-span 10 --orientation 0 --origin 1000,2000 --angle 0
         --ground "${_survey}/plane.xml#現況" --plan ${_survey}/plane.tif -o ${_cli_out}/survey-new.msh
    EXPECT_OK ON
    EXPECT_STDOUT "地盤高\t.*plane.xml#現況\n  filled\t62\n  not covered\t0\n  heights\t301.500 .. 312.500\n計画高\t.*mesh points made\t62\nmesh points\t62\n"
    ARGS2 info ${_cli_out}/survey-new.msh --json ${_cli_out}/survey-new.json
    EXPECT_OUT2 "mesh points: 62")
add_test(NAME cli_import_surface_independent_check
         COMMAND /usr/bin/python3 ${_survey}/check_heights.py ${_cli_out}/survey-new.json 1000 2000 10 0 0
                 --ground "${_survey}/plane.xml#現況" --plan ${_survey}/plane.tif)
set_tests_properties(cli_import_surface_independent_check PROPERTIES LABELS cli
                     DEPENDS cli_import_surface_new_project)

# An existing project keeps its georeference: a second import needs no --origin, and the ESRI
# ASCII grid gdal_translate wrote gives the plan of the same points.
kavelto_cli_test(cli_import_surface_existing_project_keeps_origin
    COPY "${_cli_out}/survey-new.msh>${_cli_out}/survey-again.msh"
    ARGS import-surface ${_cli_out}/survey-again.msh --plan ${_survey}/plane.asc --in-place
    EXPECT_OK ON
    EXPECT_STDOUT "計画高\t.*plane.asc\n  filled\t62\n  not covered\t0\n.*mesh points filled\t62\n")
set_tests_properties(cli_import_surface_existing_project_keeps_origin PROPERTIES DEPENDS cli_import_surface_new_project)

kavelto_cli_test(cli_import_surface_refuses_raster_without_position
    ARGS import-surface --new --origin 0,0 --ground ${_survey}/nogeo.tif -o ${_cli_out}/never.msh
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "ファイル「.*nogeo.tif」を読み込めません。\n.*ジオトランスフォーム")
# The project's points moved far from the surface by another origin: refused, file unwritten.
kavelto_cli_test(cli_import_surface_refuses_surface_off_the_mesh
    ARGS import-surface ${_cli_out}/survey-new.msh --origin 0,0 --ground ${_survey}/plane.xml
         -o ${_cli_out}/never.msh
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "ファイル「.*plane.xml」の面はメッシュ点を1つも覆っていません。")
set_tests_properties(cli_import_surface_refuses_surface_off_the_mesh PROPERTIES DEPENDS cli_import_surface_new_project)
kavelto_cli_test(cli_import_surface_needs_an_origin
    ARGS import-surface --new --ground ${_survey}/plane.xml -o ${_cli_out}/never.msh
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--origin")
