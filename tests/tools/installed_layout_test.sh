#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it as a packager and a host author would:
# r101 answers --version and finds the installed plug-in, the plug-in exports the entry points
# and nothing else, and the installed header compiles as C99.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }

"$prefix/bin/r101" --version | grep -qx "r101 [0-9]*\.[0-9]*\.[0-9]*" || fail "r101 --version"
"$prefix/bin/r101" open --help | grep -q "lib/r101" || fail "r101 open --help"
[ -f "$prefix/lib/r101/libr101.so" ] || fail "the plug-in is not in lib/r101"

# Without a login the command stops before loading, so a wrong password shows it found the library.
out=$(KORVA_PASSWORD=wrong "$prefix/bin/r101" open --database /nonexistent.db --user X 2>&1 || true)
grep -q "Carregada $prefix/lib/r101/libr101.so" <<<"$out" || fail "r101 open did not load the installed plug-in: $out"

exports=$(nm -D --defined-only "$prefix/lib/r101/libr101.so" | awk '{print $3}' | sort | xargs)
[ "$exports" = "DBSyncXE Ex_F_RResumoDesclassificacoesRastreabilidade LibExit LibLastError SetEmpresa" ] \
  || fail "exported: $exports"

printf '#include <r101/entry_points.h>\nint main(void) { return LibExit(); }\n' >"$prefix/host.c"
cc -std=c99 -Wall -Wextra -Werror -pedantic -fsyntax-only -I"$prefix/include" "$prefix/host.c" || fail "the header is not C99"
echo "installed layout ok"
