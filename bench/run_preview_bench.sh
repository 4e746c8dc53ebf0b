#!/usr/bin/env bash
# Makes two one-day demo databases once (1,200 lots and 47 lots on line 1) and times the
# preview's first page from the click on Visualiza in ROUNDS (15) interleaved rounds,
# offscreen and, where Xvfb is, on X.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_database.sh
bench_database 1 1200
bench_database 1 47
bench=(build/bench_preview_first_page build/bench/demo1x1200.db build/bench/demo1x47.db BENCH "${1:-15}")
LC_ALL=pt_BR.UTF-8 QT_QPA_PLATFORM=offscreen "${bench[@]}"
if command -v xvfb-run >/dev/null; then
  LC_ALL=pt_BR.UTF-8 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "${bench[@]}"
fi
