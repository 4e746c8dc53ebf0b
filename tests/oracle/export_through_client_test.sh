#!/usr/bin/env bash
# r101 export on the same demo day, from the embedded database and through the stand-in Oracle
# client: the same CSV byte for byte and the same PDF text; then each failure the client can
# meet, each in a process of its own, with its message and exit status. The stand-in makes
# a process that left a handle unfreed exit with 70.
set -euo pipefail
r101=$1 standin=$2 standin_without_lob_read=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVA_ROLE_PASSWORD=9_ROLE_PASSWORD_STARTING_WITH_A_DIGIT KORVA_PASSWORD=Oracle_Check_7
unset R101_OCI_LIBRARY OCI_STANDIN_FAULT LD_LIBRARY_PATH
"$r101" db demo "$work/suite.db" --days 1 >/dev/null
"$r101" db user "$work/suite.db" CHECK 1 2 3 >/dev/null
server="standin:$work/suite.db"
failures=0

export_day() { # NAME DATABASE [ENVIRONMENT...]: exports the day as NAME.csv and NAME.pdf
  local name=$1 database=$2
  shift 2
  env "$@" "$r101" export --database "$database" --user CHECK --line 1 \
    --csv "$work/$name.csv" --pdf "$work/$name.pdf" >"$work/$name.out" 2>&1
}

# PDF text without the issue time, which differs from run to run.
pdf_text() { pdftotext -layout "$1" - | grep -v -E '[0-9]{2}:[0-9]{2}(:[0-9]{2})?'; }

same_report() { # NAME: NAME's outputs are the embedded run's
  if cmp -s "$work/embedded.csv" "$work/$1.csv" && diff <(pdf_text "$work/embedded.pdf") <(pdf_text "$work/$1.pdf") >/dev/null; then
    echo "ok: $1: CSV byte for byte and PDF text the embedded database's"
  else
    echo "FAIL: $1: outputs differ from the embedded database's"; failures=$((failures + 1))
  fi
}

expect() { # DESCRIPTION STATUS TEXT DATABASE [ENVIRONMENT...]
  local description=$1 status=$2 text=$3 database=$4
  shift 4
  local got=0
  export_day failure "$database" "$@" || got=$?
  if [ "$got" -eq "$status" ] && grep -qF -- "$text" "$work/failure.out"; then
    echo "ok: $description"
  else
    echo "FAIL: $description: exit $got (expected $status), output:"; cat "$work/failure.out"; failures=$((failures + 1))
  fi
}

export_day embedded "$work/suite.db"
[ "$(wc -l <"$work/embedded.csv")" -gt 3 ] || { echo "FAIL: the demo day has no lots"; exit 1; }
# The client the process has loaded already, else R101_OCI_LIBRARY's, else the system's.
export_day client "$server" R101_OCI_LIBRARY="$standin" || { cat "$work/client.out"; exit 1; }
same_report client
# A sanitized build's runtime must come first among the preloaded.
runtime=$(ldd "$r101" | grep -o '/[^ ]*libasan[^ ]*' || true)
export_day preloaded "$server" LD_PRELOAD="${runtime:+$runtime }$standin" || { cat "$work/preloaded.out"; exit 1; }
same_report preloaded
export_day searched "$server" LD_LIBRARY_PATH="$(dirname "$standin")" || { cat "$work/searched.out"; exit 1; }
same_report searched
export_day expiring "$server" R101_OCI_LIBRARY="$standin" OCI_STANDIN_FAULT=logon:28002 || { cat "$work/expiring.out"; exit 1; }
same_report expiring

printf '\177ELF\001\001\001' >"$work/libclntsh32.so"
head -c 57 /dev/zero >>"$work/libclntsh32.so"
expect "no client anywhere" 1 "O cliente Oracle não foi encontrado" "//planta-db:1521/KORVA"
expect "no client: the advice names what to install" 1 "Instale o Oracle Instant Client" "//planta-db:1521/KORVA"
expect "a mistyped file name says no file has it" 1 "\"$work/suite.bd\" não é um arquivo de banco da suíte" "$work/suite.bd"
expect "a client of the other bitness" 1 "não é de 64 bits" "$server" R101_OCI_LIBRARY="$work/libclntsh32.so"
expect "a client older than 11.2" 1 "é da versão 10.2" "$server" R101_OCI_LIBRARY="$standin" OCI_STANDIN_FAULT=version:10.2
expect "a client without a function" 1 "não tem a função OCILobRead2" "$server" R101_OCI_LIBRARY="$standin_without_lob_read"
expect "a setting naming no file" 1 "R101_OCI_LIBRARY ($work/none.so) não é um arquivo" "$server" R101_OCI_LIBRARY="$work/none.so"
expect "wrong password" 1 "ORA-01017" "$server" R101_OCI_LIBRARY="$standin" KORVA_PASSWORD=Wrong_Password_1
expect "an unknown connect string" 1 "ORA-12154" "//planta-db:1521/KORVA" R101_OCI_LIBRARY="$standin"
expect "a mistyped file name with a client has both readings" 1 "\"$work/suite.bd\" não é um arquivo de banco da suíte nem uma conexão" "$work/suite.bd" R101_OCI_LIBRARY="$standin"
expect "a password in the connect string is not repeated" 1 "\"//planta-db:1521/KORVA\" não é" "CHECK/Segredo_9@//planta-db:1521/KORVA" R101_OCI_LIBRARY="$standin"
if grep -q Segredo_9 "$work/failure.out"; then echo "FAIL: the connect string's password was repeated"; failures=$((failures + 1)); fi
mkfifo "$work/fifo.so"
expect "a setting naming a pipe" 1 "não é um arquivo" "$server" R101_OCI_LIBRARY="$work/fifo.so"
expect "the connection lost in the middle of a fetch" 1 "ORA-03113" "$server" R101_OCI_LIBRARY="$standin" OCI_STANDIN_FAULT=fetch:3113:2
expect "a value longer than its buffer" 1 "ORA-01406" "$server" R101_OCI_LIBRARY="$standin" OCI_STANDIN_FAULT=truncate

# The first contact with a server, checked: every statement described as the report expects.
if R101_OCI_LIBRARY="$standin" OCI_STANDIN_FAULT=logon:28002 "$r101" oracle-check --database "$server" --user CHECK --company 1 >"$work/check.out" 2>&1 \
  && grep -qF "Tudo confere" "$work/check.out" && ! grep -q "FALHA" "$work/check.out"; then
  echo "ok: oracle-check passes on the stand-in server"
  grep -qF "aviso do servidor no logon: ORA-28002" "$work/check.out" \
    || { echo "FAIL: oracle-check does not show the logon's warning"; failures=$((failures + 1)); }
else
  echo "FAIL: oracle-check:"; cat "$work/check.out"; failures=$((failures + 1))
fi
status=0
"$r101" oracle-check --database "$server" --user CHECK >"$work/check.out" 2>&1 || status=$?
if [ "$status" -eq 1 ] && grep -qF "O cliente Oracle não foi encontrado" "$work/check.out"; then
  echo "ok: oracle-check without a client says so"
else
  echo "FAIL: oracle-check without a client: exit $status"; cat "$work/check.out"; failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
