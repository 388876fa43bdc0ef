#!/usr/bin/env bash
# Installs the Debian packages listed in the given files (default: scripts/packages.txt)
# that are not installed yet. Runs apt-get update only when something is missing.
# Usable both as a command and sourced (the caller's shell options are left alone).

kavelto_install_deps() {
    local here lists pkg missing=() status
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    if [ "$#" -gt 0 ]; then lists=("$@"); else lists=("$here/packages.txt"); fi

    while read -r pkg; do
        [ -n "$pkg" ] || continue
        status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
        [ "$status" = "install ok installed" ] || missing+=("$pkg")
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}")

    [ "${#missing[@]}" -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "deps: missing packages and no sudo to install them: ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "deps: installing ${missing[*]}" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    kavelto_install_deps "$@"
fi
