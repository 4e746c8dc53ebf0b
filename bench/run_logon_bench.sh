#!/usr/bin/env bash
# Logon costs on a 5-day demo database: unknown user against wrong password, and the
# first connect of a process against later ones, ROUNDS (default 15) interleaved rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
bench_database 5
build/bench_logon build/bench/demo5.db BENCH "${1:-15}"
