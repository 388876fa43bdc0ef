#!/bin/sh
# A whole project with the batch tool, as a script would run it: a new project from the survey
# CSV, the volumes, the haul plan, and the results as CSV, SVG, JSON and DXF.
#
#   examples/batch_project.sh [OUT_DIR]        (default: batch-out in the current folder)
#
# KAVELTO_CLI names the tool when it is not build/src/cli/kavelto-cli of this checkout. Every
# command ends with status 0 when it did its work, 1 when the project or a file was refused or
# a calculation stopped (the reason is on stderr), 2 on wrong usage; with `set -e` the script
# stops at the first one that did not succeed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
cli=${KAVELTO_CLI:-$here/../build/src/cli/kavelto-cli}
out=${1:-batch-out}
mkdir -p "$out"
project=$out/site.msh

# 1. The project: points_utf8.csv holds X, Y, 計画高, 地盤高, １層厚, ２層厚 and 表土厚 of a
#    12 × 10-point survey on a 10 m mesh, so the project has 3 layers entered as thicknesses and
#    a topsoil column. The other base settings are those 基本データ入力 would be given.
"$cli" import-csv --new "$here/points_utf8.csv" -o "$project" \
    --title "造成予定地" --mesh-span 10 --layers 3 --topsoil --calc-method column \
    --block-size 4,4 --soil-name 1=砂質土 --soil-rate 1=0.90 --soil-name 2=軟岩Ⅰ

# 2. Volumes and blocks; the totals as the summary table shows them go to volumes.txt.
"$cli" calc "$project" -o "$project" --json "$out/volumes.json" >"$out/volumes.txt"

# 3. The haul plan. The site cuts more than it fills: the adjustment point west of the site
#    takes the surplus. Without --control the command stops with status 1 and says so.
"$cli" haul "$project" -o "$project" --control -40,45 --json "$out/hauls.json" >"$out/hauls.txt"

# 4. The volume tables as CSV: Shift-JIS (CP932) as the program writes them; --utf8 for UTF-8.
"$cli" export-csv "$project" --summary "$out/summary.csv" --detail "$out/detail.csv"

# 5. Plans as SVG: the mesh with its heights, the block volumes, the haul plan.
"$cli" plan "$project" --page 0 --svg "$out/plan-mesh.svg"
"$cli" plan "$project" --page 2 --svg "$out/plan-blocks.svg"
"$cli" plan "$project" --page 4 --svg "$out/plan-hauls.svg"

# 6. Plans as DXF for CAD, at 1:500, with tools that have the dxf command.
if "$cli" help dxf >/dev/null 2>&1; then
    for pattern in 0 8; do
        "$cli" dxf "$project" --pattern $pattern --scale 500 -o "$out/plan-$pattern.dxf"
    done
else
    echo "DXF skipped: this kavelto-cli has no dxf command" >&2
fi

echo "Written to $out:"
ls "$out"
