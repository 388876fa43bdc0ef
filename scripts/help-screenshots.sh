#!/usr/bin/env bash
# Makes the pictures of the help pages (data/help/images/*.png) again from the program's own
# windows, on a virtual display:
#   scripts/help-screenshots.sh [OUT_DIR]          (default: data/help/images)
#
# Two projects are photographed: the sample project with its haul plan computed, and the
# project of the getting-started page, made from examples/points_utf8.csv with exactly the
# settings that page tells the reader to enter (change both together). The pictures are
# reduced to a palette of 64 colours, which keeps window pictures sharp and small.
# Needs a build in build/ (./run.sh or ./test.sh makes one); installs Xvfb and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-data/help/images}
scripts/deps.sh scripts/packages.txt scripts/packages-screen.txt
cmake --build build -j2 --target help_shots kavelto-cli

cli=build/src/cli/kavelto-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The getting-started project: 基本設定 as the page says, CSV入力, 土量計算, then 運土計算
# with the adjustment point X=-40, Y=45.
"$cli" import-csv --new examples/points_utf8.csv -o "$work/start.msh" \
    --title "造成予定地" --mesh-span 10 --layers 3 --topsoil --calc-method column \
    --block-size 4,4 --soil-name 1=砂質土 >/dev/null
"$cli" calc "$work/start.msh" -o "$work/start.msh" >/dev/null
"$cli" haul "$work/start.msh" -o "$work/start.msh" --control -40,45 >/dev/null
"$cli" haul examples/sample.msh -o "$work/sample.msh" >/dev/null

# The help window is photographed too, showing a copy of the pages with the new pictures.
cp -r data/help "$work/help"
rm -f "$work"/help/images/*.png
xvfb-run -a -s "-screen 0 1280x900x24" \
    build/tools/help_shots "$work/help/images" "$work/help" "$work/sample.msh" "$work/start.msh" \
    examples/points_utf8.csv

mkdir -p "$out"
for png in "$work"/help/images/*.png; do
    /usr/bin/convert "$png" -strip -dither None -colors 64 "PNG8:$out/$(basename "$png")"
done
du -ch "$out"/*.png | tail -1
