#!/usr/bin/env bash
# Installs a package made by `cpack -G DEB` into a fresh, minimal Debian 12 (debootstrap, needs
# root and the Debian mirror of the machine's apt sources) and exports a demo database's report
# there with the installed r101: the package must name every package it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:?usage: scripts/check-deb.sh PACKAGE.deb}")
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
root=$(mktemp -d /tmp/r101-debian.XXXXXX)
trap 'umount "$root/proc" 2>/dev/null || true; rm -rf "$root"' EXIT

echo "== A minimal Debian 12 in $root"
source scripts/debian-sources.sh
debootstrap --variant=minbase bookworm "$root" "$(debian_mirror)" >/dev/null
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"

echo "== apt-get install $(basename "$deb")"
chroot "$root" apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
in_debian() { chroot "$root" env KORVA_ROLE_PASSWORD=Check_Role_2026 KORVA_PASSWORD=check_password "$@"; }

echo "== The installed r101"
in_debian r101 --version
in_debian r101 db demo /tmp/demo.db --days 2 | tee "$root/tmp/summary.txt"
in_debian r101 db user /tmp/demo.db DEMO 1 2 3
day=$(sed -n 's/^Dia de mais lotes da linha 1: \([0-9-]*\).*/\1/p' "$root/tmp/summary.txt")
in_debian r101 export --database /tmp/demo.db --user DEMO --company 1 --line 1 --date "$day" \
  --pdf /tmp/r101.pdf --csv /tmp/r101.csv
pdfinfo "$root/tmp/r101.pdf" | grep -q '^Pages:' && head -c 3 "$root/tmp/r101.csv" | grep -q $'\xEF\xBB\xBF'
echo "The package installs and exports on a fresh Debian 12"
