#!/usr/bin/env bash
# Runs the README's road to PostgreSQL ("Pointing both programs at PostgreSQL") as it is
# written, against a private server of its own, so the README cannot go stale: every line of
# its sh block, then its ini block as a workstation's INI files, read by salondb-setup.
#
# The private server stands in for Debian's cluster 15/main: the same authentication
# (peer on the socket, scram-sha-256 over TCP), a conf.d folder, run by the postgres account,
# on a free port. Only the names of that cluster are put in the private one's place (the table
# below); the server of test.sh and the machine's own cluster are left alone.
# Needs root (runuser, as the README's lines do); elsewhere it says so and stops, under CI it
# fails then. Usage: tools/readme-postgres.sh [BUILD_DIR]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-${SALON_BUILD_DIR:-$top/build}}" && pwd)"
readme="$top/README.md"
pgbin=/usr/lib/postgresql/15/bin
section="## Pointing both programs at PostgreSQL"

if [[ $(id -u) -ne 0 ]] || ! id postgres >/dev/null 2>&1; then
    echo "readme-postgres: needs root and the postgres account (postgresql-15); not run" >&2
    [[ "${CI:-}" == true ]] && exit 1
    exit 0
fi

# block LANG: the first fenced block of that language in the section.
block() {
    awk -v sec="$section" -v lang="$1" '
        index($0, "## ") == 1 { in_sec = ($0 == sec) }
        in_sec && !done && $0 == "```" lang { inside = 1; next }
        inside && $0 == "```" { inside = 0; done = 1 }
        inside { print }' "$readme"
}

work="$(mktemp -d /tmp/readme-postgres.XXXXXX)"
chmod 755 "$work"
pgdir="$work/cluster"
port=""
stop() {
    if [[ -f "$pgdir/data/postmaster.pid" ]]; then
        runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap stop EXIT

for p in $(seq 56301 56399); do
    if ! (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
        port=$p
        break
    fi
done
[[ -n "$port" ]] || { echo "readme-postgres: no free port" >&2; exit 1; }

mkdir -p "$pgdir"
chown postgres "$pgdir"
runuser -u postgres -- "$pgbin/initdb" -D "$pgdir/data" -U postgres --auth-local=peer \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
runuser -u postgres -- mkdir "$pgdir/data/conf.d"
cat >>"$pgdir/data/postgresql.conf" <<CONF
port = $port
unix_socket_directories = '$pgdir'
listen_addresses = 'localhost'
fsync = off
include_dir = 'conf.d'
CONF
runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w start >/dev/null

# The README's names of Debian's cluster and of the salon's machines, and what stands for them
# here (the package is there already: test.sh installs what packages.txt lists, and a test run
# must not upgrade the machine's server under its other users). Each must occur in the README:
# a changed README changes this table too.
password="Salon-$RANDOM-$RANDOM"
from=(
    "apt-get install -y"
    "/etc/postgresql/15/main"
    "systemctl restart postgresql"
    "127.0.0.1:5432"
    "192.168.1.10:5432"
    "password=..."
    "build/bin/"
)
to=(
    "apt-get install -y --no-upgrade" # test.sh installed it: a run never upgrades the machine
    "$pgdir/data"
    "runuser -u postgres -- $pgbin/pg_ctl -D $pgdir/data -l $pgdir/server.log -w restart"
    "127.0.0.1:$port"
    "127.0.0.1:$port"
    "password=$password"
    "$build/bin/"
)
sh_block="$(block sh)"
ini_block="$(block ini)"
[[ -n "$sh_block" && -n "$ini_block" ]] || {
    echo "readme-postgres: the section has no sh or no ini block" >&2
    exit 1
}
for i in "${!from[@]}"; do
    if [[ "$sh_block$ini_block" != *"${from[$i]}"* ]]; then
        echo "readme-postgres: the README no longer says '${from[$i]}'" >&2
        exit 1
    fi
    sh_block="${sh_block//"${from[$i]}"/"${to[$i]}"}"
    ini_block="${ini_block//"${from[$i]}"/"${to[$i]}"}"
done

# The client programs find the private server's socket (peer authentication) by the
# environment, as the README's lines leave host and port to the default.
export PGHOST="$pgdir" PGPORT="$port"
cd "$top"
# Each command (a line, with its continued lines) on its own, as typed at a prompt: without a
# terminal (setsid), so what asks for the password reads it from stdin, twice for createuser.
command=""
while IFS= read -r line; do
    [[ -z "$command" && ( -z "$line" || "$line" == \#* ) ]] && continue
    [[ -n "$command" ]] && line="${line#"${line%%[![:space:]]*}"}"
    command+="$line"
    if [[ "$command" == *\\ ]]; then
        command="${command%\\} "
        continue
    fi
    echo "readme-postgres: $command"
    if ! printf '%s\n%s\n' "$password" "$password" | setsid -w bash -c "$command"; then
        echo "readme-postgres: FAILED: $command" >&2
        exit 1
    fi
    command=""
done <<<"$sh_block"

# A workstation's two INI files as the README writes them: the set-up tool reads the
# front desk's and finds the database as it left it.
station="$work/station"
mkdir -p "$station"
for ini in databaseconnection.ini conn.ini; do
    printf '%s\n' "$ini_block" >"$station/$ini"
done
out="$(env -u PGHOST -u PGPORT "$build/bin/salondb-setup" --program-dir "$station" </dev/null 2>&1)" || {
    echo "readme-postgres: the README's INI does not connect: $out" >&2
    exit 1
}
if [[ "$out" != *"Database is up to date"* ]]; then
    echo "readme-postgres: unexpected answer to the README's INI: $out" >&2
    exit 1
fi
echo "readme-postgres: the README's road to PostgreSQL works as written"
