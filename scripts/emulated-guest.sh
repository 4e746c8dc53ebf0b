#!/usr/bin/env bash
# Runs COMMAND [ARGS...] from the tree inside a 64-bit Debian guest under full-system
# emulation (TCG), for a kernel that runs no 32-bit
# programs: the guest's kernel runs them. The guest sees this machine's file system read-only
# and the tree writable at the same path, so it runs what the machine has installed (Wine,
# Xvfb, fonts); it has no network. The command's output comes back on the console and its
# exit status is this script's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh
bash scripts/install-deps.sh qemu-system-x86
bash scripts/build-emulated-guest.sh >/dev/null
guest="$r101_cache/guest-amd64"
tree=$PWD

run=$(mktemp -d "$tree/.guest-run.XXXXXX")
trap 'rm -rf "$run"' EXIT
{
  echo 'export HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8'
  printf 'cd %q\n' "$tree"
  printf '%q ' "$@"
  echo ' </dev/null >/dev/console 2>&1'
  printf 'echo $? >%q\n' "$run/status"
  echo 'sync; echo o >/proc/sysrq-trigger; sleep 60'
} >"$run/job.sh"

share() { echo "-fsdev local,id=$1,path=$2,security_model=none,multidevs=remap$3 -device virtio-9p-pci,fsdev=$1,mount_tag=$1"; }
# An hour at most: a guest that hangs ends here, not in CI's limit.
# TCG: a /dev/kvm inside a virtual machine may boot nothing. With SMAP on, the guest kernel
# oops at Wine's return to 32-bit code.
timeout 3600 qemu-system-x86_64 -accel tcg -cpu max,-smap -smp "$(nproc)" -m 4096 -nodefaults -no-reboot \
  -display none -serial stdio -monitor none -nic none \
  -kernel "$guest/vmlinuz" -initrd "$guest/initramfs.gz" \
  -append "console=ttyS0 quiet loglevel=1 panic=-1 r101.tree=$tree r101.job=$run/job.sh" \
  $(share root / ,readonly=on) $(share tree "$tree" "") </dev/null | tr -d '\r'
[ -f "$run/status" ] || { echo "The emulated guest ended without running the command to its end" >&2; exit 1; }
exit "$(cat "$run/status")"
