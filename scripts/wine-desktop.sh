#!/usr/bin/env bash
# Runs a Wine program on a desktop started and waited for beforehand, on the X display of the
# caller (run it under xvfb-run). Wine gives the desktop process it starts for a program's first
# window 10 s, then makes a desktop without a display driver, where no window can be created;
# under full-system emulation that start takes longer.
# Usage: wine-desktop.sh [NAME=VALUE...] PROGRAM ARGS...
set -uo pipefail
"$WINELOADER" explorer.exe /desktop >/dev/null 2>&1 &
# The desktop is up once Wine's display driver has made its windows on the root.
for _ in $(seq 600); do
  [ "$(xwininfo -root -children | grep -c '^ *0x')" -gt 0 ] && break
  sleep 0.5
done
env "$@"
status=$?
wineserver -k
exit "$status"
