#!/usr/bin/env bash
# ./run.sh            the front desk on the demo SQLite database
# ./run.sh stockroom  the back store on the same database
set -euo pipefail
source "$(dirname "$0")/tools/setup-machine.sh"
program="${1:-frontdesk}"
case "$program" in frontdesk|stockroom) ;; *) echo "usage: $0 [frontdesk|stockroom]" >&2; exit 2 ;; esac
bin="$build/bin"
# A later start with nothing changed since the last build (packages.txt, the CMake files, the
# sources) goes straight to the program: checking the packages and configuring take seconds.
if ! build_is_current run || [[ ! -x "$bin/frontdesk" || ! -x "$bin/stockroom" || ! -x "$bin/salondb-setup" ]]; then
    inputs="$(build_inputs)"
    install_packages
    # The programs and the setup tool only: the tests and benchmarks (and GoogleTest, Google
    # Benchmark) are not needed to run the system.
    configure -DSALON_TESTS=OFF
    build_targets frontdesk stockroom salondb-setup
    build_done run "$inputs"
fi
# First use: INI files and the demo database beside the programs, filled with
# a small sample salon; the administrator's number and password are printed
# once, here. A missing INI file is written again (the database is kept).
if [[ ! -f "$bin/salondb.sqlite3" ]]; then
    "$bin/salondb-setup" --program-dir "$bin" --sample
elif [[ ! -f "$bin/databaseconnection.ini" || ! -f "$bin/conn.ini" ]]; then
    "$bin/salondb-setup" --program-dir "$bin"
fi
exec "$bin/$program"
