#!/usr/bin/env bash
# Prepares the 32-bit Windows build: installs the cross compiler and Wine from Debian, then
# cross-builds Qt and SQLite from Debian's sources into the cache (scripts/windows-cache.sh),
# each only when its stamp does not match. Builds of the project then configure with
# -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-windows-deps.sh
bash scripts/build-windows-qt.sh
bash scripts/build-windows-sqlite.sh
