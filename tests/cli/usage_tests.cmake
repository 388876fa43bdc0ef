# How kavelto-cli is used and how it ends: the usage without arguments, help, and the exit status
# (0 done, 1 the project or a file refused or a calculation stopped, 2 wrong usage).

kavelto_cli_test(cli_usage_without_arguments
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "^Kavelto batch tool.*Usage: kavelto-cli .*info.*calc.*export-csv.*plan.*haul.*import-csv.*help.*Exit status: 0 done"
    EXPECT_STDOUT "^$")
kavelto_cli_test(cli_help_lists_the_commands
    ARGS help
    EXPECT_OK ON
    EXPECT_STDOUT "^Kavelto batch tool.*Subcommands:.*import-csv.*Exit status")
kavelto_cli_test(cli_help_of_a_command_marks_required_choices
    ARGS help export-csv
    EXPECT_OK ON
    EXPECT_STDOUT "^Write the volume.*Usage: kavelto-cli export-csv .*At least 1 of the following options.*--summary OUT.csv.*--detail OUT.csv")
kavelto_cli_test(cli_help_of_plan_tells_meanings_and_defaults
    ARGS plan --help
    EXPECT_OK ON
    EXPECT_STDOUT "--svg OUT.svg REQUIRED.*--page N +Page of the plan view \\(default 0\\): 0 メッシュ図.*--tab N +With page 0.*\\(default 0\\)")
kavelto_cli_test(cli_help_of_unknown_command
    ARGS help frobnicate
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "there is no command 'frobnicate'\nRun 'kavelto-cli --help' for the list of commands")

# Wrong usage: status 2 with CLI11's message and where to look.
kavelto_cli_test(cli_usage_unknown_command
    ARGS frobnicate
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "not expected: frobnicate")
kavelto_cli_test(cli_usage_unknown_option
    ARGS calc ${_cli_projects}/v2.msh --frobnicate
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--frobnicate\nRun 'kavelto-cli calc --help' for its options")
kavelto_cli_test(cli_usage_missing_project
    ARGS calc
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "file is required")
kavelto_cli_test(cli_usage_export_csv_needs_a_table
    ARGS export-csv ${_cli_projects}/v4-full.msh
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "At least 1 option from \\[--summary,--detail\\] is required")
kavelto_cli_test(cli_usage_malformed_control_point
    ARGS haul ${_cli_projects}/v2.msh --control 30
    EXPECT_OK OFF EXPECT_RC 2
    EXPECT_OUT "--control: expected X,Y in metres")

# Refused: status 1 with the reason.
kavelto_cli_test(cli_refused_export_without_results
    ARGS export-csv ${_cli_projects}/new-document.msh --summary ${_cli_out}/never.csv
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "^kavelto-cli export-csv: the project has no volume results; calculate it or add --calc")
kavelto_cli_test(cli_refused_unwritable_json
    ARGS calc ${_cli_projects}/v2.msh --json ${_cli_out}/no-such-folder/results.json
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "ファイル「.*no-such-folder/results.json」を書き込めません。")

# The JSON outputs are written as a stream since they grew with the project; for a project of
# 3,670 points they are the very texts the tool wrote when it built them in memory first
# (SHA-256 of those texts). A deliberate change of the output changes these sums.
kavelto_cli_test(cli_json_of_sample_as_before
    ARGS calc ${PROJECT_SOURCE_DIR}/examples/sample.msh --json ${_cli_out}/sample-calc.json
    EXPECT_OK ON
    SHA256 "${_cli_out}/sample-calc.json=2bf42c3cb805195dbe9464baab7929d373a4ca94524ab9f33c1ac604c00d4ea1")
kavelto_cli_test(cli_json_of_sample_info_as_before
    ARGS info ${PROJECT_SOURCE_DIR}/examples/sample.msh --json ${_cli_out}/sample-info.json
    EXPECT_OK ON
    SHA256 "${_cli_out}/sample-info.json=0153cd1c6666b6b9cc004637a5c3136247db2453d05382e8b5a7c3f6220a3eae")

# The writer itself against nlohmann's dump.
find_package(nlohmann_json REQUIRED)
add_executable(kavelto_cli_tests ${CMAKE_CURRENT_LIST_DIR}/JsonWriterTest.cpp ${PROJECT_SOURCE_DIR}/src/cli/JsonWriter.cpp)
target_include_directories(kavelto_cli_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(kavelto_cli_tests PRIVATE kavelto_core nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
gtest_discover_tests(kavelto_cli_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS cli)

# The README's example: a whole project from the survey CSV to CSV, SVG, JSON (and DXF where the
# tool has it), as a shell script runs it.
add_test(NAME cli_example_batch_project
         COMMAND sh ${PROJECT_SOURCE_DIR}/examples/batch_project.sh ${_cli_out}/batch-project)
set_tests_properties(cli_example_batch_project PROPERTIES LABELS cli
                     ENVIRONMENT "KAVELTO_CLI=$<TARGET_FILE:kavelto-cli>"
                     PASS_REGULAR_EXPRESSION "Written to .*plan-hauls.svg.*volumes.json")
