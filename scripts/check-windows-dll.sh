#!/usr/bin/env bash
# Checks the 32-bit Windows build in FOLDER (default build-windows) without running it: a
# PE32 DLL for Intel 80386 that exports the five entry points under their plain names and
# nothing else, each bound to its __stdcall symbol with the expected argument bytes, and
# every library that r101.dll, r101.exe and the shipped Qt files import found beside them or
# in Windows itself.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-windows}
dll="$folder/r101.dll"
objdump=i686-w64-mingw32-objdump

file "$dll" | grep -q 'PE32 executable (DLL).*Intel 80386' || { file "$dll"; echo "not a 32-bit DLL" >&2; exit 1; }

exports=$($objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[ *[0-9]+\]/ {print $NF}' | sort | xargs)
expected="DBSyncXE Ex_F_RResumoDesclassificacoesRastreabilidade LibExit LibLastError SetEmpresa"
[ "$exports" = "$expected" ] || { echo "exports: $exports; expected: $expected" >&2; exit 1; }

symbols=$($objdump -t "$dll")
for decorated in DBSyncXE@12 SetEmpresa@8 Ex_F_RResumoDesclassificacoesRastreabilidade@8 LibExit@0 LibLastError@0; do
  plain=${decorated%@*}
  at_decorated=$(awk -v s="_$decorated" '$NF == s {print $(NF-1)}' <<<"$symbols")
  at_plain=$(awk -v s="_$plain" '$NF == s {print $(NF-1)}' <<<"$symbols")
  [ -n "$at_decorated" ] && [ "$at_decorated" = "$at_plain" ] \
    || { echo "$plain is not the __stdcall function $decorated" >&2; exit 1; }
done

# Libraries every Windows 10 has.
system="advapi32 api-ms-win-.* bcrypt comctl32 comdlg32 d2d1 d3d11 d3d9 dwmapi dwrite dxgi gdi32 imm32
kernel32 mpr msvcrt netapi32 ole32 oleaut32 setupapi shell32 shlwapi user32 userenv uxtheme version
winmm winspool.drv ws2_32 wtsapi32 authz crypt32 shcore"
system_pattern="^($(echo $system | tr ' ' '|'))$"
missing=0
while IFS= read -r module; do
  while IFS= read -r import; do
    name=${import,,}
    name=${name%.dll}
    [ -n "$(find "$folder" -maxdepth 1 -iname "$import" -print -quit)" ] && continue
    [[ $name =~ $system_pattern ]] && continue
    echo "$module imports $import, which is neither beside it nor part of Windows" >&2
    missing=1
  done < <($objdump -p "$module" | sed -n 's/^\tDLL Name: //p')
done < <(find "$folder" -maxdepth 2 -name '*.dll' -o -maxdepth 1 -name 'r101.exe')
[ "$missing" -eq 0 ]
echo "$dll: PE32 DLL for Intel 80386, the five __stdcall entry points under their plain names only, every import found"
