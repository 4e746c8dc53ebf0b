#!/usr/bin/env bash
# `r101 db load` of ROWS INSERTs side by side with the sqlite3 command-line program loading
# the same rows into the same table and index in one transaction (the floor): CPU time and
# peak memory of each, and their ratios. The floor's table is r101's own, less the two
# column-rule checks only r101's engine can run; its dates come already in stored form,
# r101's through TO_DATE. Goal: CPU within 1.2x the floor, peak memory under 64 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh sqlite3 time
source bench/bench_database.sh
rows=${1:-1000000}
dir=build/bench/load
rm -rf "$dir" && mkdir -p "$dir"

table=KORVA_PEC.HISTORICO_ANOMALIA
columns='(ID_REGISTRO_ABATE, BANDA, PONTO_CONTROLE, ID_HABILITACAO_ANTERIOR, ID_HABILITACAO_ATUAL, MOTIVO_DESCLASSIFICACAO, DATA_HORA)'
awk -v n="$rows" -v t="$table" -v c="$columns" 'BEGIN {
  for (i = 1; i <= n; i++)
    printf("INSERT INTO %s %s VALUES (%d, '"'"'A'"'"', '"'"'DIF'"'"', 1, 4, 33, TO_DATE('"'"'14/12/2026 08:%02d:00'"'"', '"'"'DD/MM/YYYY HH24:MI:SS'"'"'));\n", t, c, i, i % 60) }' >"$dir/load.sql"

build/r101 db init "$dir/suite.db" >/dev/null
{
  echo "BEGIN;"
  sqlite3 "$dir/suite.db" ".schema KORVA_PEC\$HISTORICO_ANOMALIA" | sed 's/ CHECK (KORVA\$[A-Z0-9_]*_RULE([^)]*))//g'
  sed -e 's/KORVA_PEC\.HISTORICO_ANOMALIA/KORVA_PEC$HISTORICO_ANOMALIA/' \
      -e "s/TO_DATE('14\/12\/2026 \(08:[0-9]*:00\)', 'DD\/MM\/YYYY HH24:MI:SS')/'2026-12-14 \1'/" "$dir/load.sql"
  echo "COMMIT;"
} >"$dir/floor.sql"
echo "script: $rows INSERTs, $(( $(stat -c %s "$dir/load.sql") / 1048576 )) MB"

# measure NAME COMMAND...: CPU seconds (user + system) and peak resident kilobytes into $dir/NAME.
measure() {
  local name=$1
  shift
  /usr/bin/time -f "%U %S %M" -o "$dir/$name" "$@" >/dev/null
}
measure r101 build/r101 db load "$dir/suite.db" "$dir/load.sql"
measure floor sh -c "sqlite3 '$dir/floor.db' <'$dir/floor.sql'"
[ "$(sqlite3 "$dir/floor.db" 'SELECT count(*) FROM KORVA_PEC$HISTORICO_ANOMALIA')" = "$rows" ]
[ "$(sqlite3 "$dir/suite.db" 'SELECT count(*) FROM KORVA_PEC$HISTORICO_ANOMALIA')" = "$rows" ]

read -r r101_u r101_s r101_kb <"$dir/r101"
read -r floor_u floor_s floor_kb <"$dir/floor"
awk -v ru="$r101_u" -v rs="$r101_s" -v rk="$r101_kb" -v fu="$floor_u" -v fs="$floor_s" -v fk="$floor_kb" 'BEGIN {
  r = ru + rs; f = fu + fs
  printf("r101 db load   %7.2f s CPU  %7.1f MB peak\n", r, rk / 1024)
  printf("sqlite3 floor  %7.2f s CPU  %7.1f MB peak\n", f, fk / 1024)
  printf("ratio          %7.2fx\n", r / f)
  ok = (rk / 1024 < 64 && r <= 1.2 * f)
  printf("goal (CPU within 1.2x the floor, under 64 MB): %s\n", ok ? "met" : "NOT met")
  exit ok ? 0 : 1 }'
