# 64-bit Windows, which Wine runs on a kernel without 32-bit support.
set(R101_WINDOWS_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain-common.cmake)
