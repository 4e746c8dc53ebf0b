#!/usr/bin/env bash
# Runs every test of the build folder BUILD; as a user other than root, those that need root
# (label "root": printing through a CUPS scheduler of the tests' own) are left out, and said so.
set -euo pipefail
build=$1
if [ "$(id -u)" -eq 0 ]; then
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
else
  echo "Not root: leaving out the tests that need root: $(ctest --test-dir "$build" -N -L root | sed -n 's/^ *Test *#[0-9]*: //p' | xargs)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE root
fi
