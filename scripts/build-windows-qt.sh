#!/usr/bin/env bash
# Cross-builds Qt's base module (Core, Gui, Widgets, PrintSupport, Test, the windows platform
# plug-in) for Windows from Debian's qt6-base source into the cache, once: its stamp
# records the version, the compiler file and the configure flags.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh

version=6.4.2
name="qt-$version-$r101_target"
toolchain=cmake/mingw-w64-$r101_arch.cmake
flags=(
  -release -shared -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-freetype -no-fontconfig
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz
  -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
  -no-feature-vulkan
  # Debian's repack of the source drops wintab, which tablet events are built on.
  -no-feature-tabletevent
  # Without Direct2D, PrintSupport fails to link on a DirectWrite symbol.
  -feature-direct2d -no-feature-direct2d1_1
  # Widgets and text formats the plug-in never shows, reads or writes.
  -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget -no-feature-wizard
  -no-feature-colordialog -no-feature-fontdialog -no-feature-textbrowser -no-feature-undocommand
  -no-feature-columnview -no-feature-dial -no-feature-lcdnumber -no-feature-keysequenceedit
  -no-feature-splashscreen -no-feature-fontcombobox -no-feature-commandlinkbutton
  -no-feature-errormessage -no-feature-syntaxhighlighter -no-feature-systemtrayicon
  -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
  -no-feature-sharedmemory -no-feature-systemsemaphore
)
# Without the first, Qt's own choice (-O3 for Core and Gui) would override the others.
cmake_flags=(-DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON "${r101_release_flags[@]}")
stamp="qt $version
toolchain $(sha256sum <"$toolchain" | cut -d' ' -f1)
flags ${flags[*]} -- ${cmake_flags[*]}"
built_already "$name" "$stamp" && exit 0

src=$(fetch_source qt6-base)
grep -q "QT_REPO_MODULE_VERSION \"$version\"" "$src/.cmake.conf" \
  || { echo "Debian's qt6-base source is not Qt $version" >&2; exit 1; }

start_build "$name" "$stamp"
prefix="$r101_cache/$name"
# Qt's own toolchain file loads the one Qt was built with by its path: it stays with Qt.
cp "$toolchain" "$prefix/"
started=$SECONDS
(cd "$r101_cache/build/$name" && "$src/configure" -prefix "$prefix" "${flags[@]}" -- -G Ninja "${cmake_flags[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/$(basename "$toolchain")" \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake")
cmake --build "$r101_cache/build/$name" --parallel "$(nproc)"
cmake --install "$r101_cache/build/$name" >/dev/null
finish_build "$name" "$stamp"
echo "Qt $version for Windows took $(( (SECONDS - started) / 60 )) min"
