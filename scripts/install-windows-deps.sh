#!/usr/bin/env bash
# Installs what the Windows cross build needs on Debian 12, only what is missing: the i386
# architecture for wine32, bookworm's deb-src entries for `apt-get source` (made from the
# machine's own deb entries), then the packages.
# The Linux build's packages come along: Qt's cross build runs the host's moc, rcc and uic.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
changed=0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  changed=1
fi

# grep -c reads to the end: an early exit would break apt-cache's pipe and fail the test.
if ! apt-cache showsrc sqlite3 2>/dev/null | grep -c '^Package: sqlite3$' >/dev/null; then
  if ! grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
      /etc/apt/sources.list /etc/apt/sources.list.d/; then
    source scripts/debian-sources.sh
    lines=$(bookworm_src_lines) stanzas=$(bookworm_src_stanzas)
    [ -n "$lines$stanzas" ] || { echo "No bookworm entry in the machine's apt sources to take deb-src entries from" >&2; exit 1; }
    [ -z "$lines" ] || echo "$lines" | $sudo tee /etc/apt/sources.list.d/r101-debian-src.list >/dev/null
    [ -z "$stanzas" ] || echo "$stanzas" | $sudo tee /etc/apt/sources.list.d/r101-debian-src.sources >/dev/null
  fi
  changed=1
fi

[ "$changed" -eq 1 ] && $sudo apt-get update -q

bash scripts/install-deps.sh g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine32:i386 wine64 \
  libz-mingw-w64-dev dpkg-dev ninja-build perl python3 make tcl xvfb xauth poppler-utils

