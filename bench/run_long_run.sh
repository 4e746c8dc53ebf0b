#!/usr/bin/env bash
# Makes a 5-day demo database once (build/bench/demo5.db) and runs the long-run memory
# benchmark on it: RUNS (default 1000) connects, report runs and generations in one process.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
bench_database 5
LC_ALL=pt_BR.UTF-8 build/bench_long_run build/bench/demo5.db BENCH "${1:-1000}"
