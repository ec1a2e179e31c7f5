#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are missing, configures and builds.
# Sourced by run.sh and test.sh.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SALON_BUILD_DIR:-$top/build}"

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$top/packages.txt"
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure [CMAKE_ARGS...]: run.sh and test.sh share the build folder. They differ only in
# SALON_TESTS, which adds or drops the test and benchmark targets: switching it reconfigures in a
# few seconds and leaves the programs' build steps as they are, so nothing is compiled twice.
configure() {
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build_targets [TARGETS...]: every target when none is named.
build_targets() {
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
}
