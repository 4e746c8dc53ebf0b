# Sourced by the build scripts. Compilers spend much of their time here faulting in fresh
# memory 4 KiB at a time; glibc's malloc on transparent huge pages, where the kernel offers
# them on request, takes a quarter fewer faults. Older glibcs and other kernels ignore it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
