#!/usr/bin/env bash
# Fails when the build uses a file whose Debian package a fresh machine would not get from packages.txt.
#
#   tools/check-packages.sh [--packages FILE] [--list] BUILD_DIR
#
# --list prints every checked file with its package and what needs it.
# Run right after CMake has configured BUILD_DIR (Ninja generator), before anything is compiled.
# Checked are
#   - every CMake package folder of CMakeCache.txt (the *_DIR paths that name a real folder):
#     its <Name>Config.cmake or <name>-config.cmake, the file find_package read; a folder often
#     belongs to several packages (Qt6OpenGL/ holds a file of qt6-base-dev too), its config file
#     to the one that provides the package;
#   - every system library the programs and test programs link, as CMake recorded it in the link
#     lines of build.ninja: the development files (.so links, static archives such as libgtest.a)
#     are what the build needs, and they are known before the build runs;
#   - the compiler's own libraries (libstdc++, libm, libgcc_s, libc), resolved in the compiler's
#     link folders as the linker finds them.
# A file passes when a package that owns it (dpkg -S) is listed in FILE (default packages.txt
# beside this folder) or is pulled in, transitively, by a Depends or Pre-Depends of a listed
# package. Recommends and Suggests do not count: the set-up installs with --no-install-recommends.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="$top/packages.txt"
show=0
usage() {
    echo "usage: $0 [--packages FILE] [--list] BUILD_DIR" >&2
    exit 2
}
while (($#)); do
    case "$1" in
    --packages)
        (($# >= 2)) || usage
        list="$2"
        shift 2
        ;;
    --list)
        show=1
        shift
        ;;
    -*) usage ;;
    *) break ;;
    esac
