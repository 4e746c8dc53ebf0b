#!/usr/bin/env bash
# The part of scripts/test-windows.sh that runs under Wine, here or in the emulated guest:
# the C host on the demo database in the build folder's test-demo/, then r101.exe's exports
# of DAY there (windows.pdf, .csv, .xlsx, and oracle.csv through the stand-in Oracle client).
# Usage: windows-runs.sh DAY
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh
source scripts/demo-settings.sh
source scripts/wine-env.sh
work="$folder/test-demo"
export_args=(export --database "$work/suite.db" --user DEMO --company 1 --line 1 --date "$1")
# One Wine program at a time: a window opened while the last one's wineserver still ends
# may never show.
# run_under_xvfb [NAME=VALUE...] PROGRAM ARGS...
run_under_xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24" env "$@"; wineserver --wait; }

echo "== The C host loads r101.dll, connects, switches company, opens the window and closes it by keys"
(cd "$folder" && run_under_xvfb "$WINELOADER" windows_host.exe test-demo/suite.db DEMO "$KORVA_PASSWORD")

echo "== r101.exe exports"
run_under_xvfb LC_ALL=pt_BR.UTF-8 "$WINELOADER" "$folder/r101.exe" "${export_args[@]}" \
  --pdf "$work/windows.pdf" --csv "$work/windows.csv" --xlsx "$work/windows.xlsx" >/dev/null
run_under_xvfb R101_OCI_LIBRARY="$PWD/$folder/oci-standin/oci.dll" LC_ALL=pt_BR.UTF-8 "$WINELOADER" "$folder/r101.exe" \
  export --database "standin:$work/suite.db" --user DEMO --company 1 --line 1 --date "$1" --csv "$work/oracle.csv" >/dev/null
