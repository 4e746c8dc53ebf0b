#!/usr/bin/env bash
# Runs the Windows build of scripts/build-windows.sh (same R101_WINDOWS_ARCH) under Wine:
# the data-side test suites, the C host loading r101.dll on a demo database made by the
# Linux build and opening the report window under Xvfb, and r101.exe's export of the demo's
# busiest day (PDF, CSV and workbook) compared with the Linux build's, the CSV also through
# the stand-in Oracle client.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh
if [ "$r101_arch" = i686 ] && ! wine_runs_32bit; then
  echo "This kernel runs no 32-bit programs, so Wine cannot run the 32-bit build here;" >&2
  echo "run the 64-bit one: R101_WINDOWS_ARCH=x86_64 (build-windows.sh, then this script)." >&2
  exit 1
fi
source scripts/demo-settings.sh
source scripts/wine-env.sh

echo "== Data-side suites of $folder under Wine"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$folder" --output-on-failure -j "$(nproc)"

echo "== The Linux build's r101, which makes the demo database"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target r101 r101_library >/dev/null
work="$folder/test-demo"
make_demo_database "$work" >/dev/null
echo "Demo database made on Linux; busiest day of line 1: $demo_day"

echo "== The C host loads r101.dll, connects, switches company, opens the window and closes it by its close box"
(cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24" "$WINELOADER" windows_host.exe test-demo/suite.db DEMO "$KORVA_PASSWORD")

echo "== r101.exe export against the Linux build's"
export_args=(export --database "$work/suite.db" --user DEMO --company 1 --line 1 --date "$demo_day")
outputs() { echo --pdf "$work/$1.pdf" --csv "$work/$1.csv" --xlsx "$work/$1.xlsx"; }
LC_ALL=pt_BR.UTF-8 build/r101 "${export_args[@]}" $(outputs linux) >/dev/null
LC_ALL=pt_BR.UTF-8 xvfb-run -a "$WINELOADER" "$folder/r101.exe" "${export_args[@]}" $(outputs windows) >/dev/null
cmp "$work/linux.csv" "$work/windows.csv"
echo "CSV: byte for byte the same ($(wc -l <"$work/linux.csv") lines)"
R101_OCI_LIBRARY="$PWD/$folder/oci-standin/oci.dll" LC_ALL=pt_BR.UTF-8 xvfb-run -a "$WINELOADER" "$folder/r101.exe" \
  export --database "standin:$work/suite.db" --user DEMO --company 1 --line 1 --date "$demo_day" --csv "$work/oracle.csv" >/dev/null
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
echo "Windows tests passed"
