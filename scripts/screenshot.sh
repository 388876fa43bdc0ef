#!/usr/bin/env bash
# Starts Kavelto on a virtual display, waits, and saves a screenshot of the whole screen.
#   scripts/screenshot.sh [OUT.png] [-- program arguments]
# Needs a build in build/ (./run.sh or ./test.sh makes one); installs Xvfb and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

out=shot.png
if [ "$#" -gt 0 ] && [ "$1" != "--" ]; then
    out="$1"
    shift
fi
[ "${1:-}" = "--" ] && shift

scripts/deps.sh scripts/packages.txt scripts/packages-screen.txt
cmake --build build -j2 --target kavelto

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    build/src/ui/kavelto "$@" &
    pid=$!
    sleep "${KAVELTO_SHOT_DELAY:-3}"
    import -window root "'"$out"'"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
' bash "$@"
echo "screenshot: $out"
