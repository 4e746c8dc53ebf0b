#!/usr/bin/env bash
# Builds SQLite for Windows from Debian's sqlite3 source into the cache, once: the
# amalgamation made as Debian's build makes it, compiled with the options of Debian's
# libsqlite3, so the engine behaves as the Linux build's. Its stamp records version and options.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh

version=3.40.1
name="sqlite-$version-$r101_target"
src=$(fetch_source sqlite3)
grep -qx "$version" "$src/VERSION" \
  || { echo "Debian's sqlite3 source is not SQLite $version" >&2; exit 1; }

# Debian's CFLAGS block, plus what its configure adds (--enable-fts4, --enable-fts5, math).
debian_flags=$(sed -n '/^export CFLAGS += /,/[^\\]$/p' "$src/debian/rules" \
  | sed 's/^export CFLAGS += //; s/\\$//' | xargs)
[ -n "$debian_flags" ] || { echo "No CFLAGS in $src/debian/rules" >&2; exit 1; }
# The build's optimisation last, over Debian's -O2.
flags="$debian_flags -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_MATH_FUNCTIONS -msse2 -mfpmath=sse $r101_optimisation"
stamp="sqlite $version
flags $flags"
built_already "$name" "$stamp" && exit 0

start_build "$name" "$stamp"
prefix="$r101_cache/$name"
work="$r101_cache/build/$name"
# The amalgamation is generated on this machine (tclsh, a native compiler for its tools).
(cd "$work" && "$src/configure" >/dev/null && make -s sqlite3.c >/dev/null)
"$r101_target-gcc-posix" $flags -c "$work/sqlite3.c" -o "$work/sqlite3.o"
mkdir -p "$prefix/include" "$prefix/lib"
"$r101_target-ar" rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/sqlite3.h" "$prefix/include/"
finish_build "$name" "$stamp"
