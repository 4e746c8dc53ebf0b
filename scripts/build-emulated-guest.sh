#!/usr/bin/env bash
# Builds into the cache, once, what scripts/emulated-guest.sh boots: Debian's 64-bit kernel,
# which runs 32-bit programs, and a small busybox initramfs that mounts this machine's file
# system from the host over virtio-9p and runs the guest's job. Both from Debian's packages,
# downloaded with apt-get and unpacked into the cache: nothing is installed on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh

kernel_package=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -n 1)
kernel_version=${kernel_package#linux-image-}
init=scripts/emulated-guest-init.sh
stamp="$kernel_package $(apt-cache show --no-all-versions "$kernel_package" busybox-static | sed -n 's/^Version: //p' | tr '\n' ' ')$(sha256sum <"$init" | cut -c1-16)"
built_already guest-amd64 "$stamp" && exit 0

start_build guest-amd64 "$stamp"
work="$r101_cache/build/guest-amd64"
(cd "$work" && apt-get download -q "$kernel_package" busybox-static 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
dpkg-deb -x "$work"/linux-image-*.deb "$work/kernel"
dpkg-deb -x "$work"/busybox-static_*.deb "$work/busybox"
busybox="$work/busybox/bin/busybox"

root="$work/initramfs"
modules="lib/modules/$kernel_version"
mkdir -p "$root/bin" "$root/$modules" "$root/proc" "$root/sys" "$root/dev" "$root/newroot"
cp "$busybox" "$root/bin/busybox"
cp "$init" "$root/init"
chmod 755 "$root/init"

# The modules the shares need, with what they depend on.
copy_module() {
  local file
  file=$(find "$work/kernel/$modules" -name "$1.ko" | head -n 1)
  [ -n "$file" ] || { echo "No module $1 in $kernel_package" >&2; exit 1; }
  [ -f "$root/${file#"$work/kernel/"}" ] && return
  mkdir -p "$(dirname "$root/${file#"$work/kernel/"}")"
  cp "$file" "$root/${file#"$work/kernel/"}"
  local dependency
  for dependency in $(tr '\0' '\n' <"$file" | sed -n 's/^depends=//p' | tr ',' ' '); do
    copy_module "$dependency"
  done
}
for module in virtio_pci 9pnet_virtio 9p; do copy_module "$module"; done
"$busybox" depmod -b "$root" "$kernel_version"

mkdir -p "$r101_cache/guest-amd64"
cp "$work/kernel/boot/vmlinuz-$kernel_version" "$r101_cache/guest-amd64/vmlinuz"
(cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null | gzip -1) >"$r101_cache/guest-amd64/initramfs.gz"
finish_build guest-amd64 "$stamp"
