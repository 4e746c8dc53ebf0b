# Sourced by the demo scripts: the demo's settings (set them in the environment to use
# your own) and the making of a demo suite database.

export KORVA_ROLE_PASSWORD=${KORVA_ROLE_PASSWORD:-DEMO_ROLE_PASSWORD_2026}
export KORVA_PASSWORD=${KORVA_PASSWORD:-demo_password}

# make_demo_database FOLDER: FOLDER/suite.db with the login DEMO; sets demo_day to the
# busiest day of line 1.
make_demo_database() {
  mkdir -p "$1"
  rm -f "$1/suite.db"
  build/r101 db demo "$1/suite.db" | tee "$1/summary.txt"
  build/r101 db user "$1/suite.db" DEMO 1 2 3
  demo_day=$(sed -n 's/^Dia de mais lotes da linha 1: \([0-9-]*\).*/\1/p' "$1/summary.txt")
}
