#!/usr/bin/env bash
# Runs the counts and detail benchmarks on the busiest day of the 750-day demo database
# (made once, build/bench/demo750.db).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
bench_database 750
LC_ALL=pt_BR.UTF-8 build/bench_resumo_counts build/bench/demo750.db BENCH
LC_ALL=pt_BR.UTF-8 build/bench_rastreabilidade build/bench/demo750.db BENCH
