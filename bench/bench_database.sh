# Sourced by the benchmark scripts: their settings, and demo databases made once per size.
export KORVA_ROLE_PASSWORD=${KORVA_ROLE_PASSWORD:-BENCH_ROLE_PASSWORD_1}
export KORVA_PASSWORD=${KORVA_PASSWORD:-bench_password}
export XDG_RUNTIME_DIR="$PWD/build/xdg-runtime" # made private by the build
mkdir -p build/bench

# bench_database DAYS [LOTS]: makes build/bench/demoDAYS.db (with LOTS lots a day on line 1:
# build/bench/demoDAYSxLOTS.db) with the login BENCH unless it exists.
bench_database() {
  local db="build/bench/demo$1${2:+x$2}.db"
  if [ ! -f "$db" ]; then
    build/r101 db demo "$db.tmp" --days "$1" ${2:+--lots "$2"}
    build/r101 db user "$db.tmp" BENCH 1 2 3
    mv "$db.tmp" "$db"
  fi
}
