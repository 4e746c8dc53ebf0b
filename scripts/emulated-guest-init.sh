#!/bin/busybox sh
# The guest's first process (scripts/build-emulated-guest.sh puts it in the initramfs): mounts
# the host's root read-only and the tree writable at its own path, both over virtio-9p, fresh
# folders where programs write, then hands over to the job the host named on the command line.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for module in virtio_pci 9pnet_virtio 9p; do modprobe "$module"; done

for word in $(cat /proc/cmdline); do
  case "$word" in
    r101.tree=*) tree=${word#r101.tree=} ;;
    r101.job=*) job=${word#r101.job=} ;;
  esac
done

options=trans=virtio,version=9p2000.L,msize=524288
mount -t 9p -o "$options,ro" root /newroot &&
  mount -t 9p -o "$options,cache=loose" tree "/newroot$tree" || {
  echo "The guest could not mount the host's folders" >&2
  echo o >/proc/sysrq-trigger
}
for folder in tmp run var/tmp var/lib/xkb root; do
  [ -d "/newroot/$folder" ] && mount -t tmpfs tmpfs "/newroot/$folder"
done
for folder in proc sys dev; do mount --move "/$folder" "/newroot/$folder"; done
mkdir -p /newroot/dev/shm && mount -t tmpfs tmpfs /newroot/dev/shm
exec switch_root /newroot /bin/bash "$job"
