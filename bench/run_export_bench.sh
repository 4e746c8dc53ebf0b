#!/usr/bin/env bash
# Whole `r101 export --pdf` processes: the busiest day of a 750-day demo database and a
# 300-lot day, each against a day without lots, PAIRS (default 15) interleaved pairs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
bench_database 750
bench_database 1 300
LC_ALL=pt_BR.UTF-8 build/bench_export_process build/bench/demo750.db BENCH "${1:-15}"
LC_ALL=pt_BR.UTF-8 build/bench_export_process build/bench/demo1x300.db BENCH "${1:-15}"
