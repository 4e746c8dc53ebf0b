#!/usr/bin/env bash
# Builds the plug-in for Windows: installs the cross compilers and Wine from Debian,
# cross-builds Qt, SQLite and libxlsxwriter from Debian's sources into the cache
# (scripts/windows-cache.sh) when their stamps do not match, then builds r101.dll, r101.exe and the Windows tests with
# everything a host needs beside them. 32-bit (the suite's host) into build-windows/;
# R101_WINDOWS_ARCH=x86_64 builds 64-bit into build-windows-x86_64/. Arguments go to CMake
# (-DBUILD_TESTING=OFF: the product alone).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh
bash scripts/install-windows-deps.sh
bash scripts/build-windows-deps.sh
source scripts/compiler-memory.sh

folder=$(windows_build_folder)
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$r101_target.cmake" \
  "${r101_release_flags[@]}" -DR101_BUILD_FUZZ=OFF -DR101_BUILD_BENCHMARKS=OFF -DBUILD_TESTING=ON "$@" >/dev/null
cmake --build "$folder" -j "$(nproc)"
bash scripts/deploy-windows.sh "$folder"
