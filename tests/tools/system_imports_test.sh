#!/usr/bin/env bash
# The programs a user runs must start on a bare Windows: they may import only DLLs that every
# Windows has. Wine brings DLLs of its own (zlib1.dll among them), so a run under Wine cannot
# show a missing one; the import table can.
# Usage: system_imports_test.sh PROGRAM.exe...
set -euo pipefail
system_dlls="advapi32 comctl32 comdlg32 crypt32 gdi32 kernel32 msvcrt ole32 oleaut32 psapi shell32 shlwapi user32 version wininet"
status=0
for program in "$@"; do
  while read -r dll; do
    name="$(printf '%s' "${dll%.*}" | tr 'A-Z' 'a-z')"
    if ! printf '%s\n' $system_dlls | grep -qx "$name"; then
      echo "$(basename "$program") imports $dll, which Windows does not have" >&2
      status=1
    fi
  done < <(i686-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
[ "$status" -eq 0 ] && echo "only system DLLs: $*"
exit "$status"
