#!/usr/bin/env bash
# Makes a 750-day demo database once (build/bench/demo750.db) and runs the report
# benchmark on its busiest day.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
bench_database 750
LC_ALL=pt_BR.UTF-8 build/bench_resumo_run build/bench/demo750.db BENCH
