#!/usr/bin/env bash
# Puts beside r101.dll in FOLDER what it needs on a Windows host: the Qt and MinGW runtime
# libraries, Qt's plug-ins (the windows platform, the style, image formats) and Qt's
# Brazilian Portuguese translations. The library tells Qt to look in its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-cache.sh
folder=$1
qt="$r101_cache/qt-6.4.2-$r101_target"

for module in Core Gui Widgets PrintSupport Test; do
  cp -u "$qt/bin/Qt6$module.dll" "$folder/"
done
for plugins in platforms styles imageformats; do
  mkdir -p "$folder/$plugins"
  cp -u "$qt/plugins/$plugins/"*.dll "$folder/$plugins/"
done
runtime=$(dirname "$("$r101_target-g++-posix" -print-libgcc-file-name)")
cp -u "$runtime"/libgcc_s_*.dll "$runtime/libstdc++-6.dll" "/usr/$r101_target/lib/libwinpthread-1.dll" "$folder/"
mkdir -p "$folder/translations"
cp -u /usr/share/qt6/translations/qtbase_pt_BR.qm "$folder/translations/"
