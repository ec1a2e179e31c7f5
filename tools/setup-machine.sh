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

# build_inputs: one line that changes whenever anything the build reads from the tree changes
# (packages.txt, the CMake files, the sources): a digest of each file's path, size, inode and
# modification time, so an edit, a new file or a removed one all show. The files are listed by
# git in a git checkout (a few milliseconds), else by find; the build folder is left out.
build_inputs() {
    local rel="${build#"$top"/}" physical
    physical="$(cd "$top" && pwd -P)"
    (
        cd "$top"
        if [[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$physical" ]]; then
            local skip=()
            [[ "$rel" != "$build" ]] && skip=(":(exclude)$rel")
            git ls-files -z --cached --others --exclude-standard -- . "${skip[@]}"
        else
            find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path "./$rel" \) -prune \
                -o -type f -print0
        fi | { xargs -0 -r stat -c '%n %s %i %.9Y' 2>/dev/null || true; } | md5sum | cut -d' ' -f1
    )
}

# build_is_current KEY: true when the last build_done KEY was written after a build of exactly
# the tree as it stands (build_inputs), so packages, configure and build can be skipped.
build_is_current() {
    local stamp="$build/.build-stamp-$1"
    [[ -f "$stamp" && "$(<"$stamp")" == "$(build_inputs)" ]]
}

# build_done KEY INPUTS: notes, after a build that succeeded, the build_inputs taken before it
# began (a file changed while it ran then shows at the next start).
build_done() {
    printf '%s\n' "$2" >"$build/.build-stamp-$1"
}

# build_targets [TARGETS...]: every target when none is named.
build_targets() {
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
}
