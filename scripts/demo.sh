#!/usr/bin/env bash
# Builds the project, creates the demo suite database, runs the library on it as the
# suite's host would, and writes the report of the demo's busiest day as PDF and CSV.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

# Demo settings; set them in the environment to use your own.
export KORVA_ROLE_PASSWORD=${KORVA_ROLE_PASSWORD:-DEMO_ROLE_PASSWORD_2026}
export KORVA_PASSWORD=${KORVA_PASSWORD:-demo_password}

mkdir -p build/demo
rm -f build/demo/suite.db
build/r101 db demo build/demo/suite.db | tee build/demo/summary.txt
build/r101 db user build/demo/suite.db DEMO 1 2 3

day=$(sed -n 's/^Busiest day of line 1: \([0-9-]*\).*/\1/p' build/demo/summary.txt)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the report window; choose $day as the slaughter date for the busiest day."
  build/r101 open --database build/demo/suite.db --user DEMO --company 1
else
  echo "No display: the report window is not opened."
fi

# The report is Brazilian: its numbers and dates print in pt_BR whatever this machine's locale.
LC_ALL=pt_BR.UTF-8 build/r101 export --database build/demo/suite.db --user DEMO --company 1 --line 1 --date "$day" \
  --pdf build/demo/r101.pdf --csv build/demo/r101.csv
echo "Report of $day: $(pwd)/build/demo/r101.pdf and $(pwd)/build/demo/r101.csv"
