#!/usr/bin/env bash
# The whole test suite, once on SQLite and once on a private PostgreSQL 15
# server that this script starts and stops itself.
set -euo pipefail
source "$(dirname "$0")/tools/setup-machine.sh"
install_packages
configure -DSALON_TESTS=ON
# Before compiling: every package the build uses must come with packages.txt, or a fresh
# machine would stop where this one does not.
if ! "$top/tools/check-packages.sh" "$build"; then
    echo "test.sh: packages.txt misses a package the build needs (see above); no tests run" >&2
    exit 1
fi
build_targets

pgbin=/usr/lib/postgresql/15/bin
pgdir="$build/pgtest"
pgport="${SALON_TEST_PGPORT:-55432}"
pguser=postgres
runas=()
if [[ $(id -u) -eq 0 ]]; then
    # The server refuses to run as root: an unprivileged user owns its folder.
    id salontest >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin salontest
    runas=(runuser -u salontest --)
fi

stop_server() {
    if [[ -f "$pgdir/data/postmaster.pid" ]]; then
        "${runas[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
}
trap stop_server EXIT

stop_server
rm -rf "$pgdir"
mkdir -p "$pgdir"
[[ ${#runas[@]} -gt 0 ]] && chown salontest "$pgdir"
"${runas[@]}" "$pgbin/initdb" -D "$pgdir/data" -U "$pguser" -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
cat >> "$pgdir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $pgport
unix_socket_directories = '$pgdir'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
CONF
"${runas[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w start >/dev/null

export SALON_TEST_PGHOST=127.0.0.1 SALON_TEST_PGPORT="$pgport" SALON_TEST_PGUSER="$pguser"
jobs="$(nproc)"
status=0
for engine in sqlite postgresql; do
    echo "=== tests on $engine ==="
    SALON_TEST_DB=$engine ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=1
done
# The README's road to PostgreSQL, as written, on a server of its own.
echo "=== the README's road to PostgreSQL ==="
"$top/tools/readme-postgres.sh" "$build" || status=1
exit $status
