#!/usr/bin/env bash
# Runs the counts benchmark on one-day demo databases of 47, 300, 1,200 and 5,000 lots on
# line 1, and the detail benchmark on the busiest day of the 750-day demo database (each
# made once in build/bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
for lots in 47 300 1200 5000; do bench_database 1 "$lots"; done
bench_database 750
LC_ALL=pt_BR.UTF-8 build/bench_resumo_counts BENCH build/bench/demo1x{47,300,1200,5000}.db
LC_ALL=pt_BR.UTF-8 build/bench_rastreabilidade build/bench/demo750.db BENCH
