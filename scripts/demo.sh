#!/usr/bin/env bash
# Builds the project, creates the demo suite database and runs the library on it as the
# suite's host would.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

# Demo settings; set them in the environment to use your own.
export KORVA_ROLE_PASSWORD=${KORVA_ROLE_PASSWORD:-DEMO_ROLE_PASSWORD_2026}
export KORVA_PASSWORD=${KORVA_PASSWORD:-demo_password}

mkdir -p build/demo
rm -f build/demo/suite.db
build/r101 db demo build/demo/suite.db
build/r101 db user build/demo/suite.db DEMO 1 2 3
build/r101 open --database build/demo/suite.db --user DEMO --company 1 --switch-company 2
