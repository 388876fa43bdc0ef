#!/usr/bin/env bash
# Lists the controls of Kavelto that have no name on the accessibility bus, so that screen
# readers and scripts that drive the program by its captions can reach every one of them.
#   scripts/a11y-audit.sh [FILE.msh]
# Opens the project (default: the sample) on a virtual display with its own accessibility bus,
# looks at the main window and at the window of every menu command, and exits 1 when any
# control is unnamed. Not part of CI: it needs a display server and takes a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

file="${1:-examples/sample.msh}"
scripts/deps.sh scripts/packages.txt scripts/packages-screen.txt
cmake --build build -j2 --target kavelto

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$file" "$work/audit.msh"

xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/src/ui/kavelto "$1" &
    pid=$!
    sleep "${KAVELTO_AUDIT_DELAY:-6}"
    set +e
    /usr/bin/python3 scripts/a11y_audit.py \
        "データ操作>基本設定" "データ操作>メッシュデータ入力" "データ操作>測量データ取込" "データ操作>運土計算..." \
        "データ操作>距離区分設定" "データ操作>計算結果表示>土量集計表" \
        "データ操作>計算結果表示>土量一覧表" "データ操作>計算結果表示>距離一覧表" \
        "データ操作>計算結果表示>運土集計表" "ファイル>印刷>土量計算印刷" "ファイル>DXF出力" \
        "ヘルプ>ヘルプ" "ヘルプ>バージョン情報"
    rc=$?
    kill "$pid" 2>/dev/null
    exit $rc
' bash "$work/audit.msh"
