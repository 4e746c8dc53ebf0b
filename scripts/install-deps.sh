#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the demo and the tests need, and any package
# named as an argument (scripts/fuzz.sh adds clang's); only what is missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  qt6-base-dev libsqlite3-dev libssl-dev
  fonts-liberation fonts-dejavu-core
  poppler-utils xvfb xauth
  libxcb1-dev libwayland-dev qt6-wayland
  qt6-translations-l10n
  cups printer-driver-cups-pdf libcups2-dev
  libxlsxwriter-dev locales python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
