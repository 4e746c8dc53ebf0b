# 32-bit Windows, the suite's host.
set(R101_WINDOWS_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain-common.cmake)
