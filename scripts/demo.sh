#!/usr/bin/env bash
# Builds the project, creates the demo suite database, opens the report window on it as
# the suite's host would (when there is a display), and writes the report of the demo's
# busiest day as PDF and CSV.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the demo runs: the command and the plug-in, not the tests and benchmarks.
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target r101 r101_library
source scripts/demo-settings.sh
make_demo_database build/demo

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the report window; choose $demo_day as the slaughter date for the busiest day."
  build/r101 open --database build/demo/suite.db --user DEMO --company 1
else
  echo "No display: the report window is not opened."
fi

# The report is Brazilian: its numbers and dates print in pt_BR whatever this machine's locale.
LC_ALL=pt_BR.UTF-8 build/r101 export --database build/demo/suite.db --user DEMO --company 1 --line 1 --date "$demo_day" \
  --pdf build/demo/r101.pdf --csv build/demo/r101.csv
echo "Report of $demo_day: $(pwd)/build/demo/r101.pdf and $(pwd)/build/demo/r101.csv"
