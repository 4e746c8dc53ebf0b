#!/usr/bin/env bash
# Runs the plain C host against a demo database, in a process without a display.
set -euo pipefail
host=$1 library=$2 r101=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVA_ROLE_PASSWORD=C_HOST_ROLE_PASSWORD_12345
unset R101_OCI_LIBRARY LD_LIBRARY_PATH # no Oracle client: a connect string must fail clearly
"$r101" db demo "$work/suite.db" --days 1 >/dev/null
KORVA_PASSWORD=Host_Password_99 "$r101" db user "$work/suite.db" HOST 1 2 >/dev/null
"$host" "$library" "$work/suite.db" HOST Host_Password_99
