#!/usr/bin/env bash
# Runs the README's road to PostgreSQL ("Pointing both programs at PostgreSQL") as it is
# written, against a private server of its own, so the README cannot go stale: every line of
# the section's first sh block (the server machine); then, with pg_hba.conf cut down to the
# README's line, as a workstation on the salon's network meets the server, the lines of its
# second sh block that set up a workstation's program folder (not those that start a program),
# its ini block as a workstation's INI files read by salondb-setup, a backup and a restore
# through the front desk's own code in that folder as the README's role (backup_road), and the
# lines of section "Backup and restore" that list and remove the data the restore kept.
#
# The private server stands in for Debian's cluster 15/main: the same authentication
# (peer on the socket, scram-sha-256 over TCP), a conf.d folder, run by the postgres account,
# on a free port, and down until the README's lines start it. Only the names of that cluster are put in the private one's place (the table
# below); the server of test.sh and the machine's own cluster are left alone.
# Needs root (runuser, as the README's lines do); elsewhere it says so and stops, under CI it
# fails then. Usage: tools/readme-postgres.sh [BUILD_DIR]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-${SALON_BUILD_DIR:-$top/build}}" && pwd)"
readme="$top/README.md"
pgbin=/usr/lib/postgresql/15/bin
section="Pointing both programs at PostgreSQL"

if [[ $(id -u) -ne 0 ]] || ! id postgres >/dev/null 2>&1; then
    echo "readme-postgres: needs root and the postgres account (postgresql-15); not run" >&2
    [[ "${CI:-}" == true ]] && exit 1
    exit 0
fi

for program in salondb-setup backup_road frontdesk stockroom; do
    [[ -x "$build/bin/$program" ]] || {
        echo "readme-postgres: $build/bin/$program is missing (./test.sh builds it)" >&2
        exit 1
    }
done

