# Sourced by scripts/test-windows.sh after scripts/windows-cache.sh: a Wine prefix of the
# build folder's own, made once, Wine's own messages kept out of the tests' output, and
# `run_windows PROGRAM ARGS...` to run a program of the build.
folder=$(windows_build_folder)
export WINEPREFIX="$PWD/$folder/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts when the prefix is made; a crash ends the program
# instead of waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
if [ "$r101_arch" = x86_64 ]; then
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
else
  export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
fi
run_windows() { "$WINELOADER" "$@"; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX (once)"
  run_windows wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
