#!/usr/bin/env bash
# Makes a 5-day demo database once (build/bench/demo5.db) and runs the long-run memory
# benchmark on it: RUNS (default 1000) connects, report runs and generations in one process.
set -euo pipefail
cd "$(dirname "$0")/.."
export KORVA_ROLE_PASSWORD=${KORVA_ROLE_PASSWORD:-BENCH_ROLE_PASSWORD_1}
export KORVA_PASSWORD=${KORVA_PASSWORD:-bench_password}
mkdir -p build/bench
export XDG_RUNTIME_DIR="$PWD/build/xdg-runtime" # made private by the build
if [ ! -f build/bench/demo5.db ]; then
  build/r101 db demo build/bench/demo5.db.tmp --days 5
  build/r101 db user build/bench/demo5.db.tmp BENCH 1 2 3
  mv build/bench/demo5.db.tmp build/bench/demo5.db
fi
LC_ALL=pt_BR.UTF-8 build/bench_long_run build/bench/demo5.db BENCH "${1:-1000}"
