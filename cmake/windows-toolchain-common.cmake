# Builds of the project for Windows (R101_WINDOWS_TARGET, set by the file that includes this
# one), from what scripts/build-windows.sh leaves in the cache: Qt's own toolchain file (it
# loads the compiler file Qt was built with and finds Qt's host tools), the cache's SQLite and
# libxlsxwriter.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(R101_WINDOWS_CACHE "$ENV{XDG_CACHE_HOME}/r101")
else()
  set(R101_WINDOWS_CACHE "$ENV{HOME}/.cache/r101")
endif()

include("${R101_WINDOWS_CACHE}/qt-6.4.2-${R101_WINDOWS_TARGET}/lib/cmake/Qt6/qt.toolchain.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "${R101_WINDOWS_CACHE}/sqlite-3.40.1-${R101_WINDOWS_TARGET}"
     "${R101_WINDOWS_CACHE}/xlsxwriter-1.1.4-${R101_WINDOWS_TARGET}")

# pkg-config answers for the target only: the build machine's .pc files name Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR}
    "${R101_WINDOWS_CACHE}/xlsxwriter-1.1.4-${R101_WINDOWS_TARGET}/lib/pkgconfig:/usr/${R101_WINDOWS_TARGET}/lib/pkgconfig")

# ctest runs the test programs under Wine, whose 64-bit loader is called by its own name.
if(R101_WINDOWS_TARGET MATCHES "^x86_64")
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()