# block SECTION LANG N: the N-th fenced block of that language in the section.
block() {
    awk -v sec="## $1" -v lang="$2" -v nth="$3" '
        index($0, "## ") == 1 { in_sec = ($0 == sec) }
        in_sec && !inside && $0 == "```" lang { inside = 1; ++seen; next }
        inside && $0 == "```" { inside = 0; next }
        inside && seen == nth { print }' "$readme"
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
# Left down, as a new user may find an installed server: the README's lines start it.

# The README's names of Debian's cluster and of the salon's machines, and what stands for them
# here (the package is there already: test.sh installs what packages.txt lists, and the README's
# line installs only what is missing, so a run never upgrades the machine's server under its
# other users). Each must occur in the README: a changed README changes this table too.
password="Salon-$RANDOM-$RANDOM"
from=(
    "apt-get install -y --no-upgrade"
    "pg_ctlcluster 15 main"
    "/etc/postgresql/15/main"
    "systemctl restart postgresql"
    "127.0.0.1:5432"
    "192.168.1.10:5432"
    "192.168.1.0/24"
    "password=..."
    "build/bin/"
    "~/salon"
)
to=(
    "apt-get install -y --no-upgrade"
    "runuser -u postgres -- $pgbin/pg_ctl -D $pgdir/data -l $pgdir/server.log -w"
    "$pgdir/data"
    "runuser -u postgres -- $pgbin/pg_ctl -D $pgdir/data -l $pgdir/server.log -w restart"
    "127.0.0.1:$port"
    "127.0.0.1:$port"
    "127.0.0.1/32" # the salon's network: this machine, once the default lines are gone
    "password=$password"
    "$build/bin/"
    "$work/salon"
)
server_block="$(block "$section" sh 1)"
station_block="$(block "$section" sh 2)"
ini_block="$(block "$section" ini 1)"
kept_block="$(block "Backup and restore" sh 1)"
for b in server_block station_block ini_block kept_block; do
    [[ -n "${!b}" ]] || { echo "readme-postgres: the README has no $b" >&2; exit 1; }
done
for i in "${!from[@]}"; do
    if [[ "$server_block$station_block$ini_block" != *"${from[$i]}"* ]]; then
        echo "readme-postgres: the README no longer says '${from[$i]}'" >&2
        exit 1
    fi
    for b in server_block station_block ini_block; do
        printf -v "$b" '%s' "${!b//"${from[$i]}"/"${to[$i]}"}"
    done
done

# The client programs find the private server's socket (peer authentication) by the
# environment, as the README's lines leave host and port to the default.
export PGHOST="$pgdir" PGPORT="$port"
cd "$top"

# run_block TEXT [SKIP]: each command (a line, with its continued lines) on its own, as typed at
# a prompt: without a terminal (setsid), so what asks for the password reads it from stdin,
# twice for createuser. A command whose program's name is SKIP's (a regular expression) is not
# run.
run_block() {
    local command="" line
    while IFS= read -r line; do
        [[ -z "$command" && ( -z "$line" || "$line" == \#* ) ]] && continue
        [[ -n "$command" ]] && line="${line#"${line%%[![:space:]]*}"}"
        command+="$line"
        if [[ "$command" == *\\ ]]; then
            command="${command%\\} "
            continue
        fi
        local program="${command%% *}"
        if [[ -n "${2:-}" && "${program##*/}" =~ ^($2)$ ]]; then
            echo "readme-postgres: (not started here) $command"
        else
            echo "readme-postgres: $command"
            if ! printf '%s\n%s\n' "$password" "$password" | setsid -w bash -c "$command"; then
                echo "readme-postgres: FAILED: $command" >&2
                exit 1
            fi
        fi
        command=""
    done <<<"$1"
}

run_block "$server_block"

# A workstation on the salon's network: only the README's pg_hba.conf line lets it in, to
# salondb alone (the server's own lines for this machine are taken out).
hba="$pgdir/data/pg_hba.conf"
runuser -u postgres -- sed -i -E '/^host[[:space:]]+all[[:space:]]+all[[:space:]]/d' "$hba"
runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" reload >/dev/null
sleep 1
unset PGHOST PGPORT
run_block "$station_block" "frontdesk|stockroom"

# A workstation's two INI files as the README writes them: the set-up tool reads the
# front desk's and finds the database as it left it.
station="$work/station"
mkdir -p "$station"
for ini in databaseconnection.ini conn.ini; do
    printf '%s\n' "$ini_block" >"$station/$ini"
done
out="$("$build/bin/salondb-setup" --program-dir "$station" </dev/null 2>&1)" || {
    echo "readme-postgres: the README's INI does not connect: $out" >&2
    exit 1
}
if [[ "$out" != *"Database is up to date"* ]]; then
    echo "readme-postgres: unexpected answer to the README's INI: $out" >&2
    exit 1
fi

# A backup and a restore in the program folder the workstation's lines made.
road="$("$build/bin/backup_road" "$work/salon")" || {
    echo "readme-postgres: backup and restore on the README's road failed" >&2
    exit 1
}
echo "$road"
kept="$(sed -n 's/.*kept in \(before_restore_[0-9_]*\)$/\1/p' <<<"$road")"
[[ -n "$kept" ]] || { echo "readme-postgres: no kept data named: $road" >&2; exit 1; }

# The kept data listed and removed on the server machine, as the README says.
export PGHOST="$pgdir" PGPORT="$port"
example="before_restore_20261217153000"
if [[ "$kept_block" != *"$example"* ]]; then
    echo "readme-postgres: the README no longer says '$example'" >&2
    exit 1
fi
run_block "${kept_block//"$example"/"$kept"}"
left="$(runuser -u postgres -- psql -d salondb -Atc "SELECT COUNT(*) FROM pg_namespace WHERE nspname = '$kept'")"
[[ "$left" == 0 ]] || { echo "readme-postgres: $kept is still there" >&2; exit 1; }
echo "readme-postgres: the README's road to PostgreSQL works as written"
