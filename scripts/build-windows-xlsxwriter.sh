#!/usr/bin/env bash
# Builds libxlsxwriter for Windows from Debian's source into the cache, once: a static library
# with its bundled minizip, beside a copy of Debian's static zlib for MinGW
# (libz-mingw-w64-dev), so that its pkg-config file's `-lz` links zlib in and r101.dll needs no
# zlib DLL. Its stamp records version, compiler file and options.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh

version=1.1.4
name="xlsxwriter-$version-$r101_target"
toolchain=cmake/mingw-w64-$r101_arch.cmake
options=(-DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release "${r101_release_flags[@]}" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  "-DZLIB_LIBRARY=/usr/$r101_target/lib/libz.a" "-DZLIB_INCLUDE_DIR=/usr/$r101_target/include")
stamp="xlsxwriter $version
toolchain $(sha256sum <"$toolchain" | cut -d' ' -f1)
options ${options[*]}"
built_already "$name" "$stamp" && exit 0

src=$(fetch_source libxlsxwriter)
grep -q "LXW_VERSION \"$version\"" "$src/include/xlsxwriter.h" \
  || { echo "Debian's libxlsxwriter source is not $version" >&2; exit 1; }

start_build "$name" "$stamp"
prefix="$r101_cache/$name"
work="$r101_cache/build/$name"
cmake -S "$src" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >/dev/null
cmake --build "$work" >/dev/null
cmake --install "$work" >/dev/null
cp "/usr/$r101_target/lib/libz.a" "$prefix/lib/"
finish_build "$name" "$stamp"
