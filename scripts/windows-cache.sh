# Sourced by the Windows build scripts: the cache the cross-built dependencies live in, outside
# the tree so that clones and clean builds share them.

r101_cache="${XDG_CACHE_HOME:-$HOME/.cache}/r101"

# The Windows the build is for: i686 (32-bit, the suite's host) or x86_64, which Wine runs
# on a kernel without 32-bit support.
r101_arch="${R101_WINDOWS_ARCH:-i686}"
case "$r101_arch" in
  i686|x86_64) ;;
  *) echo "R101_WINDOWS_ARCH must be i686 or x86_64, not $r101_arch" >&2; exit 2 ;;
esac
r101_target="$r101_arch-w64-mingw32"

# Optimisation of all the Windows build compiles (Qt, SQLite, libxlsxwriter, the project), the
# same for every file (Qt would raise Core and Gui to -O3): -O2 for the 32-bit product, as the Linux build; none for the 64-bit build, which only
# runs the tests under Wine on kernels without 32-bit support, so that it builds sooner.
# CMake arguments.
if [ "$r101_arch" = x86_64 ]; then r101_optimisation=-O0; else r101_optimisation=-O2; fi
r101_release_flags=("-DCMAKE_C_FLAGS_RELEASE=$r101_optimisation -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=$r101_optimisation -DNDEBUG")

# Whether this kernel itself runs 32-bit programs, and so Wine the 32-bit build. A user-mode
# emulator registered for 32-bit x86 programs (binfmt_misc) would start Wine, but not run the
# report window: such a registration answers no.
kernel_runs_32bit() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    [ "$(head -n 1 "$entry" 2>/dev/null)" = enabled ] &&
      grep -qE '^magic 7f454c4601(..){11}0[23]000300' "$entry" && return 1
  done
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

# The project's build folder for this architecture.
windows_build_folder() {
  if [ "$r101_arch" = i686 ]; then echo build-windows; else echo "build-windows-$r101_arch"; fi
}

# fetch_source PACKAGE: prints the folder holding Debian's source of PACKAGE, unpacked once.
fetch_source() {
  local src="$r101_cache/src" dir="$r101_cache/src/$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$src"
    (cd "$src" && apt-get source -qq --download-only "$1" >/dev/null)
    rm -rf "$dir.part"
    dpkg-source -x "$(ls "$src/$1"_*.dsc | sort -V | tail -n 1)" "$dir.part" >/dev/null
    mv "$dir.part" "$dir"
  fi
  echo "$dir"
}

# A cached build lives in $r101_cache/NAME, made in $r101_cache/build/NAME, and is finished
# once its stamp (r101.stamp) records how it was built; a changed stamp builds it anew.

# built_already NAME STAMP: whether NAME is finished as STAMP says (and says so).
built_already() {
  [ -f "$r101_cache/$1/r101.stamp" ] && [ "$(cat "$r101_cache/$1/r101.stamp")" = "$2" ] \
    && echo "Up to date: $r101_cache/$1"
}

# start_build NAME STAMP: empty folders for NAME and its work; a work folder left by an
# interrupted build with the same stamp is kept, so that the build goes on where it stopped.
start_build() {
  if [ "$(cat "$r101_cache/build/$1/r101.stamp" 2>/dev/null)" != "$2" ]; then
    rm -rf "${r101_cache:?}/build/$1"
    mkdir -p "$r101_cache/build/$1"
    printf '%s\n' "$2" >"$r101_cache/build/$1/r101.stamp"
  fi
  rm -rf "${r101_cache:?}/$1"
  mkdir -p "$r101_cache/$1"
}

# finish_build NAME STAMP: drops NAME's work folder and stamps it finished.
finish_build() {
  rm -rf "$r101_cache/build/$1"
  printf '%s\n' "$2" >"$r101_cache/$1/r101.stamp"
  echo "Built: $r101_cache/$1"
}
