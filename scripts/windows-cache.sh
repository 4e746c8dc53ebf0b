# Sourced by the Windows build scripts: the cache the cross-built dependencies live in, outside
# the tree so that clones and clean builds share them.

r101_cache="${XDG_CACHE_HOME:-$HOME/.cache}/r101"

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

# start_build NAME: empty folders for NAME and its work.
start_build() {
  rm -rf "${r101_cache:?}/$1" "$r101_cache/build/$1"
  mkdir -p "$r101_cache/$1" "$r101_cache/build/$1"
}

# finish_build NAME STAMP: drops NAME's work folder and stamps it finished.
finish_build() {
  rm -rf "$r101_cache/build/$1"
  printf '%s\n' "$2" >"$r101_cache/$1/r101.stamp"
  echo "Built: $r101_cache/$1"
}