done
(($# == 1)) || usage
build="$(cd "$1" && pwd)"
cache="$build/CMakeCache.txt"
ninja_file="$build/build.ninja"
[[ -f "$list" ]] || { echo "check-packages: no package list $list" >&2; exit 2; }
[[ -f "$cache" ]] || { echo "check-packages: $build is not a configured CMake build folder" >&2; exit 2; }
[[ -f "$ninja_file" ]] || { echo "check-packages: $build has no build.ninja (configure with -G Ninja)" >&2; exit 2; }
source_dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:[A-Z]*=//p' "$cache")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The listed packages, one a line.
sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" | sort -u >"$tmp/listed"

# The Depends / Pre-Depends closure of the list over the installed packages, from one dpkg-query.
# Of alternatives ("a | b") the first counts, as apt would install it on a fresh machine; only
# when it is not installed here do the installed alternatives stand in for it. A virtual package
# counts as its installed providers.
dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F'\t' -v listed="$tmp/listed" -v missing="$tmp/not-installed" '
    function bare(s) {
        sub(/\(.*/, "", s); sub(/:.*/, "", s); gsub(/[[:space:]]/, "", s)
        return s
    }
    # Installed packages that satisfy the name: itself, or the providers of a virtual package.
    function satisfiers(name, out,    n) {
        n = 0
        if (name in installed) out[++n] = name
        if (name in providers) {
            split(providers[name], pp, " ")
            for (p in pp) if (pp[p] != "") out[++n] = pp[p]
        }
        return n
    }
    function add(p) {
        if (!(p in covered)) { covered[p] = 1; queue[++qlen] = p }
    }
    {
        if (substr($2, 2, 1) != "i") next
        installed[$1] = 1
        nprov = split($3, prov, ",")
        for (i = 1; i <= nprov; i++) {
            v = bare(prov[i])
            if (v != "") providers[v] = providers[v] " " $1
        }
        deps[$1] = deps[$1] "," $4
    }
    END {
        while ((getline p < listed) > 0) {
            delete s
            if (satisfiers(p, s) == 0) { print p > missing; continue }
            for (i in s) add(s[i])
        }
        for (q = 1; q <= qlen; q++) {
            ngroups = split(deps[queue[q]], groups, ",")
            for (g = 1; g <= ngroups; g++) {
                nalt = split(groups[g], alts, "|")
                for (a = 1; a <= nalt; a++) {
                    delete s
                    name = bare(alts[a])
                    if (name == "") continue
                    if (satisfiers(name, s) > 0) { for (i in s) add(s[i]); break }
                }
            }
        }
        for (p in covered) print p
    }' | sort -u >"$tmp/covered"

if [[ -s "$tmp/not-installed" ]]; then
    echo "check-packages: listed but not installed, so not followed: $(tr '\n' ' ' <"$tmp/not-installed")" >&2
fi

# What to check, one "file<TAB>what needs it" a line.
inside_tree() {
    [[ "$1" == "$build" || "$1" == "$build"/* || (-n "$source_dir" && ("$1" == "$source_dir" || "$1" == "$source_dir"/*)) ]]
}
: >"$tmp/files"

# CMake package folders.
while IFS='=' read -r key dir; do
    name="${key%%_DIR:*}"
    [[ -d "$dir" ]] || continue
    dir="$(cd "$dir" && pwd)"
    inside_tree "$dir" && continue
    # A folder a find module found (OPENGL_INCLUDE_DIR=/usr/include) has no config file: then the
    # folder itself must come with one of the packages that own it.
    file="$dir"
    what="CMake folder ${name}_DIR"
    for f in "$dir/${name}Config.cmake" "$dir/${name,,}-config.cmake"; do
        if [[ -f "$f" ]]; then
            file="$f"
            what="CMake package ${name}_DIR"
            break
        fi
    done
    printf '%s\t%s\n' "$file" "$what" >>"$tmp/files"
done < <(grep -E '^[A-Za-z0-9_.+-]+_DIR:PATH=' "$cache")

# Finds lib<name>.so, else lib<name>.a (or the file of -l:<file>) in the given folders, in order,
# as the linker does.
find_lib() {
    local name="$1" d
    shift
    for d in "$@"; do
        if [[ "$name" == :* ]]; then
            [[ -e "$d/${name#:}" ]] && { echo "$d/${name#:}"; return; }
        else
            [[ -e "$d/lib$name.so" ]] && { echo "$d/lib$name.so"; return; }
            [[ -e "$d/lib$name.a" ]] && { echo "$d/lib$name.a"; return; }
        fi
    done
    return 0
}
# The compiler CMake found last (a CMake upgrade leaves the older version's folder behind).
compiler_info="$(ls -t "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null | head -n 1)"
[[ -n "$compiler_info" ]] || { echo "check-packages: $build has no CMakeCXXCompiler.cmake" >&2; exit 2; }
implicit_dirs=()
implicit_libs=()
IFS=';' read -r -a implicit_dirs < <(sed -n 's/^set(CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "\(.*\)")$/\1/p' "$compiler_info")
IFS=';' read -r -a implicit_libs < <(sed -n 's/^set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "\(.*\)")$/\1/p' "$compiler_info")

# Link lines: per linked target its LINK_LIBRARIES and LINK_PATH, as "target<TAB>token" lines.
awk '
    function flush(   n, i, t) {
        if (target == "") return
        n = split(libs, t, " ")
        for (i = 1; i <= n; i++) print target "\t" t[i]
        n = split(paths, t, " ")
        for (i = 1; i <= n; i++) if (t[i] ~ /^-L/) print target "\t" t[i]
        target = ""; libs = ""; paths = ""
    }
    /^build / { flush(); target = $2; sub(/:$/, "", target); gsub(/\$:/, ":", target); next }
    /^  LINK_LIBRARIES = / { libs = substr($0, 20); next }
    /^  LINK_PATH = / { paths = substr($0, 15); next }
    END { flush() }
' "$ninja_file" >"$tmp/link-tokens"

declare -A link_dirs=()
while IFS=$'\t' read -r target token; do
    [[ "$token" == -L* ]] && link_dirs[$target]+="${token#-L} "
done <"$tmp/link-tokens"
while IFS=$'\t' read -r target token; do
    case "$token" in
    /*)
        inside_tree "$token" || printf '%s\t%s\n' "$token" "linked by $target" >>"$tmp/files"
        ;;
    -l*)
        read -r -a dirs <<<"${link_dirs[$target]:-}"
        file="$(find_lib "${token#-l}" "${dirs[@]}" "${implicit_dirs[@]}")"
        printf '%s\t%s\n' "${file:-$token}" "linked by $target" >>"$tmp/files"
        ;;
    esac
done <"$tmp/link-tokens"

for lib in "${implicit_libs[@]}"; do
    case "$lib" in
    /*) file="$lib" ;;
    -*) continue ;;
    *) file="$(find_lib "$lib" "${implicit_dirs[@]}")" ;;
    esac
    printf '%s\t%s\n' "${file:--l$lib}" "the compiler's own library $lib" >>"$tmp/files"
done

# One line per file: the first target that needs it names it.
sort -t $'\t' -k1,1 -u "$tmp/files" -o "$tmp/files"

# The folders /bin, /lib, ... are links into /usr: dpkg may know a file by either spelling.
twin() {
    case "$1" in
    /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib32/* | /usr/lib64/* | /usr/libx32/*) echo "${1#/usr}" ;;
    /bin/* | /sbin/* | /lib/* | /lib32/* | /lib64/* | /libx32/*) echo "/usr$1" ;;
    esac
}
candidates() {
    local real
    echo "$1"
    twin "$1"
    real="$(realpath -q "$1" 2>/dev/null || true)"
    if [[ -n "$real" && "$real" != "$1" ]]; then
        echo "$real"
        twin "$real"
    fi
}
while IFS=$'\t' read -r file _; do
    [[ "$file" == /* ]] && candidates "$file"
done <"$tmp/files" | sort -u >"$tmp/paths"

# One dpkg -S for every path: "pkg[:arch], pkg[:arch]: path" lines.
declare -A owners=()
if [[ -s "$tmp/paths" ]]; then
    while IFS= read -r line; do
        [[ "$line" == "diversion by "* || "$line" == "local diversion "* ]] && continue
        pkgs="${line%%: /*}"
        path="/${line#*: /}"
        owners[$path]="$(echo "$pkgs" | sed -e 's/:[a-z0-9-]*//g' -e 's/,//g')"
    done < <(xargs -d '\n' dpkg-query -S <"$tmp/paths" 2>/dev/null || true)
fi

declare -A covered=()
while read -r p; do covered[$p]=1; done <"$tmp/covered"

failures=0
checked=0
while IFS=$'\t' read -r file what; do
    checked=$((checked + 1))
    if [[ "$file" != /* ]]; then
        echo "check-packages: $file ($what) is not found in the linker's folders" >&2
        failures=$((failures + 1))
        continue
    fi
    pkgs=""
    while read -r cand; do
        if [[ -n "${owners[$cand]:-}" ]]; then
            pkgs="${owners[$cand]}"
            break
        fi
    done < <(candidates "$file")
    if [[ -z "$pkgs" ]]; then
        echo "check-packages: $file ($what) belongs to no Debian package" >&2
        failures=$((failures + 1))
        continue
    fi
    ((show)) && printf '%-72s %-24s %s\n' "$file" "$pkgs" "$what"
    ok=0
    for p in $pkgs; do
        [[ -n "${covered[$p]:-}" ]] && ok=1
    done
    if ((!ok)); then
        read -r -a named <<<"$pkgs"
        if ((${#named[@]} == 1)); then
            owned="comes from package ${named[0]}, which is neither in $(basename "$list") nor"
        else
            shown="${named[*]:0:3}"
            owned="comes from packages ${shown// /, }"
            ((${#named[@]} > 3)) && owned+=" (and $((${#named[@]} - 3)) more)"
            owned+=", none of which is in $(basename "$list") or"
        fi
        echo "check-packages: $file ($what) $owned pulled in by a Depends of a package in it" >&2
        failures=$((failures + 1))
    fi
done <"$tmp/files"

if ((failures)); then
    echo "check-packages: $failures of $checked files fail; add their packages to $list" >&2
    exit 1
fi
echo "check-packages: all $checked CMake package files and linked libraries come with $(basename "$list")"
