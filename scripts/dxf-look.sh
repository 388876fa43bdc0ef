#!/usr/bin/env bash
# Writes every DXF plan of a project with kavelto-cli, has LibreCAD (a CAD program nobody here
# wrote) render each one to PDF on a virtual display, and turns the PDFs into PNG pictures to
# look at. Not part of CI: LibreCAD is a large package (scripts/packages-dxf.txt).
#
#   scripts/dxf-look.sh [OUTDIR] [PROJECT.msh] [SCALE]
#
# Defaults: build/dxf-look, examples/sample.msh, 1/500. In OUTDIR: plan-N.dxf, plan-N.pdf and
# plan-N.png for the ten plan types N = 0..9, and detail-N.png, a corner of each at a
# resolution where the texts can be read.
#
# LibreCAD 2.2 draws a DXF's texts in its own stroke fonts, which have no kanji. Its "standard"
# font is what the plans' STANDARD text style gets, so a scratch home folder gives LibreCAD a
# "standard" font traced from IPAGothic for the characters the plans use (scripts/dxf_font.py),
# as a site's CAD workstation has its Japanese font. LibreCAD still reads the texts from the
# files' CP932 bytes itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build/dxf-look}")"
project="$(realpath "${2:-$root/examples/sample.msh}")"
scale="${3:-500}"

"$root/scripts/deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-dxf.txt"
if [ ! -f "$root/build/build.ninja" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$root/build" --target kavelto-cli
cli="$root/build/src/cli/kavelto-cli"

mkdir -p "$out"
# The haul plans need the haul plan: computed once, into a copy.
"$cli" haul "$project" -o "$out/project-hauls.msh" >/dev/null
for n in 0 1 2 3 4 5 6 7 8 9; do
    "$cli" dxf "$out/project-hauls.msh" --pattern "$n" --scale "$scale" --areas -o "$out/plan-$n.dxf"
done

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.librecad/fonts"
/usr/bin/python3 "$root/scripts/dxf_font.py" "$home/.librecad/fonts/standard.lff" "$out"/plan-?.dxf

cd "$out"
for n in 0 1 2 3 4 5 6 7 8 9; do
    rm -f "plan-$n.pdf"
    HOME="$home" xvfb-run -a librecad dxf2pdf -a "plan-$n.dxf" >/dev/null 2>&1
    [ -s "plan-$n.pdf" ] || { echo "dxf-look: LibreCAD wrote no PDF for plan-$n.dxf" >&2; exit 1; }
    pdftoppm -png -r 20 -singlefile "plan-$n.pdf" "plan-$n"
    # The top-left corner at a resolution where the texts can be read.
    pdftoppm -png -r 150 -x 0 -y 0 -W 1600 -H 1000 -singlefile "plan-$n.pdf" "detail-$n"
    echo "$out/plan-$n.png"
done
