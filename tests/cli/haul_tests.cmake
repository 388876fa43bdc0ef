# kavelto-cli haul on fixture projects (tests/data/projects/).
#
# v2.msh after its volume calculation: block 5 cuts 362 m³ and needs 100 m³ of fill, so 100 m³
# are hauled inside the block and 262 m³ go to the adjustment point, moved here to (0, 30); the
# route goes round a corner of one of the project's impassable areas.
kavelto_cli_test(cli_haul_table_lists_and_saved_plan
    ARGS haul ${_cli_projects}/v2.msh --control 0,30 -o ${_cli_out}/v2-haul.msh --json ${_cli_out}/v2-haul.json
    EXPECT_OK ON
    EXPECT_OUT "切土No\t盛土No\t距離\\(m\\)\t土量\\(m³\\)\t仕事量\\(m⁴\\)\n5\t調整点\t30.495\t262\t7,990\n5\t5\t11.180\t100\t1,118\n合計\\(平均\\)\t\t\\(25.160\\)\t362\t9,108\n"
    JSON ${_cli_out}/v2-haul.json
    JSON_CHECKS "Phases/5=ON" "Phases/6=ON" "CarryBankList=#1" "CarryBankList/0/Num=-1" "CarryBankList/0/BV=262"
                "CarryCutList/0/CV/0=262" "AllCarryList=#1" "AllCarryList/0/LineList=#3" "CarryList=#2"
                "CarryList/0/BNo=-1" "CarryList/0/Vol/0=262" "CarryList/1/BNo=5"
    ARGS2 info ${_cli_out}/v2-haul.msh
    EXPECT_OUT2 "fill blocks / cut blocks of the haul calculation: 1 / 1\nhauls: 2.*phases set: 0 1 2 3 4 5 6\n")

# Without an adjustment point the surplus cut has nowhere to go: the program's message, then what
# balances it from the command line.
kavelto_cli_test(cli_haul_stops_when_unbalanced
    ARGS haul ${_cli_projects}/v2.msh --control 1e99,1e99
    EXPECT_OK OFF EXPECT_RC 1
    EXPECT_OUT "^計算停止: 土量バランスがとれていないため計算を停止しました。.*調整量を確認してください。
kavelto-cli haul: cut and fill do not balance. Give an adjustment point that takes the difference with --control X,Y")

# Nothing to haul: the total row has no average distance.
kavelto_cli_test(cli_haul_nothing_to_haul
    ARGS haul ${_cli_projects}/new-document.msh
    EXPECT_OK ON
    EXPECT_OUT "\n合計\\(平均\\)\t\t\t0\t0\nこの計画は最小仕事量です。\n$")

# The sample project: the improvement search's plan, and under it the least possible work and
# how far the plan is from it; with --exact the plan is the least-work one.
kavelto_cli_test(cli_haul_least_work_under_the_table
    ARGS haul ${PROJECT_SOURCE_DIR}/examples/sample.msh --json ${_cli_out}/sample-haul.json
    EXPECT_OK ON
    EXPECT_OUT "\n合計\\(平均\\)\t\t\\(209.273\\)\t406,977\t85,169,440\n最小仕事量 84,746,308 m⁴（この計画との差 0.499 %）\n$"
    JSON ${_cli_out}/sample-haul.json
    JSON_CHECKS "LeastWork/Optimal=OFF" "LeastWork/Text=最小仕事量 84,746,308 m⁴（この計画との差 0.499 %）")
kavelto_cli_test(cli_haul_exact_plan
    ARGS haul ${PROJECT_SOURCE_DIR}/examples/sample.msh --exact --json ${_cli_out}/sample-exact.json
    EXPECT_OK ON
    EXPECT_OUT "\n合計\\(平均\\)\t\t\\(208.234\\)\t406,977\t84,746,328\nこの計画は最小仕事量です。\n$"
    JSON ${_cli_out}/sample-exact.json
    JSON_CHECKS "LeastWork/Optimal=ON" "LeastWork/Text=この計画は最小仕事量です。")
