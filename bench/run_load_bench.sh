#!/usr/bin/env bash
# `r101 db load` of one million INSERTs side by side with the sqlite3 command-line program
# loading the same rows into a plain table in one transaction (the floor): time and peak
# memory of each, and their ratios. Goal: peak memory under 200 MB, time within 3x the floor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh sqlite3 time
source bench/bench_database.sh
rows=${1:-1000000}
dir=build/bench/load
rm -rf "$dir" && mkdir -p "$dir"

values='(%d, '"'"'A'"'"', '"'"'DIF'"'"', 1, 4, 33);\n'
columns='(ID_REGISTRO_ABATE, BANDA, PONTO_CONTROLE, ID_HABILITACAO_ANTERIOR, ID_HABILITACAO_ATUAL, MOTIVO_DESCLASSIFICACAO)'
awk -v n="$rows" -v c="$columns" -v v="$values" 'BEGIN {
  for (i = 1; i <= n; i++) printf("INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA " c " VALUES " v, i) }' >"$dir/load.sql"
{
  echo "BEGIN;"
  echo "CREATE TABLE HISTORICO_ANOMALIA (ID_REGISTRO_ABATE NUMBER, BANDA TEXT, PONTO_CONTROLE TEXT,"
  echo "  ID_HABILITACAO_ANTERIOR NUMBER, ID_HABILITACAO_ATUAL NUMBER, MOTIVO_DESCLASSIFICACAO NUMBER);"
  sed 's/KORVA_PEC\.HISTORICO_ANOMALIA/HISTORICO_ANOMALIA/' "$dir/load.sql"
  echo "COMMIT;"
} >"$dir/floor.sql"
echo "script: $rows INSERTs, $(( $(stat -c %s "$dir/load.sql") / 1048576 )) MB"

# measure NAME COMMAND...: wall seconds and peak resident kilobytes into $dir/NAME.
measure() {
  local name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$dir/$name" "$@" >/dev/null
}
build/r101 db init "$dir/suite.db" >/dev/null
measure r101 build/r101 db load "$dir/suite.db" "$dir/load.sql"
measure floor sh -c "sqlite3 '$dir/floor.db' <'$dir/floor.sql'"

read -r r101_s r101_kb <"$dir/r101"
read -r floor_s floor_kb <"$dir/floor"
awk -v rs="$r101_s" -v rk="$r101_kb" -v fs="$floor_s" -v fk="$floor_kb" 'BEGIN {
  printf("r101 db load   %7.2f s  %7.1f MB peak\n", rs, rk / 1024)
  printf("sqlite3 floor  %7.2f s  %7.1f MB peak\n", fs, fk / 1024)
  printf("ratio          %7.2fx    %7.2fx\n", rs / fs, rk / fk)
  ok = (rk / 1024 < 200 && rs <= 3 * fs)
  printf("goal (under 200 MB, within 3x the floor): %s\n", ok ? "met" : "NOT met")
  exit ok ? 0 : 1 }'
