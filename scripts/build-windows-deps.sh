#!/usr/bin/env bash
# Builds what the Windows build links, for R101_WINDOWS_ARCH, into the cache when their stamps
# do not match: Qt, and beside it SQLite and libxlsxwriter, whose small builds would leave a
# core idle on their own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-memory.sh
bash scripts/build-windows-sqlite.sh & sqlite=$!
bash scripts/build-windows-xlsxwriter.sh & xlsxwriter=$!
bash scripts/build-windows-qt.sh
wait "$sqlite"
wait "$xlsxwriter"
