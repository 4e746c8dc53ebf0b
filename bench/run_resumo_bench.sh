#!/usr/bin/env bash
# Makes a 750-day demo database once (build/bench/demo750.db) and runs the report
# benchmark on its busiest day.
set -euo pipefail
cd "$(dirname "$0")/.."
export KORVA_ROLE_PASSWORD=${KORVA_ROLE_PASSWORD:-BENCH_ROLE_PASSWORD_1}
export KORVA_PASSWORD=${KORVA_PASSWORD:-bench_password}
mkdir -p build/bench
export XDG_RUNTIME_DIR="$PWD/build/xdg-runtime" # made private by the build
if [ ! -f build/bench/demo750.db ]; then
  build/r101 db demo build/bench/demo750.db.tmp --days 750
  build/r101 db user build/bench/demo750.db.tmp BENCH 1 2 3
  mv build/bench/demo750.db.tmp build/bench/demo750.db
fi
LC_ALL=pt_BR.UTF-8 build/bench_resumo_run build/bench/demo750.db BENCH
