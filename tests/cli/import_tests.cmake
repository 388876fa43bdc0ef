# kavelto-cli import-csv: into a copy of a project (-o or --in-place, one of them required) and
# into a new project made from base settings (--new). points-3x2.csv holds six points with four
# columns; v1.msh has points (0, 0) and (1, 0), which the file updates.
set(_cli_points ${PROJECT_SOURCE_DIR}/tests/data/csv/points-3x2.csv)

kavelto_cli_test(cli_import_csv_to_another_file
    COPY "${_cli_projects}/v1.msh>${_cli_out}/import-o.msh"
    ARGS import-csv ${_cli_out}/import-o.msh ${_cli_points} -o ${_cli_out}/import-o-out.msh
    EXPECT_OK ON
    EXPECT_STDOUT "rows imported\t6\n.*mesh points\t6\n"
    SAME "${_cli_out}/import-o.msh>${_cli_projects}/v1.msh"
    ARGS2 info ${_cli_out}/import-o-out.msh
    EXPECT_OUT2 "title: v1\n.*layers: 4\n.*mesh points: 6\n")
kavelto_cli_test(cli_import_csv_in_place
    COPY "${_cli_projects}/v1.msh>${_cli_out}/import-in-place.msh"
    ARGS import-csv ${_cli_out}/import-in-place.msh ${_cli_points} --in-place
    EXPECT_OK ON
    ARGS2 info ${_cli_out}/import-in-place.msh
    EXPECT_OUT2 "title: v1\n.*mesh points: 6\n")
kavelto_cli_test(cli_import_csv_needs_output_or_in_place
    COPY "${_cli_projects}/v1.msh>${_cli_out}/import-no-output.msh"
    ARGS import-csv ${_cli_out}/import-no-output.msh ${_cli_points}
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "Exactly 1 option from \\[-o,--output,--in-place\\] is required"
    SAME "${_cli_out}/import-no-output.msh>${_cli_projects}/v1.msh")
kavelto_cli_test(cli_import_csv_base_settings_only_with_new
    ARGS import-csv ${_cli_projects}/v1.msh ${_cli_points} -o ${_cli_out}/never.msh --layers 1
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--layers: base settings go with --new")

# A new project: the settings given, the program's new-project values for the rest; phases 0
# (base settings confirmed) and 1 (mesh points).
kavelto_cli_test(cli_import_csv_new_project
    ARGS import-csv --new ${_cli_points} -o ${_cli_out}/import-new.msh --title 造成 --mesh-span 10 --layers 1
         --calc-method column --block-size 2,1
    EXPECT_OK ON
    EXPECT_STDOUT "^columns\tＸ,Ｙ,計画高,地盤高\nrows imported\t6\n"
    ARGS2 info ${_cli_out}/import-new.msh
    EXPECT_OUT2 "title: 造成\nmesh span: 10 m\ncalc type: 1 ４点柱状法\nround type: 0 .*layers: 1\nsoils: 盛土=1 普通土=0.9 .*block size: 2 x 1, block origin: 0, 0\n.*mesh points: 6\n.*phases set: 0 1\n")
kavelto_cli_test(cli_import_csv_new_reads_no_project
    ARGS import-csv --new ${_cli_projects}/v1.msh ${_cli_points} -o ${_cli_out}/never.msh
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--new: a new project reads no project file; give only POINTS.csv")
kavelto_cli_test(cli_import_csv_new_not_in_place
    ARGS import-csv --new ${_cli_points} --in-place
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--in-place: a new project has no file to write over")
kavelto_cli_test(cli_import_csv_new_bad_setting
    ARGS import-csv --new ${_cli_points} -o ${_cli_out}/never.msh --layer-input depth
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--layer-input: Value depth is none of elevation \\(1\\), thickness \\(0\\)")
kavelto_cli_test(cli_import_csv_new_missing_csv
    ARGS import-csv --new ${_cli_out}/no-such-points.csv -o ${_cli_out}/never.msh
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "ファイル「.*no-such-points.csv」を読み込めません。")

# Values as spreadsheets in Japan write them (full-width digits and signs, Shift-JIS) read as
# numbers; what still is no number is 0, and stderr says how many and where.
kavelto_cli_test(cli_import_csv_reports_unreadable_values
    ARGS import-csv --new ${PROJECT_SOURCE_DIR}/tests/data/csv/points-sloppy.csv -o ${_cli_out}/import-sloppy.msh
         --layers 1
    EXPECT_OK ON
    EXPECT_STDOUT "rows imported\t4\n.*unreadable values\t2\n.*mesh points\t4\n"
    EXPECT_OUT "読み取れない値 2 個を 0 としました（4 行目など）。")
