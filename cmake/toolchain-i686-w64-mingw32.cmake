# Builds of the project for 32-bit Windows, from what scripts/build-windows.sh leaves in the
# cache: Qt's own toolchain file (it loads the compiler file Qt was built with and finds Qt's
# host tools) and the cache's SQLite.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(R101_WINDOWS_CACHE "$ENV{XDG_CACHE_HOME}/r101")
else()
  set(R101_WINDOWS_CACHE "$ENV{HOME}/.cache/r101")
endif()

include("${R101_WINDOWS_CACHE}/qt-6.4.2-i686-w64-mingw32/lib/cmake/Qt6/qt.toolchain.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "${R101_WINDOWS_CACHE}/sqlite-3.40.1-i686-w64-mingw32")

# pkg-config answers for the target only: the build machine's .pc files name Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/i686-w64-mingw32/lib/pkgconfig")
