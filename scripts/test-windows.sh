#!/usr/bin/env bash
# Runs the Windows build of scripts/build-windows.sh (same R101_WINDOWS_ARCH) under Wine:
# the data-side test suites, the C host (scripts/windows-runs.sh) loading r101.dll on a demo
# database made by the Linux build and opening the report window under Xvfb, and r101.exe's
# export of the demo's busiest day (PDF, CSV and workbook) compared with the Linux build's,
# the CSV also through the stand-in Oracle client. Where this kernel runs no 32-bit programs,
# the 32-bit build's host and exports run in an emulated guest (scripts/emulated-guest.sh).
# Says how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh
source scripts/demo-settings.sh
folder=$(windows_build_folder)
# The 32-bit build runs in an emulated 64-bit guest where this kernel runs no 32-bit programs;
# R101_WINDOWS_EMULATED=1 takes that route on any kernel.
emulated=${R101_WINDOWS_EMULATED:-0}
[ "$r101_arch" = i686 ] && ! kernel_runs_32bit && emulated=1
if [ "$emulated" = 1 ] && [ "$r101_arch" != i686 ]; then
  echo "The emulated route runs the 32-bit build only." >&2
  exit 2
fi

stage_name="" stage_start=$SECONDS stage_times=()
# stage NAME: NAME's heading, and the time of the stage before it; an empty NAME ends the last.
stage() {
  if [ -n "$stage_name" ]; then
    stage_times+=("$(printf '%5ss  %s' $((SECONDS - stage_start)) "$stage_name")")
  fi
  stage_name=$1 stage_start=$SECONDS
  if [ -n "$1" ]; then echo "== $1"; fi
}

if [ "$emulated" = 1 ]; then
  echo "== Data-side suites: left to the 64-bit build, whose Wine runs here (R101_WINDOWS_ARCH=x86_64)"
else
  stage "Data-side suites of $folder under Wine"
  (source scripts/wine-env.sh && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$folder" --output-on-failure -j "$(nproc)")
fi

stage "The Linux build's r101: the demo database and its exports"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target r101 r101_library >/dev/null
work="$folder/test-demo"
make_demo_database "$work" >/dev/null
echo "Demo database made on Linux; busiest day of line 1: $demo_day"
LC_ALL=pt_BR.UTF-8 build/r101 export --database "$work/suite.db" --user DEMO --company 1 --line 1 --date "$demo_day" \
  --pdf "$work/linux.pdf" --csv "$work/linux.csv" --xlsx "$work/linux.xlsx" >/dev/null

if [ "$emulated" = 1 ]; then
  stage "Under Wine in the emulated guest (its kernel and initramfs built once into the cache)"
  bash scripts/emulated-guest.sh bash scripts/windows-runs.sh "$demo_day"
else
  stage "Under Wine"
  bash scripts/windows-runs.sh "$demo_day"
fi

stage "r101.exe's exports against the Linux build's"
cmp "$work/linux.csv" "$work/windows.csv"
echo "CSV: byte for byte the same ($(wc -l <"$work/linux.csv") lines)"
cmp "$work/linux.csv" "$work/oracle.csv"
echo "CSV through the stand-in Oracle client (oci.dll): byte for byte the same"
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
[ "$(pages "$work/linux.pdf")" = "$(pages "$work/windows.pdf")" ]
# The issue time differs by the seconds between the two runs.
text() { pdftotext -layout "$1" - | sed 's|Emissão: [0-9/]* [0-9:]*|Emissão: ...|'; }
diff <(text "$work/linux.pdf") <(text "$work/windows.pdf")
echo "PDF: the same $(pages "$work/linux.pdf") pages and the same text but the issue time"
# The workbooks' cells as a reader that shares no code with the writer sees them, but the
# issue time (row 4, column B of every sheet).
cells() {
  python3 tests/support/read_xlsx.py "$1" | python3 -c '
import json, sys
workbook = json.load(sys.stdin)
for sheet in workbook["sheets"]:
    sheet["cells"] = [cell for cell in sheet["cells"] if cell[:2] != [3, 1]]
print(json.dumps(workbook, indent=0))'
}
diff <(cells "$work/linux.xlsx") <(cells "$work/windows.xlsx")
echo "XLSX: the same sheets, cells and charts but the issue time"
stage ""
printf '%s\n' "== Time per stage:" "${stage_times[@]}"
echo "Windows tests passed"
