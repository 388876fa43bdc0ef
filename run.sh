#!/usr/bin/env bash
# Installs what is missing, builds Kavelto and starts it.
# Arguments are passed to the program (project files to open); without any, the sample
# project is opened when it exists.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVELTO_SANITIZE=OFF
fi
cmake --build build -j2 --target kavelto

if [ "$#" -eq 0 ] && [ -f examples/sample.msh ]; then
    set -- examples/sample.msh
fi
exec build/src/ui/kavelto "$@"
